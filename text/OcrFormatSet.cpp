#include "text/OcrFormatSet.h"

#include <cstdio>

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "base/XmlDocument.h"
#include "base/XmlWriter.h"
#include "platform/File.h"

namespace Velmora::Ocr {

/*
 * OcrFormatSet (groups): an empty set with no title; every element gets the group set (may be
 * null) and its own judge.
 */
OcrFormatSet::OcrFormatSet(const Menu::OcrGroupSet* groups)
{
    matchState.owner = this;
    SetGroupSet(groups);
}

OcrFormatSet::OcrFormatSet(const OcrFormatSet& other)
{
    *this = other;
}

// The copy's match state names the copy, and its elements keep their own judges (see the element).
OcrFormatSet& OcrFormatSet::operator=(const OcrFormatSet& other)
{
    if (this == &other)
        return *this;
    for (int32_t i = 0; i < kTitleCapacity; ++i)
        title[i] = other.title[i];
    for (int32_t k = 0; k < kMaxFormats; ++k) {
        formats[k] = other.formats[k];
        for (int32_t i = 0; i < kReadTextCapacity; ++i)
            readTexts[k][i] = other.readTexts[k][i];
    }
    matchState = other.matchState;
    matchState.owner = this;
    count = other.count;
    measured = other.measured;
    reversed = other.reversed;
    strict = other.strict;
    return *this;
}

void OcrFormatSet::SetGroupSet(const Menu::OcrGroupSet* groups)
{
    for (auto& f : formats)
        f.SetGroupSet(groups);
}

/*
 * OcrFormatSet::AddFormat
 *   Parses the text into the next free slot. Returns the parse result (0 added, 1 not a format, the
 *   set unchanged), or kSetFull (20) without any change when 20 formats are held.
 */
int32_t OcrFormatSet::AddFormat(const char* text, int32_t length)
{
    if (count >= kMaxFormats)
        return kSetFull;
    if (count < 0)
        count = 0;
    const int32_t result = formats[count].SetFormat(text, length);
    if (result == 0)
        ++count;
    return result;
}

/*
 * OcrFormatSet::Match: MatchText with the set's own match state and strict flag.
 */
int32_t OcrFormatSet::Match(const char* text, int32_t length, bool backward)
{
    return MatchText(matchState, text, length, strict, backward);
}

/*
 * OcrFormatSet::MatchText
 *   state: receives one matched flag per format for the direction
 *   strictGaps: a format then also needs gaps equal to the measured pattern (the reversed one when
 *   backward), spaces lenient
 *   Returns 0 when at least one format matched, 1 when none did. Every format is tried.
 */
int32_t OcrFormatSet::MatchText(MatchState& state, const char* text, int32_t length, bool strictGaps,
                                bool backward) const
{
    uint8_t* flags = backward ? state.backward : state.forward;
    const OcrGapPattern& pattern = GetGapPattern(backward);
    int32_t result = 1;
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        flags[k] = 0;
        if (formats[k].Fits(text, length) != 0)
            continue;
        if (strictGaps && !OcrFormatElement::SameGaps(pattern, formats[k].gaps))
            continue;
        flags[k] = 1;
        result = 0;
    }
    return result;
}

/*
 * OcrFormatSet::GetMatchedFormat: the n-th format (from 0, in slot order) that matched in the
 * direction, or null when fewer matched.
 */
const OcrFormatElement* OcrFormatSet::GetMatchedFormat(bool backward, int32_t n) const
{
    const uint8_t* flags = backward ? matchState.backward : matchState.forward;
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        if (!flags[k])
            continue;
        if (n == 0)
            return &formats[k];
        --n;
    }
    return nullptr;
}

int32_t OcrFormatSet::CountMatched(bool backward) const
{
    const uint8_t* flags = backward ? matchState.backward : matchState.forward;
    int32_t n = 0;
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k)
        if (flags[k])
            ++n;
    return n;
}

/*
 * OcrFormatSet::SetGapPattern: keeps the measured pattern and a copy of it with entries
 * 0..count-1 in reverse order (a count outside 0..51 is taken as the nearest bound).
 */
void OcrFormatSet::SetGapPattern(const OcrGapPattern& pattern)
{
    measured = pattern;
    if (measured.count < 0)
        measured.count = 0;
    if (measured.count > kGapEntryCapacity)
        measured.count = kGapEntryCapacity;
    reversed = measured;
    for (int32_t i = 0; i < measured.count; ++i)
        reversed.entries[i] = measured.entries[measured.count - 1 - i];
}

void OcrFormatSet::SetJudge(OcrFormatElement::Judge* judge)
{
    for (auto& f : formats)
        f.SetJudge(judge);
}

namespace {

// The smallest value a query gives over the formats held; 0 for an empty set.
template <class Query>
int32_t MinOverFormats(const OcrFormatSet& set, Query query)
{
    int32_t best = 0;
    for (int32_t k = 0; k < set.count && k < OcrFormatSet::kMaxFormats; ++k) {
        const int32_t n = query(set.formats[k]);
        if (k == 0 || n < best)
            best = n;
    }
    return best;
}

// The largest answer of the query over the set's formats, at least 0; 0 for an empty set.
template <typename Query>
int32_t MaxOverFormats(const OcrFormatSet& set, Query query)
{
    int32_t best = 0;
    for (int32_t k = 0; k < set.count && k < OcrFormatSet::kMaxFormats; ++k) {
        const int32_t n = query(set.formats[k]);
        if (n > best)
            best = n;
    }
    return best;
}

} // namespace

/*
 * OcrFormatSet::GetMinRowLength: the smallest position count or row length of any format; 0 for
 * an empty set.
 */
int32_t OcrFormatSet::GetMinRowLength() const
{
    return MinOverFormats(*this, [](const OcrFormatElement& f) {
        int32_t n = f.positions;
        for (int32_t r = 0; r < f.rows; ++r)
            n = f.RowLength(r) < n ? f.RowLength(r) : n;
        return n;
    });
}

/*
 * OcrFormatSet::GetMaxRowLength: the largest row length of any format; 0 for an empty set.
 */
int32_t OcrFormatSet::GetMaxRowLength() const
{
    return MaxOverFormats(*this, [](const OcrFormatElement& f) {
        int32_t n = 0;
        for (int32_t r = 0; r < f.rows; ++r)
            n = f.RowLength(r) > n ? f.RowLength(r) : n;
        return n;
    });
}

/*
 * OcrFormatSet::GetMaxGapCount: the largest separator run before any position of any format (the
 * run after the last position is not looked at); 0 for an empty set.
 */
int32_t OcrFormatSet::GetMaxGapCount() const
{
    return MaxOverFormats(*this, [](const OcrFormatElement& f) {
        int32_t n = 0;
        for (int32_t p = 0; p < f.positions; ++p)
            n = f.GetGapCount(p) > n ? f.GetGapCount(p) : n;
        return n;
    });
}

/*
 * OcrFormatSet::IsNumericOnly: true when the set holds formats and every one takes digits only.
 */
bool OcrFormatSet::IsNumericOnly() const
{
    if (count <= 0)
        return false;
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        const OcrFormatElement& f = formats[k];
        bool digits = false;
        CountFormatPositions(f.tokens, f.tokenLength, f.groupSet, &digits);
        if (!digits)
            return false;
    }
    return true;
}

/*
 * OcrFormatSet::HasGapKind: true when some format has a separator run of that kind anywhere,
 * before its first position and after its last included.
 */
bool OcrFormatSet::HasGapKind(int32_t kind) const
{
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        const OcrFormatElement& f = formats[k];
        for (int32_t p = 0; p <= f.positions && p < f.gaps.count && p < kGapEntryCapacity; ++p) {
            const uint8_t e = f.gaps.entries[p];
            if (GapEntryCount(e) != 0 && GapEntryKind(e) == kind)
                return true;
        }
    }
    return false;
}

/*
 * OcrFormatSet::HasEdgeGapKind: true when some format starts or ends with a separator run of that
 * kind.
 */
bool OcrFormatSet::HasEdgeGapKind(int32_t kind) const
{
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        const OcrFormatElement& f = formats[k];
        const int32_t edges[2] = {0, f.positions};
        for (int32_t p : edges) {
            if (p < 0 || p >= f.gaps.count || p >= kGapEntryCapacity)
                continue;
            const uint8_t e = f.gaps.entries[p];
            if (GapEntryCount(e) != 0 && GapEntryKind(e) == kind)
                return true;
        }
    }
    return false;
}

bool OcrFormatSet::NeedsLowerCase() const
{
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k)
        if (formats[k].HasLowerCase())
            return true;
    return false;
}

/*
 * OcrFormatSet::GetMinSegmentCount: the smallest segment count over all formats, the first row
 * counted with spaces joining segments and every further row with spaces splitting them; 0 for an
 * empty set.
 */
int32_t OcrFormatSet::GetMinSegmentCount() const
{
    return MinOverFormats(*this, [](const OcrFormatElement& f) {
        int32_t n = f.SegmentCount(0, true);
        for (int32_t r = 1; r < f.rows; ++r)
            n = f.SegmentCount(r, false) < n ? f.SegmentCount(r, false) : n;
        return n;
    });
}

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>";
constexpr int32_t kLineSize = 200;
// "<Title>", a title of 100 characters each escaped to at most 5, "</Title>" and the line end.
constexpr int32_t kTitleLineSize = 7 + 5 * (OcrFormatSet::kTitleCapacity - 1) + 8 + 3;

int32_t WriteLine(Platform::File& file, const char* line)
{
    return WriteXmlText(&file, line, TextLength(line));
}

// Appends the text with '&', '<', '>' and CR written as references, so that any title reads back
// as it was (a raw CR before LF would be dropped by the reader).
int32_t AppendEscapedText(char* destination, int32_t size, const char* text)
{
    if (!text)
        return 1;
    for (const char* p = text; *p; ++p) {
        const char single[2] = {*p, '\0'};
        const char* piece = *p == '&'    ? "&amp;"
                            : *p == '<'  ? "&lt;"
                            : *p == '>'  ? "&gt;"
                            : *p == '\r' ? "&#13;"
                                         : single;
        if (AppendText(destination, size, piece) != 0)
            return 1;
    }
    return 0;
}

} // namespace

/*
 * WriteXmlText: writes length bytes of the text as they stand. Returns 0 when all were written,
 * 1 otherwise, without an open file or for a negative length.
 */
int32_t WriteXmlText(Platform::File* file, const char* text, int32_t length)
{
    if (!file || !file->IsOpen() || !text || length < 0)
        return 1;
    return file->Write(text, length) ? 0 : 1;
}

/*
 * PrintFormatHeaderError: the one message the library prints, when the header of a format,
 * row-format or character-group file cannot be written; it ends with CR LF on both platforms.
 */
void PrintFormatHeaderError()
{
#if defined(_WIN32)
    // The console stream is in text mode there and turns the line feed into CR LF itself.
    std::fputs("ERROR : Writing the format header is not succeeded.\n", stdout);
#else
    std::fputs("ERROR : Writing the format header is not succeeded.\r\n", stdout);
#endif
    std::fflush(stdout);
}

/*
 * WriteXmlHeader: the Shift_JIS declaration and the root start tag, each on its own line; on any
 * failure the header message is printed and 1 returned.
 */
int32_t WriteXmlHeader(Platform::File& file, const char* rootName)
{
    char line[kLineSize] = {};
    const bool ok = WriteLine(file, kDeclaration) == 0 && WriteLine(file, Platform::kLineEnd) == 0
                    && WriteXmlTag(line, kLineSize, "<", rootName) == 0 && WriteLine(file, line) == 0
                    && WriteLine(file, Platform::kLineEnd) == 0;
    if (!ok) {
        PrintFormatHeaderError();
        return 1;
    }
    return 0;
}

/*
 * WriteXmlFooter: the root end tag and a line end; 0 or 1.
 */
int32_t WriteXmlFooter(Platform::File& file, const char* rootName)
{
    char line[kLineSize] = {};
    if (WriteXmlTag(line, kLineSize, "</", rootName) != 0
        || AppendText(line, kLineSize, Platform::kLineEnd) != 0)
        return 1;
    return WriteLine(file, line);
}

/*
 * OcrFormatSet::WriteXml
 *   file: open for writing; rootName: the root element
 *   Writes the declaration, the root start tag, the Title (escaped), one line per format holding a
 *   Format element with one Row of its whole format string, and the root end tag; every line ends
 *   with CR LF. Returns 0 when everything was written, 1 otherwise (a failed header also prints
 *   the header message).
 */
int32_t OcrFormatSet::WriteXml(Platform::File& file, const char* rootName) const
{
    if (WriteXmlHeader(file, rootName) != 0)
        return 1;

    char titleLine[kTitleLineSize] = {};
    if (WriteXmlTag(titleLine, kTitleLineSize, "<", "Title") != 0
        || AppendEscapedText(titleLine, kTitleLineSize, title) != 0
        || WriteXmlTag(titleLine, kTitleLineSize, "</", "Title") != 0
        || AppendText(titleLine, kTitleLineSize, Platform::kLineEnd) != 0
        || WriteLine(file, titleLine) != 0)
        return 1;

    bool allWritten = true;
    for (int32_t k = 0; k < count && k < kMaxFormats; ++k) {
        char sourceText[OcrFormatElement::kTextCapacity] = {};
        char row[kLineSize] = {};
        char line[kLineSize] = {};
        formats[k].GetSource(sourceText, sizeof(sourceText));
        if (WriteXmlElement(row, kLineSize, "Row", sourceText) != 0
            || WriteXmlElement(line, kLineSize, "Format", row) != 0
            || AppendText(line, kLineSize, Platform::kLineEnd) != 0 || WriteLine(file, line) != 0) {
            allWritten = false;
            break;
        }
    }
    if (WriteXmlFooter(file, rootName) != 0)
        return 1;
    return allWritten ? 0 : 1;
}

/*
 * CreateXmlFile
 *   folder: may be null or empty (the file name alone is the path)
 *   file: receives the file, created or truncated for writing
 *   Returns 0, or 1 when the joined path does not fit, has 256 characters or more, or the file
 *   cannot be created.
 */
int32_t CreateXmlFile(const char* folder, const char* fileName, Platform::File& file)
{
    char joined[512] = {};
    const char* path = fileName;
    if (folder && folder[0] != '\0') {
        if (JoinPath(joined, sizeof(joined), folder, fileName) != 0)
            return 1;
        path = joined;
    }
    if (!path || TextLength(path) >= 256)
        return 1;
    file = Platform::File(path, Platform::File::Mode::Write);
    return file.IsOpen() ? 0 : 1;
}

/*
 * OcrFormatSet::SaveXml: writes the set as a format file with the given root element to the
 * folder and file name joined (CreateXmlFile). Returns 0, or 1 when the file cannot be created or
 * a write fails.
 */
int32_t OcrFormatSet::SaveXml(const char* folder, const char* fileName, const char* rootName) const
{
    Platform::File file;
    if (!rootName || CreateXmlFile(folder, fileName, file) != 0)
        return 1;
    const int32_t result = WriteXml(file, rootName);
    return file.Close() ? result : 1;
}

/*
 * OcrFormatSet::LoadXml
 *   Reads a format file: the root's first Title (an absent one reads as an empty title) and every
 *   Format, whose Row children are joined with the row-break letter r. Returns 0 with the set
 *   replaced by the formats that parse (the others are skipped), or 1 when the file cannot be read,
 *   has no root element, a title of more than 100 characters, more than 20 formats or a joined
 *   format of more than 100 characters; the formats then stay as they were.
 */
int32_t OcrFormatSet::LoadXml(const char* folder, const char* fileName)
{
    XmlDocument document;
    if (LoadXmlFile(document, folder, fileName) != 0)
        return 1;
    const XmlNode* root = document.first_node();
    if (!root)
        return 1;

    const XmlNode* titleNode = root->first_node("Title");
    if (titleNode) {
        if (CopyXmlValue(title, kTitleCapacity, titleNode) != 0)
            return 1;
    } else {
        title[0] = '\0';
    }

    int32_t n = 0;
    for (const XmlNode* f = root->first_node("Format"); f; f = f->next_sibling("Format")) {
        if (n >= kMaxFormats)
            return 1;
        char* text = readTexts[n];
        text[0] = '\0';
        for (const XmlNode* r = f->first_node("Row"); r; r = r->next_sibling("Row")) {
            if (r->value_size() >= static_cast<std::size_t>(kReadTextCapacity))
                return 1;
            if (text[0] != '\0' && AppendText(text, kReadTextCapacity, "r") != 0)
                return 1;
            if (AppendTextN(text, kReadTextCapacity, r->value(), static_cast<int32_t>(r->value_size()))
                != 0)
                return 1;
        }
        ++n;
    }

    count = 0;
    for (int32_t k = 0; k < n; ++k)
        AddFormat(readTexts[k], TextLength(readTexts[k]));
    return 0;
}

} // namespace Velmora::Ocr
