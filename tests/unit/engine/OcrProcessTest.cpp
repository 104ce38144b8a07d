/*
 * Pins the error table, the verify and decode entry points and the serial comparison behind them.
 * The first three tests work on the one process-wide object, so an error code, initialisation flag
 * or pass-through switch set by one test is seen by the next. The load-state checks therefore hold
 * only while nothing earlier has changed that object, and the verify test puts it back at its end.
 * The comparison tests use local buffers alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/OcrProcess.h"
#include "text/SerialNumberCheck.h"
#include "platform/Export.h"

using namespace Velmora::Ocr;

extern "C" {
// Declared by hand with C linkage, which leaves parameter types out of the symbol: a signature
// that drifts from the definition can still link, so change both together.
int32_t VMR_CALL VmrOcrVerify(char* serial, int32_t expectedLength, int32_t capacityLimit, const char* path);
int32_t VMR_CALL VmrOcrDecode(char* answer, int32_t size, const char* path);
int32_t VMR_CALL VmrEnablePassThrough(bool on);
}

TEST(OcrProcess, ErrorRecordsInCodeOrder) {
    const char* messages[kOcrErrorCount] = {
        "No error is found.",
        "Undefined error is found. Please contact Carvend, Co., Ltd.",
        "Failed in loading OCR-font files.",
        "Failed in loading OCR-format files.",
        "Failed in loading a file of product names of Pelandor.",
        "Failed in opening the bitmap file.",
        "Failed in finding characters in the bitmap file.",
        "Failed in pattern matching of found characters.",
        "The array size for the answer text data is not large enough.",
        "Failed in loading Wendrik OCR DLL.",
        "Failed in decoding OCR characters in Wendrik OCR DLL.",
        "Please carry out VmrOcrInitialize successfully.",
        "Failed in verification of serial numbers.",
    };
    for (int32_t i = 0; i < kOcrErrorCount; ++i) {
        // The table index is the negated code, so a new record belongs at the end; inserting one
        // would shift the codes after it.
        EXPECT_EQ(Process().errors[i].code, -i);
        EXPECT_STREQ(Process().errors[i].message, messages[i]) << -i;
    }
}

TEST(OcrProcess, CurrentErrorNamesOneRecord) {
    // The state at load.
    EXPECT_EQ(CurrentError().code, 0);
    EXPECT_EQ(Process().initialised, 0);
    EXPECT_EQ(Process().passThrough, 0);
    EXPECT_EQ(Process().serialNumberOutput, 0);

    for (int32_t code = 0; code >= -12; --code) {
        SetCurrentError(code);
        EXPECT_EQ(CurrentError().code, code);
        // Comparing addresses shows that the current error is a reference into the table, not a
        // copy.
        EXPECT_EQ(&CurrentError(), &Process().errors[-code]);
    }
    // Codes beyond the table, below -12 or above 0, select record 1, the undefined error, instead
    // of indexing outside it.
    SetCurrentError(-13);
    EXPECT_EQ(CurrentError().code, -1);
    SetCurrentError(5);
    EXPECT_EQ(CurrentError().code, -1);
    SetCurrentError(0);
}

TEST(OcrProcess, VerifyChecksInTheirOrder) {
    char serial[8] = "ABCD";
    EXPECT_EQ(VmrOcrVerify(serial, 0, 8, "x.bmp"), -1);
    EXPECT_EQ(CurrentError().code, -11);  // the initialisation check comes first

    // With the flag set, the same arguments now reach the length check: expected length 0 gives
    // -10.
    Process().initialised = 1;
    VmrEnablePassThrough(true);
    EXPECT_EQ(VmrOcrVerify(serial, 0, 8, "x.bmp"), -1);  // pass-through does not apply
    EXPECT_EQ(CurrentError().code, -10);
    // Pass-through changes only the return value, here the expected length 4; the error stays -12
    // with the switch on or off.
    EXPECT_EQ(VmrOcrVerify(serial, 4, 8, "missing.bmp"), 4);  // a failed read passes through
    EXPECT_EQ(CurrentError().code, -12);
    VmrEnablePassThrough(false);
    EXPECT_EQ(VmrOcrVerify(serial, 4, 8, "missing.bmp"), -1);
    EXPECT_EQ(CurrentError().code, -12);
    EXPECT_STREQ(serial, "ABCD");

    char answer[4] = "old";
    EXPECT_EQ(VmrOcrDecode(answer, 4, "missing.bmp"), -1);
    EXPECT_EQ(CurrentError().code, -7);
    EXPECT_STREQ(answer, "old");
    // Restores the load state that the other tests on this object expect.
    Process().initialised = 0;
    SetCurrentError(0);
}

TEST(SerialNumberCheck, Modes) {
    // A match returns the number of characters read, otherwise -1. Tolerant mode takes a read 5
    // for S and 6 for G, and also 5 for each of A to J, but not X for S; copy-out asks only for
    // equal length.
    struct Case {
        int32_t mode;
        const char* read;
        const char* expected;
        int32_t result;
        const char* serialAfter;
    } cases[] = {
        {kSerialStrict, "ABCD", "ABCD", 4, "ABCD"},
        {kSerialStrict, "AB5D", "ABSD", -1, "ABSD"},
        {kSerialStrict, "ABC", "ABCD", -1, "ABCD"},
        {kSerialTolerant, "AB5D", "ABSD", 4, "AB5D"},
        {kSerialTolerant, "ABXD", "ABSD", -1, "ABSD"},
        {kSerialTolerant, "5555", "SSSS", 4, "5555"},
        {kSerialTolerant, "6B5D", "GBSD", 4, "6B5D"},
        {kSerialTolerant, "AB5", "ABSD", -1, "ABSD"},
        // More than ten distinct mismatches: every one is still tested.
        {kSerialTolerant, "55555555556665X", "ABCDEFGHIJKLMNO", -1, "ABCDEFGHIJKLMNO"},
        {kSerialTolerant, "555555555566656", "ABCDEFGHIJKLMNO", 15, "555555555566656"},
        {kSerialCopyOut, "WXYZ", "ABCD", 4, "WXYZ"},
        {kSerialCopyOut, "WXY", "ABCD", -1, "ABCD"},
        {7, "AB5D", "ABSD", -1, "ABSD"},  // any other mode compares strictly
    };
    for (const auto& c : cases) {
        char serial[32];
        // The serial is both input and output: an accepted tolerant or copy-out read overwrites
        // it, a refused one leaves it alone, so each case starts from a new copy.
        std::strcpy(serial, c.expected);
        int32_t n = static_cast<int32_t>(std::strlen(c.read));
        int32_t expectedLength = static_cast<int32_t>(std::strlen(c.expected));
        EXPECT_EQ(CompareSerialNumber(c.read, n, serial, expectedLength, c.mode), c.result)
            << c.mode << " " << c.read;
        EXPECT_STREQ(serial, c.serialAfter) << c.mode << " " << c.read;
    }
    EXPECT_EQ(SerialNumberMode(1), 1);
    EXPECT_EQ(SerialNumberMode(2), 2);
    EXPECT_EQ(SerialNumberMode(7), 0);
    EXPECT_EQ(SerialNumberMode(-1), 0);
}
