/*
 * Turns a folder holding a manifest and BMP pictures into labels ready for the benchmark, drawing
 * the folder's contents first when asked. GenerateLabelSet runs the generator as a child process,
 * waits for it to succeed, then goes through the same LoadLabelSet that reads an existing folder.
 * For each manifest line, loading splits the columns, fills a Label, reads its picture as grey
 * pixels and, last, derives the expected answer from the filled fields. Failures come back as
 * false, with a reason text from the two set functions.
 */
#include "bench/decode/LabelSet.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "bench/decode/AnswerForm.h"

namespace benchdecode {

namespace {

// Indexed by the numeric value of Kind, so the names must stay in the enum's order.
constexpr const char* kKindNames[kKindCount] = {"expiration", "voucher", "generic", "rows", "mynumber", "mrz"};

// Empty parts in the middle are kept, so columns hold their positions; an empty text gives no
// parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added here: "a|"
    // gives "a" and "". A manifest line that ends in a tab thus keeps its empty sixth column.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The whole text must be a decimal number: "12x", an empty text, a leading space or a value beyond
// 32 bits fails.
bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// Little-endian read from the highest byte down: 36 04 gives 0x04, then 0x0436 = 1078. It checks
// no bounds, so the caller must have checked the size.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int32_t bytes) {
    uint32_t v = 0;
    for (int32_t i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

// The weights add up to 1000 and the 500 rounds to nearest, so white gives 255500 / 1000 = 255 and
// cannot overflow the byte.
uint8_t Grey(uint8_t blue, uint8_t green, uint8_t red) {
    return uint8_t((uint32_t(red) * 299u + uint32_t(green) * 587u + uint32_t(blue) * 114u + 500u) / 1000u);
}

}  // namespace

const char* KindName(Kind kind) { return kKindNames[int32_t(kind)]; }

// An unknown name leaves kind untouched.
bool KindFromName(const std::string& name, Kind& kind) {
    for (int32_t i = 0; i < kKindCount; ++i) {
        if (name == kKindNames[i]) {
            kind = Kind(i);
            return true;
        }
    }
    return false;
}

int32_t Label::Number(const char* key, int32_t fallback) const {
    const auto it = fields.find(key);
    int32_t v = 0;
    return it != fields.end() && ParseInt(it->second, v) ? v : fallback;
}

std::string Label::Field(const char* key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

/*
 * ReadGreyBmp: reads an uncompressed BMP of 8 bits with a palette or of 24 bits into grey pixels
 * (palette colours and pixels weighted 299/587/114), first row first whatever the file's row
 * order. Returns false for any other form or a file shorter than its header says.
 */
bool ReadGreyBmp(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 54 bytes cover both headers, which makes every fixed-offset read below valid.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = Le(b, 10, 4);
    const uint32_t infoSize = Le(b, 14, 4);
    const int32_t w = int32_t(Le(b, 18, 4));
    const int32_t h = int32_t(Le(b, 22, 4));
    const uint32_t bits = Le(b, 28, 2);
    const uint32_t compression = Le(b, 30, 4);
    uint32_t colours = Le(b, 46, 4);
    // A negative height marks top-down rows and is negated below; INT32_MIN has no positive
    // counterpart.
    if (compression != 0 || (bits != 8 && bits != 24) || w <= 0 || h == 0 || h == INT32_MIN) return false;
    const bool topDown = h < 0;
    const int32_t rows = topDown ? -h : h;
    // File rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as
    // 16.
    const uint64_t stride = (uint64_t(w) * (bits / 8) + 3u) & ~uint64_t(3);
    // Done in 64 bits, where even the largest width and height do not wrap; the pixel loop relies
    // on this check.
    if (uint64_t(offset) + stride * uint64_t(rows) > b.size()) return false;
    uint8_t palette[256];
    if (bits == 8) {
        // A count of 0 means the full palette in a BMP.
        if (colours == 0 || colours > 256) colours = 256;
        const size_t at = 14 + size_t(infoSize);
        if (at + size_t(colours) * 4 > b.size()) return false;
        // All 256 entries are set, so a pixel index beyond the stored colours reads as black, not
        // as an unset value.
        for (uint32_t i = 0; i < 256; ++i)
            palette[i] = i < colours ? Grey(b[at + i * 4], b[at + i * 4 + 1], b[at + i * 4 + 2]) : 0;
    }
    width = w;
    height = rows;
    pixels.assign(size_t(w) * size_t(rows), 0);
    for (int32_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last row first: with 3 rows, y = 0 reads stored row 2.
        const size_t src = size_t(offset) + size_t(stride) * size_t(topDown ? y : rows - 1 - y);
        uint8_t* dst = pixels.data() + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            dst[x] = bits == 8 ? palette[b[src + size_t(x)]]
                               : Grey(b[src + size_t(x) * 3], b[src + size_t(x) * 3 + 1], b[src + size_t(x) * 3 + 2]);
        }
    }
    return true;
}

/*
 * LoadLabelSet: reads <folder>/labels.tsv (name, kind, width, height, rows joined by '|',
 * key=value fields joined by ';') and the BMP of each line, and appends the labels with their
 * expected answers. Any unreadable line or picture fails the whole set.
 */
bool LoadLabelSet(const std::string& folder, const std::string& set, std::vector<Label>& labels,
                  std::string& error) {
    const std::string manifest = folder + "/labels.tsv";
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
        error = "cannot read " + manifest;
        return false;
    }
    std::string line;
    int32_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> cols = Split(line, '\t');
        Label l;
        l.set = set;
        // The column count is tested first, since the later conditions index into cols.
        if (cols.size() < 6 || !KindFromName(cols[1], l.kind) || !ParseInt(cols[2], l.width) ||
            !ParseInt(cols[3], l.height)) {
            error = manifest + ":" + std::to_string(lineNumber) + ": malformed line";
            return false;
        }
        l.name = cols[0];
        l.rows = Split(cols[4], '|');
        for (const std::string& kv : Split(cols[5], ';')) {
            // Only the first '=' splits, so a value may contain more; a piece without one is
            // ignored, and a repeated key keeps its last value.
            const size_t eq = kv.find('=');
            if (eq != std::string::npos) l.fields[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        int32_t w = 0, h = 0;
        if (!ReadGreyBmp(folder + "/" + l.name + ".bmp", w, h, l.pixels) || w != l.width || h != l.height) {
            error = "cannot read the picture " + folder + "/" + l.name + ".bmp";
            return false;
        }
        l.expected = ExpectedAnswer(l);
        // Labels appended before a later line fails stay in the vector, so a caller must not take
        // them for a full set.
        labels.push_back(std::move(l));
    }
    return true;
}

bool GenerateLabelSet(const std::string& labelgen, const std::string& folder, const std::string& set,
                      const std::string& seed, std::vector<Label>& labels, std::string& error) {
    struct stat st;
    // mkdir makes only the last folder of the path; its parent must exist.
    if (stat(folder.c_str(), &st) != 0 && mkdir(folder.c_str(), 0755) != 0) {
        error = "cannot make " + folder;
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start " + labelgen;
        return false;
    }
    if (pid == 0) {
        execl(labelgen.c_str(), labelgen.c_str(), folder.c_str(), set.c_str(), seed.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and the non-zero status makes the parent report a failure.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = labelgen + " failed on the " + set + " set";
        return false;
    }
    return LoadLabelSet(folder, set, labels, error);
}

}  // namespace benchdecode
