#include "recognition/OcrFourierCharSet.h"

#include <cmath>

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "chars/ScoreSort.h"
#include "platform/NumberParse.h"
#include "recognition/OcrScore.h"
#include "recognition/RankOrder.h"
#include "text/OcrFormatElement.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kKept = OcrCandidateTable::kCandidates;

// A similarity times the scale, truncated toward zero; a correlation lies in -1..1, so the
// guard only keeps a value that is not a number from reaching the conversion.
int32_t ScoreOf(double similarity)
{
    const double v = similarity * kScoreScale;
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The numbers of a comma-separated list, read as "%lf" reads them: count them all, store the
// first `capacity` through `store`, 0 for a place where no number can be read.
template <class Store>
int32_t ParseList(const char* text, int32_t length, Store store)
{
    if (text == nullptr || length < 1)
        return 0;
    int32_t n = 0;
    int32_t position = 0;
    while (position < length) {
        int32_t p = position;
        while (p < length && text[p] != '\0' && IsBlank(text[p]))
            ++p;
        if (p >= length || text[p] == '\0')
            break;  // nothing left to read
        double value = 0.0;
        if (Platform::ParseDouble(text + p, length - p, &value) == 0)
            value = 0.0;
        store(n, value);
        ++n;
        while (position < length && text[position] != '\0' && text[position] != ',')
            ++position;
        if (position >= length || text[position] == '\0')
            break;
        ++position;  // past the comma
    }
    return n;
}

// One side of a correlation over its first n entries: the deviations from the mean and the
// square root of their sum of squares, formed exactly as Correlation forms them.
struct Centred {
    int32_t n = -1;
    double deviation[OcrFourierChar::kMaxCoefficients] = {};
    double root = 0.0;

    void From(const float* v, int32_t count)
    {
        n = count;
        double sum = 0.0;
        for (int32_t i = 0; i < count; ++i)
            sum += v[i];
        const double mean = sum / count;
        double squares = 0.0;
        for (int32_t i = 0; i < count; ++i) {
            const double d = v[i] - mean;
            deviation[i] = d;
            squares += d * d;
        }
        root = std::sqrt(squares);
    }
};

// The deviations of every reference record over its own coefficient count, computed once for a
// whole row.
struct ReferenceWork {
    Centred records[OcrFourierCharSet::kCapacity];
};

// Correlation of an input and a reference already centred over the same n entries: the same
// sums in the same order as Correlation, so the same result to the last bit.
double CorrelationOf(const Centred& u, const Centred& v)
{
    const int32_t n = v.n;
    double num = 0.0;
    for (int32_t i = 0; i < n; ++i)
        num += u.deviation[i] * v.deviation[i];
    const double denominator = u.root * v.root;
    return denominator > 0.0 ? num / denominator : 0.0;
}

void PrepareReferences(const OcrFourierCharSet& reference, ReferenceWork& work)
{
    const int32_t m = reference.count < OcrFourierCharSet::kCapacity ? reference.count : OcrFourierCharSet::kCapacity;
    for (int32_t c = 0; c < m; ++c) {
        const OcrFourierChar& r = reference.records[c];
        const int32_t n = r.coefficientCount < 0 ? 0
                        : (r.coefficientCount > OcrFourierChar::kMaxCoefficients ? OcrFourierChar::kMaxCoefficients
                                                                                 : r.coefficientCount);
        if (n < 1)
            work.records[c].n = 0;
        else
            work.records[c].From(r.coefficients, n);
    }
}

int32_t RankWith(OcrFourierCharSet& reference, const ReferenceWork& work, OcrCandidateTable& table,
                 const OcrFourierCharSet& input, int32_t position)
{
    const int32_t m = reference.count;
    const int32_t n = input.count;
    if (m < 1 || n < 1 || m > OcrFourierCharSet::kCapacity || position < 0 || position >= OcrCandidateTable::kPositions)
        return 1;
    table.kept = m < kKept ? m : kKept;
    table.positions = n;
    table.chosen[position] = 0;
    table.code[position] = CharCode{};
    for (int32_t t = 0; t < table.kept; ++t) {
        table.score[position][t] = 0.0f;
        table.candidate[position][t] = 0;
    }
    int32_t j = reference.backward ? n - 1 - position : position;
    if (j < 0 || j >= n || j >= OcrFourierCharSet::kCapacity)
        j = 0;
    const OcrFourierChar& in = input.records[j];

    int32_t score[OcrFourierCharSet::kCapacity];
    uint8_t payload[OcrFourierCharSet::kCapacity];
    Centred u;  // the input centred over the count of the references being compared
    for (int32_t c = 0; c < m; ++c) {
        payload[c] = static_cast<uint8_t>(c);
        const OcrFourierChar& r = reference.records[c];
        double similarity = 0.0;
        if (r.holeCount == in.holeCount && r.coefficientCount <= in.coefficientCount) {
            const Centred& v = work.records[c];
            if (v.n >= 1) {
                if (u.n != v.n)
                    u.From(in.coefficients, v.n);
                similarity = CorrelationOf(u, v);
            }
        }
        score[c] = ScoreOf(similarity);
    }
    QuickSortScores(score, payload, m);
    ReverseRanking(score, payload, m);
    for (int32_t t = 0; t < table.kept; ++t) {
        table.score[position][t] = static_cast<float>(score[t] / kScoreScale);
        table.candidate[position][t] = payload[t];
    }
    return 0;
}

}  // namespace

/*
 * OcrFourierCharSet: every record with length 1, no coefficients, no holes and cleared offsets;
 * both tables cleared; no mask; read at 0 degrees; empty.
 */
OcrFourierCharSet::OcrFourierCharSet()
{
    tables[0].Clear();
    tables[1].Clear();
    SetCount(0);
}

/*
 * SetCount (n): empties the set, then makes records 0..n-1 the set's, each with length 1 and no
 * holes. n <= 0 leaves the set empty (0); n above 50 answers 1 with the set empty.
 */
int32_t OcrFourierCharSet::SetCount(int32_t n)
{
    Clear();
    if (n <= 0)
        return 0;
    if (n > kCapacity)
        return 1;
    count = n;
    for (int32_t i = 0; i < n; ++i) {
        records[i].length = 1;
        records[i].holeCount = 0;
    }
    return 0;
}

/*
 * Clear: no records in use (their contents stay).
 */
void OcrFourierCharSet::Clear()
{
    count = 0;
}

/*
 * SelectRange (element or null, first, n): for each position first + p of the current table,
 * the first kept candidate that the element allows at format position p (any with no element).
 * Returns 1 when a position has no acceptable candidate, and with an element whose position
 * count is not n.
 */
int32_t OcrFourierCharSet::SelectRange(const OcrFormatElement* element, int32_t first, int32_t n)
{
    return SelectCandidates(CurrentTable(), element, first, n);
}

/*
 * Select (element): SelectRange over every position of the current table.
 */
int32_t OcrFourierCharSet::Select(const OcrFormatElement* element)
{
    return SelectCandidates(CurrentTable(), element, 0, CurrentTable().positions);
}

int32_t OcrFourierCharSet::SelectCandidates(OcrCandidateTable& table, const OcrFormatElement* element,
                                            int32_t first, int32_t n)
{
    for (int32_t p = 0; p < n; ++p) {
        const int32_t q = first + p;
        if (q < 0 || q >= OcrCandidateTable::kPositions)
            return 1;
        table.chosen[q] = 255;
        if (table.kept < 1)
            return 1;
        bool found = false;
        for (int32_t t = 0; t < table.kept && t < kKept; ++t) {
            const int32_t index = table.candidate[q][t];
            if (index >= kCapacity)
                return 1;
            const OcrFourierChar& r = records[index];
            if (r.length > 2)
                return 1;
            CharCode& code = table.code[q];
            code = CharCode{};
            code.length = r.length;
            for (int32_t b = 0; b < r.length; ++b)
                code.bytes[b] = r.text[b];
            if (element == nullptr || element->CheckCharAt(code.bytes[0], p) == 0) {
                table.chosen[q] = static_cast<uint8_t>(t);
                found = true;
                break;
            }
        }
        if (!found)
            return 1;
    }
    if (element != nullptr && element->positions != n)
        return 1;
    return 0;
}

/*
 * LoadXml (path): reads the Character records of a Fourier XML font file. Returns 1 when the file
 * cannot be read (or has 80000 bytes or more) or parsed, has no root element, names more than 50
 * characters, or a record is incomplete or out of bounds (see ReadCharacter); the set then holds
 * the records read before the failure and its count is the number of Character elements.
 */
int32_t OcrFourierCharSet::LoadXml(const char* path)
{
    if (ReadTextFile(path) == 1)
        return 1;
    XmlDocument document;
    if (ParseXmlBuffer(document) == 1)
        return 1;
    return ReadCharacters(document);
}

/*
 * LoadXmlFromMemory (text, length): LoadXml of a text in memory shorter than 80000 bytes.
 */
int32_t OcrFourierCharSet::LoadXmlFromMemory(const char* text, int32_t length)
{
    if (LoadXmlBuffer(text, length) == 1)
        return 1;
    XmlDocument document;
    if (ParseXmlBuffer(document) == 1)
        return 1;
    return ReadCharacters(document);
}

int32_t OcrFourierCharSet::ReadCharacters(const XmlDocument& document)
{
    const XmlNode* root = document.first_node();
    if (root == nullptr)
        return 1;
    if (SetCount(CountCharacterElements(root)) == 1)
        return 1;
    int32_t i = 0;
    for (const XmlNode* e = root->first_node("Character"); e != nullptr && i < count;
         e = e->next_sibling("Character"), ++i) {
        if (ReadCharacter(records[i], e) == 1)
            return 1;
    }
    return 0;
}

/*
 * ReadCharacter (record, element): fills a record from a Character element: Char (below 3
 * bytes), Fourier/Connected/Feature (at most 60 finite numbers), Fourier/Connected/HoleCount
 * (digits; any other text reads as 0) and one Offset pair of exactly two numbers per Hole, at
 * most 3. Returns 1 when an element is missing or a bound is broken; the length stays 1.
 */
int32_t OcrFourierCharSet::ReadCharacter(OcrFourierChar& record, const XmlNode* element)
{
    const XmlNode* ch = element->first_node("Char");
    const XmlNode* fourier = element->first_node("Fourier");
    if (ch == nullptr || fourier == nullptr)
        return 1;
    const XmlNode* connected = fourier->first_node("Connected");
    if (connected == nullptr)
        return 1;
    const XmlNode* feature = connected->first_node("Feature");
    const XmlNode* holes = connected->first_node("HoleCount");
    if (feature == nullptr || holes == nullptr)
        return 1;
    if (CopyXmlValue(record.text, sizeof record.text, ch) == 1)
        return 1;
    if (feature->value_size() >= static_cast<size_t>(kSharedTextSize))
        return 1;
    if (ParseFloatList(record, feature->value(), static_cast<int32_t>(feature->value_size())) == 1)
        return 1;

    const int32_t holeLength = static_cast<int32_t>(holes->value_size() < 64 ? holes->value_size() : 64);
    record.holeCount = static_cast<int32_t>(static_cast<uint32_t>(ParseDecimal(holes->value(), holeLength)));

    int32_t k = 0;
    for (const XmlNode* h = connected->first_node("Hole"); h != nullptr; h = h->next_sibling("Hole"), ++k) {
        if (k == OcrFourierChar::kMaxHoles)
            return 1;
        const XmlNode* offset = h->first_node("Offset");
        if (offset == nullptr || offset->value_size() >= static_cast<size_t>(kSharedTextSize))
            return 1;
        double pair[2] = {};
        if (ParseDoubleList(pair, 2, offset->value(), static_cast<int32_t>(offset->value_size())) != 2)
            return 1;
        record.holeOffsets[k][0] = static_cast<float>(pair[0]);
        record.holeOffsets[k][1] = static_cast<float>(pair[1]);
    }
    return 0;
}

/*
 * SetProfiling, GetCount, GetScoreScale (100000.0), GetMask (always null: no Fourier operation
 * sets one), IsBackward: plain fields.
 */
void OcrFourierCharSet::SetProfiling(uint8_t on)
{
    profiling = on;
}

int32_t OcrFourierCharSet::GetCount() const
{
    return count;
}

/*
 * GetScore (position): the similarity of the position's chosen candidate in the current table,
 * of candidate 0 when none is chosen; 0.0 for a position outside the table.
 */
double OcrFourierCharSet::GetScore(int32_t position) const
{
    if (position < 0 || position >= OcrCandidateTable::kPositions)
        return 0.0;
    const OcrCandidateTable& table = CurrentTable();
    int32_t t = table.chosen[position];
    if (t >= table.kept || t >= kKept)
        t = 0;
    return table.score[position][t];
}

double OcrFourierCharSet::GetScoreScale() const
{
    return kScoreScale;
}

/*
 * GetChosen (out, position): the chosen code of the position in the current table; an empty
 * code for a position outside the table.
 */
CharCode& OcrFourierCharSet::GetChosen(CharCode& out, int32_t position) const
{
    if (position < 0 || position >= OcrCandidateTable::kPositions) {
        out = CharCode{};
        return out;
    }
    out = CurrentTable().code[position];
    return out;
}

OcrMask* OcrFourierCharSet::GetMask() const
{
    return mask;
}

bool OcrFourierCharSet::IsBackward() const
{
    return backward != 0;
}

/*
 * RecognizeAll (reference, input): ranks the reference's records for every position of the input
 * row into the reference's current table. Returns 1 at the first position that fails.
 */
int32_t OcrFourierCharSet::RecognizeAll(OcrFourierCharSet& reference, const OcrFourierCharSet& input)
{
    ReferenceWork work;
    PrepareReferences(reference, work);
    for (int32_t i = 0; i < input.count; ++i) {
        if (RankWith(reference, work, reference.CurrentTable(), input, i) == 1)
            return 1;
    }
    return 0;
}

/*
 * RankCandidates (reference, table, input, position): for input position i (the mirrored input
 * character count - 1 - i when the reference reads backward) scores every reference record of
 * the same hole count and no more coefficients than the input's by the correlation of the shape
 * vectors over the reference's count (0 otherwise), and keeps the best three, best first, in the
 * table: kept = min(3, records), positions = input count. Returns 1 for an empty reference or
 * input.
 */
int32_t OcrFourierCharSet::RankCandidates(OcrFourierCharSet& reference, OcrCandidateTable& table,
                                          const OcrFourierCharSet& input, int32_t position)
{
    ReferenceWork work;
    PrepareReferences(reference, work);
    return RankWith(reference, work, table, input, position);
}

/*
 * Correlation (u, v, n): the correlation coefficient of the first n entries, in double, summed
 * in index order; 0 when n < 1 or when the product of the two root sums of squares is not above
 * 0 (a constant vector).
 */
double OcrFourierCharSet::Correlation(const float* u, const float* v, int32_t n)
{
    if (n < 1)
        return 0.0;
    double su = 0.0;
    double sv = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        su += u[i];
        sv += v[i];
    }
    const double mu = su / n;
    const double mv = sv / n;
    double num = 0.0;
    double uu = 0.0;
    double vv = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double du = u[i] - mu;
        const double dv = v[i] - mv;
        num += du * dv;
        uu += du * du;
        vv += dv * dv;
    }
    const double denominator = std::sqrt(uu) * std::sqrt(vv);
    return denominator > 0.0 ? num / denominator : 0.0;
}

/*
 * ParseDoubleList (out, capacity, text, length): the numbers of a comma-separated list, each
 * read as the C format "%lf" reads it in the C locale (leading blanks skipped, 0 where no number
 * can be read, the list ending where only blanks remain). Stores the first `capacity` of them and
 * returns how many there are.
 */
int32_t OcrFourierCharSet::ParseDoubleList(double* out, int32_t capacity, const char* text, int32_t length)
{
    return ParseList(text, length, [&](int32_t i, double v) {
        if (out != nullptr && i < capacity)
            out[i] = v;
    });
}

/*
 * ParseFloatList (record, text, length): the list's numbers as the record's coefficients (as
 * floats) and their count. Returns 1 when the list holds more than 60 numbers (the record keeps
 * the first 60) or a number that is not finite as a float; 0 otherwise.
 */
int32_t OcrFourierCharSet::ParseFloatList(OcrFourierChar& record, const char* text, int32_t length)
{
    bool finite = true;
    record.coefficientCount = ParseList(text, length, [&](int32_t i, double v) {
        if (i < OcrFourierChar::kMaxCoefficients) {
            record.coefficients[i] = static_cast<float>(v);
            finite = finite && std::isfinite(record.coefficients[i]);
        }
    });
    if (record.coefficientCount > OcrFourierChar::kMaxCoefficients) {
        record.coefficientCount = OcrFourierChar::kMaxCoefficients;
        return 1;
    }
    return finite ? 0 : 1;
}

}  // namespace Velmora::Ocr
