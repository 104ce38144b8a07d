// The command-line front end shared by every export: options, checks, message, encoding, output.
#pragma once

#include <cstdint>

#include "symbol/SymbolOptions.h"

namespace Tarsido {

constexpr int32_t kLongestFileName = 1999;  // a FileName of 2000 characters or more is refused
constexpr int32_t kLongestAppendId = kAppendIdCapacity - 1;

// Everything the options set: the symbol request and the output settings beside it.
struct CommandSettings {
    SymbolOptions options;
    int32_t xDimension = 1;
    int32_t symbolHeight = 0;  // pixels; above 0 it replaces the X-dimension
    int32_t undercut = 0;
    int32_t dotDimension = 10; // thousandths of an inch
    int32_t listing = 0;
    int32_t plot = 0;
    bool appendIdRefused = false;  // over 27 characters, or a space in it
};

// The output step of the bitmap tool, chosen by the export that runs it.
enum class BitmapOutput { kWidth, kByteArray, kSaveBitmap };

struct BitmapRequest {
    BitmapOutput output = BitmapOutput::kWidth;
    uint8_t* pixels = nullptr;  // byte array, may be null
    int32_t size = 0;           // bytes available in pixels
    const char* path = nullptr; // BMP file, NUL-terminated
    int32_t width = -1;         // the width step's answer: side in pixels
};

int32_t ParseNumber(const char* text);
int32_t ParseCommandOptions(int32_t argc, const char* const* argv, CommandSettings& settings);
int32_t CheckCommandSettings(const char* fileName, const CommandSettings& settings);
int32_t EffectiveXDimension(const CommandSettings& settings, int32_t symbolHeightModules);
void PrintBitmapUsage();
void PrintTiffUsage();
int32_t RunBitmapCommand(int32_t argc, const char* const* argv, BitmapRequest& request);
int32_t RunTiffCommand(int32_t argc, const char* const* argv);

}  // namespace Tarsido
