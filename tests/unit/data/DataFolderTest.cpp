// The default data folder as the build generates it: every list file reads and its font list
// loads into the matrix-pattern font, the fonts are the ones the checksum list records, titles
// switch the reading rules only on the fonts made for them, and fresh renderings (other sizes,
// blur and noise, both polarities, tilt; made natively by the generator) read as their own
// characters with a margin over the level-5 threshold and over their look-alikes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/BitmapImage.h"
#include "base/OcrFileList.h"
#include "chars/CharCode.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "recognition/FontFileList.h"
#include "recognition/LookAlikeRules.h"
#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/OcrScanLine.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrCandidateTable.h"
#include "recognition/OcrFourierCharSet.h"
#include "recognition/OcrFourierFont.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "text/OcrFormatSet.h"
#include "tools/fontgen/FileBytes.h"
#include "tools/fontgen/QuadRowFinder.h"

using namespace Velmora::Ocr;

namespace {

const char kDataDir[] = VMR_DATA_DIR;
const char kCheckDir[] = VMR_FONTCHECK_DIR;
const char kChecksums[] = VMR_DATA_SOURCE_DIR "/checksums.txt";

// What each list is for: the tag the decoders accept, the sampling options of the reading that
// loads it, and whether it is a digit list.
struct ListUse {
    const char* list;
    const char* tag;
    int32_t fitParameter;
    int32_t samplingMode;
    bool digits;
    bool withFormatFile;
};

const ListUse kLists[] = {
    {"expiration_ocr_files.txt", "ExpirationOcrFont", 3, 0, true, false},
    {"voucher_digit_ocr_files.txt", "DeliveryOcrFont", 3, 1, true, false},
    {"voucher_alpha_ocr_files.txt", "DeliveryOcrFont", 3, 1, false, false},
    {"mrzpassport_ocr_files.txt", "DeliveryOcrFont", 3, 1, false, false},
    {"generic_digit_ocr_files.txt", "GenericOcrFont", 3, 0, true, true},
    {"generic_alpha_ocr_files.txt", "GenericOcrFont", 3, 0, false, true},
};

// The Fourier list: loaded by the generic Fourier decoder (both generic lists are offered to both
// fonts, each loading what it can read).
const char kFourierList[] = "generic_fourier_ocr_files.txt";
const char kFourierTag[] = "GenericOcrFont";
const int32_t kFourierSizeLimit = 200;  // a tag other than "PelandorOcrFont"
// Of the 40 fresh rows, those read whole at level 5 without formats (zero and O taken alike, as
// the cell grid takes them), measured: 38; and the level-5 threshold every accepted row clears.
const int32_t kFourierRowsRead = 37;
const int32_t kFourierThresholdScore = 95000;
// By the set's own ranking over all fonts of the list, per character: the own character's lead
// over the best other and over its confusable group (zero and O alike), measured 163 and 163.
const int32_t kFourierMarginOverNearest = 50;
const int32_t kFourierMarginOverLookAlike = 50;

// The separator font is read with a run of 2 (the date-mark reading).
const char kSeparatorTitle[] = "Separator for Expiration in MS-Gothic.";
const int32_t kSeparatorFit = 2;

// Fonts whose titles switch reading rules, by file; every other font switches none.
enum class Rule { None, MsOcrb, OcrbLowerCase, Separator };
const std::map<std::string, Rule> kRuleFonts = {
    {"exp_separator.txt", Rule::Separator},
    {"voucher_ocrb.txt", Rule::MsOcrb},
    {"generic_ocrb.txt", Rule::MsOcrb},
    {"voucher_ocrb_lower.txt", Rule::OcrbLowerCase},
    {"generic_ocrb_lower.txt", Rule::OcrbLowerCase},
};

// Margins the fresh renderings keep (integer scores, similarity x 100000), by kind of print:
// measured on the generated folder and set a little below the smallest seen, so that a change to
// the generator or the engine that weakens the fonts shows. Dot-print letters are the hard case of
// the cell grid (5 x 7 dots leave N and H, 8 and B a few dots apart): there the own character
// must clear the threshold and stay among the three candidates a format chooses from.
const int32_t kThresholdScore = 70000;  // level 5
const int32_t kNotAsserted = -100000;
struct Margins {
    int32_t overThreshold;  // own best score over the threshold
    int32_t overNearest;    // over the best other character (a huge negative: not asserted)
    int32_t overLookAlike;  // over every other member of its confusable group
};
const Margins kSolidMargins = {15000, 50, 2000};              // measured 17586, 2344, 2344
const Margins kDotDigitMargins = {7000, 2000, kNotAsserted};  // measured 8255, 2973 (no look-alike pair)
const Margins kDotLetterMargins = {6000, kNotAsserted, kNotAsserted};  // measured 7278, -2735, -803
// Rows won by the OCR-B titled fonts that the look-alike rules must keep as read (measured: 40).
const int32_t kOcrbRowsRead = 36;

// Confusable characters: each must lead every other of its group.
const char* const kLookAlikeGroups[] = {"0ODQ", "1Il", "5S", "8B", "2Z", "6G"};

std::string Path(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

// Font file names of a list's font list.
std::vector<std::string> FontFiles(const OcrFileList& list)
{
    char names[kMaxFontFiles][kFontFileNameSize] = {};
    const int32_t n = ReadFontFileList(kDataDir, list.fontFile, names);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i)
        out.emplace_back(names[i]);
    return out;
}

// The matrix font of a list, loaded as initialisation loads it.
std::unique_ptr<OcrMatrixPatternFont> LoadList(const ListUse& use, std::vector<std::string>* files = nullptr)
{
    OcrFileList list;
    if (list.Read(kDataDir, use.list) != 0)
        return nullptr;
    auto font = std::make_unique<OcrMatrixPatternFont>();
    if (font->LoadFontList(kDataDir, list.fontFile, list.fontTag) != 0)
        return nullptr;
    if (files != nullptr)
        *files = FontFiles(list);
    return font;
}

// Characters read alike up to letter case (the row's geometry decides them, not the glyph).
char CaseClass(char c)
{
    if (std::strchr("cosuvwxz", c) != nullptr && c != '\0')
        return static_cast<char>(c - 'a' + 'A');
    return c;
}

// Zero and O (either case): the same shape in a box of any proportions.
bool SameUpToProportion(char a, char b)
{
    auto round = [](char c) { return c == '0' || c == 'O' || c == 'o'; };
    return round(a) && round(b);
}

// The cells of a glyph as text, for failure messages.
std::string Picture(const OcrMatrixPattern& g)
{
    std::string out;
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            const int32_t i = y * g.width + x;
            out += (g.cells[i / 8] >> (i % 8)) & 1 ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

struct Sample {
    std::string picture, list, font, variant, text;
    bool inverted = false;
    std::vector<Quad> quads;
};

std::vector<Sample> ReadManifest()
{
    std::vector<Sample> out;
    std::string bytes;
    if (!fontgen::ReadFileBytes(Path(kCheckDir, "samples.txt"), bytes))
        return out;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Sample s;
        int32_t inv = 0, n = 0;
        f >> s.picture >> s.list >> s.font >> s.variant >> inv >> s.text >> n;
        s.inverted = inv != 0;
        for (int32_t i = 0; i < n; ++i) {
            Quad q{};
            for (auto& p : q.corner)
                f >> p.x >> p.y;
            s.quads.push_back(q);
        }
        if (f && !s.quads.empty())
            out.push_back(s);
    }
    return out;
}

const ListUse* UseOf(const std::string& list)
{
    for (const ListUse& u : kLists)
        if (list == u.list)
            return &u;
    return nullptr;
}

OcrCharCheck SevenCheck()
{
    OcrCharCheck c;
    c.slots[0].enabled = 1;
    c.slots[0].value2 = 500;
    c.kind = 0;
    MakeCharCode(c.character, "7", 1);
    return c;
}

}  // namespace

TEST(DataFolder, GeneratedFontsMatchTheChecksumList)
{
    std::string sums;
    ASSERT_TRUE(fontgen::ReadFileBytes(kChecksums, sums)) << kChecksums;
    std::istringstream in(sums);
    std::string hex, name;
    std::set<std::string> listed;
    while (in >> hex >> name) {
        std::string bytes;
        ASSERT_TRUE(fontgen::ReadFileBytes(Path(kDataDir, name), bytes)) << name << " is missing from " << kDataDir;
        char got[17];
        std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(fontgen::Fnv1a64(bytes)));
        EXPECT_EQ(hex, got) << name << " differs from the checksum list (a deliberate change updates it)";
        listed.insert(name);
    }
    // Every font a list names is in the checksum list.
    std::vector<const char*> lists = {kFourierList};
    for (const ListUse& use : kLists)
        lists.push_back(use.list);
    for (const char* name : lists) {
        OcrFileList list;
        ASSERT_EQ(list.Read(kDataDir, name), 0) << name;
        for (const std::string& f : FontFiles(list))
            EXPECT_EQ(listed.count(f), 1u) << f << " is not in the checksum list";
    }
}

TEST(DataFolder, EveryListReadsAndLoadsItsFonts)
{
    for (const ListUse& use : kLists) {
        SCOPED_TRACE(use.list);
        OcrFileList list;
        ASSERT_EQ(list.Read(kDataDir, use.list), 0);
        EXPECT_STREQ(list.fontTag, use.tag);
        const std::vector<std::string> files = FontFiles(list);
        ASSERT_GE(files.size(), 1u);
        ASSERT_LE(files.size(), 5u);
        std::vector<std::string> loaded;
        std::unique_ptr<OcrMatrixPatternFont> font = LoadList(use, &loaded);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->GetFontCount(), static_cast<int32_t>(files.size()));
        bool plainFontHoldsAll = false;  // some font without lower case holds every digit (and capital)
        for (int32_t i = 0; i < font->GetFontCount(); ++i) {
            const OcrMatrixPatternSet& set = font->references[i].set;
            ASSERT_GE(set.count, 1);
            ASSERT_LE(set.count, 100);
            std::set<char> chars;
            for (int32_t k = 0; k < set.count; ++k) {
                EXPECT_EQ(set.glyphs[k].width, 32);
                EXPECT_EQ(set.glyphs[k].height, 48);
                chars.insert(set.glyphs[k].text[0]);
            }
            bool all = !set.HasLowerCase();
            for (const char c : std::string(use.digits ? "0123456789" : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
                all = all && chars.count(c) == 1;
            plainFontHoldsAll = plainFontHoldsAll || all;
        }
        EXPECT_TRUE(plainFontHoldsAll);
        if (use.withFormatFile) {
            OcrFormatSet formats;
            ASSERT_EQ(formats.LoadXml(kDataDir, list.formatFile), 0);
            EXPECT_GT(formats.count, 0);
            // A letter position would turn the digit/alpha choice of a first initialisation.
            EXPECT_TRUE(formats.IsNumericOnly());
        }
    }
    // A shipped custom list would take the place of the standard one (the custom switch is on by
    // default for vouchers).
    OcrFileList custom;
    EXPECT_EQ(custom.Read(kDataDir, "custom_ocr_files.txt"), 1);
    EXPECT_EQ(custom.Read(kDataDir, "custom_fourier_ocr_files.txt"), 1);
}

TEST(DataFolder, TitlesSwitchRulesOnlyOnTheFontsMadeForThem)
{
    int32_t separators = 0, msOcrb = 0, lowerCase = 0;
    for (const ListUse& use : kLists) {
        std::vector<std::string> files;
        std::unique_ptr<OcrMatrixPatternFont> font = LoadList(use, &files);
        ASSERT_NE(font, nullptr) << use.list;
        for (int32_t i = 0; i < font->GetFontCount(); ++i) {
            SCOPED_TRACE(files[i]);
            const auto it = kRuleFonts.find(files[i]);
            const Rule rule = it == kRuleFonts.end() ? Rule::None : it->second;
            const char* title = font->GetFontTitle(i);
            EXPECT_EQ(IsNameMsOcrb(title), rule == Rule::MsOcrb);
            EXPECT_EQ(IsNameOcrbLowerCase(title), rule == Rule::OcrbLowerCase);
            EXPECT_EQ(std::strcmp(title, kSeparatorTitle) == 0, rule == Rule::Separator);
            EXPECT_NE(std::strncmp(title, "HN font", 7), 0);
            EXPECT_NE(std::strncmp(title, "KN font", 7), 0);
            EXPECT_NE(std::strncmp(title, "MS-Mincho", 9), 0);
            separators += rule == Rule::Separator;
            msOcrb += rule == Rule::MsOcrb;
            lowerCase += rule == Rule::OcrbLowerCase;
            const OcrMatrixPatternSet& set = font->references[i].set;
            if (rule == Rule::Separator) {
                EXPECT_STREQ(use.list, "expiration_ocr_files.txt");
                std::set<char> marks;
                for (int32_t k = 0; k < set.count; ++k)
                    marks.insert(set.glyphs[k].text[0]);
                EXPECT_EQ(marks, (std::set<char>{'/', 'Y', 'M', 'D'}));
            }
            // The OCR-B re-checks must not refuse the font's own shapes.
            if (rule == Rule::MsOcrb || rule == Rule::OcrbLowerCase) {
                for (int32_t k = 0; k < set.count; ++k)
                    EXPECT_EQ(CheckLookAlikeGlyph(false, set.glyphs[k], set.glyphs[k].text[0]), 0)
                        << "glyph " << k << " '" << set.glyphs[k].text[0] << "'";
            }
        }
    }
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(msOcrb, 2);
    EXPECT_EQ(lowerCase, 2);
}

TEST(DataFolder, FreshRenderingsReadAsTheirOwnCharacters)
{
    const std::vector<Sample> samples = ReadManifest();
    ASSERT_GT(samples.size(), 100u) << "no sample renderings in " << kCheckDir;
    std::map<std::string, std::unique_ptr<OcrMatrixPatternFont>> fonts;
    const OcrCharCheck seven = SevenCheck();
    struct Worst {
        int32_t threshold = 1 << 30, nearest = 1 << 30, lookAlike = 1 << 30;
    } worsts[3];
    int32_t rowsRead = 0, ocrbRows = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.picture + " " + s.font + " " + s.variant + " " + s.text);
        const ListUse* use = UseOf(s.list);
        ASSERT_NE(use, nullptr);
        std::unique_ptr<OcrMatrixPatternFont>& font = fonts[s.list];
        if (font == nullptr) {
            font = LoadList(*use);
            ASSERT_NE(font, nullptr);
            font->SetUseFormat(0);
            font->SetCharCheck(&seven, 1);
        }
        Velmora::BitmapImage bmp;
        ASSERT_EQ(Velmora::LoadBitmapFile(bmp, Path(kCheckDir, s.picture).c_str()), 0);
        FilteredImage image;
        ASSERT_EQ(FilteredImage::Init(image, bmp.pixels.data(), bmp.biWidth, std::abs(bmp.biHeight), bmp.biWidth), 0);
        const FilteredImage* previous = &CurrentImage();
        SetCurrentImage(&image);
        fontgen::QuadRowFinder finder(s.quads, s.inverted);
        const bool separator = s.font == "exp_separator.txt";
        const bool dots = s.variant.rfind("dot", 0) == 0;
        const bool letters = s.text.find_first_not_of("0123456789") != std::string::npos;
        const Margins& m = !dots ? kSolidMargins : letters ? kDotLetterMargins : kDotDigitMargins;
        Worst& worst = worsts[!dots ? 0 : letters ? 2 : 1];
        OcrFontRequest request;
        InitFontRequest(request, s.inverted ? 1 : 0, separator ? kSeparatorFit : use->fitParameter,
                        use->samplingMode, nullptr, &finder, nullptr, 0, nullptr);
        // Only the font of the reading's kind is enabled: the date marks are read apart.
        for (int32_t i = 0; i < font->GetFontCount(); ++i)
            font->SetFontEnabled(i, (std::strcmp(font->GetFontTitle(i), kSeparatorTitle) == 0) == separator);
        const int32_t status = font->Decode(nullptr, &request);
        SetCurrentImage(previous);
        ASSERT_EQ(font->GetCharCount(), static_cast<int32_t>(s.text.size()));
        if (status == 0 && std::string(font->GetChosenResult()->text) == s.text) {
            ++rowsRead;
            // A row won by an OCR-B titled font passes the voucher check's look-alike rules
            // unchanged: the titles are given only to fonts those rules fit.
            if (IsFontMsOcrb(*font) || IsFontOcrbLowerCase(*font)) {
                LookAlikeText decided;
                EXPECT_EQ(DecideLookAlikes(decided, *font, font->GetCharCount()), 0);
                EXPECT_EQ(std::string(decided.text, static_cast<size_t>(decided.count)), s.text);
                ++ocrbRows;
            }
        }

        for (int32_t i = 0; i < font->GetCharCount(); ++i) {
            const char own = s.text[static_cast<size_t>(i)];
            const OcrMatrixPattern& input = font->input.set.glyphs[i];
            std::map<char, int32_t> best;  // best score per character over the enabled fonts
            for (int32_t f = 0; f < font->GetFontCount(); ++f) {
                if (!font->IsFontEnabled(f))
                    continue;
                const OcrMatrixPatternSet& set = font->references[f].set;
                for (int32_t k = 0; k < set.count; ++k) {
                    const int32_t score = static_cast<int32_t>(input.Similarity(set.glyphs[k], 0) * 100000.0);
                    int32_t& b = best[set.glyphs[k].text[0]];
                    b = std::max(b, score);
                }
            }
            int32_t ownScore = 0, other = 0, rank = 0;
            char otherChar = '?';
            for (const auto& [c, score] : best) {
                if (CaseClass(c) == CaseClass(own))
                    ownScore = std::max(ownScore, score);
            }
            for (const auto& [c, score] : best) {
                if (CaseClass(c) == CaseClass(own))
                    continue;
                rank += score >= ownScore ? 1 : 0;
                // Zero and the letter O differ only in proportions, which the cell grid does not
                // keep: the format or the letter-case rules decide between them.
                if (SameUpToProportion(c, own))
                    continue;
                if (score > other) {
                    other = score;
                    otherChar = c;
                }
            }
            EXPECT_GE(ownScore, kThresholdScore + m.overThreshold) << "'" << own << "' at " << i << "\n"
                                                                        << Picture(input);
            EXPECT_GE(ownScore - other, m.overNearest) << "'" << own << "' at " << i << " below '" << otherChar << "'";
            EXPECT_LT(rank, 3) << "'" << own << "' at " << i << " is not among the kept candidates";
            worst.threshold = std::min(worst.threshold, ownScore - kThresholdScore);
            worst.nearest = std::min(worst.nearest, ownScore - other);
            for (const char* group : kLookAlikeGroups) {
                if (std::strchr(group, own) == nullptr)
                    continue;
                for (const char* p = group; *p != '\0'; ++p) {
                    if (*p == own || best.count(*p) == 0 || SameUpToProportion(*p, own))
                        continue;
                    EXPECT_GE(ownScore - best[*p], m.overLookAlike) << "'" << own << "' over '" << *p << "'";
                    worst.lookAlike = std::min(worst.lookAlike, ownScore - best[*p]);
                }
            }
        }
    }
    const char* const kinds[3] = {"solid print", "dot-print digits", "dot-print letters"};
    for (int32_t k = 0; k < 3; ++k)  // (1073741824: no such pair in the kind)
        std::printf("%s: smallest margins over the threshold %d, over the nearest other %d, over a look-alike %d\n",
                    kinds[k], worsts[k].threshold, worsts[k].nearest, worsts[k].lookAlike);
    std::printf("%d of %zu rows read whole at level 5 without formats, %d of them by OCR-B titled fonts\n", rowsRead,
                samples.size(), ocrbRows);
    EXPECT_GE(ocrbRows, kOcrbRowsRead);
}

TEST(DataFolder, GenericListsLoadIntoTheFontsMeantForThem)
{
    OcrFileList fourierList;
    ASSERT_EQ(fourierList.Read(kDataDir, kFourierList), 0);
    EXPECT_STREQ(fourierList.fontTag, kFourierTag);
    auto fourier = std::make_unique<OcrFourierFont>();
    ASSERT_EQ(fourier->LoadFontList(kDataDir, fourierList.fontFile, fourierList.fontTag), 0);
    EXPECT_EQ(fourier->GetFontCount(), static_cast<int32_t>(FontFiles(fourierList).size()));
    for (int32_t i = 0; i < fourier->GetFontCount(); ++i) {
        const char* title = fourier->GetFontTitle(i);
        EXPECT_FALSE(IsNameMsOcrb(title) || IsNameOcrbLowerCase(title)) << title;
        EXPECT_STRNE(title, kSeparatorTitle);
    }
    OcrFormatSet formats;
    ASSERT_EQ(formats.LoadXml(kDataDir, fourierList.formatFile), 0);
    EXPECT_TRUE(formats.IsNumericOnly());
    // Each generic list goes to both fonts of the pair: the matrix lists load nothing into the
    // Fourier font, the Fourier list nothing into the matrix font.
    auto matrix = std::make_unique<OcrMatrixPatternFont>();
    EXPECT_EQ(matrix->LoadFontList(kDataDir, fourierList.fontFile, fourierList.fontTag), 1);
    EXPECT_EQ(matrix->GetFontCount(), 0);
    for (const char* name : {"generic_digit_ocr_files.txt", "generic_alpha_ocr_files.txt"}) {
        OcrFileList list;
        ASSERT_EQ(list.Read(kDataDir, name), 0);
        auto empty = std::make_unique<OcrFourierFont>();
        EXPECT_EQ(empty->LoadFontList(kDataDir, list.fontFile, list.fontTag), 1) << name;
        EXPECT_EQ(empty->GetFontCount(), 0) << name;
    }
}

// Rows drawn fresh, traced by the outline finder with the generic decoder's search profile and
// read through the Fourier fonts of the list.
TEST(DataFolder, FreshRowsReadThroughTheFourierFonts)
{
    std::string bytes;
    ASSERT_TRUE(fontgen::ReadFileBytes(Path(kCheckDir, "fourier_samples.txt"), bytes));
    OcrFileList list;
    ASSERT_EQ(list.Read(kDataDir, kFourierList), 0);
    auto font = std::make_unique<OcrFourierFont>();
    ASSERT_EQ(font->LoadFontList(kDataDir, list.fontFile, list.fontTag), 0);
    font->SetUseFormat(0);
    auto finder = std::make_unique<OcrFinderOutline>(nullptr);
    std::istringstream in(bytes);
    std::string line;
    int32_t rows = 0, found = 0, read = 0;
    int32_t worstScore = 1 << 30, worstNearest = 1 << 30, worstLookAlike = 1 << 30;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Sample s;
        int32_t inv = 0;
        Point from, to;
        f >> s.picture >> s.list >> s.font >> s.variant >> inv >> s.text >> from.x >> from.y >> to.x >> to.y;
        ASSERT_TRUE(static_cast<bool>(f)) << line;
        SCOPED_TRACE(s.picture + " " + s.font + " " + s.variant + " " + s.text);
        ++rows;
        Velmora::BitmapImage bmp;
        ASSERT_EQ(Velmora::LoadBitmapFile(bmp, Path(kCheckDir, s.picture).c_str()), 0);
        FilteredImage image;
        ASSERT_EQ(FilteredImage::Init(image, bmp.pixels.data(), bmp.biWidth, std::abs(bmp.biHeight), bmp.biWidth), 0);
        const FilteredImage* previous = &CurrentImage();
        SetCurrentImage(&image);
        finder->Reset(QuadFromCorners({0, 0}, {bmp.biWidth - 1, std::abs(bmp.biHeight) - 1}));
        GenericSearchSettings settings;
        settings.sizeLimit = kFourierSizeLimit;
        SetGenericSearchProfile(*finder, settings, nullptr);
        OcrScanLine scan;
        const bool traced = scan.Sample(from, to) == 0 && finder->Find(scan, 1, nullptr, nullptr) == 0 &&
                            finder->GetCount() == static_cast<int32_t>(s.text.size());
        int32_t status = 1;
        if (traced) {
            ++found;
            const int32_t angle = GenericRowAngle(*finder);
            OcrFontRequest request;
            InitFontRequest(request, 0, 0, 1, &angle, finder.get(), nullptr, 0, nullptr);
            status = font->Decode(nullptr, &request);
        }
        SetCurrentImage(previous);
        EXPECT_TRUE(traced) << "found " << finder->GetCount();
        if (!traced)
            continue;
        // Per character, the best three records of every font by the set's own ranking.
        for (int32_t i = 0; i < static_cast<int32_t>(s.text.size()); ++i) {
            const char own = s.text[static_cast<size_t>(i)];
            std::map<char, int32_t> best;
            font->input.SetBackward(0);  // the match read the backward direction last
            for (int32_t k = 0; k < font->GetFontCount(); ++k) {
                font->references[k].SetBackward(0);
                OcrFourierCharSet& set = font->references[k].ownSet;
                OcrCandidateTable table;
                ASSERT_EQ(OcrFourierCharSet::RankCandidates(set, table, font->input.ownSet, i), 0);
                for (int32_t t = 0; t < table.kept; ++t) {
                    const char c = set.records[table.candidate[i][t]].text[0];
                    int32_t& b = best[c];
                    b = std::max(b, static_cast<int32_t>(table.score[i][t] * 100000.0f));
                }
            }
            int32_t ownScore = 0, other = 0;
            for (const auto& [c, score] : best) {
                if (c == own || SameUpToProportion(c, own))
                    ownScore = std::max(ownScore, score);
                else
                    other = std::max(other, score);
            }
            EXPECT_GE(ownScore - other, kFourierMarginOverNearest) << "'" << own << "' at " << i;
            worstNearest = std::min(worstNearest, ownScore - other);
            for (const char* group : kLookAlikeGroups) {
                if (std::strchr(group, own) == nullptr)
                    continue;
                for (const char* q = group; *q != '\0'; ++q) {
                    if (*q == own || SameUpToProportion(*q, own) || best.count(*q) == 0)
                        continue;  // not among any font's best three: further behind than those
                    EXPECT_GE(ownScore - best[*q], kFourierMarginOverLookAlike) << "'" << own << "' over '" << *q << "'";
                    worstLookAlike = std::min(worstLookAlike, ownScore - best[*q]);
                }
            }
        }
        const OcrMatchResult* result = font->GetChosenResult();
        const std::string got = result->text;
        bool same = status == 0 && got.size() == s.text.size();
        for (size_t i = 0; same && i < got.size(); ++i)
            same = got[i] == s.text[i] || SameUpToProportion(got[i], s.text[i]);
        if (same) {
            ++read;
            worstScore = std::min(worstScore, result->minimum);
        } else {
            std::printf("not read: %s %s %s: \"%s\"\n", s.picture.c_str(), s.variant.c_str(), s.text.c_str(), got.c_str());
        }
    }
    EXPECT_EQ(found, rows);
    EXPECT_GE(read, kFourierRowsRead) << "of " << rows;
    EXPECT_GT(worstScore, kFourierThresholdScore);
    std::printf("Fourier: %d rows, %d traced whole, %d read; smallest accepted minimum %d; smallest margins over "
                "the nearest other %d, over a look-alike %d\n",
                rows, found, read, worstScore, worstNearest, worstLookAlike);
}

// The shape rules that settle R/P, C/G, I/1, 8/3 and B/8 on rows of the other fonts keep every
// reference's own R, P, C, G, I, 1, 8, 3 and B, in every list.
TEST(DataFolder, ShapeTwinRulesKeepTheReferencesOwnShapes)
{
    int32_t checked = 0;
    for (const ListUse& use : kLists) {
        std::vector<std::string> files;
        std::unique_ptr<OcrMatrixPatternFont> font = LoadList(use, &files);
        ASSERT_NE(font, nullptr) << use.list;
        for (int32_t i = 0; i < font->GetFontCount(); ++i) {
            const OcrMatrixPatternSet& set = font->references[i].set;
            for (int32_t k = 0; k < set.count; ++k) {
                const char c = set.glyphs[k].text[0];
                if (std::strchr("PRCGI183B", c) == nullptr || c == '\0')
                    continue;
                OcrGlyphImage picture;
                ASSERT_EQ(RenderGlyphPattern(picture, set.glyphs[k], false), 0);
                EXPECT_EQ(ChooseShapeTwin(picture, c), c) << files[i] << " glyph " << k;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 150);
}
