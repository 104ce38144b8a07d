// Image capture from a Xenon 1900 or IT4600 scanner over the serial link: the snap and ship
// commands, the ship header, the BMP body and the brightness test that decides on another picture.
// The picture lands in the process-wide capture image.
#pragma once

#include <cstdint>

#include "base/BitmapImage.h"

namespace Velmora {

inline constexpr int32_t kScannerXenon1900 = 0;
inline constexpr int32_t kScannerIt4600 = 2;

// Most bytes of a BMP body taken from the scanner; a longer body is cut here.
inline constexpr int32_t kCaptureBodyLimit = 536320;
// Bytes of the BMP file and info headers, the least a body can be.
inline constexpr int32_t kBitmapHeadersSize = 54;

// The process-wide capture state, with its load-time values.
struct CaptureState {
    int32_t model = kScannerXenon1900;
    int32_t fullFrame = 1;  // 1: the whole picture; 0 (as the capture exports set it): a band
    int32_t width = 0;      // picture size of the model
    int32_t height = 0;
    int32_t windowLeft = 0;  // window requested from the scanner, pixels, inclusive
    int32_t windowTop = 0;
    int32_t windowRight = 639;
    int32_t windowBottom = 479;
    int32_t bodyLength = 0;  // bytes held in the body buffer
};

CaptureState& Capture();
const uint8_t* CaptureBody();
BitmapImage& CaptureBitmap();

int32_t CaptureImage();
int32_t SendSnapCommand(bool first);
int32_t SendShipCommand();
int32_t ReadShipHeader(int64_t& bodyLength);
int32_t ReceiveImage();
void SetCaptureWindow();
bool IsImageBright(const BitmapImage& image);

// Unload: frees the capture image's pixel memory.
void ReleaseCaptureImage();

}  // namespace Velmora
