// Number parsing in the "C" locale, whatever locale the host process has set.
#pragma once

#include <cstdint>

namespace Velmora::Platform {

int32_t ParseInt32(const char* text, int32_t length, int32_t* value);
int32_t ParseDouble(const char* text, int32_t length, double* value);

}  // namespace Velmora::Platform
