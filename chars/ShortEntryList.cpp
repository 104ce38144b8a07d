#include "chars/ShortEntryList.h"

#include <cstddef>

namespace Velmora::Ocr {

/*
 * AddShortEntry: appends the first character of text as a one-character entry and returns 0;
 * returns 1 without change when 20 entries are held or the text is empty or missing.
 */
int32_t AddShortEntry(ShortEntryList& list, const char* text)
{
    if (list.count < 0 || list.count >= ShortEntryList::kCapacity || text == nullptr ||
        text[0] == '\0')
        return 1;
    list.entries[list.count][0] = text[0];
    list.entries[list.count][1] = '\0';
    ++list.count;
    return 0;
}

/*
 * ContainsShortEntry: true when an entry is exactly n bytes long and equals the first n bytes of
 * text. Entries are at most two bytes, so n outside 0..2 is never found.
 */
bool ContainsShortEntry(const ShortEntryList& list, const char* text, int32_t n)
{
    if (text == nullptr || n < 0 || n > 2)
        return false;
    const int32_t count = list.count < ShortEntryList::kCapacity ? list.count : ShortEntryList::kCapacity;
    for (int32_t i = 0; i < count; ++i) {
        const char* e = list.entries[i];
        const size_t len = e[0] == '\0' ? 0 : e[1] == '\0' ? 1 : 2;
        // At most two bytes: compared one by one.
        if (len == static_cast<size_t>(n) && (len < 1 || e[0] == text[0]) && (len < 2 || e[1] == text[1]))
            return true;
    }
    return false;
}

}  // namespace Velmora::Ocr
