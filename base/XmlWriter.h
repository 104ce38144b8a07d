// XML element writers over fixed-size buffers, built on the bounded text functions. Each appends
// to the text the destination already holds and returns 0 when all of it was written, 1 when a
// piece did not fit or an argument is missing. They do not roll back: a failed call can leave its
// first pieces behind, and the caller then treats the buffer as unusable.
#pragma once

#include <cstdint>

namespace Velmora {

int32_t WriteXmlTag(char* destination, int32_t size, const char* opener, const char* tag);
int32_t WriteXmlElement(char* destination, int32_t size, const char* tag, const char* value);
int32_t WriteXmlCount(char* destination, int32_t size, uint32_t count);

}  // namespace Velmora
