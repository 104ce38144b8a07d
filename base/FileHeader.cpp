#include "base/FileHeader.h"

#include "base/TextFile.h"
#include "base/XmlDocument.h"

namespace Velmora {

namespace {

// Parses the shared buffer and fills the fields from the root's first Title, Date and Notes
// children, in that order; the first one missing or too long ends the read with 1.
int32_t ParseHeader(FileHeader& header) {
    XmlDocument document;
    if (ParseXmlBuffer(document) == 1) return 1;
    const XmlNode* root = document.first_node();
    if (root == nullptr) return 1;
    if (CopyXmlValue(header.title, FileHeader::kFieldSize, root->first_node("Title")) == 1) return 1;
    if (CopyXmlValue(header.date, FileHeader::kFieldSize, root->first_node("Date")) == 1) return 1;
    return CopyXmlValue(header.notes, FileHeader::kFieldSize, root->first_node("Notes"));
}

}  // namespace

/*
 * ReadFileHeader (header, path): reads the file through the shared buffer and fills the header
 * from its root's Title, Date and Notes elements. Returns 1 when the file cannot be read or
 * parsed, the root or one of the three elements is missing, or a value has 200 characters or
 * more; fields filled before the failure keep their new values.
 */
int32_t ReadFileHeader(FileHeader& header, const char* path) {
    if (ReadTextFile(path) == 1) return 1;
    return ParseHeader(header);
}

/*
 * ReadFileHeaderFromMemory (header, text, length): the same for a text in memory, which must be
 * shorter than the shared buffer (1 otherwise, before anything is read).
 */
int32_t ReadFileHeaderFromMemory(FileHeader& header, const char* text, int32_t length) {
    if (LoadXmlBuffer(text, length) == 1) return 1;
    return ParseHeader(header);
}

}  // namespace Velmora
