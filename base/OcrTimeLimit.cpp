#include "base/OcrTimeLimit.h"

#include "platform/Clock.h"

namespace Velmora::Ocr {

/*
 * OcrTimeLimit::IsExpiredAt (now): false for a negative limit; otherwise true once now - start
 * is at least the limit (a limit of 0 is expired at once).
 */
bool OcrTimeLimit::IsExpiredAt(double now) const {
    if (limit < 0.0) return false;
    return now - start >= limit;
}

/*
 * OcrTimeLimit::IsExpired: IsExpiredAt the runtime clock's present time.
 */
bool OcrTimeLimit::IsExpired() const { return IsExpiredAt(Platform::RuntimeSeconds()); }

}  // namespace Velmora::Ocr
