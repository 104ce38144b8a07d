// The runtime clock: monotonic elapsed wall-clock time, counted from the moment the library was
// loaded. Every time limit and stopwatch runs on it.
#pragma once

#include <cstdint>

namespace Velmora::Platform {

int64_t RuntimeMilliseconds();
double RuntimeSeconds();

}  // namespace Velmora::Platform
