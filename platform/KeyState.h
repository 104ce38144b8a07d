// The system-wide key state that lets a user abort a wait on the scanner. Windows asks USER32
// GetAsyncKeyState; Linux has no system-wide key state, so no key is ever held there.
#pragma once

#include <cstdint>

namespace Velmora::Platform {

// Windows virtual-key codes of the abort keys.
inline constexpr int32_t kKeyLeftShift = 0xA0;
inline constexpr int32_t kKeyLeftControl = 0xA2;

// Whether the system has a key state that IsKeyHeld reads (false on Linux).
#if defined(_WIN32)
inline constexpr bool kHasSystemKeyState = true;
#else
inline constexpr bool kHasSystemKeyState = false;
#endif

bool IsKeyHeld(int32_t virtualKey);

// Replaces the key test by a function of the caller's (tests); nullptr restores the real one.
using KeyHeldFunction = bool (*)(int32_t virtualKey);
void SetKeyHeldFunction(KeyHeldFunction function);

}  // namespace Velmora::Platform
