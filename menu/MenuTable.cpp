#include "menu/MenuTable.h"

#include <cstring>

namespace Velmora::Menu {

namespace {

int32_t Length(const char* text)
{
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// Number of decimal digits a value up to maxValue is written with (at most 5).
int32_t DigitCount(int32_t maxValue)
{
    if (maxValue >= 10000) return 5;
    if (maxValue >= 1000) return 4;
    if (maxValue >= 100) return 3;
    if (maxValue >= 10) return 2;
    return 1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Appends text to a zero-terminated buffer; 1 when it does not fit.
int32_t Append(char* buffer, int32_t size, int32_t& length, const char* text)
{
    const int32_t n = Length(text);
    if (size - length <= n)
        return 1;
    std::memcpy(buffer + length, text, static_cast<size_t>(n));
    length += n;
    buffer[length] = '\0';
    return 0;
}

// Finds needle in line[from .. length), stopping at the line's terminator; -1 when absent.
int32_t FindIn(const char* line, int32_t from, int32_t length, const char* needle)
{
    const int32_t n = Length(needle);
    for (int32_t i = from; i < length && line[i] != '\0'; ++i) {
        int32_t k = 0;
        while (k < n && i + k < length && line[i + k] == needle[k])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

} // namespace

/*
 * TextStartsWith: whether a text begins with a prefix.
 *   text, length   the text and the number of characters that may be read from it
 *   prefix, count  the prefix and how many of its characters must match (at least 1)
 * Returns false for null texts, a count below 1, or a text or prefix shorter than count.
 */
bool TextStartsWith(const char* text, int32_t length, const char* prefix, int32_t count)
{
    if (!text || !prefix || count < 1 || length < count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (prefix[i] == '\0' || text[i] != prefix[i])
            return false;
    }
    return true;
}

MenuEcho::MenuEcho(char* buffer, int32_t size) : buffer_(buffer), size_(buffer ? size : 0)
{
    if (buffer_ && size_ > 0)
        buffer_[0] = '\0';
}

/*
 * MenuEcho::Append: appends count characters; a missing buffer accepts everything (no echo
 * was asked for) but still counts. Returns 1 when the echo buffer cannot hold them.
 */
int32_t MenuEcho::Append(const char* text, int32_t count)
{
    if (count < 0)
        return 1;
    if (buffer_) {
        if (size_ - length_ <= count)
            return 1;
        std::memcpy(buffer_ + length_, text, static_cast<size_t>(count));
        buffer_[length_ + count] = '\0';
    }
    length_ += count;
    return 0;
}

/*
 * MenuTable: a table named by its menu prefix over storage arrays of capacity entries that the
 * owning menu provides. The table starts empty, with no current entry and no pending value.
 */
MenuTable::MenuTable(const char* name, int32_t capacity, const char** keys, int32_t* ids,
                     int32_t* kinds, int16_t* max, int32_t* values, int16_t* defaults)
    : name_(name), capacity_(capacity), keys_(keys), ids_(ids), kinds_(kinds), max_(max),
      values_(values), defaults_(defaults)
{
    for (int32_t i = 0; i < capacity_; ++i) {
        keys_[i] = nullptr;
        ids_[i] = 0;
        kinds_[i] = 0;
        max_[i] = -1;
        values_[i] = 0;
        defaults_[i] = -1;
    }
}

int32_t MenuTable::Add(int32_t kind, int32_t id, const char* key, int32_t maxValue,
                       int32_t defaultValue)
{
    if (count_ >= capacity_)
        return 1;
    keys_[count_] = key;
    ids_[count_] = id;
    kinds_[count_] = kind;
    max_[count_] = static_cast<int16_t>(maxValue);
    values_[count_] = defaultValue;
    defaults_[count_] = static_cast<int16_t>(defaultValue);
    ++count_;
    return 0;
}

/*
 * MenuTable::AddCommand: appends a bare command entry. Returns 1 when the table is full.
 */
int32_t MenuTable::AddCommand(int32_t id, const char* key)
{
    return Add(kCommandEntry, id, key, 0, 0);
}

/*
 * MenuTable::AddValue: appends a value entry taking 0 .. valueCount - 1, starting at its
 * default. Returns 1 when the table is full.
 */
int32_t MenuTable::AddValue(int32_t defaultValue, int32_t id, const char* key, int32_t valueCount)
{
    return Add(kValueEntry, id, key, valueCount - 1, defaultValue);
}

/*
 * MenuTable::ParseCommand: recognises one command at the start of text.
 *   echo, echoSize  receives what the command consumed (prefix, key, digits); may be null
 *   text, length    the command text and the characters that may be read from it
 * Returns 0 when accepted, 1 when refused. A value is read with at most as many digits as the
 * entry's largest value has, stopping at the first non-digit, and is compared with the largest
 * value before it is narrowed, so an oversized value is refused rather than wrapped. current is
 * set to the matched entry (also for a value above its range); the pending value holds the
 * value read, or -1 after a refusal.
 */
int32_t MenuTable::ParseCommand(char* echo, int32_t echoSize, const char* text, int32_t length)
{
    current_ = -1;
    pending_ = -1;
    if (!name_ || !text || length < 0)
        return 1;
    const int32_t nameLength = Length(name_);
    if (!TextStartsWith(text, length, name_, nameLength))
        return 1;
    MenuEcho out(echo, echoSize);
    if (out.Append(name_, nameLength))
        return 1;
    const char* rest = text + nameLength;
    const int32_t restLength = length - nameLength;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t keyLength = Length(keys_[i]);
        if (!TextStartsWith(rest, restLength, keys_[i], keyLength))
            continue;
        if (kinds_[i] == kCommandEntry) {
            current_ = i;
            if (out.Append(keys_[i], keyLength))
                return 1;
            pending_ = 0;
            return 0;
        }
        if (keyLength >= restLength || !IsDigit(rest[keyLength]))
            continue;
        if (out.Append(keys_[i], keyLength))
            return 1;
        const int32_t digits = DigitCount(max_[i]);
        int32_t value = 0;
        int32_t read = 0;
        while (read < digits && keyLength + read < restLength && IsDigit(rest[keyLength + read])) {
            value = value * 10 + (rest[keyLength + read] - '0');
            if (out.Append(rest + keyLength + read, 1))
                return 1;
            ++read;
        }
        current_ = i;
        if (value > max_[i])
            return 1;
        pending_ = static_cast<int16_t>(value);
        return 0;
    }
    return 1;
}

/*
 * MenuTable::CommitValue: the matched value entry takes the value just read. Nothing happens
 * for a command entry or when the last parse matched nothing.
 */
void MenuTable::CommitValue()
{
    if (current_ < 0 || current_ >= count_ || kinds_[current_] != kValueEntry || pending_ < 0)
        return;
    values_[current_] = pending_;
}

/*
 * MenuTable::GetValue: the value of the first entry with the id, or -1 when there is none.
 */
int16_t MenuTable::GetValue(int32_t id) const
{
    for (int32_t i = 0; i < count_; ++i) {
        if (ids_[i] == id)
            return static_cast<int16_t>(values_[i]);
    }
    return -1;
}

bool MenuTable::SetValue(int32_t id, int32_t value)
{
    for (int32_t i = 0; i < count_; ++i) {
        if (ids_[i] == id) {
            values_[i] = value;
            return true;
        }
    }
    return false;
}

void MenuTable::ResetToDefaults()
{
    for (int32_t i = 0; i < count_; ++i)
        values_[i] = defaults_[i];
}

int32_t MenuTable::CurrentId() const
{
    return current_ >= 0 && current_ < count_ ? ids_[current_] : -1;
}

int32_t MenuTable::ValueEntryCount() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i)
        n += kinds_[i] == kValueEntry ? 1 : 0;
    return n;
}

/*
 * MenuTable::SaveXml: writes every value entry as <NAME cm="KEY">value</NAME>, one after the
 * other on one line. The buffer is emptied first. Returns 1 when a piece does not fit, leaving
 * what was written so far.
 */
int32_t MenuTable::SaveXml(char* buffer, int32_t size) const
{
    if (!buffer || size < 1)
        return 1;
    buffer[0] = '\0';
    int32_t length = 0;
    for (int32_t i = 0; i < count_; ++i) {
        if (kinds_[i] != kValueEntry)
            continue;
        char number[101];
        const int32_t v = values_[i];
        const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        char digits[12];
        int32_t n = 0;
        uint32_t m = magnitude;
        do {
            digits[n++] = static_cast<char>('0' + m % 10);
            m /= 10;
        } while (m != 0);
        int32_t k = 0;
        if (v < 0)
            number[k++] = '-';
        while (n > 0)
            number[k++] = digits[--n];
        number[k] = '\0';
        if (Append(buffer, size, length, "<") || Append(buffer, size, length, name_) ||
            Append(buffer, size, length, " cm=\"") || Append(buffer, size, length, keys_[i]) ||
            Append(buffer, size, length, "\">") || Append(buffer, size, length, number) ||
            Append(buffer, size, length, "</") || Append(buffer, size, length, name_) ||
            Append(buffer, size, length, ">"))
            return 1;
    }
    return 0;
}

/*
 * MenuTable::LoadXml: reads every value entry back from a line written by SaveXml.
 *   line, length  the line and the characters that may be searched (the search also stops at
 *                 the line's terminator)
 * A value text is parsed whole as unsigned decimal; any other character makes the value 0. No
 * range check is made. Returns 1 at the first entry whose element is missing or whose value
 * text is longer than 100 characters; the entries before it keep what was read.
 */
int32_t MenuTable::LoadXml(const char* line, int32_t length)
{
    if (!line || !name_)
        return 1;
    for (int32_t i = 0; i < count_; ++i) {
        if (kinds_[i] != kValueEntry)
            continue;
        char open[128];
        char close[64];
        int32_t openLength = 0;
        int32_t closeLength = 0;
        open[0] = close[0] = '\0';
        if (Append(open, sizeof open, openLength, "<") || Append(open, sizeof open, openLength, name_) ||
            Append(open, sizeof open, openLength, " cm=\"") ||
            Append(open, sizeof open, openLength, keys_[i]) || Append(open, sizeof open, openLength, "\">") ||
            Append(close, sizeof close, closeLength, "</") ||
            Append(close, sizeof close, closeLength, name_) || Append(close, sizeof close, closeLength, ">"))
            return 1;
        const int32_t at = FindIn(line, 0, length, open);
        if (at < 0)
            return 1;
        const int32_t start = at + openLength;
        const int32_t end = FindIn(line, start, length, close);
        if (end < 0)
            return 1;
        const int32_t n = end - start;
        if (n > 100)
            return 1;
        uint64_t value = 0;
        bool digits = n > 0;
        for (int32_t k = 0; k < n && digits; ++k) {
            if (!IsDigit(line[start + k]))
                digits = false;
            else
                value = value * 10 + static_cast<uint64_t>(line[start + k] - '0');
        }
        values_[i] = digits ? static_cast<int32_t>(static_cast<uint32_t>(value)) : 0;
    }
    return 0;
}

int32_t MenuTable::FormatValues(char* buffer, int32_t size) const
{
    return FormatValueList(buffer, size, values_, count_);
}

/*
 * FormatValueList: writes count values as one character each, separated by "," and terminated
 * (an empty text for count 0). A value outside 0..9 is written as '?'. Returns 1, writing
 * nothing, when 2 * count - 1 is not smaller than size.
 */
int32_t FormatValueList(char* buffer, int32_t size, const int32_t* values, int32_t count)
{
    if (!buffer || count < 0 || (count > 0 && !values))
        return 1;
    const int64_t needed = count > 0 ? 2 * static_cast<int64_t>(count) - 1 : 0;
    if (needed >= size)
        return 1;
    int32_t k = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            buffer[k++] = ',';
        const int32_t v = values[i];
        buffer[k++] = v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '?';
    }
    buffer[k] = '\0';
    return 0;
}

} // namespace Velmora::Menu
