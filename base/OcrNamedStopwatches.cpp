#include "base/OcrNamedStopwatches.h"

namespace Velmora::Ocr {

namespace {

static_assert(kNamedStopwatchCount == 68, "one stopwatch per profiled step");

// Constant-initialised: they exist, with their labels, before any load-time code runs.
constinit OcrStopwatch namedStopwatches[kNamedStopwatchCount] = {
#define VMR_STOPWATCH_OBJECT(id, text) OcrStopwatch(text),
    VMR_NAMED_STOPWATCHES(VMR_STOPWATCH_OBJECT)
#undef VMR_STOPWATCH_OBJECT
};

}  // namespace

/*
 * GetNamedStopwatch (which): the process-wide stopwatch of that step. `which` must be one of the
 * enumerators before Count.
 */
OcrStopwatch& GetNamedStopwatch(NamedStopwatch which) {
    return namedStopwatches[static_cast<int32_t>(which)];
}

}  // namespace Velmora::Ocr
