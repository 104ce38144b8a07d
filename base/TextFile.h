// The shared text buffer through which every XML file the library reads passes, the reading of a
// text file into it, and the joining of a folder and a file name.
#pragma once

#include <cstdint>

namespace Velmora {

// Size of the shared text buffer: texts of up to kSharedTextSize - 1 bytes from memory and files
// of up to kSharedTextSize - 2 characters.
inline constexpr int32_t kSharedTextSize = 80000;

char* SharedTextBuffer();

int32_t ReadTextFile(const char* path);
int32_t LoadXmlBuffer(const char* text, int32_t length);
int32_t JoinPath(char* destination, int32_t size, const char* folder, const char* name);

}  // namespace Velmora
