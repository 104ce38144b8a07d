#include "text/OcrRowsFormat.h"

#include <cstring>

#include "base/BoundedText.h"
#include "text/OcrFormatSet.h"
#include "base/TextFile.h"
#include "base/XmlWriter.h"
#include "platform/File.h"

namespace Velmora::Ocr {

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>";
constexpr int32_t kLineSize = 200;

// Writes a text and the line end; 1 when either is not written whole.
int32_t WriteLine(Platform::File& file, const char* text)
{
    return file.WriteText(text) && file.WriteLineEnd() ? 0 : 1;
}

} // namespace

void OcrRowGroup::Clear()
{
    *this = OcrRowGroup();
}

/*
 * OcrRowsFormat::AddGroup: appends one group of rows.
 *   rows, count  the rows, top first: a format text, its length and its extra empty lines after
 * Rows past the fifth are not taken, and a row text longer than 150 characters is skipped.
 * Returns 1, changing nothing, when 4 groups are held already; else 0.
 */
int32_t OcrRowsFormat::AddGroup(const Row* rows, int32_t count)
{
    if (groupCount >= kMaxGroups)
        return 1;
    OcrRowGroup& g = groups[groupCount];
    g.rowCount = 0;
    for (int32_t i = 0; i < OcrRowGroup::kMaxRows; ++i) {
        g.anchorCandidates[i] = 0;
        g.matched[i] = 0;
        g.pendingAbove[i] = 0;
        g.pendingBelow[i] = 0;
        g.hits[i] = 0;
    }
    g.found = 0;
    for (int32_t i = 0; rows && i < count && g.rowCount < OcrRowGroup::kMaxRows; ++i) {
        const Row& r = rows[i];
        if (r.length < 0 || r.length >= OcrRowGroup::kRowTextSize)
            continue;
        if (r.length > 0 && !r.text)
            continue;
        if (r.length > 0)
            std::memcpy(g.rowFormats[g.rowCount], r.text, static_cast<size_t>(r.length));
        g.rowFormats[g.rowCount][r.length] = '\0';
        const int32_t breaks = r.extraBreaks < 0 ? 0 : r.extraBreaks > 255 ? 255 : r.extraBreaks;
        g.gapAfter[g.rowCount] = static_cast<uint8_t>(breaks);
        g.anchorCandidates[g.rowCount] = 0;
        ++g.rowCount;
    }
    ++groupCount;
    return 0;
}

/*
 * OcrRowsFormat::Reset: all four groups and the group count are cleared.
 */
void OcrRowsFormat::Reset()
{
    for (OcrRowGroup& g : groups)
        g.Clear();
    groupCount = 0;
}

/*
 * OcrRowsFormat::ClearRows: the groups in use are cleared and the count set to 0.
 */
void OcrRowsFormat::ClearRows()
{
    for (int32_t i = 0; i < groupCount && i < kMaxGroups; ++i)
        groups[i].Clear();
    groupCount = 0;
}

/*
 * OcrRowsFormat::WriteFile: writes the groups as a rows-format file.
 *   folder    may be null or empty: the file name alone is the path
 *   fileName  the file; rootName the root element
 * Returns 1 when the path does not fit (512 joined, below 256 in all), the file cannot be
 * opened, or a piece is not written; 0 when all was written.
 */
int32_t OcrRowsFormat::WriteFile(const char* folder, const char* fileName, const char* rootName) const
{
    char path[512];
    if (folder && folder[0] != '\0') {
        if (JoinPath(path, sizeof path, folder, fileName))
            return 1;
    } else if (CopyTextZ(path, sizeof path, fileName)) {
        return 1;
    }
    if (TextLength(path) >= 256)
        return 1;
    Platform::File file(path, Platform::File::Mode::Write);
    if (!file.IsOpen())
        return 1;
    const int32_t result = WriteXml(file, rootName);
    return file.Close() ? result : 1;
}

/*
 * OcrRowsFormat::WriteXml: the declaration, the root element holding the Title element and one
 * Format element per group with one Row line per row; every line ends with CR LF. A failure of
 * the header prints the header message. Returns 0 when all was written, else 1.
 */
int32_t OcrRowsFormat::WriteXml(Platform::File& file, const char* rootName) const
{
    char line[kLineSize];
    line[0] = '\0';
    if (WriteLine(file, kDeclaration) || WriteXmlTag(line, kLineSize, "<", rootName) ||
        WriteLine(file, line)) {
        PrintFormatHeaderError();
        return 1;
    }
    line[0] = '\0';
    if (WriteXmlElement(line, kLineSize, "Title", title) || WriteLine(file, line))
        return 1;
    for (int32_t k = 0; k < groupCount && k < kMaxGroups; ++k) {
        const OcrRowGroup& g = groups[k];
        line[0] = '\0';
        if (WriteXmlTag(line, kLineSize, "<", "Format") || WriteLine(file, line))
            return 1;
        for (int32_t r = 0; r < g.rowCount && r < OcrRowGroup::kMaxRows; ++r) {
            line[0] = '\0';
            if (WriteXmlElement(line, kLineSize, "Row", g.rowFormats[r]) || WriteLine(file, line))
                return 1;
        }
        line[0] = '\0';
        if (WriteXmlTag(line, kLineSize, "</", "Format") || WriteLine(file, line))
            return 1;
    }
    line[0] = '\0';
    if (WriteXmlTag(line, kLineSize, "</", rootName) || WriteLine(file, line))
        return 1;
    return 0;
}

} // namespace Velmora::Ocr
