// Arbitrary command strings through the command-string export: never a crash or a sanitizer
// report, whatever the string holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Export.h"

VMR_EXPORT int32_t VMR_CALL VmrOcr_ExecuteCommand(const char* command);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
    VmrOcr_ExecuteCommand(text.c_str());
    // Close any block the input left open (one per menu that takes blocks), so that the next
    // input starts outside a block.
    for (int i = 0; i < 4; ++i)
        VmrOcr_ExecuteCommand("MNUABT");
    return 0;
}
