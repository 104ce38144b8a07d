// The exported functions of the symbol library, for code linked against it directly.
#pragma once

#include <cstdint>

#include "platform/Export.h"

VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuBitmapWidth(const char* text, int32_t length);
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuBitmapHeight(const char* text, int32_t length);
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuByteArray(const char* text, int32_t length, uint8_t* pixels, int32_t size);
VMR_EXPORT int32_t VMR_CALL VmrAztec_SaveMenuBitmap(const char* text, int32_t length, const char* path,
                                                     int32_t pathLength);
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuTiff(int32_t argc, char** argv);
