#include "platform/Clock.h"

#include <chrono>

namespace Velmora::Platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The origin is taken on first use; the load-time initialiser below makes that first use happen
// while the library is being loaded, before any other process-wide object is built.
SteadyClock::time_point Origin() {
    static const SteadyClock::time_point origin = SteadyClock::now();
    return origin;
}

[[maybe_unused]] const bool clockStarted = (Origin(), true);

}  // namespace

/*
 * RuntimeMilliseconds: whole milliseconds elapsed since the library was loaded (never negative,
 * never decreasing). Not CPU time: a wait on a device counts.
 */
int64_t RuntimeMilliseconds() {
    auto elapsed = SteadyClock::now() - Origin();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

/*
 * RuntimeSeconds: the millisecond count divided by 1000, so both builds see the same
 * millisecond steps.
 */
double RuntimeSeconds() {
    return static_cast<double>(RuntimeMilliseconds()) / 1000.0;
}

}  // namespace Velmora::Platform
