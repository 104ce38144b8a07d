// Fresh renderings for the data self-test: rows of every font's characters drawn at sizes the
// references were not made from, blurred and noisy, inverted and tilted, saved as BMP pictures
// with a manifest of their character quads. The self-test reads them (natively and under Wine,
// where there is no FreeType) and checks that the generated fonts read them.
#pragma once

#include <cstdint>
#include <string>

namespace fontgen {

// Manifest line: picture, list file, font file, style_variant, inverted (0 or 1), text, count,
// then count quads of 8 numbers (1/32 pixel, corners top-left, top-right, bottom-right,
// bottom-left).
inline constexpr char kManifestName[] = "samples.txt";
// Rows for the Fourier fonts, traced by the outline finder: picture, list file, font file,
// style_variant, inverted, text, then the scan line's two ends in whole pixels.
inline constexpr char kFourierManifestName[] = "fourier_samples.txt";

// Writes the pictures and the manifest into the folder. Returns false when a file cannot be
// written or a character cannot be drawn.
bool WriteCheckSamples(const std::string& folder, bool rowBoxes = false);

}  // namespace fontgen
