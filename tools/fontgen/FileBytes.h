// Whole-file reads in binary mode and the checksum of a file's bytes, shared by the generator and
// the data self-test (which also runs in the cross build, where the generator is not built).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace fontgen {

// The whole file; false when it cannot be opened or read.
inline bool ReadFileBytes(const std::string& path, std::string& out)
{
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

// FNV-1a, 64 bits.
inline uint64_t Fnv1a64(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace fontgen
