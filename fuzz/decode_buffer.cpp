// The whole decode over caller rows: the input chooses the decoder kind (initialising again when
// it changes), a few menu settings, the buffer's width, height and stride, the answer buffer's
// size and the pixels (noise, bars, drawn character-like strokes, or the input's own bytes, which
// in the seeds are drawn labels), and decodes through VmrOcrDecodeBw. Never a crash, a hang or a
// sanitizer report; a refused buffer answers -7; the answer buffer is written only inside itself,
// and only on success. The rows are allocated to exactly (height - 1) * stride + width bytes, so a
// read past the last row shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzEngine.h"

namespace {

struct Setting {
    const char* name;  // menu and value name
    int32_t range;     // values 0 .. range - 1
};

// Values the decode reads, by menu (OCRALL DCD is chosen apart).
constexpr Setting kSettings[] = {
    {"OCREXPDTPENA", 2},  {"OCREXPDRC", 3},     {"OCREXPVDM", 3},     {"OCREXPORD", 4},
    {"OCREXPYEAR", 4},    {"OCREXPMDSNGENA", 2}, {"OCREXPDATE", 3},   {"OCREXPOPT", 2},
    {"OCREXPTHR", 10},    {"OCREXPALG", 3},     {"OCREXPTERMCHR", 3}, {"OCRGNRFLTLAP", 2},
    {"OCRGNRDRC", 3},     {"OCRGNRVDM", 3},     {"OCRGNRQZENA", 2},   {"OCRGNRDSP", 3},
    {"OCRGNROPT", 3},     {"OCRGNRTHR", 10},    {"OCRMRZDRC", 3},     {"OCRMRZCKD", 2},
    {"OCRMRZCKV", 2},     {"OCRMRZOPT", 3},     {"OCRMYNDRC", 2},     {"OCRMYNOPT", 3},
    {"OCRMYNTHR", 10},    {"OCRMYNCKDENA", 3},  {"OCRRWSDRC", 3},     {"OCRRWSVDM", 3},
    {"OCRRWSCHRHGT", 2},  {"OCRRWSOPT", 3},     {"OCRRWSTHR", 10},    {"OCRRWSFLTLAP", 2},
    {"OCRRWSFLTNUF", 2},  {"OCRRWSALG", 4},     {"OCRVCHDRC", 3},     {"OCRVCHDRWRN", 2},
    {"OCRVCHVDM", 3},     {"OCRVCHQZENA", 2},   {"OCRVCHDSP", 3},     {"OCRVCHCHRHGT", 2},
    {"OCRVCHOPT", 3},     {"OCRVCHTHR", 10},    {"OCRVCHFLTLAP", 2},  {"OCRVCHFLTERD", 3},
    {"OCRVCHFLTWDT", 7},  {"OCRVCHFLTNUF", 2},  {"OCRVCHFLTRUL", 2},  {"OCRVCHALG", 4},
    {"OCRVCHCHRSIZEMIN", 31}, {"OCRVCHCHRANGLEMAX", 31}, {"OCRVCHCIRCLENA", 2}, {"OCRVCHCHRBINTHR", 4},
    {"OCRVCHCHRHOLENA", 2}, {"OCRVCHCHR7ARMAX", 1001}, {"OCRVCHLENMIN", 51}, {"OCRVCHLENMAX", 51},
    {"OCRVCHCKDENA", 3},  {"OCRVCHCKDMOD", 2},  {"OCRVCHCKDPOS", 2},  {"OCRVCHLOTENA", 8},
    {"OCRDBGHDRENA", 2},  {"OCRDBGDCDINF", 3},  {"OCRIMGROIH", 3},    {"OCRIMGROIV", 3},
    {"OCRIMGAIMHIT", 3},
};

// A command string of up to eight settings, or raw text. A final "." is dropped: it would write
// the delivered sets back into the generated folder (command_string covers the write-back).
std::string CommandString(FuzzedDataProvider& in) {
    std::string text;
    if (in.ConsumeBool()) {
        const int n = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i) {
            const Setting& s = kSettings[in.ConsumeIntegralInRange<size_t>(0, std::size(kSettings) - 1)];
            if (!text.empty()) text += ';';
            text += s.name + std::to_string(in.ConsumeIntegralInRange(0, s.range - 1));
        }
    } else {
        text = in.ConsumeRandomLengthString(96);
    }
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

struct Picture {
    int32_t width;
    int32_t height;
    int32_t stride;
    std::vector<uint8_t> rows;
    uint8_t& At(int32_t x, int32_t y) { return rows[size_t(y) * size_t(stride) + size_t(x)]; }
    void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t v) {
        for (int32_t y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int32_t x = std::max(x0, 0); x < std::min(x1, width); ++x) At(x, y) = v;
    }
};

// Seven-segment strokes of one character at (x, y), h high: enough of a glyph's shape for the
// finders to take a row of them for text.
void DrawCharacter(Picture& p, int32_t x, int32_t y, int32_t h, int32_t stroke, uint8_t segments, uint8_t ink) {
    const int32_t w = h / 2 + 1;
    const int32_t m = h / 2;
    if (segments & 1) p.Box(x, y, x + w, y + stroke, ink);
    if (segments & 2) p.Box(x + w - stroke, y, x + w, y + m, ink);
    if (segments & 4) p.Box(x + w - stroke, y + m, x + w, y + h, ink);
    if (segments & 8) p.Box(x, y + h - stroke, x + w, y + h, ink);
    if (segments & 16) p.Box(x, y + m, x + stroke, y + h, ink);
    if (segments & 32) p.Box(x, y, x + stroke, y + m, ink);
    if (segments & 64) p.Box(x, y + m - stroke / 2, x + w, y + m + (stroke + 1) / 2, ink);
}

void Paint(Picture& p, FuzzedDataProvider& in) {
    const uint8_t paper = in.ConsumeIntegral<uint8_t>();
    const uint8_t ink = in.ConsumeIntegral<uint8_t>();
    std::fill(p.rows.begin(), p.rows.end(), paper);
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {  // noise: the input's bytes, repeated
        const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, 4096));
        if (bytes.empty()) break;
        size_t k = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = bytes[k++ % bytes.size()];
        break;
    }
    case 1: {  // bars, as a barcode or table rules
        const bool across = in.ConsumeBool();
        int32_t at = 0;
        const int32_t end = across ? p.height : p.width;
        while (at < end && in.remaining_bytes() > 0) {
            const int32_t bar = in.ConsumeIntegralInRange(1, 12);
            const int32_t gap = in.ConsumeIntegralInRange(0, 12);
            if (across) p.Box(0, at, p.width, at + bar, ink);
            else p.Box(at, 0, at + bar, p.height, ink);
            at += bar + gap;
        }
        break;
    }
    case 2: {  // a picture: the input's bytes row after row (the seeds hold drawn labels)
        const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(size_t(p.width) * size_t(p.height));
        for (size_t k = 0; k < bytes.size(); ++k)
            p.At(int32_t(k % size_t(p.width)), int32_t(k / size_t(p.width))) = bytes[k];
        break;
    }
    default: {  // rows of character-like strokes, as on a label
        const int32_t rows = in.ConsumeIntegralInRange(1, 4);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t h = in.ConsumeIntegralInRange(6, 80);
            const int32_t stroke = in.ConsumeIntegralInRange(1, std::max(1, h / 4));
            const int32_t pitch = h / 2 + 1 + in.ConsumeIntegralInRange(0, h / 2);
            int32_t x = in.ConsumeIntegralInRange(0, std::max(0, p.width / 4));
            const int32_t y = in.ConsumeIntegralInRange(0, std::max(0, p.height - 1));
            const int32_t count = in.ConsumeIntegralInRange(1, 24);
            for (int32_t c = 0; c < count && x < p.width; ++c, x += pitch)
                DrawCharacter(p, x, y, h, stroke, in.ConsumeIntegral<uint8_t>(), ink);
        }
        const int32_t speckle = in.ConsumeIntegralInRange(0, 64);
        for (int32_t i = 0; i < speckle; ++i)
            p.At(in.ConsumeIntegralInRange(0, p.width - 1), in.ConsumeIntegralInRange(0, p.height - 1)) =
                in.ConsumeIntegral<uint8_t>();
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string& folder = fuzzengine::DataFolder();
    fuzzengine::ResetMenus();
    fuzzengine::UseKind(in.ConsumeIntegralInRange(0, fuzzengine::kKinds - 1), folder);
    VmrOcr_ExecuteCommand(CommandString(in).c_str());

    fuzzengine::GuardedAnswer answer(in.ConsumeIntegralInRange(0, 600));
    const int32_t side = fuzzengine::MaxSide();
    if (in.ConsumeIntegralInRange(0, 15) == 0) {  // a buffer that cannot describe rows
        int32_t width = in.ConsumeIntegralInRange(1, side);
        int32_t height = in.ConsumeIntegralInRange(1, side);
        int32_t stride = width;
        uint8_t pixel = 0;
        const uint8_t* pixels = &pixel;
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: width = in.ConsumeIntegralInRange(INT32_MIN, 0); break;
        case 1: height = in.ConsumeIntegralInRange(INT32_MIN, 0); break;
        case 2: stride = in.ConsumeIntegralInRange(INT32_MIN, width - 1); break;
        default: pixels = nullptr; break;
        }
        const int32_t r = VmrOcrDecodeBw(answer.Buffer(), answer.Size(), pixels, width, height, stride);
        if (r != -1 || VmrOcrErrorCode() != -7) __builtin_trap();
        answer.Check(r);
        return 0;
    }
    Picture p;
    p.width = in.ConsumeIntegralInRange(1, side);
    p.height = in.ConsumeIntegralInRange(1, side);
    p.stride = p.width + (in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(1, 64));
    p.rows.assign(size_t(p.height - 1) * size_t(p.stride) + size_t(p.width), 0);
    Paint(p, in);
    const int32_t r = VmrOcrDecodeBw(answer.Buffer(), answer.Size(), p.rows.data(), p.width, p.height, p.stride);
    answer.Check(r);
    return 0;
}
