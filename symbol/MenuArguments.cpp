#include "symbol/MenuArguments.h"

#include <cstdlib>
#include <cstring>

#include "symbol/CommandLine.h"

namespace Tarsido {

MenuArguments::~MenuArguments() { std::free(message_); }

/*
 * Build
 *   Element 1 becomes "/", the text and ".": the message of a menu symbol. The text is not
 *   NUL-terminated; a NUL inside it ends the element there (and so the message). A text too long
 *   for the front end is cut just past its limit, so that the front end still refuses it. Returns
 *   false for a negative length, a null text with a length, or no memory.
 */
bool MenuArguments::Build(const char* text, int32_t length) {
    if (length < 0 || (text == nullptr && length > 0)) return false;
    const int32_t kept = length < kLongestFileName + 1 ? length : kLongestFileName + 1;
    std::free(message_);
    message_ = static_cast<char*>(std::malloc(static_cast<size_t>(kept) + 3));
    if (message_ == nullptr) return false;
    message_[0] = '/';
    if (kept > 0) std::memcpy(message_ + 1, text, static_cast<size_t>(kept));
    message_[kept + 1] = '.';
    message_[kept + 2] = '\0';
    vector_[1] = message_;
    return true;
}

}  // namespace Tarsido
