#include "tools/fontgen/FontPlan.h"

#include <set>

namespace fontgen {

namespace {

const char kOcrb[] = "/usr/share/fonts/opentype/ocr-b/OCRB.otf";
const char kOcra[] = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf";
const char kMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kMonoBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const char kSlabMono[] = "/usr/share/fonts/fonts-go/Go-Mono-Bold.ttf";
const char kSlabCourier[] = "/usr/share/fonts/opentype/courier-prime/Courier Prime Bold.otf";
const char kGothic[] = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

// The reference styles. The self-test renders at sizes none of these use.
const DrawStyle kOcrb24{"ocrb24", DrawKind::Face, kOcrb, 24, 0, 0, 0};
const DrawStyle kOcrb32{"ocrb32", DrawKind::Face, kOcrb, 32, 0, 0, 0};
const DrawStyle kOcrb40{"ocrb40", DrawKind::Face, kOcrb, 40, 0, 0, 0};
const DrawStyle kOcrb40Bold{"ocrb40b", DrawKind::Face, kOcrb, 40, 1, 0, 0};
const DrawStyle kOcra24{"ocra24", DrawKind::Face, kOcra, 24, 0, 0, 0};
const DrawStyle kOcra40{"ocra40", DrawKind::Face, kOcra, 40, 0, 0, 0};
const DrawStyle kMono24{"mono24", DrawKind::Face, kMono, 24, 0, 0, 0};
const DrawStyle kMono40{"mono40", DrawKind::Face, kMono, 40, 0, 0, 0};
const DrawStyle kMonoBold24{"monob24", DrawKind::Face, kMonoBold, 24, 0, 0, 0};
const DrawStyle kMonoBold40{"monob40", DrawKind::Face, kMonoBold, 40, 0, 0, 0};
const DrawStyle kSlab24Bold{"slab24b", DrawKind::Face, kSlabMono, 24, 0, 0, 0};
const DrawStyle kSlab40Bold{"slab40b", DrawKind::Face, kSlabMono, 40, 0, 0, 0};
const DrawStyle kSlabCourier40Bold{"slabc40b", DrawKind::Face, kSlabCourier, 40, 0, 0, 0};
const DrawStyle kDots5{"dot5x7", DrawKind::Dots, nullptr, 5, 0, 5, 2};
const DrawStyle kDots5Fine{"dot5x7f", DrawKind::Dots, nullptr, 6, 0, 5, 3};
const DrawStyle kDots7{"dot7x9", DrawKind::Dots, nullptr, 4, 0, 7, 2};
const DrawStyle kDots7Fine{"dot7x9f", DrawKind::Dots, nullptr, 6, 0, 7, 3};
const DrawStyle kDots5Sparse{"dot5x7s", DrawKind::Dots, nullptr, 6, 0, 5, 2};
const DrawStyle kDots7Sparse{"dot7x9s", DrawKind::Dots, nullptr, 6, 0, 7, 2};
const DrawStyle kGothic24{"gothic24", DrawKind::Face, kGothic, 24, 0, 0, 0};
const DrawStyle kGothic36{"gothic36", DrawKind::Face, kGothic, 36, 0, 0, 0};
const DrawStyle kGothic48{"gothic48", DrawKind::Face, kGothic, 48, 0, 0, 0};

const char kDigits[] = "0123456789";
const char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// In slab serif mono the letter O and the digit 0 differ only in width, which sampling to the
// glyph's box takes away: the slab font holds the digit alone.
const char kSlabCapitals[] = "ABCDEFGHIJKLMNPQRSTUVWXYZ";
const char kLower[] = "abcdefghijklmnopqrstuvwxyz";

std::vector<FontPart> InStyles(const std::vector<const DrawStyle*>& styles, const std::vector<FontChar>& chars)
{
    std::vector<FontPart> parts;
    for (const DrawStyle* s : styles)
        parts.push_back({s, chars});
    return parts;
}

const std::vector<const DrawStyle*> kSolidDigitStyles = {&kOcrb24,  &kOcrb40,     &kOcrb40Bold,
                                                         &kOcra24,  &kOcra40,     &kMono24,
                                                         &kMono40,  &kMonoBold24, &kMonoBold40};
const std::vector<const DrawStyle*> kDotStyles = {&kDots5, &kDots5Fine, &kDots5Sparse,
                                                  &kDots7, &kDots7Fine, &kDots7Sparse};

// The digit fonts of a list read with the given options: solid print and dot print apart, so
// that each row finds one font whose every reference is of its own kind of print.
std::vector<FontFilePlan> DigitFonts(const std::string& prefix, const std::string& what, int32_t fit, int32_t mode)
{
    return {
        {prefix + "_digits.txt", what + " digits, solid print",
         "OCR-B, OCR-A and DejaVu Sans Mono regular and bold at cap heights 24 and 40", fit, mode,
         InStyles(kSolidDigitStyles, Chars(kDigits))},
        {prefix + "_digits_dot.txt", what + " digits, dot print", "5 x 7 and 7 x 9 dot-matrix print: pitch 4 and 6 with joined dots, pitch 6 with separate dots",
         fit, mode, InStyles(kDotStyles, Chars(kDigits))},
    };
}

// The letter fonts of a list: digits with capitals in four files (OCR-B, DejaVu Sans Mono regular
// and bold, slab serif mono, dot print), lower case (with the digits and capitals a mixed row
// needs) in OCR-B. The sans mono file holds the small regular size labels print at beside the
// large one; only the bold digits fit beside them (100 glyphs a file). The slab serif file is for
// typewriter-like print, whose serifs move the stems away from where sans references have them.
// Only fonts made from OCR-B alone carry the OCR-B titles, whose look-alike rules were written for
// that typeface.
std::vector<FontFilePlan> AlphaFonts(const std::string& prefix, int32_t fit, int32_t mode)
{
    const std::vector<FontChar> upper = Chars(std::string(kDigits) + kCapitals);
    const std::vector<FontChar> mixed = Chars(std::string(kLower) + kCapitals + kDigits);
    return {
        {prefix + "_ocrb.txt", "MS-OCRB compatible digits and capitals", "OCR-B at cap heights 24 and 40", fit, mode,
         InStyles({&kOcrb24, &kOcrb40}, upper)},
        {prefix + "_mono.txt", "Sans mono digits and capitals",
         "DejaVu Sans Mono regular at cap heights 24 and 40, bold digits at 40", fit, mode,
         {{&kMono24, upper}, {&kMono40, upper}, {&kMonoBold40, Chars(kDigits)}}},
        {prefix + "_dot.txt", "Dot print digits and capitals", "5 x 7 dot-matrix print at pitches 4 and 6", fit,
         mode, InStyles({&kDots5, &kDots5Fine}, upper)},
        {prefix + "_ocrb_lower.txt", "OCR-B Lower Case with digits and capitals", "OCR-B at cap height 40", fit,
         mode, InStyles({&kOcrb40}, mixed)},
        {prefix + "_slab.txt", "Slab serif mono digits and capitals",
         "Go Mono Bold at cap heights 40 and 24 (capitals), Courier Prime Bold at 40, without the letter O", fit,
         mode,
         {{&kSlab40Bold, Chars(std::string(kDigits) + kSlabCapitals)},
          {&kSlab24Bold, Chars(kSlabCapitals)},
          {&kSlabCourier40Bold, Chars(std::string(kDigits) + kSlabCapitals)}}},
    };
}

std::vector<ListPlan> MakePlan()
{
    std::vector<ListPlan> plan;

    // Expiration dates: the date finder reads digits with grid kind 0 and a run of 3, and the date
    // marks with a run of 2 against the separator font found by its exact title.
    {
        ListPlan l{"expiration_ocr_files.txt", "expiration_fonts.xml", "ExpirationOcrFont", "", "", {}};
        l.fonts = DigitFonts("exp", "Expiration", 3, 0);
        const std::vector<FontChar> marks = {{"/", '/'}, {"\xE5\xB9\xB4", 'Y'}, {"\xE6\x9C\x88", 'M'}, {"\xE6\x97\xA5", 'D'}};
        l.fonts.push_back({"exp_separator.txt", "Separator for Expiration in MS-Gothic.",
                           "slash and the year, month and day marks (Y, M, D) in IPAex Gothic", 2, 0,
                           InStyles({&kGothic24, &kGothic36, &kGothic48}, marks)});
        // The date marks are found by the separator search, not by a row finder: tight boxes.
        l.fonts.back().rowBoxes = false;
        plan.push_back(l);
    }
    // Vouchers, rows and My Numbers: grid kind 1 (the threshold bias default) and a run of 3.
    {
        ListPlan l{"voucher_digit_ocr_files.txt", "voucher_digit_fonts.xml", "DeliveryOcrFont", "", "", {}};
        l.fonts = DigitFonts("voucher", "Voucher", 3, 1);
        plan.push_back(l);
    }
    {
        ListPlan l{"voucher_alpha_ocr_files.txt", "voucher_alpha_fonts.xml", "DeliveryOcrFont", "", "", {}};
        l.fonts = AlphaFonts("voucher", 3, 1);
        plan.push_back(l);
    }
    // MRZ lines: OCR-B with the filler '<'. Not titled "MS-OCRB": the row baseline rule would
    // take the raised fillers for characters standing on the line.
    {
        ListPlan l{"mrzpassport_ocr_files.txt", "mrz_fonts.xml", "DeliveryOcrFont", "", "", {}};
        const std::vector<FontChar> mrz = Chars(std::string(kDigits) + kCapitals + "<");
        l.fonts.push_back({"mrz_ocrb.txt", "OCR-B machine readable zone", "OCR-B at cap heights 24 and 40", 3, 1,
                           InStyles({&kOcrb24, &kOcrb40}, mrz)});
        l.fonts.push_back({"mrz_ocrb_heavy.txt", "OCR-B machine readable zone, heavy print",
                           "OCR-B at cap height 32 and emboldened at 40", 3, 1, InStyles({&kOcrb32, &kOcrb40Bold}, mrz)});
        plan.push_back(l);
    }
    // The generic matrix decoder samples with grid kind 0 and a run of 3.
    {
        ListPlan l{"generic_digit_ocr_files.txt", "generic_digit_fonts.xml", "GenericOcrFont", GenericFormatFile(),
                   "GenericFormat", {}};
        l.fonts = DigitFonts("generic", "Generic", 3, 0);
        plan.push_back(l);
    }
    {
        ListPlan l{"generic_alpha_ocr_files.txt", "generic_alpha_fonts.xml", "GenericOcrFont", GenericFormatFile(),
                   "GenericFormat", {}};
        l.fonts = AlphaFonts("generic", 3, 0);
        plan.push_back(l);
    }
    // The generic Fourier decoder traces rows with the outline finder and describes the traced
    // outlines; each font holds every character a row of it may hold (at most 50). The digit font
    // holds Courier Prime Bold for typewriter-like print: against sans references alone, the
    // serifed 7 of that print scores higher as a 1 than as a 7.
    {
        ListPlan l{"generic_fourier_ocr_files.txt", "generic_fourier_fonts.xml", "GenericOcrFont", GenericFormatFile(),
                   "GenericFormat", {}};
        const std::vector<FontChar> upper = Chars(std::string(kDigits) + kCapitals);
        l.fonts.push_back({"generic_fourier_digits.xml", "Generic digits, outline shapes",
                           "OCR-B, OCR-A, DejaVu Sans Mono regular and bold and Courier Prime Bold at cap height 40", 0, 1,
                           InStyles({&kOcrb40, &kOcra40, &kMono40, &kMonoBold40, &kSlabCourier40Bold}, Chars(kDigits)),
                           true});
        l.fonts.push_back({"generic_fourier_ocrb.xml", "Generic digits and capitals in OCR-B, outline shapes",
                           "OCR-B at cap height 40", 0, 1, InStyles({&kOcrb40}, upper), true});
        l.fonts.push_back({"generic_fourier_mono.xml", "Generic digits and capitals in sans mono, outline shapes",
                           "DejaVu Sans Mono at cap height 40", 0, 1, InStyles({&kMono40}, upper), true});
        l.fonts.push_back({"generic_fourier_ocra.xml", "Generic digits and capitals in OCR-A, outline shapes",
                           "OCR-A at cap height 40", 0, 1, InStyles({&kOcra40}, upper), true});
        plan.push_back(l);
    }
    return plan;
}

}  // namespace

int32_t FontFilePlan::GlyphCount() const
{
    int32_t n = 0;
    for (const FontPart& p : parts)
        n += static_cast<int32_t>(p.chars.size());
    return n;
}

std::vector<FontChar> Chars(const std::string& ascii)
{
    std::vector<FontChar> out;
    for (const char c : ascii)
        out.push_back({std::string(1, c), c});
    return out;
}

const std::vector<ListPlan>& DataPlan()
{
    static const std::vector<ListPlan> plan = MakePlan();
    return plan;
}

const char* GenericFormatFile()
{
    return "generic_formats.xml";
}

std::vector<std::string> PlanTypefaces()
{
    std::set<std::string> faces;
    for (const ListPlan& l : DataPlan())
        for (const FontFilePlan& f : l.fonts)
            for (const FontPart& p : f.parts)
                if (p.style->kind == DrawKind::Face)
                    faces.insert(p.style->face);
    return {faces.begin(), faces.end()};
}

}  // namespace fontgen
