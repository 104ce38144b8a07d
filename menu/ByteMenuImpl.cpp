#include "menu/ByteMenuImpl.h"

#include "menu/MenuTable.h"

#include <cstring>

namespace Velmora::Menu {

namespace {

// Value of count hexadecimal digits, -1 when one is not a hexadecimal digit.
int32_t HexValue(const char* text, int32_t count)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return -1;
        value = (value << 4) | digit;
    }
    return static_cast<int32_t>(value);
}

} // namespace

/*
 * ByteMenuImpl: a collector over two buffers of capacity bytes (collected and kept), taking
 * digitsPerByte hexadecimal digits (2, or 1 for character groups) per byte; idle when built.
 */
ByteMenuImpl::ByteMenuImpl(uint8_t* collect, uint8_t* kept, int32_t capacity, int32_t digitsPerByte)
    : collect_(collect), kept_(kept), capacity_(capacity), digitsPerByte_(digitsPerByte < 1 ? 1 : digitsPerByte)
{
}

int32_t ByteMenuImpl::LoadXml(const char*, int32_t)
{
    return 0;
}

int32_t ByteMenuImpl::SaveXml(char*, int32_t) const
{
    return 0;
}

int32_t ByteMenuImpl::GetValuesText(char*, int32_t) const
{
    return 0;
}

void ByteMenuImpl::Drop()
{
    count_ = 0;
    keptCount_ = 0;
    state_ = kIdle;
}

/*
 * ByteMenuImpl::Execute: one command of an open block.
 *   MNUSAV  ends the block; when applying, the collected bytes become the kept bytes
 *   MNUABT  ends the block; when applying, the collected bytes are discarded (kept bytes stay)
 *   K..K    when applying, each digitsPerByte hexadecimal digits between the two K become one
 *           byte (a group that is not hexadecimal gives 255); the digit count must be a multiple
 *           of digitsPerByte and the bytes must fit in the capacity
 * While only checking, nothing changes and the digit count and room are not tested.
 * Returns 0 accepted, 1 refused (any other command, a K without its closing K, an echo that
 * does not fit, or when applying a bad digit count or a full collector).
 */
int32_t ByteMenuImpl::Execute(char* echo, int32_t echoSize, const char* text, int32_t length)
{
    if (!text || length < 1)
        return 1;
    MenuEcho out(echo, echoSize);
    const bool save = TextStartsWith(text, length, "MNUSAV", 6);
    if (save || TextStartsWith(text, length, "MNUABT", 6)) {
        if (out.Append(text, 6))
            return 1;
        if (apply_) {
            if (save) {
                std::memcpy(kept_, collect_, static_cast<size_t>(count_));
                keptCount_ = count_;
            }
            count_ = 0;
            state_ = kIdle;
        }
        return 0;
    }
    if (text[0] != 'K')
        return 1;
    int32_t close = -1;
    for (int32_t i = 1; i < length && text[i] != '\0'; ++i) {
        if (text[i] == 'K') {
            close = i;
            break;
        }
    }
    if (close < 0)
        return 1;
    const int32_t n = close - 1;
    if (apply_) {
        if (n % digitsPerByte_ != 0 || count_ + n / digitsPerByte_ > capacity_)
            return 1;
    }
    if (out.Append(text, close + 1))
        return 1;
    if (apply_) {
        for (int32_t i = 0; i < n; i += digitsPerByte_)
            collect_[count_++] = static_cast<uint8_t>(HexValue(text + 1 + i, digitsPerByte_) & 0xFF);
    }
    return 0;
}

} // namespace Velmora::Menu
