#include "base/TextFile.h"

#include <cstring>

#include "base/BoundedText.h"
#include "platform/File.h"

namespace Velmora {

namespace {

// Constant-initialised, so it exists before any load-time constructor runs.
constinit char sharedText[kSharedTextSize] = {};

}  // namespace

/*
 * SharedTextBuffer: the process-wide buffer of kSharedTextSize bytes. A document parsed over it
 * is valid only until the next load into it.
 */
char* SharedTextBuffer() { return sharedText; }

/*
 * ReadTextFile (path): reads the file's characters into the shared buffer as text (the CR of
 * each CR LF pair is dropped) and terminates them. Returns 1 when the path is null or the file
 * cannot be opened, and 1 when kSharedTextSize - 1 characters were stored before the end of the
 * file was seen: the buffer then holds them, terminated, and must not be used. The file is
 * closed on every path.
 */
int32_t ReadTextFile(const char* path) {
    Platform::File file(path, Platform::File::Mode::Read);
    if (!file.IsOpen()) return 1;
    int32_t n = 0;
    while (n < kSharedTextSize - 1) {
        int32_t c = file.ReadTextChar();
        if (c < 0) {
            sharedText[n] = '\0';
            return 0;
        }
        sharedText[n++] = static_cast<char>(c);
    }
    sharedText[n] = '\0';
    return 1;
}

/*
 * LoadXmlBuffer (text, length): copies a text of length bytes into the shared buffer (also when
 * it already lies inside it) and terminates it there. Returns 1, leaving the buffer unchanged,
 * when the text is null, the length is negative or it is kSharedTextSize or more.
 */
int32_t LoadXmlBuffer(const char* text, int32_t length) {
    if (text == nullptr || length < 0 || length >= kSharedTextSize) return 1;
    std::memmove(sharedText, text, static_cast<size_t>(length));
    sharedText[length] = '\0';
    return 0;
}

/*
 * JoinPath (destination, size, folder, name): the folder, the platform's separator and the name;
 * the name alone when the folder is null or empty. Returns 1 as soon as a piece does not fit or
 * the name is null. The separator is '\' on Windows and '/' elsewhere, where '\' would be part
 * of the file name.
 */
int32_t JoinPath(char* destination, int32_t size, const char* folder, const char* name) {
    if (folder == nullptr || folder[0] == '\0') return CopyTextZ(destination, size, name);
    if (name == nullptr) return 1;
    const char separator[] = {Platform::kPathSeparator, '\0'};
    if (CopyTextZ(destination, size, folder) == 1) return 1;
    if (AppendText(destination, size, separator) == 1) return 1;
    return AppendText(destination, size, name);
}

}  // namespace Velmora
