#include "settings/OcrVoucherSetting.h"

#include "settings/FormatFileWriteBack.h"

namespace Velmora::Menu {

/*
 * OcrVoucherSetting::SaveFormatFile: writes the voucher formats back to their format file.
 * Returns 1 when no file is attached (always, so far) or the write fails.
 */
int32_t OcrVoucherSetting::SaveFormatFile() const
{
    if (!hasFormatFile)
        return 1;
    return WriteBackFormatFile(formatSet, fileList);
}

} // namespace Velmora::Menu
