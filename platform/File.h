// Files opened in binary mode on both platforms. Text that the library writes carries explicit
// CR LF line ends; text that it reads arrives with the CR of each CR LF pair dropped, so the
// Linux and Windows builds read and write the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>

namespace Velmora::Platform {

// The line end of every text file the library writes.
inline constexpr char kLineEnd[] = "\r\n";

// Folder separator of the platform. On Linux a backslash is an ordinary file-name character, so
// a folder joined with one could never be reached.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Moves the file at `from` over the file at `to`, replacing it; false when it cannot. The paths
// reach the system as narrow texts, as File opens them, so a name outside ASCII means the same
// file in both calls.
bool RenameOver(const char* from, const char* to);
// Removes the file at path only when the path itself names a regular file: a folder, a device, a
// FIFO or a symbolic link (which is not followed) stays. False when nothing was removed.
bool RemoveFile(const char* path);
// True when the path names a regular file, following links as an open does: a folder, a device
// or a FIFO is no file to read a message from.
bool IsRegularFile(const char* path);

class File {
public:
    enum class Mode { Read, Write };

    File() = default;
    File(const char* path, Mode mode);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Closes the file; false when buffered data could not be written out (a full disk shows here).
    bool Close();

    int32_t ReadByte();
    int32_t ReadTextChar();
    int64_t Read(void* destination, int64_t count);
    bool Seek(int64_t offset);

    bool Write(const void* source, int64_t count);
    bool WriteText(const char* text);
    bool WriteLineEnd();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace Velmora::Platform
