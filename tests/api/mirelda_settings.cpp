// The settings exports as a host sees them: command strings and the setters' results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "api/ApiLoader.h"

namespace {

using CommandFn = int32_t(VMR_CALL*)(const char*);
using SwitchFn = int32_t(VMR_CALL*)(bool);
using LevelFn = int32_t(VMR_CALL*)(int32_t);
using FormatFn = int32_t(VMR_CALL*)(const char*);
using VoidFn = void(VMR_CALL*)(void);
using CodeFn = int32_t(VMR_CALL*)(void);

// The export is looked up again on each call, and its result comes back unchanged: 0 for an
// accepted string, -1 for a refused one.
int32_t Execute(const char* command)
{
    return vmrtest::MireldaExport<CommandFn>("VmrOcr_ExecuteCommand")(command);
}

// Near twins in the table differ in one detail, so a changed answer points at the rule behind it:
// OCRALLDCD4 passes and OCRALLDCD7 does not, K6464K passes and K646K does not.
TEST(MireldaSettings, ExecuteCommandAcceptsOrRefusesWholeStrings)
{
    struct Case
    {
        const char* command;
        int32_t result;
    };
    // Commands may follow each other with or without a semicolon, but a semicolon must be followed
    // by another command: a string ending in one is refused, as is one going on with XYZ. One bad
    // part refuses the string even when the part before it is valid. A final period is accepted
    // where nothing has to be written, and a string that is just a period is refused.
    const Case cases[] = {
        {"OCREXPDTPENA0;OCREXPTIMEOUT3000", 0},
        {"OCREXPDTPENA0;OCREXPTIMEOUT3000.", 0},  // nothing delivered: nothing to write
        {"OCREXPDTPENA0OCREXPFNTENA1", 0},
        {"OCRALLDCD4", 0},
        {"OCRALLDCD7", -1},
        {"OCREXPTIMEOUT20000", -1},
        {"OCREXPTIMEOUT99999", -1},
        {"OCREXPTHR10", -1},
        {"OCREXPDTPENA0;", -1},
        {"OCREXPDTPENA0;XYZ", -1},
        {"OCREXPDTPENA0.;", -1},
        {"ocrexpdtpena0", -1},
        {"9900OCREXPDTPENA0", -1},
        {"", -1},
        {".", -1},
        {"OCRGNRFMTBK2;K6464K;MNUSAV", 0},
        {"OCRGNRFMTBK2;K646K;MNUSAV", -1},
        {"OCRGNRFMTBK2;OCRGNRDRC0", -1},
        {"OCRGNRFMTBK2;K6464K;MNUSAV.", -1},        // no format file was read
        {"OCRVCHFMTBK2;K64646464K;MNUSAV.", -1},    // voucher formats have no file
        {"OCRRWSFMTBK2;K646472646464K;MNUSAV.", -1},
        {"OCRGRPFMTBK2;KFFCK;MNUSAV.", -1},
        {"OCRALLENA1.", 0},
        {"OCRALLDFT;OCRDBGDFT", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Execute(c.command), c.result) << c.command;
    // A null pointer gets the same answer as the empty string in the table.
    EXPECT_EQ(Execute(nullptr), -1);
}

TEST(MireldaSettings, ExecuteCommandTakesOneHundredCommandsAndLeavesTheErrorCode)
{
    // The code is read before the strings run and compared afterwards, so the check holds whatever
    // code earlier calls left behind.
    const int32_t code = vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode")();
    std::string text;
    // Each copy ends in a semicolon, so the text appended below stands where command 101 would
    // begin. It is no valid command, and the 0 shows that reading stops after one hundred.
    for (int i = 0; i < 100; ++i)
        text += "OCREXPTHR1;";
    EXPECT_EQ(Execute((text + "NOT A COMMAND").c_str()), 0);
    EXPECT_EQ(Execute("XYZ"), -1);
    EXPECT_EQ(vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode")(), code);
}

TEST(MireldaSettings, SwitchesAnswerTheirArgument)
{
    const char* names[] = {
        "VmrOcr_EnableOutputError",
        "VmrOcrExpiration_EnableWithoutDate", "VmrOcrExpiration_EnableWithDate",
        "VmrOcrExpiration_EnableSingleDigitMonthDate", "VmrOcrExpiration_EnableTwoDigitYear",
        "VmrOcrExpiration_EnableFourDigitYear", "VmrOcrExpiration_EnableSeparatorPeriod",
        "VmrOcrExpiration_EnableSeparatorSlash", "VmrOcrExpiration_EnableSeparatorHyphen",
        "VmrOcrExpiration_EnableSeparatorSpace", "VmrOcrExpiration_EnableSeparatorNon",
        "VmrOcrExpiration_EnableSeparatorChar", "VmrOcrExpiration_EnableForward",
        "VmrOcrExpiration_EnableBackward", "VmrOcrExpiration_EnablePositiveLabel",
        "VmrOcrExpiration_EnableNegativeLabel", "VmrOcrExpiration_EnableFontDotPrint",
        "VmrOcrExpiration_EnableFontCustom",
        "VmrOcrVoucher_EnableFontCustom", "VmrOcrVoucher_EnableForward", "VmrOcrVoucher_EnableBackward",
        "VmrOcrVoucher_EnablePositiveLabel", "VmrOcrVoucher_EnableNegativeLabel",
        "VmrOcrVoucher_EnableVariableLength", "VmrOcrVoucher_EnableQuietZone",
        "VmrOcrGeneric_EnableDecoderFourier", "VmrOcrGeneric_EnableDecoderMatrix",
        "VmrOcrGeneric_EnableFontCustom", "VmrOcrGeneric_EnableForward", "VmrOcrGeneric_EnableBackward",
        "VmrOcrGeneric_EnablePositiveLabel", "VmrOcrGeneric_EnableNegativeLabel",
        "VmrOcrGeneric_EnableVariableLength", "VmrOcrGeneric_EnableQuietZone",
    };
    // False goes first and true last, so each switch is left on when the loop has passed it.
    for (const char* name : names) {
        SwitchFn f = vmrtest::MireldaExport<SwitchFn>(name);
        // Stops the test before a failed lookup is called through a null pointer.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f(false), 0) << name;
        EXPECT_EQ(f(true), 1) << name;
    }
    // Setters without a result only have to be there and callable.
    const char* plain[] = {
        "VmrOcr_SetDecoderExpiration", "VmrOcr_SetDecoderVoucher", "VmrOcr_SetDecoderGeneric",
        "VmrOcrExpiration_SetInputFormatJapaneseJe", "VmrOcrExpiration_SetInputFormatJapaneseCe",
        "VmrOcrExpiration_SetInputFormatEuropean", "VmrOcrExpiration_SetInputFormatAmerican",
        "VmrOcrExpiration_SetOutputFormatIso8601", "VmrOcrExpiration_SetOutputFormatJisX0301",
        "VmrOcrVoucher_SetDelimiterHyphen", "VmrOcrVoucher_SetDelimiterComma", "VmrOcrVoucher_SetDelimiterNon",
        "VmrOcrGeneric_SetDelimiterSpace", "VmrOcrGeneric_SetDelimiterComma", "VmrOcrGeneric_SetDelimiterNon",
    };
    for (const char* name : plain) {
        VoidFn f = vmrtest::MireldaExport<VoidFn>(name);
        ASSERT_NE(f, nullptr) << name;
        // There is no result to compare; the check is that the call returns.
        f();
    }
    // The loop called the voucher and generic decoder setters after this one. Calling it again
    // makes it the last of the three to run.
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderExpiration")();
}

TEST(MireldaSettings, ThresholdsAreClampedToZeroToNine)
{
    const char* names[] = {"VmrOcrExpiration_SetThreshold", "VmrOcrVoucher_SetThreshold", "VmrOcrGeneric_SetThreshold"};
    // Results are matched by position with the array below, so both need the same length: 12
    // becomes 9, -3 becomes 0, and 7 stays. The two INT32 limits show that extreme values are
    // clamped as well and do not wrap.
    const int32_t in[] = {12, -3, 7, 0, 9, 10, INT32_MIN, INT32_MAX};
    const int32_t out[] = {9, 0, 7, 0, 9, 9, 0, 9};
    for (const char* name : names) {
        LevelFn f = vmrtest::MireldaExport<LevelFn>(name);
        ASSERT_NE(f, nullptr) << name;
        for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i)
            EXPECT_EQ(f(in[i]), out[i]) << name << " " << in[i];
    }
}

// A setter answers 0 for a format it added, 1 for a malformed one, and the length of the text once
// its twenty slots are taken.
TEST(MireldaSettings, FormatSettersAnswerAddedMalformedOrFull)
{
    for (const char* kind : {"VmrOcrVoucher", "VmrOcrGeneric"}) {
        // Both names are built from the kind, so the voucher and the generic exports go through
        // the same sequence of calls.
        const std::string set = std::string(kind) + "_SetFormat";
        const std::string clear = std::string(kind) + "_ClearFormat";
        FormatFn add = vmrtest::MireldaExport<FormatFn>(set.c_str());
        VoidFn empty = vmrtest::MireldaExport<VoidFn>(clear.c_str());
        ASSERT_NE(add, nullptr);
        ASSERT_NE(empty, nullptr);
        // The counts below need an empty list to start from.
        empty();
        EXPECT_EQ(add("xyz"), 1) << kind;  // malformed: takes no slot
        EXPECT_EQ(add(nullptr), 1) << kind;
        // Equal texts take a slot each. Had the two refused calls above used slots, the last
        // rounds would answer 4, the length of the text, and not 0.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(add("dddd"), 0) << kind << " " << i;
        EXPECT_EQ(add("d2Dddd"), 6) << kind;  // full: the text's length
        // A full list is noticed before the text is judged: null now answers 0 as its length,
        // where it answered 1 before. So 0 does not mean added here.
        EXPECT_EQ(add(nullptr), 0) << kind;
        // Command strings leave the formats that setters added.
        EXPECT_EQ(Execute("OCRALLENA1"), 0);
        // The answer 2 is the length of "dd", so the list is still full. Had the command emptied
        // it, the format would be added and the answer would be 0.
        EXPECT_EQ(add("dd"), 2) << kind;
        empty();
        EXPECT_EQ(add("dd"), 0) << kind;
        // Counting starts at 1 because "dd" already holds a slot; nineteen more fill the twenty.
        for (int i = 1; i < 20; ++i)
            EXPECT_EQ(add("lll"), 0) << kind;
        EXPECT_EQ(add("lll"), 3) << kind;
        // Leaves no formats behind for tests that run later in the same process.
        empty();
    }
}

} // namespace
