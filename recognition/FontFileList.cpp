#include "recognition/FontFileList.h"

#include "base/XmlDocument.h"

namespace Velmora::Ocr {

/*
 * ReadFontFileList (folder, listName, names): reads the XML list folder + listName and copies the
 * value of each FileName child of its first element, in order, into names[0], names[1], ...
 * Returns the number of names, 1..5; returns 0 when the file cannot be read or parsed, has no
 * element, holds a sixth FileName (a longer list loads nothing) or a name of 100 characters or
 * more. Other elements are ignored.
 */
int32_t ReadFontFileList(const char* folder, const char* listName, char names[kMaxFontFiles][kFontFileNameSize])
{
    if (names == nullptr)
        return 0;
    XmlDocument document;
    if (LoadXmlFile(document, folder, listName) == 1)
        return 0;
    const XmlNode* root = document.first_node();
    if (root == nullptr)
        return 0;
    int32_t n = 0;
    for (const XmlNode* e = root->first_node("FileName"); e != nullptr; e = e->next_sibling("FileName")) {
        if (n == kMaxFontFiles)
            return 0;
        if (CopyXmlValue(names[n], kFontFileNameSize, e) == 1)
            return 0;
        ++n;
    }
    return n;
}

}  // namespace Velmora::Ocr
