// The labels of one benchmark run: what labelgen's manifest says of each label and its grey pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace benchdecode {

// The kinds a label can be, in the order the benchmark reads them; each has its own settings.
enum class Kind { Expiration, Voucher, Generic, Rows, MyNumber, Mrz };
constexpr int32_t kKindCount = 6;

const char* KindName(Kind kind);
// The kind of a manifest name ("expiration", "voucher", "generic", "rows", "mynumber", "mrz").
bool KindFromName(const std::string& name, Kind& kind);

struct Label {
    std::string set;   // "clean", "varied", or the folder's name
    std::string name;  // file name without ".bmp"
    Kind kind = Kind::Expiration;
    int32_t width = 0, height = 0;
    std::vector<std::string> rows;             // printed rows, top first
    std::map<std::string, std::string> fields;  // key=value fields of the manifest
    std::vector<uint8_t> pixels;               // grey, first row first, rows width bytes apart
    std::string expected;                      // the answer Mirelda should give

    // A manifest field as a number, or fallback when it is absent or not a number.
    int32_t Number(const char* key, int32_t fallback) const;
    std::string Field(const char* key) const;
};

// Reads <folder>/labels.tsv and every BMP it names. On failure returns false with the reason.
bool LoadLabelSet(const std::string& folder, const std::string& set, std::vector<Label>& labels,
                  std::string& error);

// Has labelgen draw the set with the seed into folder (made when missing), then loads it.
bool GenerateLabelSet(const std::string& labelgen, const std::string& folder, const std::string& set,
                      const std::string& seed, std::vector<Label>& labels, std::string& error);

// Reads an 8-bit palette or 24-bit BMP into grey pixels, first row first.
bool ReadGreyBmp(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);

}  // namespace benchdecode
