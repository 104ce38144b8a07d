// Whole files as bytes, for comparing what was written.
#pragma once

#include <cstdio>
#include <string>

namespace menutest {

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadFileBytes(const char* path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

inline bool WriteFileBytes(const char* path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its own failure
    // counts too, since buffered bytes may be written only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace menutest
