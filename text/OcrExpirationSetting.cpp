#include "text/OcrExpirationSetting.h"

namespace Velmora::Menu {

/*
 * GetExpirationFlag: whether dates with the given separator kind may be read.
 *   setting        the expiration record
 *   separatorKind  0 ".", 1 "/", 2 "-", 4 space, 6 none, 7 date characters
 * Returns the record's switch for that kind; kinds 3, 5 and any other value give false.
 */
bool GetExpirationFlag(const OcrExpirationSetting& setting, int32_t separatorKind)
{
    switch (separatorKind) {
    case 0: return setting.enableSeparatorPeriod;
    case 1: return setting.enableSeparatorSlash;
    case 2: return setting.enableSeparatorHyphen;
    case 4: return setting.enableSeparatorSpace;
    case 6: return setting.enableSeparatorNon;
    case 7: return setting.enableSeparatorChar;
    default: return false;
    }
}

} // namespace Velmora::Menu
