// Scripted scanner replies through the serial link and the image capture: the ship header, the
// body-size checks, the "BM" scan and the BMP decoding of what a scanner sends. The first byte
// picks the model and whether each command is echoed for the input (so that the rest of the input
// is the ship header and image) or the input is the whole reply stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/BitmapImage.h"
#include "menu/ImageCapture.h"
#include "menu/SerialLink.h"
#include "platform/SerialPort.h"

namespace {

struct Script {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool echo = false;
    bool released = false;     // the input shows only once the library has sent a command
                               // (after it dropped what was pending), or in echo mode the ship command
    std::string command;       // command bytes written since the last SYN
    std::vector<uint8_t> due;  // echo bytes queued before the rest of the input
    size_t dueAt = 0;
} script;

size_t Pending() {
    return (script.due.size() - script.dueAt) + (script.released ? script.size - script.at : 0);
}

bool Open(const char*) { return true; }
void Close() {}
bool Queued(uint32_t& count) {
    const size_t n = Pending();
    count = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
    return true;
}
bool Read(void* destination, uint32_t count, uint32_t& got) {
    auto* out = static_cast<uint8_t*>(destination);
    got = 0;
    while (got < count && script.dueAt < script.due.size()) out[got++] = script.due[script.dueAt++];
    while (script.released && got < count && script.at < script.size) out[got++] = script.data[script.at++];
    return true;
}
bool Write(const void* source, uint32_t count, uint32_t& written) {
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = in[i];
        if (!script.echo) script.released = true;
        if (b == Velmora::kSyn) {
            script.command.clear();
        } else if (b != Velmora::kEnq) {
            script.command.push_back(static_cast<char>(b));
            // "M" CR text: the scanner answers a command ending in '.' with its echo.
            const std::string& c = script.command;
            if (script.echo && b == '.' && c.size() > 3 && c[0] == 'M' && c[1] == '\r') {
                const std::string text = c.substr(2);
                script.due.insert(script.due.end(), text.begin(), text.end() - 1);
                script.due.push_back(Velmora::kAck);
                script.due.push_back(static_cast<uint8_t>(text.back()));
                if (text.compare(0, 6, "IMGSHP") == 0) script.released = true;
                script.command.clear();
            }
        }
    }
    written = count;
    return true;
}
void NoSleep(uint32_t) {}

const Velmora::Platform::SerialPortHooks kHooks{&Open, &Close, &Queued, &Read, &Write};

std::string SavePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/vmr-fuzz-link.XXXXXX";
        const char* made = mkdtemp(folder);
        return std::string(made != nullptr ? made : "/tmp") + "/capture.bmp";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Velmora::Platform::SetSerialPortHooks(&kHooks);
    Velmora::Platform::SetPollSleepFunction(&NoSleep);
    script = Script{};
    script.data = data + 1;
    script.size = size - 1;
    script.echo = (data[0] & 2) != 0;
    Velmora::CloseSerialPort();
    Velmora::ResetSerialReceive();
    Velmora::Capture().model = (data[0] & 1) != 0 ? Velmora::kScannerIt4600 : Velmora::kScannerXenon1900;
    Velmora::Capture().fullFrame = (data[0] & 4) != 0 ? 1 : 0;
    if (Velmora::OpenSerialPort("fuzz") != 0) __builtin_trap();
    if (Velmora::CaptureImage() == 0) {
        const Velmora::BitmapImage& image = Velmora::CaptureBitmap();
        if (static_cast<int64_t>(image.pixels.size()) != int64_t{image.biWidth} * image.biHeight) __builtin_trap();
        Velmora::SaveBitmapFile(image, SavePath().c_str());
    }
    Velmora::CloseSerialPort();
    return 0;
}
