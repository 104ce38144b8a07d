// The library's side of the scanner cases, through the exports as a host calls them. The peer
// program starts this once per case with the port to open in VMR_SCANNER_PORT ("COM7" under
// Wine, a pseudo-terminal elsewhere); run by hand without it, every case is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "api/ApiLoader.h"
#include "api/ScannerExports.h"
#include "wine/ScannerPortCases.h"

namespace {

using Scanner = vmrtest::ScannerExports;
using DecodeFn = Scanner::DecodeFn;

// The whole file, or "<missing>" when it cannot be opened.
std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A capture that fails: -1, the error code as it was, the answer untouched, nothing saved, and
// the port still open.
void ExpectRefused(const Scanner& s, bool xenon) {
    std::remove(scannertest::kCapturedFile);
    const int32_t before = s.errorCode();
    char answer[64] = "untouched";
    EXPECT_EQ((xenon ? s.xenon : s.it4600)(answer, sizeof answer, scannertest::kCapturedFile), -1);
    EXPECT_EQ(s.errorCode(), before);
    EXPECT_STREQ(answer, "untouched");
    EXPECT_EQ(FileBytes(scannertest::kCapturedFile), "<missing>");
    EXPECT_EQ(s.isClosed(), 0);
}

#define VMR_PORT_OR_SKIP(port)                                                   \
    const char* port = Variable(scannertest::kPortVariable);                     \
    if (port == nullptr) GTEST_SKIP() << "started by scanner_port_peer only"

TEST(ScannerOnPort, Beep) {
    VMR_PORT_OR_SKIP(port);
    Scanner s;
    EXPECT_EQ(s.beep(), 1);  // no port yet
    ASSERT_EQ(s.open(port), 0) << port;
    EXPECT_EQ(s.isClosed(), 0);
    EXPECT_EQ(s.beep(), 0);
    s.close();
    EXPECT_EQ(s.isClosed(), 1);
    s.close();
    EXPECT_EQ(s.beep(), 1);
}

// The case named in VMR_SCANNER_CASE: the picture that stands is saved as received and answered
// as VmrOcrDecode answers for the saved file; a refused one saves nothing.
TEST(ScannerOnPort, Capture) {
    VMR_PORT_OR_SKIP(port);
    const char* name = Variable(scannertest::kCaseVariable);
    ASSERT_NE(name, nullptr) << scannertest::kCaseVariable << " is not set";
    const scannertest::PortCapture* c = nullptr;
    const auto cases = scannertest::PortCaptures();
    for (const auto& candidate : cases)
        if (candidate.name == std::string(name)) c = &candidate;
    ASSERT_NE(c, nullptr) << "no capture case " << name;

    Scanner s;
    ASSERT_EQ(s.open(port), 0) << port;
    if (c->saved.empty()) {
        ExpectRefused(s, c->xenon);
        s.close();
        return;
    }
    std::remove(scannertest::kCapturedFile);
    char answer[256] = "untouched";
    const int32_t result = (c->xenon ? s.xenon : s.it4600)(answer, sizeof answer, scannertest::kCapturedFile);
    const int32_t code = s.errorCode();
    s.close();
    EXPECT_EQ(s.isClosed(), 1);
    EXPECT_TRUE(FileBytes(scannertest::kCapturedFile) == c->saved) << "the saved picture differs";
    char again[256] = "untouched";
    EXPECT_EQ(result, s.decode(again, sizeof again, scannertest::kCapturedFile));
    EXPECT_EQ(code, s.errorCode());
    if (result >= 0) {
        EXPECT_STREQ(answer, again);
    }
}

}  // namespace
