// The outputs of a drawn module bitmap: 1-bit BMP file, pixel array, 1-bit TIFF file, console plot.
#pragma once

#include <cstdint>
#include <cstdio>

#include "symbol/SymbolBitmap.h"

namespace Tarsido {

constexpr int64_t kBitmapHeaderBytes = 62;
constexpr int64_t kTiffHeaderBytes = 174;
constexpr int64_t kLargestImageSide = 65535;  // pixels; the TIFF header holds the sides in 16 bits
constexpr const char* kTiffFileName = "aztec.tif";

int64_t BitmapFileBytes(const SymbolBitmap& bitmap, int32_t x);
int64_t PixelArrayBytes(const SymbolBitmap& bitmap, int32_t x);
int32_t WriteBitmapHeader(const SymbolBitmap& bitmap, int32_t x, std::FILE* file);
int32_t WriteSymbolBitmap(const char* path, const SymbolBitmap& bitmap, int32_t x);
void FillPixelArray(const SymbolBitmap& bitmap, int32_t x, uint8_t* pixels);
int32_t WriteTiffHeader(const SymbolBitmap& bitmap, int32_t x, std::FILE* file, int32_t dot);
int32_t WriteTiffFile(int32_t x, int32_t undercut, int32_t dot, const SymbolBitmap& bitmap);
void PlotSymbol(const SymbolBitmap& bitmap);

}  // namespace Tarsido
