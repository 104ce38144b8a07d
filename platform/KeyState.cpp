#include "platform/KeyState.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace Velmora::Platform {

namespace {

KeyHeldFunction keyHeldOverride = nullptr;

}  // namespace

/*
 * IsKeyHeld (virtual key): true when GetAsyncKeyState reports any bit for the key (held now, or
 * pressed since the last query). Always false on Linux. A function set with SetKeyHeldFunction
 * answers instead.
 */
bool IsKeyHeld(int32_t virtualKey) {
    if (keyHeldOverride != nullptr) return keyHeldOverride(virtualKey);
#if defined(_WIN32)
    return GetAsyncKeyState(virtualKey) != 0;
#else
    (void)virtualKey;
    return false;
#endif
}

/*
 * SetKeyHeldFunction (function): the function answers IsKeyHeld from now on; nullptr goes back to
 * the system's key state.
 */
void SetKeyHeldFunction(KeyHeldFunction function) { keyHeldOverride = function; }

}  // namespace Velmora::Platform
