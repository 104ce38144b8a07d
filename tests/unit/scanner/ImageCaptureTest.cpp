/*
 * Drives a capture from the window calculation through the serial exchange to the stored and saved
 * picture, with a scripted peer in the scanner's place. Capture() and CaptureBitmap() give access
 * to state shared between tests, so the fixture resets both, and loops that run whole captures
 * reset the capture state again per case. An exchange test connects a Session, hands Run the
 * peer's script, calls the library function, and calls Finish before it reads the peer's
 * transcript. The capture scripts name the commands in order, so they also pin down how many
 * pictures are asked for. These exchange tests are not built on Windows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/BitmapImage.h"
#include "menu/ImageCapture.h"
#include "menu/SerialLink.h"
#include "unit/scanner/CaptureScript.h"
#include "unit/scanner/LinkHooks.h"
#include "unit/scanner/ScannerImage.h"

using namespace Velmora;
using scannertest::Hooks;

namespace {

// Starts every capture test from the load-time capture state and an empty capture image.
class CaptureTest : public scannertest::LinkTest {
protected:
    // The base fixture is set up first; the two assignments then replace whatever an earlier test
    // left behind, including its picture.
    void SetUp() override {
        LinkTest::SetUp();
        Capture() = CaptureState{};
        CaptureBitmap() = BitmapImage{};
    }
};

// Fills the picture with one value and overrides a single pixel, so a test can tell whether that
// one position is looked at. Pixels are stored row by row without padding, at y * width + x, and
// (x, y) must lie inside the picture because the index is not checked.
BitmapImage WithPixels(int32_t width, int32_t height, uint8_t at, int32_t x, int32_t y, uint8_t value) {
    BitmapImage image;
    image.biWidth = width;
    image.biHeight = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), at);
    image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
    return image;
}

// Apart from the defaults, this shows that a capture without an open port returns 1 at once: the
// sleep count stays 0, so nothing was waited for. The default window is already 640 x 480 although
// width and height are still 0.
TEST_F(CaptureTest, LoadTimeStateAndNoPort) {
    const CaptureState& s = Capture();
    EXPECT_EQ(s.model, kScannerXenon1900);
    EXPECT_EQ(s.fullFrame, 1);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.windowLeft, 0);
    EXPECT_EQ(s.windowTop, 0);
    EXPECT_EQ(s.windowRight, 639);
    EXPECT_EQ(s.windowBottom, 479);
    EXPECT_EQ(s.bodyLength, 0);
    EXPECT_EQ(CaptureImage(), 1);
    EXPECT_EQ(Hooks::sleeps, 0);
}

// The band is 160 rows high and starts at (height - 160) / 2, with inclusive edges: a height of
// 640 gives 240 to 399. The result is not clamped, so a picture of 100 rows gets a top of -30 and
// a bottom of 129.
TEST_F(CaptureTest, WindowIsTheWholePictureOrACentredBand) {
    struct Case {
        int32_t width, height, fullFrame;
        int32_t left, top, right, bottom;
    } cases[] = {
        {838, 640, 0, 0, 240, 837, 399},
        {640, 480, 0, 0, 160, 639, 319},
        {838, 640, 1, 0, 0, 837, 639},
        {640, 480, 1, 0, 0, 639, 479},
        {640, 161, 0, 0, 0, 639, 159},  // (161 - 160) / 2 truncates to 0
        {640, 100, 0, 0, -30, 639, 129},
    };
    for (const auto& c : cases) {
        Capture().width = c.width;
        Capture().height = c.height;
        Capture().fullFrame = c.fullFrame;
        SetCaptureWindow();
        const CaptureState& s = Capture();
        EXPECT_EQ(s.windowLeft, c.left);
        EXPECT_EQ(s.windowTop, c.top) << c.width << "x" << c.height << " full " << c.fullFrame;
        EXPECT_EQ(s.windowRight, c.right);
        EXPECT_EQ(s.windowBottom, c.bottom) << c.width << "x" << c.height << " full " << c.fullFrame;
    }
}

// The sampled area runs from a quarter to three quarters of each side with the far end left out,
// and one sampled value above 100 is enough to make the picture bright.
TEST_F(CaptureTest, BrightnessLooksAtEvery8thPixelOfTheMiddle) {
    // 64 x 32: rows 8, 16 (up to but not 24), columns 16, 24, 32, 40 (up to but not 48).
    struct Case {
        // Value of the pixels other than (x, y); a ground of 0 leaves that one pixel alone to
        // decide the result.
        uint8_t ground;
        int32_t x, y;
        uint8_t value;
        bool bright;
    } cases[] = {
        {100, 0, 0, 100, false},   // largest sampled value 100 is dark
        {101, 0, 0, 101, true},    // 101 is bright
        {0, 16, 8, 101, true},     // first sampled pixel
        {0, 40, 16, 255, true},    // last sampled pixel
        {0, 17, 8, 255, false},    // between two sampled columns
        {0, 16, 9, 255, false},    // between two sampled rows
        {0, 48, 8, 255, false},    // column 3 x 64 / 4 is not included
        {0, 16, 24, 255, false},   // row 3 x 32 / 4 is not included
        {0, 8, 8, 255, false},     // left of the middle
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsImageBright(WithPixels(64, 32, c.ground, c.x, c.y, c.value)), c.bright)
            << "ground " << int{c.ground} << " pixel (" << c.x << ", " << c.y << ") = " << int{c.value};
    }
    EXPECT_FALSE(IsImageBright(BitmapImage{}));  // no pixels
}

#if !defined(_WIN32)

using scannertest::AnswerUpToShip;
using scannertest::Framed;
using scannertest::kIt4600Ship;
using scannertest::kSnapFirst;
using scannertest::kXenonShip;
using scannertest::PlayCapture;
using scannertest::ReadFileBytes;
using scannertest::GreyBitmap;
using scannertest::SavedBitmap;
using scannertest::ScannerPeer;
using scannertest::Session;
using scannertest::ShipHeader;
using scannertest::ShipMessage;

// A picture of one grey value.
scannertest::PixelFunction Uniform(uint8_t value) {
    // The value is captured by copy, so the returned function stays valid after this call has
    // ended.
    return [value](int32_t, int32_t) { return value; };
}

// The two widths cover both row layouts of a BMP, whose rows are padded to a multiple of 4 bytes:
// 838 pixels take 840 bytes, while 640 need no padding.
TEST_F(CaptureTest, FullCaptureForEachModelKeepsThePictureAsSent) {
    struct Case {
        int32_t model;
        std::string ship;
        int32_t width;
    } cases[] = {
        {kScannerXenon1900, kXenonShip, 838},
        {kScannerIt4600, kIt4600Ship, 640},
    };
    // The cast wraps modulo 256. Neighbours differ by 7 across and 13 down, so a shifted or
    // flipped picture does not compare equal. The pattern also has values above 100 among the
    // sampled pixels, which the Xenon 1900 case needs because its script ships only one picture.
    const auto pixel = [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 13); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ship);
        Capture() = CaptureState{};
        Capture().model = c.model;
        Capture().fullFrame = 0;
        const std::string bmp = GreyBitmap(c.width, 160, pixel);
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { PlayCapture(p, c.model == kScannerXenon1900, c.ship, {ShipMessage(bmp)}); });
        EXPECT_EQ(CaptureImage(), 0);
        s.Finish();
        // The body length counts the BMP alone, without the ship header in front of it.
        EXPECT_EQ(Capture().bodyLength, static_cast<int32_t>(bmp.size()));
        const BitmapImage& image = CaptureBitmap();
        ASSERT_EQ(image.biWidth, c.width);
        ASSERT_EQ(image.biHeight, 160);
        // The size is compared first because the loops index by the expected size. They stop at
        // the first difference, which gives one failure instead of up to 838 x 160 of them.
        bool same = image.pixels.size() == static_cast<size_t>(c.width) * 160u;
        for (int32_t y = 0; same && y < 160; ++y)
            for (int32_t x = 0; same && x < c.width; ++x)
                same = image.pixels[static_cast<size_t>(y * c.width + x)] == pixel(x, y);
        EXPECT_TRUE(same) << "the captured pixels differ from the picture sent";
        // Saved: the headers as received, a grey palette and zero padding.
        ASSERT_EQ(SaveBitmapFile(image, "captured.bmp"), 0);
        EXPECT_TRUE(ReadFileBytes("captured.bmp") == SavedBitmap(c.width, 160, pixel));
    }
}

// The Xenon 1900 gets at most ten tries and the last picture is kept even if dark, with the
// capture still returning 0. Ten dark pictures end at 91 + 9 = 100, so the standing value of 100
// proves that the tenth was kept and not an earlier one.
TEST_F(CaptureTest, XenonRetriesDarkPicturesAndTheTenthStands) {
    // Dark pictures are 91, 92, ... (100 is still dark); a bright one is 101.
    struct Case {
        int32_t model;
        int32_t dark;     // dark pictures before a bright one
        bool thenBright;
        uint8_t standing;
    } cases[] = {
        {kScannerXenon1900, 0, true, 101},
        {kScannerXenon1900, 2, true, 101},
        {kScannerXenon1900, 9, true, 101},
        {kScannerXenon1900, 10, false, 100},
        {kScannerIt4600, 1, false, 91},  // a single try, however dark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", dark " + std::to_string(c.dark));
        Capture() = CaptureState{};
        Capture().model = c.model;
        Capture().fullFrame = 0;
        std::vector<std::string> shipped;
        for (int32_t i = 0; i < c.dark; ++i)
            shipped.push_back(ShipMessage(GreyBitmap(64, 32, Uniform(static_cast<uint8_t>(91 + i)))));
        // With ten dark pictures nothing follows, and the script then accepts only ENQ, so an
        // eleventh snap command would fail the test.
        if (c.thenBright) shipped.push_back(ShipMessage(GreyBitmap(64, 32, Uniform(101))));
        const std::string ship = c.model == kScannerXenon1900 ? kXenonShip : kIt4600Ship;
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { PlayCapture(p, c.model == kScannerXenon1900, ship, shipped); });
        EXPECT_EQ(CaptureImage(), 0);
        s.Finish();
        // The size must hold before the first pixel is read, since a failed capture can leave the
        // picture empty.
        ASSERT_EQ(CaptureBitmap().pixels.size(), 64u * 32u);
        EXPECT_EQ(CaptureBitmap().pixels[0], c.standing);
    }
}

// The picture is bright and the script ships one message, so a second snap command after the
// failure would be reported by the peer.
TEST_F(CaptureTest, BadImagesFailTheCaptureWithoutAnotherTry) {
    const std::string good = GreyBitmap(64, 32, Uniform(200));
    // The picture with 32-bit header fields replaced: (offset, value) pairs.
    auto patched = [&](std::initializer_list<std::pair<size_t, uint32_t>> fields) {
        // Works on a copy, so the good picture stays usable for the other cases. Each value is
        // written low byte first, as BMP headers store it: 1000 is 0x3E8 and becomes E8 03 00 00.
        // The offsets used are 10 for the start of the pixels, 18 for the width and 22 for the
        // height.
        std::string b = good;
        for (const auto& [at, value] : fields)
            for (size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
        return b;
    };
    std::string sixteenBit = good;
    // Offset 28 holds the low byte of the bits per pixel; the high byte is already 0 in an 8-bit
    // picture.
    sixteenBit[28] = 16;
    const int32_t whole = static_cast<int32_t>(good.size());
    struct Case {
        const char* what;
        std::string message;
        // A 0 means that the length was refused before a body was taken in. The text IMGSHP2P0 and
        // its GS take 10 bytes of the length field, so 63 leaves 53, one less than the 14 + 40
        // header bytes of a BMP, and 3 would leave -7. The other cases fail only after their body
        // has been received.
        int32_t bodyLength;  // bytes taken into the body buffer
    } cases[] = {
        {"header text IMGSHP2X", ShipMessage(good, "IMGSHP2X0"), whole},
        {"header text shorter than IMGSHP2P", ShipMessage(good, "IMGSHP2"), whole},
        {"length of the text and GS only", ShipHeader(10, "IMGSHP2P0"), 0},
        {"length one short of a BMP's headers", ShipHeader(10 + 53, "IMGSHP2P0") + good.substr(0, 53), 0},
        {"length field below the text", ShipHeader(3, "IMGSHP2P0") + good, 0},
        {"16 bits per pixel", ShipMessage(sixteenBit), whole},
        {"more pixels than a body can hold", ShipMessage(patched({{18, 1000}, {22, 1000}}).substr(0, 2000)), 2000},
        {"width and height whose product leaves 32 bits", ShipMessage(patched({{18, 0x7FFFFFFF}, {22, 0x7FFFFFFF}})), whole},
        {"rows placed past the received bytes", ShipMessage(patched({{10, 0x7FFFFFF0}})), whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the capture state is reset here. The picture is not, so one stored by a failing
        // case would show up in the check for empty pixels.
        Capture() = CaptureState{};
        Capture().fullFrame = 0;
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { PlayCapture(p, true, kXenonShip, {c.message}); });
        EXPECT_EQ(CaptureImage(), 1);
        s.Finish();
        EXPECT_EQ(Capture().bodyLength, c.bodyLength);
        EXPECT_TRUE(CaptureBitmap().pixels.empty());
    }
}

// The body length is the length field minus the text and its closing GS: 100 - (12 + 1) = 87. A
// wrong text returns 1 but still sets the length, whereas a malformed frame returns 1 and leaves
// it alone.
TEST_F(CaptureTest, ShipHeaderIsCheckedByteByByte) {
    const std::string text = "IMGSHP2P0abc";
    // The second-lowest byte of 0x1D40 equals GS, so a reader that looked for GS from the start
    // would end the header too early.
    std::string gsInLength = ShipHeader(0x00001D40, text);  // 0x1D inside the length field
    std::string badFirst = ShipHeader(100, text);
    badFirst[1] = 0x00;
    std::string badCr = ShipHeader(100, text);
    badCr[6] = 0x1D;  // a GS where the CR belongs does not end the header either
    // The replacement keeps the string's length. Seven bytes come before the text and one GS after
    // it, so 248 characters make 7 + 248 + 1 = 256 bytes, the longest header accepted.
    const std::string longest = ShipHeader(1000, std::string(248, 'I').replace(0, 8, "IMGSHP2P"));
    const std::string tooLong = ShipHeader(1000, std::string(249, 'I').replace(0, 8, "IMGSHP2P"));
    struct Case {
        const char* what;
        std::string sent;
        int32_t result;
        // Needs 64 bits: the largest length field gives 4294967295 - 13 = 4294967282, which does
        // not fit an int32_t.
        int64_t bodyLength;  // -7 when it is not set
    } cases[] = {
        {"a well-formed header", ShipHeader(100, text), 0, 100 - 13},
        {"bytes before the SYN are dropped", "xyz\x06" + ShipHeader(100, text), 0, 87},
        {"text IMGSHP2X", ShipHeader(100, "IMGSHP2X"), 1, 91},
        {"text of seven characters", ShipHeader(100, "IMGSHP2"), 1, 92},
        {"no text at all", ShipHeader(100, ""), 1, 99},
        {"GS inside the length field", gsInLength, 0, 0x1D40 - 13},
        {"wrong byte after the SYN", badFirst, 1, -7},
        {"no CR at position 6", badCr, 1, -7},
        {"256 bytes in all", longest, 0, 1000 - 249},
        {"257 bytes in all", tooLong, 1, -7},
        {"largest length field", ShipHeader(0xFFFFFFFFu, text), 0, int64_t{0xFFFFFFFF} - 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { p.Send(c.sent); });
        int64_t bodyLength = -7;
        EXPECT_EQ(ReadShipHeader(bodyLength), c.result);
        EXPECT_EQ(bodyLength, c.bodyLength);
        s.Finish();
    }
}

// The header is cut off at four different stages, and each time the wait must end with a failure
// and leave the length unset.
TEST_F(CaptureTest, StalledHeaderWaitsAreBounded) {
    struct Case {
        const char* what;
        std::string sent;
    } cases[] = {
        {"no SYN", "junk"},
        {"nothing after the SYN", std::string{0x16}},
        {"header stops in the length field", std::string{0x16, static_cast<char>(0xFE), 0x10}},
        {"header stops in the text", ShipHeader(100, "IMGSHP2P0").substr(0, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { p.Send(c.sent); });
        // The counter is shared, so without this reset the sleeps of an earlier case could satisfy
        // the lower bound checked below.
        Hooks::sleeps = 0;
        int64_t bodyLength = -7;
        EXPECT_EQ(ReadShipHeader(bodyLength), 1);
        EXPECT_EQ(bodyLength, -7);
        EXPECT_GE(Hooks::sleeps, kPollLimit);
        s.Finish();
        EXPECT_EQ(s.Peer().Transcript(), "");  // header waits do not prod the scanner
    }
}

// An unanswered command is given up after exactly 100 sleeps. The transcript holds that one
// command, so it is neither repeated nor followed by ENQ.
TEST_F(CaptureTest, SilentScannerFailsAtTheFirstCommand) {
    Capture().fullFrame = 0;
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.ExpectCommand("IMGDFT."); });
    EXPECT_EQ(CaptureImage(), 1);
    EXPECT_EQ(Hooks::sleeps, 100);
    s.Finish();
    EXPECT_EQ(s.Peer().Transcript(), Framed("IMGDFT."));
}

TEST_F(CaptureTest, PendingInputIsDroppedBeforeTheFirstCommand) {
    Capture().fullFrame = 0;
    const std::string bmp = GreyBitmap(64, 32, Uniform(200));
    Session s;
    ASSERT_TRUE(s.Connect());
    // Stale bytes from an earlier exchange wait on the port; the echo that follows must match.
    s.Run([&](ScannerPeer& p) {
        p.Send("IMGDF\x06" "X stale");
        PlayCapture(p, true, kXenonShip, {ShipMessage(bmp)});
    });
    // The stale text is 13 bytes long. Waiting until it is queued makes sure it is there to be
    // dropped when the capture starts; arriving later, it would mix with the echo. The wait is
    // bounded at 1000 rounds.
    for (int32_t i = 0; i < 1000 && QueuedSerialInput() < 13; ++i) Hooks::Sleep(0);
    EXPECT_EQ(CaptureImage(), 0);
    s.Finish();
}

TEST_F(CaptureTest, StalledBodySends101EnqAndFails) {
    Capture().fullFrame = 0;
    const std::string bmp = GreyBitmap(64, 32, Uniform(200));
    const std::string message = ShipMessage(bmp);
    // The message is the ship header followed by the BMP, so the difference in size is where the
    // body begins.
    const size_t headerSize = message.size() - bmp.size();
    std::string afterShip;
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([&](ScannerPeer& p) {
        if (!AnswerUpToShip(p, false, kXenonShip)) return;
        p.Send(message.substr(0, headerSize + 100));  // then nothing more
        p.ExpectOnlyEnqUntilClosed();
    });
    EXPECT_EQ(CaptureImage(), 1);
    s.Finish();
    // The bytes that did arrive stay counted although the capture failed.
    EXPECT_EQ(Capture().bodyLength, 100);
    const std::string t = s.Peer().Transcript();
    const size_t ship = t.find(Framed(kXenonShip));
    ASSERT_NE(ship, std::string::npos);
    // Compares the whole rest of the transcript after the ship command, so a different number of
    // ENQ bytes or some other command among them fails.
    EXPECT_EQ(t.substr(ship + Framed(kXenonShip).size()), std::string(101, 0x05));
}

// Unlike the waits for the header, a wait for body bytes prods the scanner, and a body that comes
// late still completes the capture.
TEST_F(CaptureTest, WithheldBodyIsAwaitedWithEnq) {
    Capture().fullFrame = 0;
    const std::string bmp = GreyBitmap(64, 32, Uniform(200));
    const std::string message = ShipMessage(bmp);
    const size_t headerSize = message.size() - bmp.size();
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([&](ScannerPeer& p) {
        if (!AnswerUpToShip(p, false, kXenonShip)) return;
        p.Send(message.substr(0, headerSize));
        // The body goes only after the library has asked for it three times.
        if (!p.Expect(std::string(3, 0x05), "three ENQ")) return;
        p.Send(bmp);
        p.ExpectOnlyEnqUntilClosed();
    });
    EXPECT_EQ(CaptureImage(), 0);
    s.Finish();
    ASSERT_EQ(CaptureBitmap().pixels.size(), 64u * 32u);
    EXPECT_EQ(CaptureBitmap().pixels[0], 200);
}

// The wait for the snap echo outlasts the 100 sleeps that end the wait for the first command, so
// here the abort keys end it. After them the port is closed and nothing more is sent, as the
// transcript shows.
TEST_F(CaptureTest, AbortKeysDuringTheSnapEchoCloseThePort) {
    Capture().fullFrame = 0;
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) {
        if (p.Answer("IMGDFT.")) p.ExpectCommand(kSnapFirst);  // and no echo
    });
    Hooks::keysFromSleep = 150;  // the snap echo is awaited past the usual 100 polls
    EXPECT_EQ(CaptureImage(), 1);
    EXPECT_FALSE(IsSerialPortOpen());
    EXPECT_GE(Hooks::sleeps, 150);
    s.Finish();
    EXPECT_TRUE(s.Peer().SawClose());
    EXPECT_EQ(s.Peer().Transcript(), Framed("IMGDFT.") + Framed(kSnapFirst));
}

TEST_F(CaptureTest, BodyLongerThanTheLimitIsCut) {
    // A full frame of the Xenon 1900 as an 8-bit file is longer than the limit: the top rows,
    // stored last, are cut off. Every row stored wholly before the cut arrives intact.
    Capture().fullFrame = 1;
    // Values run from 101 to 250, so they fit a byte and are all bright; the first picture
    // therefore stands and the script needs to ship only one.
    const auto pixel = [](int32_t x, int32_t y) { return static_cast<uint8_t>(101 + (x + y) % 150); };
    const std::string bmp = GreyBitmap(838, 640, pixel);
    // The test is meaningful only if the file is longer than the limit: 1078 bytes before the
    // pixels plus 640 rows of 840 make 538678.
    ASSERT_GT(bmp.size(), static_cast<size_t>(kCaptureBodyLimit));
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([&](ScannerPeer& p) {
        // A full frame ships from row 0, so the command has T0 where the band's command has T240.
        PlayCapture(p, true, "IMGSHP0C8D8FL0R837T0B6391S100J0W.", {ShipMessage(bmp)});
    });
    EXPECT_EQ(CaptureImage(), 0);
    s.Finish();
    // Bytes past the limit are not counted, yet the capture succeeds and the picture keeps its
    // full 838 x 640 size.
    EXPECT_EQ(Capture().bodyLength, kCaptureBodyLimit);
    const BitmapImage& image = CaptureBitmap();
    ASSERT_EQ(image.pixels.size(), 838u * 640u);
    int32_t intactRows = 0;
    int32_t wrong = 0;
    for (int32_t y = 0; y < 640; ++y) {
        // Rows are stored bottom first, each padded from 838 to 840 bytes, so row y ends at 1078 +
        // (640 - y) * 840. Row 639 ends at 1918 and row 3 at 536158, which still fits; rows 0 to 2
        // end past the limit and are skipped.
        if (1078 + int64_t{640 - y} * 840 > kCaptureBodyLimit) continue;  // not wholly received
        ++intactRows;
        for (int32_t x = 0; x < 838; ++x) wrong += image.pixels[static_cast<size_t>(y * 838 + x)] != pixel(x, y);
    }
    // Guards the loop itself: if too many rows were skipped, the count of wrong pixels would be 0
    // without proving anything.
    EXPECT_EQ(intactRows, 637);
    EXPECT_EQ(wrong, 0);
}

#endif  // !_WIN32

}  // namespace
