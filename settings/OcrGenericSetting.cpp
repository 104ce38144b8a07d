#include "settings/OcrGenericSetting.h"

#include "settings/FormatFileWriteBack.h"

namespace Velmora::Menu {

/*
 * OcrGenericSetting::SaveFormatFile: writes the generic formats back to the format file they
 * were read from at initialisation (root element: the list's format tag).
 * Returns 1 when no format file was read or the write fails; the earlier file then stays whole.
 */
int32_t OcrGenericSetting::SaveFormatFile() const
{
    if (!hasFormatFile)
        return 1;
    return WriteBackFormatFile(formatSet, fileList);
}

} // namespace Velmora::Menu
