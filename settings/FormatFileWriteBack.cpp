#include "settings/FormatFileWriteBack.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "platform/File.h"

namespace Velmora::Menu {

namespace {

constexpr char kTempSuffix[] = ".tmp";

// The folder and the name joined (the name alone for an empty folder); 1 when it does not fit.
int32_t FullPath(char* path, int32_t size, const char* folder, const char* name)
{
    if (folder && folder[0] != '\0')
        return JoinPath(path, size, folder, name);
    return CopyTextZ(path, size, name);
}

// Reads the written file back and compares it with the set: a write error that shows only when
// the file is closed (a full disk) leaves a file that does not read back whole.
bool ReadsBack(const Ocr::OcrFormatSet& set, const char* folder, const char* name)
{
    try {
        std::unique_ptr<Ocr::OcrFormatSet> check(new (std::nothrow) Ocr::OcrFormatSet());
        if (!check || check->LoadXml(folder, name) || check->count != set.count ||
            std::strcmp(check->title, set.title) != 0)
            return false;
        for (int32_t k = 0; k < set.count; ++k) {
            if (std::strcmp(check->formats[k].source, set.formats[k].source) != 0)
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

/*
 * WriteBackFormatFile: writes a format set over the format file named by a file list (folder,
 * format file name, format tag as the root element).
 * The set is first written in full to a temporary file beside the target (the file name with
 * ".tmp" appended), read back and compared with the set, and only then moved over the target;
 * so a write that fails part-way leaves the earlier file as it was. Returns 0 when the file was replaced, 1 otherwise (the temporary file
 * is removed).
 */
int32_t WriteBackFormatFile(const Ocr::OcrFormatSet& set, const Ocr::OcrFileList& list)
{
    if (list.formatFile[0] == '\0')
        return 1;
    char tempName[Ocr::OcrFileList::kFieldSize + sizeof kTempSuffix];
    if (CopyTextZ(tempName, sizeof tempName, list.formatFile) ||
        AppendText(tempName, sizeof tempName, kTempSuffix))
        return 1;
    char target[512];
    char temp[512];
    if (FullPath(target, sizeof target, list.folder, list.formatFile) ||
        FullPath(temp, sizeof temp, list.folder, tempName))
        return 1;
    if (set.SaveXml(list.folder, tempName, list.formatTag) || !ReadsBack(set, list.folder, tempName) ||
        !Platform::RenameOver(temp, target)) {
        Platform::RemoveFile(temp);
        return 1;
    }
    return 0;
}

} // namespace Velmora::Menu
