#include "base/OcrFileList.h"

#include "base/BoundedText.h"
#include "base/XmlDocument.h"

namespace Velmora::Ocr {

namespace {

// Fills a file name and a tag from the first FileName and TagName children of the root's first
// element of the given name; 1 when any of them is missing or a value does not fit.
int32_t ReadEntry(const XmlNode* root, const char* element, char* file, char* tag) {
    const XmlNode* entry = root->first_node(element);
    if (entry == nullptr) return 1;
    if (CopyXmlValue(file, OcrFileList::kFieldSize, entry->first_node("FileName")) == 1) return 1;
    return CopyXmlValue(tag, OcrFileList::kFieldSize, entry->first_node("TagName"));
}

}  // namespace

/*
 * OcrFileList::Read (folder, listName): reads the OCR list file listName in the folder. The
 * OcrFont and OcrFormat entries are required (FileName and TagName each, values below 256
 * characters); a missing or unusable RowsFormat entry leaves both rows-format fields empty. The
 * folder field receives the folder (empty for a null or empty one). Returns 1 when the file
 * cannot be read or parsed, has no root, a required entry fails, or the folder has 256
 * characters or more; fields copied before a failure keep their new values.
 */
int32_t OcrFileList::Read(const char* folderName, const char* listName) {
    XmlDocument document;
    if (LoadXmlFile(document, folderName, listName) == 1) return 1;
    const XmlNode* root = document.first_node();
    if (root == nullptr) return 1;
    if (ReadEntry(root, "OcrFont", fontFile, fontTag) == 1) return 1;
    if (ReadEntry(root, "OcrFormat", formatFile, formatTag) == 1) return 1;
    if (ReadEntry(root, "RowsFormat", rowsFormatFile, rowsFormatTag) == 1) {
        rowsFormatFile[0] = '\0';
        rowsFormatTag[0] = '\0';
    }
    folder[0] = '\0';
    if (folderName != nullptr && folderName[0] != '\0') return CopyTextZ(folder, kFieldSize, folderName);
    return 0;
}

}  // namespace Velmora::Ocr
