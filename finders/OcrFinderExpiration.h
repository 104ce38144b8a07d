// The expiration-date finder: finds one row with the dot, outline or strip searches, tells its
// separators from its characters, reads the characters with the matrix-pattern font and accepts
// the row only when it reads as a valid date, which it leaves in its date record.
#pragma once

#include <cstdint>

#include "chars/OcrCharGroups.h"
#include "chars/OcrCharOutline.h"
#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "finders/DateRecord.h"
#include "finders/OcrDateLayout.h"
#include "finders/OcrExpirationSeparators.h"
#include "recognition/OcrMaskNumeric.h"
#include "rows/OcrPeriod.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrStripUtil.h"

namespace Velmora::Menu {
struct OcrExpirationSetting;
}

namespace Velmora::Ocr {

class OcrFinderDot;
class OcrFinderMedicine;
class OcrFinderOutline;
class OcrFont;
struct OcrMatchResult;

// Rows already tried in one region (at most 10).
struct TriedRowList {
    static constexpr int32_t kCapacity = 10;

    TriedRowList();
    int32_t Add(const Quad& q);

    int32_t count;
    Quad quads[kCapacity];
};

// The working state is shared by every step: a row goes through DecodeRow, DecodeDate and
// DecodeDatePasses, then TryYearKinds reads the quads in result by the groups in separators, and
// FillDateRecord stores the outcome. Each step overwrites result and resultCount, so one instance
// can decode only one row at a time.
class OcrFinderExpiration : public OcrFinder {
public:
    static constexpr int32_t kMaxResult = 20;

    OcrFinderExpiration(OcrFont* font, Menu::OcrExpirationSetting* settings, OcrFinderOutline* outline,
                        OcrFinderDot* dot);
    ~OcrFinderExpiration() override = default;

    void Reset(const Quad& region) override;
    int32_t DecodeRegion(const Quad& region, OcrFormatSet* formats, const OcrTimeLimit* limit) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                 const OcrTimeLimit* limit) override;
    int32_t GetCount() const override { return resultCount; }
    Quad GetCharQuad(int32_t index) const override;
    void EnablePositive(uint8_t on) override { enablePositive = on; }
    void EnableNegative(uint8_t on) override { enableNegative = on; }
    void EnableRowFitCheck(uint8_t on) override { rowFitCheck = on; }
    void EnableTiming(uint8_t on) override { timing = on; }
    bool IsInverted() const override { return inverted != 0; }
    bool CanReadForward() const override { return canReadForward != 0; }
    bool CanReadBackward() const override { return canReadBackward != 0; }
    bool UsesFormatCharCount() const override { return true; }

    // The strip utility's reader of one strip.
    class MyDecodeFunc : public OcrStripUtil::DecodeFunc {
    public:
        explicit MyDecodeFunc(OcrFinderExpiration* owner) : owner_(owner) {}
        int32_t Decode(OcrCharRow& row, OcrFormatSet* formats, uint8_t inverted,
                       const OcrTimeLimit* limit) override;

    private:
        OcrFinderExpiration* owner_;
    };

    bool IsDotPrintMode() const;
    // The hyphen switch set here does not last: each separator pass turns the hyphen search on
    // again, and a date read in mode 3 is refused afterwards when the setting is off.
    void ApplySeparatorSwitches();
    int32_t CheckDotPrintDate();
    int32_t FindDate(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats, const OcrTimeLimit* limit);
    int32_t FindDotRow(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats, const OcrTimeLimit* limit);
    int32_t FindOutlineRow(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                           const OcrTimeLimit* limit, int32_t attempts);
    void RememberRow(const Quad& first, const Quad& last);
    void RememberRow(const OcrCharRow& row);
    bool CrossesTriedRow(Point s, Point e) const;

    // Row operations.
    static int32_t TrimToYearRun(const OcrDateLayout& layout, OcrCharRow& row);
    static void RemoveHyphenMarks(OcrCharRow& row);
    static int32_t ProbeGapCharacter(OcrFinderMedicine& medicine, const Quad& region, const Quad& start,
                                     int32_t size, int32_t ratio, uint8_t polarity);
    static bool IsMiddleCharInRegion(const Quad* quads, int32_t count, const Quad& region);

    // Date decoding.
    int32_t DecodeRow(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity, uint8_t useMask,
                      uint8_t periodsFirst, const OcrTimeLimit* limit);
    // Restoring the record matters because a reading may already be stored when the row is
    // refused, as when LeavesDayUnread or the kind check in LayoutPass turns it down.
    int32_t DecodeDate(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity, uint8_t useMask,
                       uint8_t periodsFirst, const OcrTimeLimit* limit);
    int32_t DecodeDatePasses(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity, uint8_t useMask,
                             uint8_t periodsFirst, const OcrTimeLimit* limit);
    // Marks at 4 and 6 hold, marks at 4 and 7 do not. Marks that fail stay in periodFinder, where
    // the final period attempt may still use them.
    int32_t FindPeriodPair(OcrCharRow& row, uint8_t polarity, uint8_t forward, const OcrTimeLimit* limit);

    // Date reading.
    int32_t TryYearKinds(OcrFormatSet* formats, uint8_t polarity, uint8_t useMask, uint8_t c,
                         OcrPeriod* periods, const OcrTimeLimit* limit);
    // With 6 characters held, the shorter pass reads 0 to 4 when forward reading is possible and 1
    // to 5 when only backward is, since the last character read is then the first quad.
    int32_t ReadWithYearKind(OcrFormatSet* formats, uint8_t c, uint8_t polarity, uint8_t useMask,
                             int32_t yearKind, OcrPeriod* periods, const OcrTimeLimit* limit);
    int32_t RecognizeDate(uint8_t& stop, uint8_t& threeGroups, OcrFormatSet* formats,
                          const OcrFontRequest& request);
    // The gap test for space separators refuses centre gaps of 10 and 21 but passes 10 and 20.
    int32_t ParseGroups(uint8_t& flag, const OcrMatchResult& result, int32_t n, bool three);
    // With the month 100 from the year, a one-digit day 69 from the month is refused and one at 70
    // passes.
    int32_t CheckDayGap() const;
    // Separator steps of 40 and 50 pass, 40 and 51 fail; steps inside fields of 20 and 30 pass, 20
    // and 31 fail. One even side is enough for each test, and the two tests may pass on different
    // sides.
    int32_t CheckStepEvenness() const;
    bool TerseFormLeavesCharacters() const;
    // Only a strictly wider gap replaces the widest, so gaps of 5, 5, 9 mark the last character as
    // extra while 9, 5, 9 do not.
    bool IsTrailingExtra() const;
    int32_t FillDateRecord(DateRecord& record, int32_t yearKind, int32_t separatorKind, bool three);

    // Members, as the date operations read and write them.
    OcrFont* font;
    // Decoding also writes here: DecodeRow switches enableForward off for its second call and
    // ReadWithYearKind sets allowShortYearWithoutDay, so no other reader should use the record
    // meanwhile.
    Menu::OcrExpirationSetting* settings;
    OcrFinderOutline* outlineFinder;
    OcrFinderDot* dotFinder;
    OcrFinderMedicine* medicineFinder = nullptr;
    OcrSeparatorRecognizer recognizer;
    OcrStripUtil stripUtil;
    ExpirationSeparatorRecord separators;
    Quad result[kMaxResult] = {};
    int32_t resultCount = 0;
    OcrCharRow workRow;
    uint8_t enablePositive = 1;
    uint8_t enableNegative = 1;
    uint8_t inverted = 0;
    uint8_t canReadForward = 1;
    uint8_t canReadBackward = 1;
    uint8_t timing = 0;
    uint8_t rowFitCheck = 1;
    uint8_t maskSwitch = 1;
    uint8_t charMarks[kMaxResult] = {};
    // Cleared before the separator passes, so that marks from a failed period attempt cannot make
    // IsTrailingExtra drop a character there.
    uint8_t periodMarks[kMaxResult] = {};
    OcrCharGroups groups;
    OcrMaskNumeric mask;
    OcrCharOutline charRecord;
    // A date whose middle character lies outside this quad is refused at once, without trying the
    // shorter pass.
    Quad region = {};
    OcrPeriod periodFinder;
    OcrDateLayout dateLayout;
    DateRecord dateRecord;
    int32_t fitOption = 1;
    TriedRowList triedRows;

    // The layout pass of the decoding and the row's characters without its period marks.
    int32_t LayoutPass(OcrFormatSet* formats, const OcrCharRow& row, uint8_t polarity, uint8_t useMask,
                       const OcrTimeLimit* limit);
    int32_t PeriodCharsInRow(const OcrCharRow& row, const OcrTimeLimit* limit);

private:
    OcrGroupLayout SearchGroupLayout() const;
    // Tells DecodeDatePasses to give up the row instead of going on to mode 1.
    bool layoutRefused_ = false;
    // Set by ParseGroups when CheckStepEvenness fails; RecognizeDate clears it before each split
    // and stops on it.
    bool unevenSteps_ = false;
    int32_t readingYearKind_ = 0;
};

// Row and quad helpers of the date reading.
int32_t FirstWideEnoughChar(const OcrFinder& finder, int32_t ratio);
bool QuadsIntersect(const Quad& a, const Quad& b);
int32_t RowIndexAtPoint(const OcrCharRow& row, Point p);
// In a row of 8 read forward, a date ending at index 5 leaves two characters and counts as unread;
// ending at index 6 it does not.
bool LeavesDayUnread(const DateRecord& date, const OcrCharRow& row, const Quad& last);
void CopyFinderCharsToRow(const OcrFinder& finder, OcrCharRow& row);
void CopyDateCharsToRow(const DateRecord& record, OcrCharRow& row);
int32_t CopyMarkBytes(const uint8_t* source, int32_t n, uint8_t* destination);

}  // namespace Velmora::Ocr
