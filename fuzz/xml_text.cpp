// Fuzzes the XML text loader: the shared buffer, the parse, the header read and the element
// lookups that the readers make.
#include <cstddef>
#include <cstdint>

#include "base/FileHeader.h"
#include "base/TextFile.h"
#include "base/XmlDocument.h"

namespace {

int32_t Walk(const Velmora::XmlNode* node, int32_t depth) {
    int32_t n = 0;
    for (const Velmora::XmlNode* c = node->first_node(); c != nullptr; c = c->next_sibling()) {
        char field[64];
        Velmora::CopyXmlValue(field, sizeof field, c);
        n += 1 + Velmora::CountCharacterElements(c);
        if (depth < Velmora::kXmlMaxDepth) n += Walk(c, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= static_cast<size_t>(Velmora::kSharedTextSize)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    Velmora::FileHeader header;
    Velmora::ReadFileHeaderFromMemory(header, text, static_cast<int32_t>(size));

    if (Velmora::LoadXmlBuffer(text, static_cast<int32_t>(size)) != 0) return 0;
    Velmora::XmlDocument document;
    if (Velmora::ParseXmlBuffer(document) == 0) Walk(&document, 0);
    return 0;
}
