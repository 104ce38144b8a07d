#include "menu/ImageCapture.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "menu/SerialLink.h"
#include "platform/SerialPort.h"

namespace Velmora {

namespace {

constinit CaptureState state;
constinit uint8_t body[kCaptureBodyLimit] = {};

// The capture image is freed by ReleaseCaptureImage at unload, in its place among the library's
// other clean-ups; the slot itself never runs a destructor, so the order in which static objects
// die cannot free it twice.
union CaptureImageSlot {
    BitmapImage image;
    constexpr CaptureImageSlot() : image() {}
    ~CaptureImageSlot() {}
};
constinit CaptureImageSlot captured;

// Rows of the band that the capture exports ask for.
constexpr int32_t kBandRows = 160;
// Most header bytes from the SYN to the GS, both included.
constexpr int32_t kShipHeaderLimit = 256;
// The ship header's text must begin with these characters.
constexpr char kShipText[] = "IMGSHP2P";
constexpr int32_t kShipTextLength = 8;
// Darkest largest sample that still counts as a bright picture, exclusive.
constexpr int32_t kBrightLevel = 100;
constexpr int32_t kXenonTries = 10;

// A command text assembled piece by piece in a fixed buffer.
class CommandText {
public:
    CommandText& Add(const char* text) {
        const size_t n = std::strlen(text);
        if (length_ + n < sizeof text_) {
            std::memcpy(text_ + length_, text, n);
            length_ += n;
        }
        text_[length_] = '\0';
        return *this;
    }
    CommandText& Add(int32_t value) {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits - 1, value);
        *r.ptr = '\0';
        return Add(digits);
    }
    const char* Text() const { return text_; }

private:
    char text_[96] = {};
    size_t length_ = 0;
};

// Waits for one byte straight from the port, counting empty polls into `empty`; -1 once the
// count exceeds the limit, when the port is gone or a read fails.
int32_t AwaitHeaderByte(int32_t& empty) {
    for (;;) {
        if (!IsSerialPortOpen()) return -1;
        if (QueuedSerialInput() > 0) return ReadSerialByteDirect();
        if (++empty > kPollLimit) return -1;
        Platform::PollSleep(kPollMilliseconds);
    }
}

uint32_t Little32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The BMP headers of the body describe a picture this capture can hold: at most as many pixels
// as the body limit has bytes, and pixel rows that start inside the received bytes. DecodeBitmap
// checks the rest.
bool BodyHeadersFit(int32_t length) {
    if (length < kBitmapHeadersSize) return false;
    const uint32_t offBits = Little32(body + 10);
    const auto width = static_cast<int32_t>(Little32(body + 18));
    const auto height = static_cast<int32_t>(Little32(body + 22));
    if (width >= 1 && height >= 1 && int64_t{width} * height > kCaptureBodyLimit) return false;
    return offBits <= static_cast<uint32_t>(length);
}

}  // namespace

CaptureState& Capture() { return state; }
const uint8_t* CaptureBody() { return body; }
BitmapImage& CaptureBitmap() { return captured.image; }

/*
 * SetCaptureWindow: the window asked of the scanner, in pixels, inclusive. With the full-frame
 * flag set, the whole picture; otherwise a band of 160 rows across the whole width, centred
 * vertically (Xenon 1900: 0, 240, 837, 399; IT4600: 0, 160, 639, 319).
 */
void SetCaptureWindow() {
    state.windowLeft = 0;
    state.windowRight = state.width - 1;
    if (state.fullFrame == 1) {
        state.windowTop = 0;
        state.windowBottom = state.height - 1;
    } else {
        state.windowTop = (state.height - kBandRows) / 2;
        state.windowBottom = state.windowTop + kBandRows - 1;
    }
}

/*
 * SendSnapCommand (first flag): sets the picture size of the model (838 x 640 for the Xenon 1900,
 * 640 x 480 otherwise) and the window, then sends the snap command ("IMGSNP1T0B1P25D1L150W10U90%."
 * for the first picture, "0T" in place of "1T" otherwise) and waits for its echo without a poll
 * limit: only the echo or the abort keys end that wait. 0 or 1.
 */
int32_t SendSnapCommand(bool first) {
    if (state.model == kScannerXenon1900) {
        state.width = 838;
        state.height = 640;
    } else {
        state.width = 640;
        state.height = 480;
    }
    SetCaptureWindow();
    CommandText command;
    command.Add("IMGSNP").Add(first ? "1T" : "0T").Add("0B1P25D1L150W10U90%.");
    return SendCommandAndWait(command.Text(), true);
}

/*
 * SendShipCommand: sends the ship command for the window, such as
 * "IMGSHP0C8D8FL0R837T240B3991S100J0W." (edges in decimal, unpadded); no echo is awaited. 0 or 1.
 */
int32_t SendShipCommand() {
    CommandText command;
    command.Add("IMGSHP0C8D8F")
        .Add("L").Add(state.windowLeft)
        .Add("R").Add(state.windowRight)
        .Add("T").Add(state.windowTop)
        .Add("B").Add(state.windowBottom)
        .Add("1S100J0W.");
    return SendScannerCommand(command.Text());
}

/*
 * ReadShipHeader (body length out): reads the header the scanner sends before the image: SYN,
 * 0xFE, a 32-bit little-endian length of everything after position 6, CR, a text and GS (the first
 * GS after position 6). Bytes before the SYN are dropped. Each wait - for the SYN, and for the
 * rest of the header - ends after more than 100 empty polls. Fails with 1 at a wrong byte at
 * position 1 or 6 or a header of more than 256 bytes; the body length is then left alone. Once
 * the GS is read, the body length is the length field less the text and the GS (64-bit, so it may
 * be 0 or negative) and the result is 0 when the text begins "IMGSHP2P", else 1.
 */
int32_t ReadShipHeader(int64_t& bodyLength) {
    int32_t empty = 0;
    for (;;) {
        const int32_t b = AwaitHeaderByte(empty);
        if (b < 0) return 1;
        if (b == kSyn) break;
    }
    uint8_t header[kShipHeaderLimit];
    header[0] = kSyn;
    int32_t at = 1;
    empty = 0;
    for (;; ++at) {
        if (at >= kShipHeaderLimit) return 1;
        const int32_t b = AwaitHeaderByte(empty);
        if (b < 0) return 1;
        header[at] = static_cast<uint8_t>(b);
        if (at == 1 && b != 0xFE) return 1;
        if (at == 6 && b != kCr) return 1;
        if (at > 6 && b == kGs) break;
    }
    const int32_t afterCr = at - 6;  // text and GS
    bodyLength = int64_t{Little32(header + 2)} - afterCr;
    const int32_t textLength = at - 7;
    const bool textMatches =
        textLength >= kShipTextLength && std::memcmp(header + 7, kShipText, kShipTextLength) == 0;
    return textMatches ? 0 : 1;
}

/*
 * ReceiveImage: reads the ship header, then the BMP body into the body buffer: from the first
 * "BM" on, until the body length or kCaptureBodyLimit bytes are stored (a longer body is cut).
 * While bytes are awaited each empty poll sends ENQ; more than 100 in a row fail with 1. A body
 * length too short to hold a BMP's headers fails at once, reading no body. Returns the header's
 * result once the body is in, so a header whose text did not match still has its body read.
 * The body length of the capture state says how many bytes were stored, also after a failure.
 */
int32_t ReceiveImage() {
    state.bodyLength = 0;
    int64_t expected = 0;
    const int32_t header = ReadShipHeader(expected);
    // Also a malformed header (no length) and one whose length cannot hold the text and a BMP.
    if (expected < kBitmapHeadersSize) return 1;
    const int64_t limit = expected < kCaptureBodyLimit ? expected : kCaptureBodyLimit;
    int32_t next = ReadSerialByte(true);
    while (next != kNoMoreData) {
        body[state.bodyLength++] = static_cast<uint8_t>(next);
        if (state.bodyLength >= limit) return header;
        next = ReadSerialByte(false);
    }
    return 1;
}

/*
 * IsImageBright (image): true when the largest grey value sampled over the middle of the picture
 * exceeds 100: rows height/4 up to (not including) 3 x height/4 and columns width/4 up to
 * 3 x width/4, every 8th of each from those starts. False for an image without pixels.
 */
bool IsImageBright(const BitmapImage& image) {
    const int32_t w = image.biWidth;
    const int32_t h = image.biHeight;
    if (w < 1 || h < 1 || static_cast<int64_t>(image.pixels.size()) != int64_t{w} * h) return false;
    int32_t largest = 0;
    for (int32_t y = h / 4; y < 3 * h / 4; y += 8) {
        for (int32_t x = w / 4; x < 3 * w / 4; x += 8) {
            const int32_t v = image.pixels[static_cast<size_t>(int64_t{y} * w + x)];
            if (v > largest) largest = v;
        }
    }
    return largest > kBrightLevel;
}

/*
 * CaptureImage: takes a picture into the capture image. Needs an open port; resets the receive
 * buffer and drops pending input, sends "IMGDFT." and the first snap command, then tries up to
 * 10 pictures for the Xenon 1900 and one for other models: a new snap (except in the Xenon's first
 * try), "SNPLED0.", the ship command, the image, and its decoding; a bright picture ends the
 * tries, and after the last try the last picture stands. Returns 0, or 1 at the first failed
 * command, transfer, or a BMP that does not decode (or holds more pixels than the body limit, or
 * places its rows outside the received bytes); the capture image then keeps the picture before.
 */
int32_t CaptureImage() {
    if (!IsSerialPortOpen()) return 1;
    ResetSerialReceive();
    FlushSerialInput();
    if (SendCommandAndWait("IMGDFT.", false) != 0) return 1;
    if (SendSnapCommand(true) != 0) return 1;
    const bool xenon = state.model == kScannerXenon1900;
    const int32_t tries = xenon ? kXenonTries : 1;
    for (int32_t t = 0; t < tries; ++t) {
        if (!(xenon && t == 0) && SendSnapCommand(false) != 0) return 1;
        if (SendCommandAndWait("SNPLED0.", false) != 0) return 1;
        if (SendShipCommand() != 0) return 1;
        if (ReceiveImage() != 0) return 1;
        if (!BodyHeadersFit(state.bodyLength)) return 1;
        BitmapImage picture;
        ByteStream stream{body, state.bodyLength, 0};
        if (DecodeBitmap(picture, stream) != 0) return 1;
        captured.image = std::move(picture);
        if (IsImageBright(captured.image)) break;
    }
    return 0;
}

/* ReleaseCaptureImage: frees the capture image's pixels (the headers stay as they were). */
void ReleaseCaptureImage() { std::vector<uint8_t>().swap(captured.image.pixels); }

}  // namespace Velmora
