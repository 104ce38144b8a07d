#include "settings/OcrRowsSetting.h"

namespace Velmora::Menu {

/*
 * OcrRowsSetting::SaveFormatFile: writes the row formats to the rows-format file of the file
 * list. Returns 1 when no file is attached (always, so far) or the write fails.
 */
int32_t OcrRowsSetting::SaveFormatFile() const
{
    if (!hasFormatFile)
        return 1;
    return rowsFormat.WriteFile(fileList.folder, fileList.rowsFormatFile, fileList.rowsFormatTag);
}

} // namespace Velmora::Menu
