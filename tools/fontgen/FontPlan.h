// What the default data folder holds: the OCR list files, the font list each names, the font files
// of each list with the typefaces, sizes and characters their references are made from, and the
// sampling options with which each list's reading samples its characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// How a reference character is drawn.
enum class DrawKind { Face, Dots };

struct DrawStyle {
    const char* name;      // short name in notes and sample names
    DrawKind kind;
    const char* face;      // typeface file (Face)
    int32_t size;          // cap height in pixels (Face); dot pitch in pixels (Dots)
    int32_t embolden;      // pixels of extra stroke on each side (Face)
    int32_t columns;       // 5 or 7 (Dots)
    int32_t radius;        // dot radius in pixels (Dots)
};

// One character of a font: the text drawn (UTF-8) and the code stored in the font file.
struct FontChar {
    std::string drawn;
    char code;
};

// A run of characters drawn in one style.
struct FontPart {
    const DrawStyle* style;
    std::vector<FontChar> chars;
};

struct FontFilePlan {
    std::string file;      // name in the data folder
    std::string title;     // chosen on purpose: some title beginnings switch reading rules
    std::string notes;
    int32_t fitParameter;  // sampling options of the reading the font serves
    int32_t samplingMode;
    std::vector<FontPart> parts;
    bool fourier = false;  // a Fourier font (XML), else a matrix font (text form)
    bool rowBoxes = true;  // may be sampled from the boxes a row finder gives (fontgen --row-boxes)
    int32_t GlyphCount() const;
};

struct ListPlan {
    std::string listFile;    // OCR list file
    std::string fontList;    // font list it names
    std::string fontTag;
    std::string formatFile;  // empty: the reading takes no format file
    std::string formatTag;
    std::vector<FontFilePlan> fonts;
};

// Every list of the default folder, in a fixed order.
const std::vector<ListPlan>& DataPlan();
// The generic format file, named by the generic lists.
const char* GenericFormatFile();

// Characters of a text whose every byte is drawn as itself.
std::vector<FontChar> Chars(const std::string& ascii);
// The typeface files the plan draws with.
std::vector<std::string> PlanTypefaces();

}  // namespace fontgen
