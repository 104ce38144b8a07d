// The scanner exports as a host sees them: the COM port, the beep, and capture with decoding,
// against a scanner simulated on a pseudo-terminal where the platform has them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "api/ApiLoader.h"
#include "api/ScannerExports.h"
#include "unit/scanner/CaptureScript.h"
#include "unit/scanner/ScannerImage.h"
#include "unit/scanner/ScannerPeer.h"

namespace {

using Scanner = vmrtest::ScannerExports;
using DecodeFn = Scanner::DecodeFn;

bool FileExists(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

TEST(MireldaScanner, PortExportsWithoutAScanner) {
    Scanner s;
    ASSERT_NE(s.open, nullptr);
    EXPECT_EQ(s.isClosed(), 1);
    EXPECT_EQ(s.beep(), 1);
#if defined(_WIN32)
    EXPECT_EQ(s.open("COM250"), -1);
#else
    EXPECT_EQ(s.open("/dev/nonexistent-tty"), -1);
    EXPECT_EQ(s.open("nonexistent-tty"), -1);
#endif
    EXPECT_EQ(s.open(nullptr), -1);
    EXPECT_EQ(s.isClosed(), 1);
    s.close();
    s.close();  // closing twice is harmless
    EXPECT_EQ(s.isClosed(), 1);

    // Capture without a port: -1, the error code as it was, nothing saved.
    const int32_t before = s.errorCode();
    char answer[64] = "untouched";
    std::remove("noport.bmp");
    EXPECT_EQ(s.xenon(answer, sizeof answer, "noport.bmp"), -1);
    EXPECT_EQ(s.it4600(answer, sizeof answer, "noport.bmp"), -1);
    EXPECT_EQ(s.errorCode(), before);
    EXPECT_STREQ(answer, "untouched");
    EXPECT_FALSE(FileExists("noport.bmp"));
}

#if !defined(_WIN32)

using scannertest::ReadFileBytes;
using scannertest::ScannerPeer;

void ExpectNoFailures(const ScannerPeer& peer) {
    for (const auto& f : peer.Failures()) ADD_FAILURE() << "scanner: " << f;
}

// Opens the library's port on the peer's terminal.
bool Connect(const Scanner& s, ScannerPeer& peer) {
    if (!peer.Ready() || s.open(peer.SlaveName()) != 0) return false;
    peer.ReleaseSlave();
    return true;
}

TEST(MireldaScanner, BeepAndCloseThroughAnOpenPort) {
    Scanner s;
    ScannerPeer peer;
    ASSERT_TRUE(Connect(s, peer));
    EXPECT_EQ(s.isClosed(), 0);
    peer.Start([](ScannerPeer&) {});
    EXPECT_EQ(s.beep(), 0);
    s.close();
    EXPECT_EQ(s.isClosed(), 1);
    s.close();
    peer.Join();
    EXPECT_TRUE(peer.SawClose());
    EXPECT_EQ(peer.Transcript(), (std::string{0x16, 0x07, 0x0D}));
    EXPECT_EQ(s.beep(), 1);
}

// Each export captures with its model's commands, saves the picture as received and answers as
// VmrOcrDecode does for the saved file, whatever state the library is in.
TEST(MireldaScanner, CaptureSavesThePictureAndDecodesIt) {
    struct Case {
        const char* what;
        bool xenon;
        std::string ship;
    } cases[] = {
        {"IT4600", false, scannertest::kIt4600Ship},
        {"Xenon 1900", true, scannertest::kXenonShip},
    };
    const auto pixel = [](int32_t x, int32_t y) { return static_cast<uint8_t>(120 + x + 2 * y); };
    const std::string bmp = scannertest::GreyBitmap(61, 24, pixel);
    Scanner s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScannerPeer peer;
        ASSERT_TRUE(Connect(s, peer));
        peer.Start([&](ScannerPeer& p) {
            scannertest::PlayCapture(p, c.xenon, c.ship, {scannertest::ShipMessage(bmp)});
        });
        std::remove("captured.bmp");
        char answer[256] = "untouched";
        const int32_t result = (c.xenon ? s.xenon : s.it4600)(answer, sizeof answer, "captured.bmp");
        const int32_t code = s.errorCode();
        s.close();
        peer.Join();
        ExpectNoFailures(peer);
        EXPECT_TRUE(ReadFileBytes("captured.bmp") == scannertest::SavedBitmap(61, 24, pixel));
        char again[256] = "untouched";
        EXPECT_EQ(result, s.decode(again, sizeof again, "captured.bmp"));
        EXPECT_EQ(code, s.errorCode());
        if (result >= 0) {
            EXPECT_STREQ(answer, again);
        }
    }
}

TEST(MireldaScanner, FailedCaptureSavesNothingAndKeepsTheErrorCode) {
    Scanner s;
    ScannerPeer peer;
    ASSERT_TRUE(Connect(s, peer));
    // A header whose text is wrong: the body is taken, and then the capture fails.
    const std::string bmp = scannertest::GreyBitmap(16, 8, [](int32_t, int32_t) { return uint8_t{200}; });
    peer.Start([&](ScannerPeer& p) {
        scannertest::PlayCapture(p, false, scannertest::kIt4600Ship,
                                 {scannertest::ShipMessage(bmp, "IMGSHP2X0")});
    });
    std::remove("refused.bmp");
    const int32_t before = s.errorCode();
    char answer[64] = "untouched";
    EXPECT_EQ(s.it4600(answer, sizeof answer, "refused.bmp"), -1);
    EXPECT_EQ(s.errorCode(), before);
    EXPECT_EQ(s.isClosed(), 0);  // a failed capture leaves the port open
    s.close();
    peer.Join();
    ExpectNoFailures(peer);
    EXPECT_FALSE(FileExists("refused.bmp"));
    EXPECT_STREQ(answer, "untouched");
}

#endif  // !_WIN32

}  // namespace
