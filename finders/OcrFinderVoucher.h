// The voucher finder: finds one row of a voucher or serial number along a scan line (through the
// shared outline finder) or inside a region (through its strip utility), cleans it up, reads it
// with the matrix font and checks it against its voucher format set, its separators and its blank
// margins. It serves the voucher, rows, My Number and MRZ decodings, each with its own loader.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "finders/OcrSpacingRow.h"
#include "finders/OcrVoucherFormatSet.h"
#include "finders/OcrVoucherSegmentation.h"
#include "geometry/OcrPatch.h"
#include "recognition/OcrCharCheck.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrMaskNumeric.h"
#include "rows/OcrQuietZone.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrStripUtil.h"
#include "rows/OcrVoucherSeparatorCheck.h"

namespace Velmora::Menu {
struct OcrVoucherSetting;
struct OcrRowsSetting;
struct OcrMyNumberSetting;
struct OcrMrzSetting;
}  // namespace Velmora::Menu

namespace Velmora::Ocr {

class OcrFinderDot;
class OcrFinderOutline;

// What a loader configures; the constructor's values hold until one runs.
struct OcrVoucherFinderSettings {
    uint8_t scanLineSearch = 1;
    uint8_t regionSearch = 1;
    uint8_t lapFilter = 0;
    uint8_t positive = 1;
    uint8_t negative = 1;
    uint8_t forward = 1;
    uint8_t backward = 1;
    uint8_t retry = 0;
    uint8_t variableLength = 1;
    uint8_t digitsOnly = 1;
    uint8_t quietZone = 0;
    uint8_t lineFilter = 0;  // set through SetLineFilter only
    uint8_t nufFilter = 0;
    uint8_t heightCheck = 0;
    uint8_t halfFirstArea = 0;
    uint8_t localDirection = 0;
    uint8_t holeMask = 1;
    int32_t thresholdBias = 1;
    int32_t checkDigitMode = 0;
    int32_t checkDigitVariant = 0;
    int32_t checkDigitPosition = 0;
    int32_t minimumSize = 0;  // pixels
    int32_t maximumTilt = 0;  // degrees
    int32_t minimumLength = 0;
    int32_t maximumLength = 0;
    int32_t sizeFloor = 4;
    int32_t contrast = 30;
    int32_t mode = 0;  // 2: dot-matrix print
    int32_t spaceOption = 0;
    int32_t sevenLimit = 0;
};

class OcrFinderVoucher : public OcrFinder {
public:
    // The strip utility's callback: reads a strip as a voucher row.
    class MyDecodeFunc : public OcrStripUtil::DecodeFunc {
    public:
        explicit MyDecodeFunc(OcrFinderVoucher& finder) : owner(finder) {}
        int32_t Decode(OcrCharRow& row, OcrFormatSet* formats, uint8_t inverted, const OcrTimeLimit* limit) override;
        OcrFinderVoucher& owner;
    };

    // The voucher format set's spacing check: formats' spacing and the blank margins.
    class MySpaceChecker : public OcrVoucherFormatSet::ISpaceChecker {
    public:
        explicit MySpaceChecker(OcrFinderVoucher& finder) : owner(finder) {}
        int32_t CheckSpace(const Quad* quads, int32_t count, OcrFormatSet* formats, uint8_t forward) override;
        OcrFinderVoucher& owner;
    };

    static constexpr int32_t kTiltAngles = 9;

    OcrFinderVoucher(OcrFont* font, OcrFinderDot* dotFinder, OcrFinderOutline* outlineFinder);
    ~OcrFinderVoucher() override = default;

    void LoadVoucherSettings(const Menu::OcrVoucherSetting& s);
    void LoadRowsSettings(const Menu::OcrRowsSetting& s);
    void LoadMyNumberSettings(const Menu::OcrMyNumberSetting& s);
    void LoadMrzSettings(const Menu::OcrMrzSetting& s);

    void Reset(const Quad& regionQuad) override;
    int32_t DecodeRegion(const Quad& regionQuad, OcrFormatSet* formats, const OcrTimeLimit* limit) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats, const OcrTimeLimit* limit) override;
    int32_t VerifyQuietZones(const OcrFormatElement* format) override;
    int32_t GetCount() const override { return count; }
    int32_t GetTextLength() const override;
    uint8_t GetTextChar(int32_t index) const override;
    Quad GetCharQuad(int32_t index) const override;
    void EnablePositive(uint8_t on) override { settings.positive = on; }
    void EnableNegative(uint8_t on) override { settings.negative = on; }
    void EnableTiming(uint8_t on) override { timing = on; }
    void SetLineFilter(uint8_t on) override { settings.lineFilter = on; }
    bool IsInverted() const override { return inverted != 0; }
    bool CanReadForward() const override { return canReadForward != 0; }
    bool CanReadBackward() const override { return canReadBackward != 0; }
    bool UsesFormatCharCount() const override { return true; }
    bool HasRetryHint1() const override;
    bool HasRetryHint2() const override;

    static int32_t ApplyCheckDigit(char* text, const OcrFinderVoucher& finder, int32_t& length);

    // Row search (scan-line path).
    int32_t CollectRow(int32_t m, const OcrTimeLimit* limit);
    int32_t FilterSmallChars();
    void RemoveEndMarks();
    int32_t DecodeFoundRow(int32_t m, OcrFormatSet* formats, const OcrTimeLimit* limit);
    int32_t TrimRowEnd(int32_t minimum, bool fromStart);
    int32_t TiltSweep(OcrFormatSet* formats, const OcrTimeLimit* limit);
    bool IsRowInverted();
    int32_t SizeFactor(const OcrFormatSet* formats) const;
    int32_t MinimumRowLength(const OcrFormatSet* formats) const;

    // Row reading.
    int32_t DecodeRow(OcrCharRow& row, OcrFormatSet* formats, uint8_t rowInverted, uint8_t scanPath,
                      const OcrTimeLimit* limit);
    int32_t ReadSeparators(uint8_t rowInverted, uint8_t scanPath, bool dots, const OcrTimeLimit* limit);
    int32_t MatchWithFont(const OcrFontRequest& request, OcrFormatSet* formats);
    int32_t RankAndCheck(OcrCharRow& work, OcrFormatSet* formats);
    bool StretchIsFragment(OcrCharRow& work, int32_t first, int32_t n) const;
    int32_t CheckSizeAndTilt(OcrCharRow& work, const Quad* quads, int32_t n, int32_t minimumSize,
                             int32_t maximumTilt);
    int32_t CheckQuietZones(OcrCharRow& work, const Quad* quads, int32_t n, const OcrFormatElement* element,
                            bool forward, bool rowInverted);

    OcrFont* font;
    OcrVoucherFormatSet formatSet;
    OcrFinderOutline* outlineFinder;
    OcrFinderDot* dotFinder;
    OcrFinderOutline* innerFinder;
    OcrSeparatorRecognizer recogniser;
    OcrStripUtil stripUtil;
    OcrVoucherSeparatorCheck separatorCheck;
    Quad cells[kMaxChars];
    int32_t count = 0;
    Quad marks[kMaxChars];
    OcrCharRow foundRow;
    OcrCharRow workRow;
    OcrSpacingRow spacingRow;
    OcrCharCheck sevenCheck;
    OcrMaskNumeric mask;
    OcrMask* maskPointer = nullptr;
    Quad region = {};
    int32_t firstReadIndex = 0;
    OcrQuietZone quietZone;
    OcrSegmentState segmentation;
    OcrScanLine* segmentScan = nullptr;  // the engine's second scan line, lent for the row segmentation
    uint8_t inverted = 0;
    uint8_t invertedCopy = 0;
    uint8_t canReadForward = 1;
    uint8_t canReadBackward = 1;
    OcrVoucherFinderSettings settings;
    uint8_t spaceChecks = 1;
    int32_t recogniserFitOption = 1;
    uint8_t timing = 0;

private:
    // The search switches the voucher and rows records name alike.
    template <class Record>
    void LoadSearchSwitches(const Record& s);
    void LoadCharCheck();
    bool DotMode() const { return settings.mode == 2; }
    void TurnFoundRow(int32_t degrees);
    OcrFormatSet* formats_ = nullptr;  // the format set of the search running
    OcrPatch patch_;                   // IsRowInverted's histogram
};

// 0 when the digit at p is the mod 11 check digit of the digits before it (weights 2..7 from the
// right, variant 0 or 1); 1 otherwise.
int32_t CheckDigitMod11(int32_t p, const char* text, int32_t variant);

}  // namespace Velmora::Ocr
