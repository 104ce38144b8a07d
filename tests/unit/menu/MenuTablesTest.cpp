// One table per menu: command string -> result -> a record field it sets.
#include "SettingsFixture.h"

using menutest::FieldCase;
using menutest::OcrMultiMenu;
using menutest::RunFieldCases;

namespace {

// The array's length is deduced, so a row can be added without touching a count. Rows must not
// depend on each other: many expect the value of an untouched record, which holds only if each row
// starts from a fresh menu.
template <size_t N>
void RunTable(const FieldCase (&cases)[N])
{
    RunFieldCases(cases, N);
}

// A row with -1 expects the record's own default, because a refused string applies nothing. DCD7
// and RDDTIMEOUT10001 therefore both read 0, where an accepted string would have brought in the
// menu's defaults 1 and 2000.
TEST(MenuTables, CommonMenu)
{
    // RDDENA is not copied as it stands: 0, 1 and 2 become rereadMode 2, 0 and 1. RDDCNT takes up
    // to 10, so 11 is refused and the record keeps its 2. RDDTIMEOUT without digits, an unknown
    // key and a lower-case command match nothing; enabled still reads 1 after the last two.
    const FieldCase cases[] = {
        {"OCRALLENA0", 0, FIELD(common, enabled), 0},
        {"OCRALLENA1", 0, FIELD(common, enabled), 1},
        {"OCRALLDCD4", 0, FIELD(common, decoderKind), 4},
        {"OCRALLDCD6", 0, FIELD(common, decoderKind), 6},
        {"OCRALLDCD7", -1, FIELD(common, decoderKind), 0},
        {"OCRALLMNUBUZ0", 0, FIELD(common, menuBuzzer), 0},
        {"OCRALLWRNBUZ0", 0, FIELD(common, warningBuzzer), 0},
        {"OCRALLINIBUZ0", 0, FIELD(common, initialBuzzer), 0},
        {"OCRALLRDDENA0", 0, FIELD(common, rereadMode), 2},
        {"OCRALLRDDENA1", 0, FIELD(common, rereadMode), 0},
        {"OCRALLRDDENA2", 0, FIELD(common, rereadMode), 1},
        {"OCRALLRDDENA3", -1, FIELD(common, rereadMode), 2},
        {"OCRALLRDDCNT10", 0, FIELD(common, rereadCount), 10},
        {"OCRALLRDDCNT11", -1, FIELD(common, rereadCount), 2},
        {"OCRALLRDDTIMEOUT10000", 0, FIELD(common, rereadTimeout), 10000},
        {"OCRALLRDDTIMEOUT10001", -1, FIELD(common, rereadTimeout), 0},
        {"OCRALLRDDTIMEOUT99999", -1, FIELD(common, rereadTimeout), 0},
        {"OCRALLRDDTIMEOUT", -1, FIELD(common, rereadTimeout), 0},
        {"OCRALLXYZ1", -1, FIELD(common, enabled), 1},
        {"ocrallena0", -1, FIELD(common, enabled), 1},
    };
    RunTable(cases);
}

TEST(MenuTables, DebugMenu)
{
    // DCDINF is one number for two switches: 1 sets outputHeader, 2 sets enableOutputError, and
    // neither sets the other. HDRENA1 sets outputHeader too, and the two keys add up: DCDINF2 with
    // HDRENA1 turns both fields on, while DCDINF2 by itself leaves the header at 0. The error
    // switch must also arrive in outputError of the six records listed last.
    const FieldCase cases[] = {
        {"OCRDBGHDRENA1", 0, FIELD(common, outputHeader), 1},
        {"OCRDBGHDRENA1", 0, FIELD(common, enableOutputError), 0},
        {"OCRDBGDCDINF1", 0, FIELD(common, outputHeader), 1},
        {"OCRDBGDCDINF1", 0, FIELD(common, enableOutputError), 0},
        {"OCRDBGDCDINF2", 0, FIELD(common, enableOutputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(common, outputHeader), 0},
        {"OCRDBGDCDINF2;OCRDBGHDRENA1", 0, FIELD(common, enableOutputError), 1},
        {"OCRDBGDCDINF2;OCRDBGHDRENA1", 0, FIELD(common, outputHeader), 1},
        {"OCRDBGDCDINF3", -1, FIELD(common, enableOutputError), 0},
        {"OCRDBGCFGENA1", 0, FIELD(common, outputConfig), 1},
        {"OCRDBGPRFENA1", 0, FIELD(common, outputPerformance), 1},
        // The answer switch reaches every kind's record.
        {"OCRDBGDCDINF2", 0, FIELD(generic, outputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(voucher, outputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(expiration, outputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(rows, outputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(myNumber, outputError), 1},
        {"OCRDBGDCDINF2", 0, FIELD(mrz, outputError), 1},
    };
    RunTable(cases);
}

TEST(MenuTables, ImageMenu)
{
    // AIMHIT sets two fields at once: 0 gives model 2 with the check off, 1 gives model 0 and 2
    // gives model 1, both with the check on. The ROIV0 row proves something although the record
    // also starts at 0, because without that command an accepted string brings in 2, as the ROIH0
    // row shows.
    const FieldCase cases[] = {
        {"OCRIMGROIH2", 0, FIELD(image, roiHorizontal), 2},
        {"OCRIMGROIH3", -1, FIELD(image, roiHorizontal), 0},
        {"OCRIMGROIV0", 0, FIELD(image, roiVertical), 0},
        {"OCRIMGROIH0", 0, FIELD(image, roiVertical), 2},  // the menu's default ROIV
        {"OCRIMGAIMHIT2", 0, FIELD(image, aimerModel), 1},
        {"OCRIMGAIMHIT2", 0, FIELD(image, aimCheck), 1},
        {"OCRIMGAIMHIT1", 0, FIELD(image, aimerModel), 0},
        {"OCRIMGAIMHIT1", 0, FIELD(image, aimCheck), 1},
        {"OCRIMGAIMHIT0", 0, FIELD(image, aimerModel), 2},
        {"OCRIMGAIMHIT0", 0, FIELD(image, aimCheck), 0},
    };
    RunTable(cases);
}

// Several keys choose one state for a group of flags. Their rows check the flags that must go off
// as well as the one that must go on, since a flag left over from the defaults would otherwise go
// unnoticed.
TEST(MenuTables, ExpirationMenu)
{
    // DRC gives forward for 0, backward for 1 and both for 2. YEAR0 turns the four-digit form on
    // and the two-digit form off, YEAR1 the reverse, and YEAR3 turns both off and enableNoYear on.
    // ORD swaps its first two values, 0 to inputFormat 1 and 1 to 0, and passes 2 and 3 unchanged.
    // The DLM keys are separate switches: HPNENA0 turns the hyphen off while the slash still gets
    // the menu's 1.
    const FieldCase cases[] = {
        {"OCREXPDTPENA0", 0, FIELD(expiration, enableFontDotPrint), 0},
        {"OCREXPDTPENA2", -1, FIELD(expiration, enableFontDotPrint), 1},
        {"OCREXPFNTENA1", 0, FIELD(expiration, enableFontCustom), 1},
        {"OCREXPDRC0", 0, FIELD(expiration, enableForward), 1},
        {"OCREXPDRC0", 0, FIELD(expiration, enableBackward), 0},
        {"OCREXPDRC1", 0, FIELD(expiration, enableForward), 0},
        {"OCREXPDRC1", 0, FIELD(expiration, enableBackward), 1},
        {"OCREXPDRC2", 0, FIELD(expiration, enableForward), 1},
        {"OCREXPDRC2", 0, FIELD(expiration, enableBackward), 1},
        {"OCREXPVDM0", 0, FIELD(expiration, enableNegativeLabel), 0},
        {"OCREXPVDM1", 0, FIELD(expiration, enablePositiveLabel), 0},
        {"OCREXPVDM1", 0, FIELD(expiration, enableNegativeLabel), 1},
        {"OCREXPORD0", 0, FIELD(expiration, inputFormat), 1},
        {"OCREXPORD1", 0, FIELD(expiration, inputFormat), 0},
        {"OCREXPORD2", 0, FIELD(expiration, inputFormat), 2},
        {"OCREXPORD3", 0, FIELD(expiration, inputFormat), 3},
        {"OCREXPORD4", -1, FIELD(expiration, inputFormat), 1},
        {"OCREXPYEAR0", 0, FIELD(expiration, enableFourDigitYear), 1},
        {"OCREXPYEAR0", 0, FIELD(expiration, enableTwoDigitYear), 0},
        {"OCREXPYEAR1", 0, FIELD(expiration, enableFourDigitYear), 0},
        {"OCREXPYEAR1", 0, FIELD(expiration, enableTwoDigitYear), 1},
        {"OCREXPYEAR2", 0, FIELD(expiration, enableNoYear), 0},
        {"OCREXPYEAR3", 0, FIELD(expiration, enableFourDigitYear), 0},
        {"OCREXPYEAR3", 0, FIELD(expiration, enableTwoDigitYear), 0},
        {"OCREXPYEAR3", 0, FIELD(expiration, enableNoYear), 1},
        {"OCREXPMDSNGENA0", 0, FIELD(expiration, enableSingleDigitMonthDate), 0},
        {"OCREXPDATE0", 0, FIELD(expiration, enableWithDate), 1},
        {"OCREXPDATE0", 0, FIELD(expiration, enableWithoutDate), 0},
        {"OCREXPDATE1", 0, FIELD(expiration, enableWithDate), 0},
        {"OCREXPDATE1", 0, FIELD(expiration, enableWithoutDate), 1},
        {"OCREXPDLMPRDENA0", 0, FIELD(expiration, enableSeparatorPeriod), 0},
        {"OCREXPDLMSLSENA0", 0, FIELD(expiration, enableSeparatorSlash), 0},
        {"OCREXPDLMSPCENA0", 0, FIELD(expiration, enableSeparatorSpace), 0},
        {"OCREXPDLMKNJENA0", 0, FIELD(expiration, enableSeparatorChar), 0},
        {"OCREXPDLMNONENA0", 0, FIELD(expiration, enableSeparatorNon), 0},
        {"OCREXPDLMHPNENA0", 0, FIELD(expiration, enableSeparatorHyphen), 0},
        {"OCREXPDLMHPNENA0", 0, FIELD(expiration, enableSeparatorSlash), 1},
        {"OCREXPOPT1", 0, FIELD(expiration, outputFormat), 1},
        {"OCREXPOPT2", -1, FIELD(expiration, outputFormat), 0},
        {"OCREXPTHR9", 0, FIELD(expiration, threshold), 9},
        {"OCREXPTHR10", -1, FIELD(expiration, threshold), 5},
        {"OCREXPALG1", 0, FIELD(expiration, algorithm), 1},
        {"OCREXPALG3", -1, FIELD(expiration, algorithm), 0},
        {"OCREXPTIMEOUT3000", 0, FIELD(expiration, timeout), 3000},
        {"OCREXPTIMEOUT20000", -1, FIELD(expiration, timeout), 0},
        {"OCREXPTIMEOUT70000", -1, FIELD(expiration, timeout), 0},
        {"OCREXPTERMCHR2", 0, FIELD(expiration, terminatorMode), 2},
        {"OCREXPY2MIN10", 0, FIELD(expiration, year2Min), 10},
        {"OCREXPY2MAX5", 0, FIELD(expiration, year2Max), 5},
        {"OCREXPY2MAX99", 0, FIELD(expiration, year2Max), 99},
        {"OCREXPY2MAX100", -1, FIELD(expiration, year2Max), 99},
    };
    // THR10 and Y2MAX100 fail differently from TIMEOUT20000. Only as many digits are read as the
    // largest value has, so 1 and 10 are taken, and the 0 left behind is no command, which refuses
    // the whole string. The records keep 5 and 99.
    RunTable(cases);
}

TEST(MenuTables, GenericMenu)
{
    // FMTENA is stored inverted: 1 turns enableVariableLength off. OPT goes through a mapping, 0
    // to 5, 1 to 3 and 2 to 6; the 3 is particular to this menu, as voucher, rows and myNumber
    // turn 1 into 4. DCD turns one decoder on and the other off. THR0 shows that zero is a real
    // threshold and not taken as unset, which would give 5.
    const FieldCase cases[] = {
        {"OCRGNRDCD0", 0, FIELD(generic, enableDecoderFourier), 1},
        {"OCRGNRDCD0", 0, FIELD(generic, enableDecoderMatrix), 0},
        {"OCRGNRDCD1", 0, FIELD(generic, enableDecoderFourier), 0},
        {"OCRGNRDCD1", 0, FIELD(generic, enableDecoderMatrix), 1},
        {"OCRGNRFLTLAP1", 0, FIELD(generic, lapFilter), 1},
        {"OCRGNRFNTENA1", 0, FIELD(generic, enableFontCustom), 1},
        {"OCRGNRDRC0", 0, FIELD(generic, enableBackward), 0},
        {"OCRGNRDRC1", 0, FIELD(generic, enableForward), 0},
        {"OCRGNRVDM1", 0, FIELD(generic, enablePositiveLabel), 0},
        {"OCRGNRFMTENA1", 0, FIELD(generic, enableVariableLength), 0},
        {"OCRGNRFMTENA0", 0, FIELD(generic, enableVariableLength), 1},
        {"OCRGNRFMTINFENA1", 0, FIELD(generic, formatInfo), 1},
        {"OCRGNRQZENA1", 0, FIELD(generic, enableQuietZone), 1},
        {"OCRGNRDSP2", 0, FIELD(generic, displayMode), 2},
        {"OCRGNRDSP3", -1, FIELD(generic, displayMode), 1},
        {"OCRGNROPT0", 0, FIELD(generic, delimiterKind), 5},
        {"OCRGNROPT1", 0, FIELD(generic, delimiterKind), 3},
        {"OCRGNROPT2", 0, FIELD(generic, delimiterKind), 6},
        {"OCRGNRTHR0", 0, FIELD(generic, threshold), 0},
        {"OCRGNRTIMEOUT9", 0, FIELD(generic, timeout), 9},
    };
    RunTable(cases);
}

// LOTENA is a preset number that fills several batch fields: 1 gives factor 2, limit 70 and
// batchSingle on, 2 gives factor 5, limit 30 and batchSingle off. With 0 the factor still reads 4,
// so only batchEnabled tells that the preset is off. batchPreset keeps the number itself, up to 7.
TEST(MenuTables, VoucherMenu)
{
    // FLTERD and FLTWDT fill imageFilter together, which is why they share a string. ERD0 gives
    // shape 0, ERD1 gives shape 1 with mode 0, and ERD2 gives shape 1 with mode 1. WDT6 gives size
    // 8, and without a WDT command the size is 4. CHRHGT is inverted, 0 setting charHeightFree to
    // 1.
    const FieldCase cases[] = {
        {"OCRVCHDCD1", 0, FIELD(voucher, enableLineSearch), 0},
        {"OCRVCHDCD1", 0, FIELD(voucher, enableRegionSearch), 1},
        {"OCRVCHDCD0", 0, FIELD(voucher, enableRegionSearch), 0},
        {"OCRVCHFNTENA1", 0, FIELD(voucher, enableFontCustom), 1},
        {"OCRVCHDRC2", 0, FIELD(voucher, enableBackward), 1},
        {"OCRVCHDRC1", 0, FIELD(voucher, enableForward), 0},
        {"OCRVCHDRWRN1", 0, FIELD(voucher, directionWarning), 1},
        {"OCRVCHVDM0", 0, FIELD(voucher, enableNegativeLabel), 0},
        {"OCRVCHFMTENA1", 0, FIELD(voucher, enableVariableLength), 0},
        {"OCRVCHFMTINFENA1", 0, FIELD(voucher, formatInfo), 1},
        {"OCRVCHQZENA1", 0, FIELD(voucher, enableQuietZone), 1},
        {"OCRVCHDSP0", 0, FIELD(voucher, displayMode), 0},
        {"OCRVCHCHRHGT0", 0, FIELD(voucher, charHeightFree), 1},
        {"OCRVCHCHRHGT1", 0, FIELD(voucher, charHeightFree), 0},
        {"OCRVCHOPT0", 0, FIELD(voucher, delimiterKind), 5},
        {"OCRVCHOPT1", 0, FIELD(voucher, delimiterKind), 4},
        {"OCRVCHOPT2", 0, FIELD(voucher, delimiterKind), 6},
        {"OCRVCHTHR3", 0, FIELD(voucher, threshold), 3},
        {"OCRVCHFLTLAP1", 0, FIELD(voucher, lapFilter), 1},
        {"OCRVCHFLTNUF1", 0, FIELD(voucher, nufFilter), 1},
        {"OCRVCHFLTRUL0", 0, FIELD(voucher, ruleFilter), 0},
        {"OCRVCHFLTERD2;OCRVCHFLTWDT6", 0, FIELD(voucher, imageFilter.size), 8},
        {"OCRVCHFLTERD2;OCRVCHFLTWDT6", 0, FIELD(voucher, imageFilter.mode), 1},
        {"OCRVCHFLTERD2;OCRVCHFLTWDT6", 0, FIELD(voucher, imageFilter.shape), 1},
        {"OCRVCHFLTERD1", 0, FIELD(voucher, imageFilter.mode), 0},
        {"OCRVCHFLTERD1", 0, FIELD(voucher, imageFilter.shape), 1},
        {"OCRVCHFLTERD1", 0, FIELD(voucher, imageFilter.size), 4},
        {"OCRVCHFLTERD0;OCRVCHFLTWDT6", 0, FIELD(voucher, imageFilter.shape), 0},
        {"OCRVCHFLTERD0;OCRVCHFLTWDT6", 0, FIELD(voucher, imageFilter.count), 1},
        {"OCRVCHFLTWDT7", -1, FIELD(voucher, imageFilter.count), 1},
        {"OCRVCHALG3", 0, FIELD(voucher, algorithm), 3},
        {"OCRVCHALG4", -1, FIELD(voucher, algorithm), 2},
        {"OCRVCHCHRSIZEMIN30", 0, FIELD(voucher, charSizeMin), 30},
        {"OCRVCHCHRSIZEMIN31", -1, FIELD(voucher, charSizeMin), 0},
        {"OCRVCHCHRANGLEMAX15", 0, FIELD(voucher, charAngleMax), 15},
        {"OCRVCHTIMEOUT10000", 0, FIELD(voucher, timeout), 10000},
        {"OCRVCHCIRCLENA1", 0, FIELD(voucher, enableCircle), 1},
        {"OCRVCHCHRBINTHR3", 0, FIELD(voucher, charBinarization), 3},
        {"OCRVCHCHRHOLENA0", 0, FIELD(voucher, enableHole), 0},
        {"OCRVCHCHR7ARMAX1000", 0, FIELD(voucher, sevenArmMax), 1000},
        {"OCRVCHCHR7ARMAX1001", -1, FIELD(voucher, sevenArmMax), 0},
        {"OCRVCHLENMIN3", 0, FIELD(voucher, lengthMin), 3},
        {"OCRVCHLENMAX40", 0, FIELD(voucher, lengthMax), 40},
        {"OCRVCHLENMAX51", -1, FIELD(voucher, lengthMax), 50},
        {"OCRVCHCKDENA2", 0, FIELD(voucher, checkDigitMode), 2},
        {"OCRVCHCKDMOD1", 0, FIELD(voucher, checkDigitMod), 1},
        {"OCRVCHCKDPOS1", 0, FIELD(voucher, checkDigitPosition), 1},
        {"OCRVCHLOTENA0", 0, FIELD(voucher, batchEnabled), 0},
        {"OCRVCHLOTENA0", 0, FIELD(voucher, batchFactor), 4},
        {"OCRVCHLOTENA1", 0, FIELD(voucher, batchFactor), 2},
        {"OCRVCHLOTENA1", 0, FIELD(voucher, batchLimit), 70},
        {"OCRVCHLOTENA1", 0, FIELD(voucher, batchSingle), 1},
        {"OCRVCHLOTENA1", 0, FIELD(voucher, batchEnabled), 1},
        {"OCRVCHLOTENA2", 0, FIELD(voucher, batchFactor), 5},
        {"OCRVCHLOTENA2", 0, FIELD(voucher, batchLimit), 30},
        {"OCRVCHLOTENA2", 0, FIELD(voucher, batchSingle), 0},
        {"OCRVCHLOTENA7", 0, FIELD(voucher, batchPreset), 7},
        {"OCRVCHLOTENA8", -1, FIELD(voucher, batchPreset), 0},
    };
    // Some limits are tried from both sides: CHRSIZEMIN takes 30 and refuses 31, CHR7ARMAX takes
    // 1000 and refuses 1001. After a refusal sevenArmMax reads the record's 0 and not the menu's
    // 500, and LENMAX51 leaves lengthMax at 50.
    RunTable(cases);
}

TEST(MenuTables, RowsMenu)
{
    // Shares conventions with the voucher menu: OPT 0, 1 and 2 become delimiterKind 5, 4 and 6,
    // and FMTENA and CHRHGT are inverted. The keys are not all the same, though: OCRVCH knows DSP,
    // while here it refuses the string and displayMode keeps its 1.
    const FieldCase cases[] = {
        {"OCRRWSFNTENA1", 0, FIELD(rows, enableFontCustom), 1},
        {"OCRRWSDRC2", 0, FIELD(rows, enableBackward), 1},
        {"OCRRWSDRC2", 0, FIELD(rows, enableForward), 1},
        {"OCRRWSDRC1", 0, FIELD(rows, enableForward), 0},
        {"OCRRWSVDM0", 0, FIELD(rows, enableNegativeLabel), 0},
        {"OCRRWSFMTENA1", 0, FIELD(rows, enableVariableLength), 0},
        {"OCRRWSCHRHGT0", 0, FIELD(rows, charHeightFree), 1},
        {"OCRRWSOPT0", 0, FIELD(rows, delimiterKind), 5},
        {"OCRRWSOPT1", 0, FIELD(rows, delimiterKind), 4},
        {"OCRRWSOPT2", 0, FIELD(rows, delimiterKind), 6},
        {"OCRRWSTHR8", 0, FIELD(rows, threshold), 8},
        {"OCRRWSFLTLAP1", 0, FIELD(rows, lapFilter), 1},
        {"OCRRWSFLTNUF1", 0, FIELD(rows, nufFilter), 1},
        {"OCRRWSALG3", 0, FIELD(rows, algorithm), 3},
        {"OCRRWSTIMEOUT1", 0, FIELD(rows, timeout), 1},
        {"OCRRWSDSP1", -1, FIELD(rows, displayMode), 1},  // no such key here
    };
    RunTable(cases);
}

TEST(MenuTables, MyNumberAndMrzMenus)
{
    // DRC2 is refused for OCRMYN, leaving enableBackward at 0, but turns both directions on for
    // OCRMRZ. OPT differs as well: the first maps it to delimiterKind 5, 4 and 6, the second
    // copies it into outputMode unchanged. OCRMRZ has no THR key, so THR1 is refused and its
    // threshold stays at 0, not the 5 found in other records.
    const FieldCase cases[] = {
        {"OCRMYNDRC1", 0, FIELD(myNumber, enableForward), 0},
        {"OCRMYNDRC1", 0, FIELD(myNumber, enableBackward), 1},
        {"OCRMYNDRC2", -1, FIELD(myNumber, enableBackward), 0},
        {"OCRMYNOPT0", 0, FIELD(myNumber, delimiterKind), 5},
        {"OCRMYNOPT1", 0, FIELD(myNumber, delimiterKind), 4},
        {"OCRMYNOPT2", 0, FIELD(myNumber, delimiterKind), 6},
        {"OCRMYNTHR9", 0, FIELD(myNumber, threshold), 9},
        {"OCRMYNTIMEOUT100", 0, FIELD(myNumber, timeout), 100},
        {"OCRMYNCKDENA2", 0, FIELD(myNumber, checkDigitMode), 2},
        {"OCRMYNCKDENA3", -1, FIELD(myNumber, checkDigitMode), 0},
        {"OCRMRZDRC2", 0, FIELD(mrz, enableBackward), 1},
        {"OCRMRZDRC2", 0, FIELD(mrz, enableForward), 1},
        {"OCRMRZDRC1", 0, FIELD(mrz, enableForward), 0},
        {"OCRMRZCKD0", 0, FIELD(mrz, checkDigitCheck), 0},
        {"OCRMRZCKV0", 0, FIELD(mrz, fieldCheck), 0},
        {"OCRMRZOPT1", 0, FIELD(mrz, outputMode), 1},
        {"OCRMRZOPT2", 0, FIELD(mrz, outputMode), 2},
        {"OCRMRZOPT3", -1, FIELD(mrz, outputMode), 0},
        {"OCRMRZTHR1", -1, FIELD(mrz, threshold), 0},
    };
    RunTable(cases);
}

} // namespace
