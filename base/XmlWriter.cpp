#include "base/XmlWriter.h"

#include "base/BoundedText.h"

namespace Velmora {

/*
 * WriteXmlTag (destination, size, opener, tag): appends the opener ("<" or "</"), the tag name
 * and ">", one piece after the other, each into the space that remains. Returns 1 at the first
 * piece that does not fit (earlier pieces stay) or when an argument is null.
 */
int32_t WriteXmlTag(char* destination, int32_t size, const char* opener, const char* tag) {
    if (destination == nullptr || opener == nullptr || tag == nullptr) return 1;
    if (AppendText(destination, size, opener) == 1) return 1;
    if (AppendText(destination, size, tag) == 1) return 1;
    return AppendText(destination, size, ">");
}

/*
 * WriteXmlElement (destination, size, tag, value): appends "<tag>", the value and "</tag>".
 * Returns 1 when any step fails or an argument is null.
 */
int32_t WriteXmlElement(char* destination, int32_t size, const char* tag, const char* value) {
    if (value == nullptr) return 1;
    if (WriteXmlTag(destination, size, "<", tag) == 1) return 1;
    if (AppendText(destination, size, value) == 1) return 1;
    return WriteXmlTag(destination, size, "</", tag);
}

/*
 * WriteXmlCount (destination, size, count): appends "<Count>", the count in decimal without
 * padding, and "</Count>". Returns 1 when any step fails.
 */
int32_t WriteXmlCount(char* destination, int32_t size, uint32_t count) {
    if (WriteXmlTag(destination, size, "<", "Count") == 1) return 1;
    int32_t held = TextLength(destination);
    if (FormatUnsigned(destination + held, size - held, count, 0) == 0) return 1;
    return WriteXmlTag(destination, size, "</", "Count");
}

}  // namespace Velmora
