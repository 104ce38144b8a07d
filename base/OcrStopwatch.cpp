#include "base/OcrStopwatch.h"

#include "base/BoundedText.h"
#include "base/OcrDebugLog.h"
#include "platform/Clock.h"

namespace Velmora::Ocr {

/*
 * OcrStopwatch::InitUnlabelled: times and count 0, no label, the suffix "ms:", reset on start
 * and report on.
 */
void OcrStopwatch::InitUnlabelled() {
    *this = OcrStopwatch(nullptr);
    SetSuffix("ms:");
}

/*
 * OcrStopwatch::Start (enabled): does nothing unless enabled. Clears the times and the count
 * when reset on start is set, then starts a run now.
 */
void OcrStopwatch::Start(bool enabled) {
    if (!enabled) return;
    if (resetOnStart) {
        count = 0;
        start = last = total = 0.0;
    }
    start = last = Platform::RuntimeSeconds();
}

/*
 * OcrStopwatch::StopAndReport: ends the run begun by the last Start, adds it to the total and,
 * with report set, reports the total into the debug log.
 */
void OcrStopwatch::StopAndReport() {
    double now = Platform::RuntimeSeconds();
    ++count;
    last = now;
    total += now - start;
    if (report) Report(total);
}

/*
 * OcrStopwatch::Report (seconds): appends the label, the value in milliseconds with three
 * truncated decimals, and the suffix to the debug log, as far as the log has room.
 */
void OcrStopwatch::Report(double seconds) const {
    OcrDebugLog& log = DebugLog();
    log.Append(label, labelLength);
    char number[30];
    int32_t n = FormatFixed(number, sizeof number, seconds * 1000.0, 3);
    log.Append(number, n);
    log.Append(suffix, suffixLength);
}

}  // namespace Velmora::Ocr
