#include "engine/OcrMulti.h"

#include "decoders/OcrDecoderExpiration.h"
#include "decoders/OcrDecoderGeneric.h"
#include "decoders/OcrDecoderVoucher.h"
#include "geometry/Kernel.h"
#include "menu/OcrMultiMenu.h"
#include "rows/OcrLineFinder.h"
#include "settings/ImageRegion.h"
#include "text/OcrFormatElement.h"
#include "text/OcrFormatSet.h"
#include "text/OcrMrzSetting.h"

namespace Velmora::Ocr {

namespace {

// Decoder kinds.
constexpr int32_t kKindExpiration = 0;
constexpr int32_t kKindVoucher = 1;
constexpr int32_t kKindGeneric = 2;
constexpr int32_t kKindRows = 3;
constexpr int32_t kKindExternal = 4;
constexpr int32_t kKindMyNumber = 5;
constexpr int32_t kKindMrz = 6;

/*
 * IsDarkGround: true when the region's grey median lies nearer its dark end than its light end
 * (the grey of the darkest and of the lightest thousandth, every second pixel each way): the
 * ground, which covers most of a label, is dark and the print light.
 */
bool IsDarkGround(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    int64_t bins[256] = {};
    int64_t total = 0;
    for (int32_t y = 0; y < height; y += 2) {
        const uint8_t* line = pixels + static_cast<int64_t>(y) * stride;
        for (int32_t x = 0; x < width; x += 2) {
            ++bins[line[x]];
            ++total;
        }
    }
    if (total == 0)
        return false;
    auto percentile = [&](int64_t p) {
        const int64_t rank = total * p / 1000;
        int64_t seen = 0;
        for (int32_t g = 0; g < 256; ++g) {
            seen += bins[g];
            if (seen > rank)
                return g;
        }
        return 255;
    };
    const int32_t low = percentile(1), median = percentile(500), high = percentile(999);
    return median - low < high - median;
}

}  // namespace

/*
 * GetSearchQuad (areas, w, h, n): the fixed quad when it is used; else by the mode of area n:
 * 0 the middle quarter of the width and half of the height, 1 the middle half of the width with
 * the middle half of the height when that is not too flat a band, else the whole height; any
 * other mode the whole image. Whole pixels of the region, first corner 0.
 */
Quad GetSearchQuad(const OcrSearchAreas& areas, int32_t width, int32_t height, int32_t n)
{
    if (areas.useFixed) {
        return areas.fixed;
    }
    const int32_t mode = (n >= 0 && n < 2) ? areas.mode[n] : -1;
    const int64_t w = width;
    const int64_t h = height;
    int64_t x0 = 0, x1 = w - 1, y0 = 0, y1 = h - 1;
    if (mode == 0) {
        x0 = 3 * w / 8;
        x1 = 5 * w / 8;
        y0 = h / 4;
        y1 = 3 * h / 4;
    } else if (mode == 1) {
        x0 = w / 4;
        x1 = 3 * w / 4;
        if (4 * (h - 1) >= 3 * (x1 - x0)) {
            y0 = h / 4;
            y1 = 3 * h / 4;
        }
    }
    return QuadFromCorners({static_cast<int32_t>(x0), static_cast<int32_t>(y0)},
                           {static_cast<int32_t>(x1), static_cast<int32_t>(y1)});
}

/*
 * OcrMulti: takes the process-wide objects built before it, and lends its second scan line to
 * the voucher finder's row segmentation and to the expiration finder's decimal-point search.
 */
OcrMulti::OcrMulti(Menu::OcrMultiMenu* menuIn, OcrLineFinder* lineFinderIn, OcrDecoderGeneric* genericIn,
                   OcrDecoderExpiration* expirationIn, OcrDecoderVoucher* voucherIn)
    : menu(menuIn),
      lineFinder(lineFinderIn),
      generic(genericIn),
      expiration(expirationIn),
      voucher(voucherIn),
      voucherSettings(voucherIn),
      medicineFinder(&secondScan, &medicineGlyph),
      rowsReader(&menuIn->groups)
{
    FilteredImage::Init(image, nullptr, 0, 0, 0);
    if (expiration != nullptr) {
        expiration->SetMedicineFinder(&medicineFinder);
        expiration->SetScanLine(&secondScan);
    }
    if (voucherIn != nullptr) {
        voucherIn->finder.segmentScan = &secondScan;
    }
}

/*
 * OcrMulti::IsDigitsOnly: whether the current kind reads digits only, which chooses the digit
 * or the alpha font lists.
 */
bool OcrMulti::IsDigitsOnly() const
{
    switch (menu->common.decoderKind) {
    case kKindExpiration:
        return true;
    case kKindVoucher:
        if (menu->voucher.enableVariableLength) {
            return menu->voucher.algorithm != 1 && menu->voucher.algorithm != 2;
        }
        return menu->voucher.formatSet.IsNumericOnly();
    case kKindGeneric:
        return menu->generic.enableVariableLength || menu->generic.formatSet.IsNumericOnly();
    case kKindRows:
        return menu->rows.enableVariableLength && menu->rows.algorithm != 1 && menu->rows.algorithm != 2;
    default:
        return false;
    }
}

/*
 * OcrMulti::UsesCustomFont: the custom font switch of the current kind's record (kinds 0 to 3).
 */
bool OcrMulti::UsesCustomFont() const
{
    switch (menu->common.decoderKind) {
    case kKindExpiration:
        return menu->expiration.enableFontCustom;
    case kKindVoucher:
        return menu->voucher.enableFontCustom;
    case kKindGeneric:
        return menu->generic.enableFontCustom;
    case kKindRows:
        return menu->rows.enableFontCustom;
    default:
        return false;
    }
}

/*
 * OcrMulti::HandListToDecoder (folder, files): gives a read list to the decoder of the current
 * kind; 0 when it took it, 1 when it refused it or is missing.
 */
int32_t OcrMulti::HandListToDecoder(const char* folder, const OcrFileList& files)
{
    const int32_t kind = menu->common.decoderKind;
    if (kind == kKindExpiration) {
        return expiration != nullptr ? expiration->LoadFont(folder, files, 0) : 1;
    }
    if (kind == kKindGeneric) {
        return generic != nullptr ? generic->LoadFiles(folder, files) : 1;
    }
    return voucher != nullptr ? voucher->LoadFont(folder, files, 1) : 1;
}

/*
 * OcrMulti::LoadListFiles (custom, folder): reads the kind's OCR list files (the custom ones
 * when custom) and hands each to its decoder. 0 when at least one was taken.
 */
int32_t OcrMulti::LoadListFiles(bool custom, const char* folder)
{
    const int32_t kind = menu->common.decoderKind;
    const bool digits = IsDigitsOnly();
    const char* lists[2] = {nullptr, nullptr};
    bool present = false;
    if (kind == kKindExpiration) {
        present = expiration != nullptr;
    } else if (kind == kKindGeneric) {
        present = generic != nullptr;
    } else {
        present = voucher != nullptr;
    }
    if (custom) {
        lists[0] = "custom_ocr_files.txt";
        lists[1] = "custom_fourier_ocr_files.txt";
    } else if (kind == kKindExpiration) {
        lists[0] = "expiration_ocr_files.txt";
    } else if (kind == kKindGeneric) {
        lists[0] = digits ? "generic_digit_ocr_files.txt" : "generic_alpha_ocr_files.txt";
        lists[1] = "generic_fourier_ocr_files.txt";
    } else if (kind == kKindMrz || (kind == kKindVoucher && menu->voucher.batchEnabled && menu->voucher.batchPreset == 6)) {
        // The voucher kind's zone preset reads zones too: the voucher lists hold no filler '<',
        // which they read as 'K' (a value both weigh alike in every check digit).
        lists[0] = "mrzpassport_ocr_files.txt";
    } else {
        lists[0] = digits ? "voucher_digit_ocr_files.txt" : "voucher_alpha_ocr_files.txt";
    }
    if (!present) {
        return 1;
    }
    bool taken = false;
    for (const char* name : lists) {
        if (name == nullptr) {
            continue;
        }
        OcrFileList files;
        if (files.Read(folder, name) != 0) {
            continue;
        }
        if (HandListToDecoder(folder, files) == 0) {
            taken = true;
        }
    }
    return taken ? 0 : 1;
}

/*
 * OcrMulti::Initialize (folder): loads the lists of the current kind, the kind's custom choice
 * first and the other when that fails. 1 when no list was taken, or when loading changed the
 * digit/alpha choice and a second attempt cannot load the lists of the new choice. Either way
 * the voucher decoder then takes the current kind's record.
 */
int32_t OcrMulti::Initialize(const char* folder)
{
    int32_t r = 1;
    for (int32_t attempt = 0; attempt < 2 && r != 0; ++attempt) {
        const bool digits = IsDigitsOnly();
        const bool custom = UsesCustomFont();
        const bool loaded = LoadListFiles(custom, folder) == 0 || LoadListFiles(!custom, folder) == 0;
        if (loaded && IsDigitsOnly() == digits) {
            r = 0;
        }
    }
    ConfigureVoucherDecoder();
    return r;
}

/*
 * OcrMulti::GenericActiveDecoder: the Fourier decoder when the generic record enables it, else
 * the matrix decoder; null without the pair.
 */
OcrDecoder* OcrMulti::GenericActiveDecoder() const
{
    if (generic == nullptr) {
        return nullptr;
    }
    if (menu->generic.enabled && menu->generic.enableDecoderFourier) {
        return &generic->fourier;
    }
    return &generic->matrix;
}

/*
 * OcrMulti::Decode (pixels, w, h, stride): reads the image with the decoder of the current kind
 * (generic: the Fourier decoder, then the matrix decoder when that fails). 0 when a text was read.
 */
int32_t OcrMulti::Decode(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    const int32_t kind = menu->common.decoderKind;
    if (kind == kKindGeneric) {
        if (generic == nullptr) {
            return 1;
        }
        current = &generic->fourier;
        if (DecodeImage(pixels, width, height, stride) == 0) {
            return 0;
        }
        current = &generic->matrix;
        return DecodeImage(pixels, width, height, stride);
    }
    current = kind == kKindExpiration ? static_cast<OcrDecoder*>(expiration) : voucher;
    if (current == nullptr) {
        return 1;
    }
    return DecodeImage(pixels, width, height, stride);
}

/*
 * OcrMulti::DecodeImageFile (path): reads the BMP file into the image buffer and decodes it.
 */
int32_t OcrMulti::DecodeImageFile(const char* path)
{
    if (LoadBitmapFile(imageBuffer, path) != 0) {
        return 1;
    }
    const int32_t width = imageBuffer.biWidth;
    if (width <= 0 || imageBuffer.pixels.empty()) {
        return 1;
    }
    // The rows are stored top row first, width bytes apart, whatever order the file kept.
    const int32_t height = static_cast<int32_t>(imageBuffer.pixels.size() / static_cast<size_t>(width));
    return Decode(imageBuffer.pixels.data(), width, height, width);
}

bool OcrMulti::Runnable() const { return menu->common.enabled && current != nullptr && current->IsEnabled(); }

void OcrMulti::EmptyResult()
{
    result.Clear();
    result.marginX = marginX;
    result.marginY = marginY;
    result.xml = menu->common.enableOutputError;
    result.withHeader = menu->common.outputHeader;
    result.withDebugLog = false;
}

/*
 * OcrMulti::DecodeImage: one decode with the current decoder over the centred region of
 * interest, timed for the answer header, ending with the composed answer.
 */
int32_t OcrMulti::DecodeImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    if (!Runnable()) {
        return 1;
    }
    result.header.StartTimer();
    Menu::OcrImageSetting& setting = menu->image;
    setting.pixels = pixels;
    setting.width = width;
    setting.height = height;
    setting.stride = stride;
    setting.roiWidthLimit = 0;
    setting.roiHeightLimit = 0;
    const RoiSize roi = GetRoiSize(setting);
    const RoiMargins margins = GetRoiMargins(setting);
    marginX = margins.left;
    marginY = margins.top;
    const uint8_t* roiPixels = GetRoiOffset(setting);
    int32_t r = 1;
    if (current->UseImageVariants()) {
        r = DecodeWithImageVariants(roiPixels, roi.width, roi.height, stride);
    } else {
        FilteredImage::Init(image, roiPixels, stride, roi.height, roi.width);
        SmallKernel filter;
        current->GetImageFilter(filter);
        FilteredImage::SetKernel(image, filter);
        (void)FilteredImage::Precompute(image, filteredPixels);
        // The expiration finder's size and numeric mask persist across decodes: a plain decode
        // resets the size an image pass may have left.
        if (expiration != nullptr) {
            expiration->SetImageVariant(1, true);
            expiration->SetPlainDecode();
        }
        r = DecodeInRoi(roi.width, roi.height);
    }
    result.header.StopTimer();
    result.header.decoder = current;
    result.answerDecoder = current;
    result.ClearAnswer();
    result.answerXml = menu->common.enableOutputError;
    // A read of several rows is judged by its first row: the reader's last search past the
    // label's last row leaves the decoder at a failed attempt.
    if (r == 0 && firstRowRead) {
        (void)ComposeAnswer(result, firstRowOk, firstRowLevel);
    } else {
        (void)ComposeAnswer(result, *current);
    }
    return r;
}

/*
 * OcrMulti::DecodeWithImageVariants: the region plain, then through squares of 2 and of 6
 * pixels: first the minimum, which closes the gaps between dark dots, then, when the decoder
 * reads light print and the region's ground is dark, the maximum, which closes them between
 * light dots (the minimum erases light dots on dark paper; the maximum erases dark print).
 * 0 at the first pass that reads.
 */
int32_t OcrMulti::DecodeWithImageVariants(const uint8_t* roi, int32_t width, int32_t height, int32_t stride)
{
    static constexpr int32_t kSizes[5] = {1, 2, 6, 2, 6};
    const bool light = expiration != nullptr && current == expiration && expiration->ReadsLightPrint() &&
                       IsDarkGround(roi, width, height, stride);
    const int32_t passes = light ? 5 : 3;
    for (int32_t pass = 0; pass < passes; ++pass) {
        SmallKernel element;
        if (pass == 0) {
            SmallKernel::MakePoint(element);
        } else {
            SmallKernel::MakeShape(kSizes[pass], pass < 3 ? 0 : 1, 2, element);
        }
        if (expiration != nullptr) {
            expiration->SetImageVariant(kSizes[pass], kSizes[pass] != 2);
        }
        FilteredImage::Init(image, roi, stride, height, width);
        FilteredImage::SetKernel(image, element);
        // Filtered once for the pass rather than per read.
        (void)FilteredImage::Precompute(image, filteredPixels);
        if (DecodeInRoi(width, height) == 0) {
            return 0;
        }
    }
    return 1;
}

/*
 * OcrMulti::DecodeInRoi: the kind's decode over the engine's image, then the aimer test: the
 * rows read must cover the aimer point or a corner of its window (whole-image pixels).
 */
int32_t OcrMulti::DecodeInRoi(int32_t width, int32_t height)
{
    EmptyResult();
    if (RunKindDecode(width, height) != 0) {
        EmptyResult();
        return 1;
    }
    if (!menu->image.aimCheck) {
        return 0;
    }
    const Quad first = result.GetRowQuad(0);
    const Quad last = result.GetRowQuad(result.rowCount - 1);
    const Quad span = {0, {QuadCorner(first, 0), QuadCorner(first, 1), QuadCorner(last, 2), QuadCorner(last, 3)}};
    const Point aim = GetAimPoint(menu->image);
    if (PointInQuadByTriangles(span, aim)) {
        return 0;
    }
    const Quad window = MakeAimWindow(menu->image);
    for (int32_t k = 0; k < 4; ++k) {
        if (PointInQuadByTriangles(span, QuadCorner(window, k))) {
            return 0;
        }
    }
    EmptyResult();
    return 1;
}

/*
 * OcrMulti::ReadsSeveralRows: the kinds whose answer has further rows.
 */
bool OcrMulti::ReadsSeveralRows() const
{
    const int32_t kind = menu->common.decoderKind;
    if (kind == kKindVoucher) {
        return menu->voucher.batchEnabled;
    }
    return kind == kKindRows || kind == kKindMyNumber || kind == kKindMrz;
}

/*
 * OcrMulti::GetKindFormatSet: the format set of a one-row kind; null for the external kind (no
 * set is ever given) and for a kind whose decoder holds its own set but is missing.
 */
OcrFormatSet* OcrMulti::GetKindFormatSet() const
{
    switch (menu->common.decoderKind) {
    case kKindVoucher:
        return &menu->voucher.formatSet;
    case kKindGeneric:
        return &menu->generic.formatSet;
    case kKindExternal:
        return externalFormats;
    case kKindExpiration:
        return expiration != nullptr ? &expiration->formats : nullptr;
    default:
        return nullptr;
    }
}

/*
 * OcrMulti::RunKindDecode: the decoder over its search regions, then the first row into the
 * result; the kinds with further rows go on with the rows reader.
 */
int32_t OcrMulti::RunKindDecode(int32_t width, int32_t height)
{
    EmptyResult();
    firstRowRead = false;
    if (!Runnable()) {
        return 1;
    }
    const OcrSearchAreas defaults;
    current->SetDecodeRegion(GetSearchQuad(defaults, width, height, 0), image);
    OcrSearchAreas areas;
    current->GetSearchAreas(areas);
    const Quad regionA = GetSearchQuad(areas, width, height, 0);
    const bool hasB = areas.count >= 2;
    const Quad regionB = hasB ? GetSearchQuad(areas, width, height, areas.count - 1) : regionA;
    if (current->UsesLineFinder()) {
        if (lineFinder != nullptr) {
            lineFinder->detector.filterTraceProfiles = current->GetLineFinderOption() ? 1 : 0;
        }
        current->SetDecodeRegion(regionA, image);
        if (lineFinder == nullptr || lineFinder->Run(regionA, nullptr) != 0) {
            return 1;
        }
    }
    const int32_t kind = menu->common.decoderKind;
    OcrFormatSet* formats = ReadsSeveralRows() ? LoadRowFormats() : GetKindFormatSet();
    if (formats == nullptr) {
        return 1;
    }
    current->ResetStep();
    current->SetFormatSet(formats);
    if (OcrDecoder* active = GenericActiveDecoder()) {
        active->UseFormatCharCount(1);
        active->SetSizeFactor(2);
        active->ResetPosition();
    }
    current->SetProfiling(0);
    current->SetTimer(nullptr);
    const auto corners = [](const Quad& q, Point& p, Point& o) {
        p = QuadCorner(q, 0);
        o = QuadCorner(q, 2);
    };
    Point p, q;
    corners(regionA, p, q);
    int32_t r = RunDecoder(*current, image, scan, p, q);
    if (r != 0 && hasB) {
        corners(regionB, p, q);
        r = RunDecoder(*current, image, scan, p, q);
    }
    if (r != 0) {
        return 1;
    }
    const char* data = current->GetData();
    const int32_t n = current->GetDataLength();
    // An empty text is no reading: a separated answer that did not fit leaves its length 0.
    if (data == nullptr || n <= 0) {
        return 1;
    }
    if (result.AddRow(DecoderRowQuad(*current), current->IsForward(), data, n) != 0) {
        return 1;
    }
    if (!ReadsSeveralRows()) {
        return 0;
    }
    firstRowRead = true;
    firstRowOk = current->IsOk();
    firstRowLevel = 0;
    current->GetStatus(firstRowLevel);
    if (current != voucher || ReadFurtherRows(*formats) != 0) {
        return 1;
    }
    if (kind == kKindMrz || (kind == kKindVoucher && menu->voucher.batchPreset == 6)) {
        return ReadTravelDocument();
    }
    // The rows kind reads a label of row groups: rows that complete no group are part of a label,
    // not a reading of it; so are rows beside which a further row was read that fits no format.
    if (kind == kKindRows && (rowsReader.CompleteGroupRowCount() == 0 || rowsReader.UnfitRowCount() > 0)) {
        return 1;
    }
    return result.SetRows(rowsReader.result, result.direction);
}

/*
 * OcrMulti::LoadRowFormats: the rows reader's groups for the current several-row kind (the batch
 * preset, the rows record's row formats, the My Number row, the MRZ lines) and the formats of
 * the first row.
 */
OcrFormatSet* OcrMulti::LoadRowFormats()
{
    switch (menu->common.decoderKind) {
    case kKindVoucher:
        (void)rowsReader.LoadPreset(menu->voucher.batchPreset);
        if (menu->voucher.batchPreset == 1) {
            return &rowsReader.SetSixDigitFormat();
        }
        break;
    case kKindRows:
        (void)rowsReader.LoadRowsFormat(menu->rows.rowsFormat);
        break;
    case kKindMyNumber:
        (void)rowsReader.LoadSingleFormat("dddd20dddd20dddd");
        break;
    case kKindMrz:
        (void)rowsReader.LoadPreset(6);
        break;
    default:
        return nullptr;
    }
    return &rowsReader.BuildFormatSet();
}

/*
 * OcrMulti::ReadFurtherRows (formats): the rows beside the first one, read by the voucher
 * decoder. The first row's format is the one it matched; when the font matched none (it matches
 * formats only while they are in use), the row's text is matched against the set. 1 when the
 * first row fits no format.
 */
int32_t OcrMulti::ReadFurtherRows(OcrFormatSet& formats)
{
    const OcrFormatElement* first = OcrRowsReader::MatchedRowFormat(formats, *current);
    if (first == nullptr) {
        return 1;
    }
    const int32_t kind = menu->common.decoderKind;
    int32_t knownGap = 1;
    if (kind == kKindVoucher && menu->voucher.batchPreset == 1) {
        knownGap = 3;
    } else if (kind == kKindRows) {
        knownGap = -1;
    }
    current->SetStep(8);
    rowsReader.BeginRows(*current, first->source);
    return rowsReader.ReadRows(*current, image, knownGap, result.direction);
}

/*
 * OcrMulti::ReadTravelDocument: the rows read as MRZ lines: as many as the complete group the
 * reader confirmed, else the first two (three when exactly three are held), parsed and judged;
 * the answer is the parser's output.
 */
int32_t OcrMulti::ReadTravelDocument()
{
    const Menu::OcrRowsResult& rows = rowsReader.result;
    if (rows.rowCount <= 0) {
        return 1;
    }
    int32_t lines = rowsReader.CompleteGroupRowCount();
    if (lines < 2 || lines > 3) {
        lines = rows.rowCount == 3 ? 3 : 2;
    }
    if (rows.rowCount < lines) {
        return 1;
    }
    const char* texts[3] = {nullptr, nullptr, nullptr};
    for (int32_t k = 0; k < lines; ++k) {
        texts[k] = rows.rowTexts[rows.order[k]];
    }
    OcrMrzParser::Parser parser;
    parser.Configure(menu->mrz);
    if (parser.TryParse(texts, lines) != 0 || !parser.IsValid()) {
        return 1;
    }
    return result.SetTravelDocument(parser, rows, result.direction);
}

/*
 * OcrMulti::ApplySettings: every menu writes its values into its record; then the voucher
 * decoder takes the record of the current kind.
 */
void OcrMulti::ApplySettings()
{
    menu->ApplyAll();
    ConfigureVoucherDecoder();
}

/*
 * OcrMulti::ConfigureVoucherDecoder: the voucher decoder and its finder take the record of the
 * current kind (rows, external formats, My Number, MRZ, else the voucher record), without the
 * menus being applied: a host that only uses the setters reads with what they wrote.
 */
void OcrMulti::ConfigureVoucherDecoder()
{
    OcrDecoderVoucher* v = voucherSettings;
    if (v == nullptr) {
        return;
    }
    switch (menu->common.decoderKind) {
    case kKindRows:
        v->severalRows = true;
        v->ConfigureRows(menu->rows);
        break;
    case kKindExternal:
        // No external format set is ever given: the decoder keeps its last configuration.
        break;
    case kKindMyNumber:
        v->severalRows = false;
        v->ConfigureMyNumber(menu->myNumber);
        break;
    case kKindMrz:
        v->severalRows = true;
        v->ConfigureMrz(menu->mrz);
        break;
    default:
        v->severalRows = false;
        v->ConfigureVoucher(menu->voucher);
        break;
    }
}

/*
 * OcrMulti::RefreshOutputError: the common answer switch into every kind's record and into the
 * voucher decoder's own copy, so that no decoder keeps an older switch.
 */
void OcrMulti::RefreshOutputError()
{
    const bool on = menu->common.enableOutputError;
    menu->generic.outputError = on;
    menu->voucher.outputError = on;
    menu->expiration.outputError = on;
    menu->rows.outputError = on;
    menu->myNumber.outputError = on;
    menu->mrz.outputError = on;
    if (voucherSettings != nullptr) {
        voucherSettings->SetOutputError(on);
    }
}

}  // namespace Velmora::Ocr
