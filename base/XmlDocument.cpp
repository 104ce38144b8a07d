#include "base/XmlDocument.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/BoundedText.h"
#include "base/TextFile.h"

namespace Velmora {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The parser's character classes: element names end at a blank, '/', '>' or '?'; attribute
// names also at '<', '=' and '!'.
bool IsNameChar(char c) { return c != '\0' && !IsSpace(c) && c != '/' && c != '>' && c != '?'; }
bool IsAttributeNameChar(char c) { return IsNameChar(c) && c != '<' && c != '=' && c != '!'; }

const char* SkipSpaces(const char* p) {
    while (IsSpace(*p)) ++p;
    return p;
}

// The position just after the next occurrence of the marker, or null when the text ends first.
const char* SkipPast(const char* p, const char* marker) {
    const char* found = std::strstr(p, marker);
    return found == nullptr ? nullptr : found + std::strlen(marker);
}

// Skips a start tag from just after its '<': the name, the attributes with their quoted values
// (which may hold '<', '>' and "/>"), then ">" or "/>". Null where the parser would stop.
const char* SkipStartTag(const char* p, bool& empty) {
    const char* name = p;
    while (IsNameChar(*p)) ++p;
    if (p == name) return nullptr;
    p = SkipSpaces(p);
    while (IsAttributeNameChar(*p)) {
        while (IsAttributeNameChar(*p)) ++p;
        p = SkipSpaces(p);
        if (*p != '=') return nullptr;
        p = SkipSpaces(p + 1);
        const char quote = *p;
        if (quote != '"' && quote != '\'') return nullptr;
        p = std::strchr(p + 1, quote);
        if (p == nullptr) return nullptr;
        p = SkipSpaces(p + 1);
    }
    empty = p[0] == '/';
    if (empty) ++p;
    return *p == '>' ? p + 1 : nullptr;
}

// Skips a DOCTYPE from just after "<!DOCTYPE ": up to the first '>' outside brackets.
const char* SkipDoctype(const char* p) {
    int32_t depth = 0;
    for (; *p != '\0'; ++p) {
        if (*p == '[') ++depth;
        else if (*p == ']' && depth > 0) --depth;
        else if (*p == '>' && depth == 0) return p + 1;
    }
    return nullptr;
}

// Skips the markup that starts at p[0] == '<' and is not an element's start or end: a
// declaration or processing instruction, a comment, CDATA, a DOCTYPE or another "<!" node.
const char* SkipOtherNode(const char* p) {
    if (p[1] == '?') return SkipPast(p + 2, "?>");
    if (std::strncmp(p, "<!--", 4) == 0) return SkipPast(p + 4, "-->");
    if (std::strncmp(p, "<![CDATA[", 9) == 0) return SkipPast(p + 9, "]]>");
    if (std::strncmp(p, "<!DOCTYPE", 9) == 0 && IsSpace(p[9])) return SkipDoctype(p + 10);
    return SkipPast(p + 2, ">");
}

// The parser descends one level of recursion per open element, so a deep text would exhaust
// the stack before any error shows. This scan follows the parser's own markup rules (character
// data ends at '<', quoted attribute values and comments may hold anything) and answers true
// when the elements nest deeper than kXmlMaxDepth, or the text is malformed where the parser
// would stop with an error anyway.
bool NestsTooDeep(const char* text) {
    const char* p = text;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    int32_t depth = 0;
    while (p != nullptr && *p != '\0') {
        if (depth == 0) {
            p = SkipSpaces(p);
            if (*p == '\0') break;
        }
        if (*p != '<') {
            if (depth == 0) return true;  // character data outside the root
            ++p;
        } else if (p[1] == '/') {
            if (depth == 0) return true;
            const char* q = p + 2;
            while (IsNameChar(*q)) ++q;
            q = SkipSpaces(q);
            if (*q != '>') return true;
            p = q + 1;
            --depth;
        } else if (p[1] == '?' || p[1] == '!') {
            p = SkipOtherNode(p);
        } else {
            bool empty = false;
            p = SkipStartTag(p + 1, empty);
            if (!empty && ++depth > kXmlMaxDepth) return true;
        }
    }
    return p == nullptr || depth != 0;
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
