// The cases of a scanner that runs in a process of its own: the host program (the library's side,
// a Windows program under Wine in the cross build) opens the port it is given and captures; the
// peer program (the scanner's side, always native) plays the scanner on a pseudo-terminal and
// starts the host once per case. Both build their pictures from this table, so they agree on
// every byte without sending each other anything but the serial traffic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unit/scanner/ScannerImage.h"

namespace scannertest {

// Environment of the host: the port to open, and the capture case to run.
inline constexpr const char* kPortVariable = "VMR_SCANNER_PORT";
inline constexpr const char* kCaseVariable = "VMR_SCANNER_CASE";

// The file the host's capture saves, in its work folder.
inline constexpr const char* kCapturedFile = "captured.bmp";

enum class ScannerPlays {
    kCapture,  // answers every command and ships the pictures, one per try
    kSilent,   // takes the first command and never answers
    kStall,    // answers up to the ship command, then ships the one message and stops
};

struct PortCapture {
    const char* name;
    bool xenon;                         // Xenon 1900, else IT4600
    ScannerPlays plays;
    std::vector<std::string> shipped;   // the messages the scanner ships
    std::string saved;                  // the file the capture saves; empty: it fails, saves nothing
};

// A picture whose body stops after 100 bytes.
inline std::string StalledMessage() {
    const std::string bmp = GreyBitmap(64, 32, [](int32_t, int32_t) { return uint8_t{200}; });
    const std::string message = ShipMessage(bmp);
    return message.substr(0, message.size() - bmp.size() + 100);
}

// Full pictures of each model's band, the Xenon 1900's retries while the picture is dark (91 up
// to 100 are dark, 101 is bright; the tenth picture stands however dark), the IT4600's single
// try, a header whose text is wrong, a silent scanner and a body that stalls.
inline std::vector<PortCapture> PortCaptures() {
    const auto pattern = [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 13); };
    const auto uniform = [](uint8_t value) {
        return [value](int32_t, int32_t) { return value; };
    };
    const auto dark = [&](int32_t count) {
        std::vector<std::string> shipped;
        for (int32_t i = 0; i < count; ++i)
            shipped.push_back(ShipMessage(GreyBitmap(64, 32, uniform(static_cast<uint8_t>(91 + i)))));
        return shipped;
    };
    std::vector<std::string> twoDark = dark(2);
    twoDark.push_back(ShipMessage(GreyBitmap(64, 32, uniform(101))));
    constexpr ScannerPlays kCapture = ScannerPlays::kCapture;
    return {
        {"xenon-full", true, kCapture, {ShipMessage(GreyBitmap(838, 160, pattern))}, SavedBitmap(838, 160, pattern)},
        {"it4600-full", false, kCapture, {ShipMessage(GreyBitmap(640, 160, pattern))}, SavedBitmap(640, 160, pattern)},
        {"xenon-two-dark", true, kCapture, twoDark, SavedBitmap(64, 32, uniform(101))},
        {"xenon-ten-dark", true, kCapture, dark(10), SavedBitmap(64, 32, uniform(100))},
        {"it4600-dark", false, kCapture, dark(1), SavedBitmap(64, 32, uniform(91))},
        {"wrong-header", false, kCapture, {ShipMessage(GreyBitmap(16, 8, uniform(200)), "IMGSHP2X0")}, ""},
        {"silent", true, ScannerPlays::kSilent, {}, ""},
        {"stalled-body", true, ScannerPlays::kStall, {StalledMessage()}, ""},
    };
}

}  // namespace scannertest
