#include "platform/File.h"

#include <cstdio>
#include <cstring>
#include <utility>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Velmora::Platform {

/*
 * RenameOver (from, to): moves a file over another, replacing it. On Windows through
 * MoveFileExA, whose narrow paths mean what fopen's mean (std::filesystem re-encodes them).
 */
bool RenameOver(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return false;
#if defined(_WIN32)
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from, to) == 0;
#endif
}

#if defined(_WIN32)
namespace {

// The handle is an ordinary file on a disk: no folder, no device, no link (reparse point).
bool IsRegularHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info) == 0) return false;
    constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (info.dwFileAttributes & kNotRegular) == 0;
}

}  // namespace
#endif

/*
 * RemoveFile (path): removes the file only when the path itself names a regular file; a link is
 * judged as a link (not followed) and never removed, nor is a folder, a device or a FIFO. On
 * Windows the file is opened without following a reparse point, judged through that handle and
 * deleted through it, so what is deleted is what was judged.
 */
bool RemoveFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
#if defined(_WIN32)
    HANDLE handle = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool removed = false;
    if (IsRegularHandle(handle)) {
        FILE_DISPOSITION_INFO disposition;
        disposition.DeleteFile = TRUE;
        removed = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
    }
    CloseHandle(handle);
    return removed;
#else
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return unlink(path) == 0;
#endif
}

/*
 * IsRegularFile (path): true when the path names a regular file, links followed as an open
 * follows them; false for a folder, a device, a FIFO or a missing file. Asking never opens a FIFO
 * (which would wait for a writer) nor reads from a device.
 */
bool IsRegularFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
#if defined(_WIN32)
    HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool regular = IsRegularHandle(handle);
    CloseHandle(handle);
    return regular;
#else
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
#endif
}

/*
 * File (path, mode): opens the file in binary mode, for reading or for writing (created or
 * truncated). A null path, or a file that cannot be opened, leaves the object closed; test
 * IsOpen(). The file is closed by the destructor on every path.
 */
File::File(const char* path, Mode mode) {
    if (path == nullptr) return;
    file_ = std::fopen(path, mode == Mode::Read ? "rb" : "wb");
}

File::~File() { Close(); }

File::File(File&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

bool File::Close() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

/*
 * ReadByte: the next byte (0..255), or -1 at the end of the file, on a read error or when the
 * file is not open.
 */
int32_t File::ReadByte() {
    if (file_ == nullptr) return -1;
    int c = std::fgetc(file_);
    return c == EOF ? -1 : c;
}

/*
 * ReadTextChar: like ReadByte, but a CR directly followed by LF is dropped and the LF returned,
 * as a text-mode read would deliver it. A lone CR is returned as it stands.
 */
int32_t File::ReadTextChar() {
    int32_t c = ReadByte();
    if (c != '\r') return c;
    int next = std::fgetc(file_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file_);
    return c;
}

/*
 * Read (destination, count): reads up to count bytes; returns the number read (0 at the end, for
 * a count below 1 or a closed file).
 */
int64_t File::Read(void* destination, int64_t count) {
    if (file_ == nullptr || destination == nullptr || count < 1) return 0;
    return static_cast<int64_t>(std::fread(destination, 1, static_cast<size_t>(count), file_));
}

/*
 * Seek (offset): positions the next read or write at the offset from the start of the file
 * (64-bit on both platforms). Positioning past the end succeeds; reads there find the end.
 * False for a negative offset, a closed file or a failed seek.
 */
bool File::Seek(int64_t offset) {
    if (file_ == nullptr || offset < 0) return false;
#if defined(_WIN32)
    return _fseeki64(file_, offset, SEEK_SET) == 0;
#else
    return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

/*
 * Write (source, count): writes count bytes as they stand; true when all were written (a count
 * of 0 writes nothing and succeeds).
 */
bool File::Write(const void* source, int64_t count) {
    if (file_ == nullptr || count < 0 || (source == nullptr && count > 0)) return false;
    if (count == 0) return true;
    return std::fwrite(source, 1, static_cast<size_t>(count), file_) == static_cast<size_t>(count);
}

/*
 * WriteText (text): writes the zero-terminated text without its terminator and without any line
 * end translation; true when every byte was written.
 */
bool File::WriteText(const char* text) {
    if (text == nullptr) return false;
    return Write(text, static_cast<int64_t>(std::strlen(text)));
}

/*
 * WriteLineEnd: writes CR LF.
 */
bool File::WriteLineEnd() { return Write(kLineEnd, 2); }

}  // namespace Velmora::Platform
