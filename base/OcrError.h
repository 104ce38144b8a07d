// The error records of the library: a fixed code and message per failure kind. The exports point
// the process's current error at one of them; hosts read it through VmrOcrErrorCode and
// VmrOcrErrorMessage.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

struct OcrError {
    int32_t code;         // 0 or negative
    const char* message;  // fixed text, never handed out by address
};

// Codes raised by the exports.
namespace OcrErrorCode {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kFontFiles = -2;         // initialisation could not load the font files
inline constexpr int32_t kPatternMatch = -7;      // BMP file unreadable or nothing read
inline constexpr int32_t kAnswerTooSmall = -8;    // the answer buffer cannot hold answer and NUL
inline constexpr int32_t kDecodeCharacters = -10; // verification with an expected length below 1
inline constexpr int32_t kNotInitialised = -11;   // decode or verification before initialisation
inline constexpr int32_t kVerification = -12;     // the read label does not match
}  // namespace OcrErrorCode

// There is one record per code from 0 down to -12.
inline constexpr int32_t kOcrErrorCount = 13;

}  // namespace Velmora::Ocr
