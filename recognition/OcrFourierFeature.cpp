#include "recognition/OcrFourierFeature.h"

#include <cstring>

#include "base/BoundedText.h"
#include "base/FileHeader.h"
#include "chars/OcrOutlineStore.h"
#include "geometry/Point.h"
#include "platform/File.h"
#include "recognition/OcrFourierDescriptor.h"

namespace Velmora::Ocr {

namespace {

// The first line of a matrix-pattern text font, which the Fourier loaders refuse.
constexpr char kMatrixTextKey[] = "type:font_knn_matrix";

// The file's first line of at most 499 characters, without its trailing CR and LF; false when
// the file cannot be opened.
bool ReadFirstLine(const char* path, char (&line)[kReadLineSize])
{
    Platform::File file(path, Platform::File::Mode::Read);
    if (!file.IsOpen())
        return false;
    int32_t n = 0;
    while (n < kReadLineSize - 1) {
        const int32_t c = file.ReadTextChar();
        if (c < 0)
            break;
        line[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        --n;
    line[n] = '\0';
    return true;
}

bool IsMatrixTextFont(const char* line)
{
    return std::strcmp(line, kMatrixTextKey) == 0;
}

}  // namespace

/*
 * Attach (descriptor, samples, turned): the font's descriptor, contour sample buffer and turned
 * set, which all its features share.
 */
void OcrFourierFeature::Attach(OcrFourierDescriptor* d, ContourPolygon* s, OcrFourierCharSet* turned)
{
    descriptor = d;
    samples = s;
    turnedSet = turned;
}

/*
 * SetReferences (features, n): the reference features the input row is read against, at most 5.
 */
void OcrFourierFeature::SetReferences(OcrFourierFeature* const* features, int32_t n)
{
    if (n < 0)
        n = 0;
    if (n > kMaxReferences)
        n = kMaxReferences;
    for (int32_t i = 0; i < kMaxReferences; ++i)
        references[i] = i < n && features != nullptr ? features[i] : nullptr;
    referenceCount = n;
}

// The font file's Title, Date and Notes, which the header reader has bounded to the fields.
void OcrFourierFeature::TakeHeader(const FileHeader& header)
{
    CopyTextZ(title, kTextCapacity, header.title);
    CopyTextZ(date, kTextCapacity, header.date);
    CopyTextZ(notes, kTextCapacity, header.notes);
}

/*
 * Reset: no samples; the own set and the turned set emptied.
 */
void OcrFourierFeature::Reset()
{
    if (samples != nullptr)
        samples->count = 0;
    ownSet.Clear();
    if (turnedSet != nullptr)
        turnedSet->Clear();
}

/*
 * ExtractRow: the shape vectors of every character of the character store's reading order, as
 * found into the own set and turned by 180 degrees into the turned set. Returns 1 without a
 * store or work areas, for a row of more than 50 characters, and when a character or one of its
 * holes cannot be described; the row then holds no character, so nothing reads a part of it.
 */
int32_t OcrFourierFeature::ExtractRow()
{
    if (store == nullptr || descriptor == nullptr || samples == nullptr || turnedSet == nullptr)
        return 1;
    Reset();
    const int32_t n = store->orderCount < 0 ? 0 : store->orderCount;
    charCount = 0;
    if (n > OcrFourierCharSet::kCapacity)
        return 1;
    ownSet.SetCount(n);
    turnedSet->SetCount(n);
    for (int32_t i = 0; i < n; ++i) {
        OcrFourierChar& asFound = ownSet.records[i < ownSet.count ? i : 0];
        OcrFourierChar& turned = turnedSet->records[i < turnedSet->count ? i : 0];
        if (ComputeChar(asFound, i, 1) == 1 || ComputeChar(turned, i, 0) == 1) {
            Reset();
            return 1;
        }
    }
    charCount = n;
    return 0;
}

/*
 * ComputeChar (record, index, readAsFound): the shape vector, hole count and hole offsets of
 * character i of the store into the record. The contours are turned back by the row angle (whole
 * degrees, truncated toward zero), so a tilted row is described level as the references were
 * made, and by 180 degrees more unless read as found; each hole's
 * offset from the outline's centroid is turned alike and divided by the outline's size. Returns 1
 * when the outline or a hole has more than 700 samples or collapses to a point; the remaining
 * holes are then not done.
 */
int32_t OcrFourierFeature::ComputeChar(OcrFourierChar& record, int32_t index, uint8_t readAsFound)
{
    OutlineInfo info;
    store->GetCharInfo(info, index);
    if (info.outline == nullptr)
        return 1;
    // A positive row angle is a row falling to the right, turned clockwise on the screen, as a
    // positive contour rotation turns its codes: turning by the angle itself would double the
    // tilt.
    const int32_t turn = -(rowAngle / 32) + (readAsFound ? 0 : 180);
    contour.CopyFrom(*info.outline);
    contour.rotation += turn;
    if (SampleContour(contour, *samples) == 1 || descriptor->Compute(*samples) == 1 ||
        descriptor->NormalizeSize(descriptor->size) == 1)
        return 1;
    for (int32_t k = 0; k < OcrFourierChar::kMaxCoefficients; ++k)
        record.coefficients[k] = descriptor->vector[k];
    record.coefficientCount = descriptor->vectorCount;
    record.holeCount = info.holeCount;
    if (info.holeCount <= 0)
        return 0;

    const double size = descriptor->size;
    Point centre;
    contour.Centroid(centre);
    const PointF c0{static_cast<float>(centre.x) / 32.0f, static_cast<float>(centre.y) / 32.0f};
    const int32_t holes = info.holeCount < 2 ? info.holeCount : 2;
    for (int32_t k = 0; k < holes; ++k) {
        if (info.holes[k] == nullptr)
            return 1;
        contour.CopyFrom(*info.holes[k]);
        contour.Centroid(centre);
        const PointF ck{static_cast<float>(centre.x) / 32.0f, static_cast<float>(centre.y) / 32.0f};
        contour.rotation += turn;
        if (SampleContour(contour, *samples) == 1 || descriptor->Compute(*samples) == 1 ||
            descriptor->NormalizeSize(size) == 1)
            return 1;
        const PointF offset = RotatePointF(PointF{ck.x - c0.x, ck.y - c0.y}, static_cast<double>(turn));
        record.holeOffsets[k][0] = static_cast<float>(offset.x / size);
        record.holeOffsets[k][1] = static_cast<float>(offset.y / size);
    }
    return 0;
}

/*
 * Load (path): a Fourier XML font file: its Title, Date and Notes, then its characters. Returns 1
 * when the file cannot be opened, is a matrix-pattern text font (first line
 * "type:font_knn_matrix"), its header cannot be read, or its characters cannot (OcrFourierCharSet).
 */
int32_t OcrFourierFeature::Load(const char* path)
{
    char line[kReadLineSize] = {};
    if (!ReadFirstLine(path, line) || IsMatrixTextFont(line))
        return 1;
    FileHeader header;
    if (ReadFileHeader(header, path) == 1)
        return 1;
    TakeHeader(header);
    Reset();
    return ownSet.LoadXml(path);
}

/*
 * LoadFromMemory (text, length): Load of a font text in memory.
 */
int32_t OcrFourierFeature::LoadFromMemory(const char* text, int32_t length)
{
    if (text == nullptr || length < 0)
        return 1;
    char line[kReadLineSize] = {};
    ReadLine(line, text, length, true);
    if (IsMatrixTextFont(line))
        return 1;
    FileHeader header;
    if (ReadFileHeaderFromMemory(header, text, length) == 1)
        return 1;
    TakeHeader(header);
    Reset();
    return ownSet.LoadXmlFromMemory(text, length);
}

/*
 * Recognize (i): ranks reference font i's characters for every position of the row, read as
 * found or turned, into that font's candidate table of the current direction. Returns 1 for a
 * font index without a reference and when the ranking fails (an empty font or row).
 */
int32_t OcrFourierFeature::Recognize(int32_t fontIndex)
{
    if (fontIndex < 0 || fontIndex >= referenceCount || references[fontIndex] == nullptr)
        return 1;
    OcrFourierFeature& reference = *references[fontIndex];
    reference.SetBackward(backward);
    const OcrFourierCharSet& input = backward && turnedSet != nullptr ? *turnedSet : ownSet;
    return OcrFourierCharSet::RecognizeAll(reference.ownSet, input);
}

/*
 * MatchFormats (out, capacity, formats, i, first, n): chooses the characters of positions
 * first..first+n-1 from reference font i's candidates, against the formats when the format
 * switch is on; returns the number of codes written (0 for a font index without a reference).
 */
int32_t OcrFourierFeature::MatchFormats(CharCode* out, int32_t capacity, const OcrFormatSet* formats, int32_t fontIndex,
                                        int32_t first, int32_t n)
{
    if (fontIndex < 0 || fontIndex >= referenceCount || references[fontIndex] == nullptr)
        return 0;
    OcrFourierFeature& reference = *references[fontIndex];
    reference.SetBackward(backward);
    return ChooseCharacters(out, capacity, formats, reference.ownSet, first, n);
}

/*
 * SetBackward (on): read the row turned by 180 degrees; the own set's current table follows.
 * SetProfiling, SetUseFormat, GetUseFormat, GetCharCount: plain fields (the format switch is on
 * by default). GetScoreScale: the own set's, 100000.0.
 */
void OcrFourierFeature::SetBackward(uint8_t on)
{
    backward = on;
    ownSet.backward = on;
}

void OcrFourierFeature::SetProfiling(uint8_t on)
{
    profiling = on;
}

void OcrFourierFeature::SetUseFormat(uint8_t on)
{
    useFormat = on;
}

bool OcrFourierFeature::GetUseFormat() const
{
    return useFormat != 0;
}

int32_t OcrFourierFeature::GetCharCount() const
{
    return charCount;
}

double OcrFourierFeature::GetScoreScale() const
{
    return ownSet.GetScoreScale();
}

}  // namespace Velmora::Ocr
