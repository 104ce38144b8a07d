// XML documents parsed in place over the shared text buffer with RapidXml. A document is a local
// object of its reader and is valid only until the next load into the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rapidxml.hpp"

namespace Velmora {

using XmlNode = rapidxml::xml_node<char>;

void* XmlAlloc(std::size_t size);
void XmlFree(void* block);

// A RapidXml document that takes its memory beyond the parser's own block through XmlAlloc and
// XmlFree.
class XmlDocument : public rapidxml::xml_document<char> {
public:
    XmlDocument() { set_allocator(XmlAlloc, XmlFree); }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
};

// Deepest element nesting that a document may have; the parser descends recursively.
inline constexpr int32_t kXmlMaxDepth = 200;

int32_t ParseXmlBuffer(XmlDocument& document);
int32_t LoadXmlFile(XmlDocument& document, const char* folder, const char* name);
int32_t CountCharacterElements(const XmlNode* node);
int32_t CopyXmlValue(char* destination, int32_t size, const XmlNode* node);

}  // namespace Velmora
