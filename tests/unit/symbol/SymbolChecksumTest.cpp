// Every symbol of a few thousand requests over the option space, compared with a list of
// checksums kept in the fixtures: a change to the encoder that is meant to keep the symbols (a
// faster search, a cache) must keep every one of them bit for bit.
//
// The test writes the list it computed to "symbol_checksums.txt" in its work folder; after a change
// that is meant to alter symbols, that file replaces tests/fixtures/symbol/checksums.txt.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "symbol/AztecSymbol.h"

using namespace Tarsido;

namespace {

// A small deterministic generator, the same on every build.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
    int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }

private:
    uint32_t state_;
};

enum class Kind { kCommands, kCapitals, kLower, kDigits, kBinary, kPunctuation, kMixed, kEscapes, kCount };
const char* const kKindNames[] = {"commands", "capitals", "lower", "digits", "binary", "punct", "mixed", "escapes"};

std::string Text(Kind kind, int32_t length, Lcg& r) {
    static const char* const kCommands[] = {"DTPENA1", "OCREXP0", "TIMEOUT0300", "OCRALLDCD1", "OCRVCHLEN12",
                                            "DBGHDRENA0", "IMGSNP1P0L", "OCRGENFMT\"99-AA.99\"", "ocrgrp:a-z,0-9"};
    static const char* const kPieces[] = {"ab", "CD", "12345", ". ", ", ", ": ", "\r\n", "@~", "!?", "\x01\x1b",
                                          "\xe9\xff", "x y", "987654321012", "Q"};
    std::string s;
    while (static_cast<int32_t>(s.size()) < length) {
        switch (kind) {
            case Kind::kCommands:
                if (!s.empty()) s += ';';
                s += kCommands[r.Below(9)];
                break;
            case Kind::kCapitals: s += static_cast<char>(r.Below(8) == 0 ? ' ' : 'A' + r.Below(26)); break;
            case Kind::kLower: s += static_cast<char>(r.Below(8) == 0 ? ' ' : 'a' + r.Below(26)); break;
            case Kind::kDigits: s += static_cast<char>(r.Below(40) == 0 ? '.' : '0' + r.Below(10)); break;
            case Kind::kBinary: s += static_cast<char>(r.Below(256)); break;
            case Kind::kPunctuation: s += "!\"#$%&'()*+,-./:;<=>?[]{} \r\n"[r.Below(28)]; break;
            case Kind::kMixed: s += kPieces[r.Below(14)]; break;
            case Kind::kEscapes: {
                static const char* const kEscaped[] = {"\x1b\x1b", "\x1b" "0", "\x1b" "212", "\x1b" "3123", "A", "b7",
                                                       "\x1b" "6123456"};
                s += kEscaped[r.Below(7)];
                break;
            }
            case Kind::kCount: break;
        }
    }
    if (kind != Kind::kEscapes) s.resize(static_cast<size_t>(length));  // a cut escape is malformed
    return s;
}

struct Request {
    std::string description;
    std::string text;
    SymbolOptions options;
};

Request MakeRequest(Lcg& r) {
    Request q;
    const Kind kind = static_cast<Kind>(r.Below(static_cast<int32_t>(Kind::kCount)));
    // Lengths spread over the orders of magnitude: most symbols are short, some fill 22 layers.
    const int32_t scale = r.Below(4);
    const int32_t longest = scale == 0 ? 8 : scale == 1 ? 60 : scale == 2 ? 400 : 2000;
    const int32_t length = r.Between(1, longest);
    q.text = Text(kind, length, r);
    SymbolOptions& o = q.options;
    const int32_t level = r.Below(10);
    // Fixed sizes near what the text needs, so that most of them hold it.
    const int32_t fewestLayers = length / 70 + 1;
    o.ecLevel = level < 4                    ? 0
                : level < 6                  ? r.Between(1, 99)
                : level == 6 && length <= 60 ? r.Between(101, 104)
                : level < 9                  ? 200 + r.Between(fewestLayers < 32 ? fewestLayers : 32, 32)
                                             : 300;
    o.menu = r.Below(2);
    if (o.menu != 0 && o.ecLevel > 222 && o.ecLevel < 300) o.ecLevel -= 10;
    o.escape = kind == Kind::kEscapes ? 1 : r.Below(6) == 0;
    o.reverse = r.Below(5) == 0;
    if (r.Below(4) == 0) {
        o.symbolCount = r.Between(2, 8);
        // Append IDs of capitals: what a header costs is then 5 bits a character.
        const int32_t idLength = r.Below(3) == 0 ? 0 : r.Between(1, r.Below(4) == 0 ? 27 : 5);
        for (int32_t i = 0; i < idLength; ++i) o.appendId[i] = static_cast<char>('A' + r.Below(26));
    }
    std::ostringstream d;
    d << kKindNames[static_cast<int32_t>(kind)] << '/' << length << " e" << o.ecLevel << (o.menu ? " m" : "")
      << (o.escape ? " f" : "") << (o.reverse ? " r" : "");
    if (o.symbolCount > 1) d << " n" << o.symbolCount << (o.appendId[0] != '\0' ? " i" : "") << o.appendId;
    q.description = d.str();
    return q;
}

// FNV-1a over the dimensions and the bitmap's bytes.
uint64_t Checksum(const SymbolBitmap& bitmap, const std::vector<uint8_t>& bits) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int32_t v : {bitmap.width, bitmap.height}) {
        for (int32_t k = 0; k < 4; ++k) add(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    }
    for (uint8_t b : bits) add(b);
    return h;
}

// The sizing pass, then the drawing pass: apart, or with the drawing pass taking over the sizing
// pass's work as the command front end runs them.
std::string DrawnLine(int32_t index, Request& q, bool handOver) {
    q.options.message = reinterpret_cast<const uint8_t*>(q.text.data());
    q.options.messageLength = static_cast<int32_t>(q.text.size());
    SymbolBitmap bitmap;
    SizedSymbol sized;
    SizedSymbol* work = handOver ? &sized : nullptr;
    const int64_t bytes = EncodeAztecSymbol(q.options, bitmap, 0, 0, work);
    std::vector<uint8_t> bits;
    int64_t drawn = 0;
    if (bytes > 0) {
        bits.assign(static_cast<size_t>(bytes), 0);
        bitmap.bits = bits.data();
        drawn = EncodeAztecSymbol(q.options, bitmap, 1, 0, work);
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d %d %d %lld %016llx", static_cast<int>(index), static_cast<int>(bitmap.width),
                  static_cast<int>(bitmap.height), static_cast<long long>(drawn),
                  static_cast<unsigned long long>(drawn > 0 ? Checksum(bitmap, bits) : 0));
    return line;
}

// The line of a request; both ways of running the passes must draw the same symbol.
std::string ChecksumLine(int32_t index, Request& q) {
    const std::string apart = DrawnLine(index, q, false);
    const std::string handedOver = DrawnLine(index, q, true);
    return apart == handedOver ? apart : apart + " / with the sizing pass's work " + handedOver;
}

constexpr int32_t kRequests = 4000;

}  // namespace

TEST(SymbolChecksums, EveryListedSymbolIsUnchanged) {
    std::vector<std::string> lines;
    Lcg r(19u);
    for (int32_t i = 0; i < kRequests; ++i) {
        Request q = MakeRequest(r);
        lines.push_back(ChecksumLine(i, q) + "  " + q.description);
    }
    std::ofstream out("symbol_checksums.txt", std::ios::binary);
    out << "# index width height bytes checksum, then the request (see tests/unit/symbol/SymbolChecksumTest.cpp)\n";
    for (const std::string& line : lines) out << line << '\n';
    out.close();

    std::ifstream in(VMR_FIXTURES_DIR "/symbol/checksums.txt", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no checksum list in the fixtures";
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    }
    ASSERT_EQ(expected.size(), lines.size());
    int32_t differing = 0;
    for (size_t i = 0; i < lines.size() && differing < 20; ++i) {
        if (lines[i] == expected[i]) continue;
        ++differing;
        ADD_FAILURE() << "computed: " << lines[i] << "\nlisted:   " << expected[i];
    }
}
