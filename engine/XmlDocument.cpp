#include "engine/XmlDocument.h"

#include <cstdlib>
#include <new>

#include "engine/BoundedText.h"
#include "engine/TextFile.h"

namespace Velmora {

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A quick upper bound of the element nesting: every "<name" opens, every "</" and "/>" closes.
// Markup inside comments or character data can only make the estimate larger.
bool NestsTooDeep(const char* text) {
    int32_t depth = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '<' && IsNameStart(p[1])) {
            if (++depth > kXmlMaxDepth) return true;
        } else if ((p[0] == '<' && p[1] == '/') || (p[0] == '/' && p[1] == '>')) {
            if (depth > 0) --depth;
        }
    }
    return false;
}

}  // namespace

/*
 * XmlAlloc (size): heap memory for the parser's node blocks. The parser cannot take a null
 * block, so a failed allocation ends the parse through bad_alloc, which ParseXmlBuffer catches.
 */
void* XmlAlloc(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

/*
 * XmlFree (block): releases a block taken by XmlAlloc.
 */
void XmlFree(void* block) { std::free(block); }

/*
 * ParseXmlBuffer (document): empties the document and parses the shared buffer in place with
 * the default flags (a UTF-8 byte-order mark is skipped; the declaration and comments make no
 * nodes, so the first child is the root element). Returns 1, leaving the document empty, when
 * the text is not well-formed, nests deeper than kXmlMaxDepth or the parser runs out of memory;
 * nothing is thrown to the caller.
 */
int32_t ParseXmlBuffer(XmlDocument& document) {
    document.clear();
    char* text = SharedTextBuffer();
    if (NestsTooDeep(text)) return 1;
    try {
        document.parse<0>(text);
    } catch (...) {
        document.clear();
        return 1;
    }
    return 0;
}

/*
 * LoadXmlFile (document, folder, name): reads the file named by the folder and the name (the name
 * alone when the folder is null or empty) into the shared buffer and parses it. Returns 1 when
 * the path has 512 characters or more, the file cannot be read or is too long, or the parse fails.
 */
int32_t LoadXmlFile(XmlDocument& document, const char* folder, const char* name) {
    char path[512];
    if (JoinPath(path, sizeof path, folder, name) == 1) return 1;
    if (ReadTextFile(path) == 1) return 1;
    return ParseXmlBuffer(document);
}

/*
 * CountCharacterElements (node): the number of child elements named exactly "Character", counted
 * from the first one along its same-named siblings; 0 for a null node.
 */
int32_t CountCharacterElements(const XmlNode* node) {
    if (node == nullptr) return 0;
    int32_t count = 0;
    for (const XmlNode* c = node->first_node("Character"); c != nullptr; c = c->next_sibling("Character")) {
        ++count;
    }
    return count;
}

/*
 * CopyXmlValue (destination, size, node): copies the node's whole value with CopyText. Returns 1
 * when the node is null or the value does not fit (it has size characters or more).
 */
int32_t CopyXmlValue(char* destination, int32_t size, const XmlNode* node) {
    if (node == nullptr || node->value_size() >= static_cast<std::size_t>(INT32_MAX)) return 1;
    return CopyText(destination, size, node->value(), static_cast<int32_t>(node->value_size()));
}

}  // namespace Velmora
