#include "text/OcrGroupSet.h"

#include "base/BoundedText.h"
#include "text/OcrFormatSet.h"
#include "base/XmlWriter.h"
#include "platform/File.h"

namespace Velmora::Menu {

/*
 * OcrGroupSet::AddGroup
 *   values, n: hexadecimal digit values (0..15), most significant bits first; only the first 18
 *   are used, an odd last digit fills the high half of its byte
 *   Returns 0 with the group added, or 1 (nothing changed) when 50 groups are held or values is
 *   null while n > 0.
 */
int32_t OcrGroupSet::AddGroup(const uint8_t* values, int32_t n)
{
    if (count < 0)
        count = 0;
    if (count >= kMaxGroups || (!values && n > 0))
        return 1;
    uint8_t* group = groups[count];
    for (int32_t i = 0; i < kGroupBytes; ++i)
        group[i] = 0;
    if (n > 2 * kGroupBytes)
        n = 2 * kGroupBytes;
    uint8_t acc = 0;
    int32_t byte = 0;
    for (int32_t i = 0; i < n; ++i) {
        acc = static_cast<uint8_t>((acc << 4) | values[i]);
        if (i % 2 == 1) {
            group[byte++] = acc;
            acc = 0;
        } else if (i == n - 1) {
            group[byte++] = static_cast<uint8_t>(acc << 4);
        }
    }
    ++count;
    return 0;
}

/*
 * OcrGroupSet::TestBit: whether group g holds character index b; false for a group not held or
 * b outside 0..70.
 */
bool OcrGroupSet::TestBit(int32_t g, int32_t b) const
{
    if (g < 0 || g >= count || g >= kMaxGroups || b < 0 || b > 70)
        return false;
    return (groups[g][b / 8] & (1u << (7 - b % 8))) != 0;
}

/*
 * OcrGroupSet::IsDigitsOnly: true when group g holds no index from 10 to 71 (only the digits
 * 0..9 may be in it); false for a group not held.
 */
bool OcrGroupSet::IsDigitsOnly(int32_t g) const
{
    if (g < 0 || g >= count || g >= kMaxGroups)
        return false;
    for (int32_t b = 10; b < 8 * kGroupBytes; ++b)
        if (groups[g][b / 8] & (1u << (7 - b % 8)))
            return false;
    return true;
}

/*
 * OcrGroupSet::FormatGroupHex: group g as 18 upper-case hexadecimal digits and a terminator.
 * Returns 0, or 1 when the buffer has no room for them (19 bytes) or the group is not held.
 */
int32_t OcrGroupSet::FormatGroupHex(int32_t g, char* buffer, int32_t size) const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (!buffer || g < 0 || g >= count || g >= kMaxGroups || size < 2 * kGroupBytes + 1)
        return 1;
    for (int32_t i = 0; i < kGroupBytes; ++i) {
        buffer[2 * i] = kHex[groups[g][i] >> 4];
        buffer[2 * i + 1] = kHex[groups[g][i] & 0x0F];
    }
    buffer[2 * kGroupBytes] = '\0';
    return 0;
}

/*
 * OcrGroupSet::WriteXml: the declaration, the root start tag, one Group element of 18 hex digits
 * per line for every group, and the root end tag; CR LF after every line. Returns 0, or 1 when a
 * piece fails (a failed header also prints the header message).
 */
int32_t OcrGroupSet::WriteXml(Platform::File& file, const char* rootName) const
{
    if (Ocr::WriteXmlHeader(file, rootName) != 0)
        return 1;
    bool allWritten = true;
    for (int32_t g = 0; g < count && g < kMaxGroups; ++g) {
        char hex[2 * kGroupBytes + 1];
        char line[200] = {};
        if (FormatGroupHex(g, hex, sizeof(hex)) != 0 || WriteXmlElement(line, sizeof(line), "Group", hex) != 0
            || AppendText(line, sizeof(line), Platform::kLineEnd) != 0
            || Ocr::WriteXmlText(&file, line, TextLength(line)) != 0) {
            allWritten = false;
            break;
        }
    }
    if (Ocr::WriteXmlFooter(file, rootName) != 0)
        return 1;
    return allWritten ? 0 : 1;
}

/*
 * OcrGroupSet::SaveXml: writes the set to the folder and file name joined (the name alone for an
 * empty folder). Returns 0, or 1 when the path does not fit in 256 characters, the file cannot be
 * created or a write fails.
 */
int32_t OcrGroupSet::SaveXml(const char* folder, const char* fileName, const char* rootName) const
{
    Platform::File file;
    if (!rootName || Ocr::CreateXmlFile(folder, fileName, file) != 0)
        return 1;
    const int32_t result = WriteXml(file, rootName);
    return file.Close() ? result : 1;
}

} // namespace Velmora::Menu
