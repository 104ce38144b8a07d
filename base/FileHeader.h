// The Title, Date and Notes header that font and feature files carry.
#pragma once

#include <cstdint>

namespace Velmora {

struct FileHeader {
    static constexpr int32_t kFieldSize = 200;
    char title[kFieldSize] = {};
    char date[kFieldSize] = {};
    char notes[kFieldSize] = {};
};

int32_t ReadFileHeader(FileHeader& header, const char* path);
int32_t ReadFileHeaderFromMemory(FileHeader& header, const char* text, int32_t length);

}  // namespace Velmora
