/*
 * Checks what the library's exports return, write and leave as error code, calling each one
 * through a pointer fetched by name. A global environment makes the very first calls before any
 * test runs and stores the results in one shared record. The first two tests only read that
 * record, while the others call the library live. Live tests compare the error code with the value
 * they found on entry, so they do not depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "api/ApiLoader.h"

namespace {

using CodeFn = int32_t(VMR_CALL*)(void);
using TextFn = int32_t(VMR_CALL*)(char*, int32_t);
using SwitchFn = int32_t(VMR_CALL*)(bool);
using ModeFn = void(VMR_CALL*)(int32_t);
using DecodeFn = int32_t(VMR_CALL*)(char*, int32_t, const char*);
using DecodeBwFn = int32_t(VMR_CALL*)(char*, int32_t, const uint8_t*, int32_t, int32_t, int32_t);
using VerifyFn = int32_t(VMR_CALL*)(char*, int32_t, int32_t, const char*);

std::string Message() {
    char buf[128];
    int32_t n = vmrtest::MireldaExport<TextFn>("VmrOcrErrorMessage")(buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, static_cast<size_t>(n));
}

const std::string kNotInitialised = "Please carry out VmrOcrInitialize successfully.";

// What the library answers before any case of this binary runs: right after load, and for the
// decode and verification calls before any initialisation (which no later call can undo).
struct FirstCalls {
    // The starting values differ from the expected results, so a field the probe never filled
    // fails its test: 99 is not 0, and 0 is neither -1 nor -11.
    int32_t codeAtLoad = 99;
    std::string messageAtLoad;
    char answer[32] = "untouched";
    char serial[8] = "ABCD";
    int32_t decode = 0, decodeCode = 0;
    std::string decodeMessage;
    int32_t decodeBw = 0, decodeBwCode = 0;
    int32_t verify = 0, verifyCode = 0;
    int32_t verifyEmpty = 0, verifyEmptyCode = 0;
};

// A function-local static is built on first use, so the probe and the tests share one record
// without relying on the initialisation order of globals.
FirstCalls& First() {
    static FirstCalls calls;
    return calls;
}

class FirstCallsProbe : public ::testing::Environment {
public:
    void SetUp() override {
        FirstCalls& f = First();
        auto code = vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode");
        f.codeAtLoad = code();
        // Load-time code and message must be read before the decode below, which is expected to
        // change both.
        f.messageAtLoad = Message();

        f.decode = vmrtest::MireldaExport<DecodeFn>("VmrOcrDecode")(f.answer, sizeof f.answer, "label.bmp");
        f.decodeCode = code();
        f.decodeMessage = Message();

        const uint8_t pixels[4] = {0, 255, 255, 0};
        // Shares the answer buffer with the decode above, so one later comparison with "untouched"
        // covers both calls.
        f.decodeBw = vmrtest::MireldaExport<DecodeBwFn>("VmrOcrDecodeBw")(f.answer, sizeof f.answer, pixels, 2, 2, 2);
        f.decodeBwCode = code();

        // Refused before the expected length is looked at, and whatever pass-through says.
        auto verify = vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify");
        auto passThrough = vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough");
        passThrough(true);
        f.verify = verify(f.serial, 4, 8, "label.bmp");
        f.verifyCode = code();
        f.verifyEmpty = verify(f.serial, 0, 8, "label.bmp");
        f.verifyEmptyCode = code();
        // Switches pass-through off again so that the tests do not start with it on.
        passThrough(false);
    }
};

// Registration happens during static initialisation, ahead of the test run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const probe = ::testing::AddGlobalTestEnvironment(new FirstCallsProbe);

}  // namespace

// Reads the stored values because the probe's refused calls have already replaced the load-time
// state.
TEST(MireldaLifeCycle, NoErrorAfterLoad) {
    EXPECT_EQ(First().codeAtLoad, 0);
    EXPECT_EQ(First().messageAtLoad, "No error is found.");
}

TEST(MireldaLifeCycle, DecodeAndVerifyAreRefusedBeforeInitialisation) {
    const FirstCalls& f = First();
    EXPECT_EQ(f.decode, -1);
    EXPECT_EQ(f.decodeCode, -11);
    EXPECT_EQ(f.decodeMessage, kNotInitialised);
    EXPECT_EQ(f.decodeBw, -1);
    EXPECT_EQ(f.decodeBwCode, -11);
    EXPECT_STREQ(f.answer, "untouched");
    EXPECT_EQ(f.verify, -1);
    EXPECT_EQ(f.verifyCode, -11);
    EXPECT_EQ(f.verifyEmpty, -1);
    EXPECT_EQ(f.verifyEmptyCode, -11);
    EXPECT_STREQ(f.serial, "ABCD");
}

TEST(MireldaLifeCycle, ErrorMessageCopiesWithoutNul) {
    auto code = vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode");
    const int32_t before = code();
    const std::string text = Message();  // whatever record is current
    ASSERT_NE(text, "<none>");
    auto message = vmrtest::MireldaExport<TextFn>("VmrOcrErrorMessage");
    const int32_t len = static_cast<int32_t>(text.size());
    // The size must exceed the text length by at least one, although no NUL is written. For the 18
    // characters of "No error is found.", sizes 19 and 38 give 18, while 18 gives -1. The text may
    // have at most 80 characters, or len + 20 would claim more than the 100-byte buffer.
    struct Case {
        int32_t size;
        int32_t result;
    } cases[] = {{len + 1, len}, {len + 20, len}, {len, -1}, {1, -1}, {0, -1}, {-5, -1}};
    for (const auto& c : cases) {
        char buf[100];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(message(buf, c.size), c.result) << c.size;
        if (c.result > 0) {
            EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), text);
            EXPECT_EQ(buf[len], '#');  // no NUL written
        } else {
            EXPECT_EQ(buf[0], '#') << c.size;
        }
    }
    EXPECT_EQ(message(nullptr, 100), -1);
    EXPECT_EQ(code(), before);  // reading the message changes nothing
}

TEST(MireldaLifeCycle, NameAndVersionSizes) {
    auto name = vmrtest::MireldaExport<TextFn>("VmrOcr_SoftwareName");
    auto version = vmrtest::MireldaExport<TextFn>("VmrOcr_SoftwareVersion");
    // Unlike the error message, these calls answer 0 when the text does not fit, and they do write
    // a NUL. The 18-character name needs size 19; at 18 the buffer holds an empty string, and at 0
    // or below it stays untouched.
    struct Case {
        TextFn fn;
        int32_t size;
        int32_t result;
        const char* text;  // nullptr: nothing written at all
    } cases[] = {
        {name, 19, 18, "Tavisk Decoder OCR"},
        {name, 100, 18, "Tavisk Decoder OCR"},
        {name, 18, 0, ""},
        {name, 1, 0, ""},
        {name, 0, 0, nullptr},
        {name, -1, 0, nullptr},
        {version, 8, 7, "1.20.20"},
        {version, 7, 0, ""},
        {version, 2, 0, ""},
        {version, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        char buf[100];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(c.fn(buf, c.size), c.result) << c.size;
        if (c.text == nullptr) {
            EXPECT_EQ(buf[0], '#') << c.size;
        } else {
            EXPECT_STREQ(buf, c.text) << c.size;
            // Bytes from the given size onward must keep their fill: for size 18, indices 18 to 99
            // are checked.
            for (int32_t i = c.size; i < 100 && i >= 0; ++i) ASSERT_EQ(buf[i], '#') << c.size;
        }
    }
    EXPECT_EQ(name(nullptr, 50), 0);
    EXPECT_EQ(version(nullptr, 50), 0);
}

TEST(MireldaLifeCycle, SwitchesAnswerTheirValueAndLeaveTheError) {
    auto code = vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode");
    // Earlier calls may have left any code, so the test compares with this value instead of
    // expecting 0.
    const int32_t before = code();
    auto passThrough = vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough");
    EXPECT_EQ(passThrough(true), 1);
    EXPECT_EQ(passThrough(false), 0);
    auto mode = vmrtest::MireldaExport<ModeFn>("VmrOcrSetSerialNumberOutput");
    for (int32_t m : {1, 2, 7, 0}) mode(m);
    char buf[32];
    vmrtest::MireldaExport<TextFn>("VmrOcr_SoftwareName")(buf, sizeof buf);
    vmrtest::MireldaExport<TextFn>("VmrOcr_SoftwareVersion")(buf, sizeof buf);
    EXPECT_EQ(code(), before);
}
