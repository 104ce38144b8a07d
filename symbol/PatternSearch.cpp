#include "symbol/PatternSearch.h"

#include <cstdlib>

#include "symbol/MessageSymbols.h"

namespace Tarsido {

namespace {

// Latch costs in bits (rows: from U, L, M, P, D; columns: to U, L, M, P, D, B) and the letters
// each latch appends to a pattern. The costs into B include the 5-bit byte count.
constexpr int32_t kLatchCost[5][kModeCount] = {
    {0, 5, 5, 10, 5, 10},
    {10, 0, 5, 10, 5, 10},
    {5, 5, 0, 5, 10, 10},
    {5, 10, 10, 0, 10, 15},
    {4, 9, 9, 14, 0, 14},
};
constexpr const char* kLatchLetters[5][kModeCount] = {
    {"", "L", "M", "MP", "D", "B"},
    {"MU", "", "M", "MP", "D", "B"},
    {"U", "L", "", "P", "UD", "B"},
    {"U", "UL", "UM", "", "UD", "UB"},
    {"U", "UL", "UM", "UMP", "", "UB"},
};

constexpr int32_t CountLetters(const char* letters) {
    int32_t n = 0;
    while (letters[n] != '\0') ++n;
    return n;
}

// The number of letters of each latch, worked out at compile time.
struct LatchLetterCounts {
    int32_t counts[5][kModeCount] = {};
    constexpr LatchLetterCounts() {
        for (int32_t i = 0; i < 5; ++i) {
            for (int32_t j = 0; j < kModeCount; ++j) counts[i][j] = CountLetters(kLatchLetters[i][j]);
        }
    }
};
constexpr LatchLetterCounts kLatchLetterCounts{};

constexpr const char* kReturnLetters[kModeCount] = {"U", "L", "M", "", "", ""};

constexpr int32_t kEmptyPattern = -1;

// One token of a pattern text: a pending count and latch or shift letters. Patterns share their
// prefixes, so copying a pattern is copying a node index; the text is written out only at the end.
struct PatternNode {
    int32_t parent;
    int32_t length;   // characters of the whole pattern text up to and with this token
    int32_t pending;  // written in decimal when not 0
    const char* letters;
};

// A pattern as the search holds it: a node and, until something is appended after it, its last
// token kept aside, so that the many latches that are never built upon cost no node.
struct Pattern {
    int32_t node = kEmptyPattern;
    int32_t pending = 0;
    const char* letters = nullptr;  // the token kept aside, or none
    int32_t length = 0;             // characters of the whole text, the token aside included
};

int32_t DecimalDigits(int32_t v) {
    if (v <= 0) return 0;
    if (v < 10) return 1;
    if (v < 100) return 2;
    if (v < 1000) return 3;
    if (v < 10000) return 4;
    int32_t n = 4;
    for (v /= 10000; v > 0; v /= 10) ++n;
    return n;
}

// Writes the decimal value (when not 0) and the letters; returns the number of characters.
int32_t FormatToken(int32_t pending, const char* letters, char* out) {
    int32_t n = DecimalDigits(pending);
    for (int32_t i = n - 1, v = pending; i >= 0; --i, v /= 10) out[i] = static_cast<char>('0' + v % 10);
    for (int32_t i = 0; letters[i] != '\0'; ++i) out[n++] = letters[i];
    return n;
}

// The work memory of one search: per mode a cost, a pending count and a pattern, for the current
// and for the next input position.
class PatternWork {
public:
    PatternWork() = default;
    ~PatternWork() { std::free(nodes_); }
    PatternWork(const PatternWork&) = delete;
    PatternWork& operator=(const PatternWork&) = delete;

    int32_t cost[kModeCount] = {};
    int32_t count[kModeCount] = {};
    Pattern pattern[kModeCount] = {};
    int32_t nextCost[kModeCount] = {};
    int32_t nextCount[kModeCount] = {};
    Pattern nextPattern[kModeCount] = {};
    int32_t returnMode = kUpper;
    bool outOfMemory = false;

    // pattern[to] := pattern[from], the pending count of from, the latch letters.
    void LatchPattern(int32_t from, int32_t to) {
        if (from == kBinary) {
            pattern[to] = Extended(pattern[from], count[from], kReturnLetters[to], 1);
        } else {
            pattern[to] = Extended(pattern[from], count[from], kLatchLetters[from][to], kLatchLetterCounts.counts[from][to]);
        }
        count[to] = 0;
    }

    // The next pattern of a mode becomes its pattern, its pending count and a shift letter.
    void ShiftPattern(int32_t mode, const char* letter, int32_t bits) {
        nextPattern[mode] = Extended(pattern[mode], count[mode], letter, 1);
        nextCost[mode] = cost[mode] + bits;
        nextCount[mode] = 0;
    }

    // Writes the pattern text and a final pending count; false when it does not fit.
    bool Write(Pattern& p, int32_t pending, char* out, int32_t capacity) {
        Settle(p);
        if (outOfMemory) return false;
        const int32_t total = Length(p.node) + DecimalDigits(pending);
        if (total + 1 > capacity) return false;
        out[total] = '\0';
        FormatToken(pending, "", out + Length(p.node));
        for (int32_t at = p.node; at != kEmptyPattern; at = nodes_[at].parent) {
            const PatternNode& n = nodes_[at];
            FormatToken(n.pending, n.letters, out + Length(n.parent));
        }
        return true;
    }

private:
    int32_t Length(int32_t node) const { return node == kEmptyPattern ? 0 : nodes_[node].length; }

    // The pattern p followed by a token; p's own token aside becomes a node first.
    Pattern Extended(Pattern& p, int32_t pending, const char* letters, int32_t letterCount) {
        Settle(p);
        Pattern e;
        e.node = p.node;
        e.pending = pending;
        e.letters = letters;
        e.length = p.length + DecimalDigits(pending) + letterCount;
        return e;
    }

    void Settle(Pattern& p) {
        if (p.letters == nullptr) return;
        if (used_ == capacity_ && !Grow()) {
            outOfMemory = true;
            return;
        }
        PatternNode& n = nodes_[used_];
        n.parent = p.node;
        n.pending = p.pending;
        n.letters = p.letters;
        n.length = p.length;
        p.node = used_++;
        p.letters = nullptr;
    }

    bool Grow() {
        const int32_t wanted = capacity_ == 0 ? 512 : capacity_ * 2;
        if (wanted <= capacity_ || wanted > (1 << 24)) return false;
        void* more = std::realloc(nodes_, static_cast<size_t>(wanted) * sizeof(PatternNode));
        if (more == nullptr) return false;
        nodes_ = static_cast<PatternNode*>(more);
        capacity_ = wanted;
        return true;
    }

    PatternNode* nodes_ = nullptr;
    int32_t used_ = 0;
    int32_t capacity_ = 0;
};

bool IsFlagDigit(int32_t s, int32_t highest) { return s >= '0' && s <= highest; }

}  // namespace

/*
 * FindBestPattern
 *   Searches the cheapest encodation of the input symbols from the state's message position (after
 *   the header) over the six modes, one symbol at a time. The search ends at the end of the input,
 *   or after the symbol at which the best cost reaches `limit` bits.
 *   Returns 1 with the best pattern text in state.pattern and its cost in bits in state.count, or 0
 *   for a malformed escape, a pattern text longer than 2044 characters or no work memory. The
 *   message position is left where the search began; the header position is reset to 0 first.
 */
int32_t FindBestPattern(EncoderState& state, const SymbolOptions& options, int32_t limit) {
    PatternWork w;
    for (int32_t m = 0; m < kModeCount; ++m) w.cost[m] = kUnreachableCost;
    w.cost[kUpper] = 0;
    const int32_t start = state.messagePosition;
    state.headerPosition = 0;
    int32_t best = kUpper;
    int32_t status = 1;

    for (;;) {
        const int32_t s = NextMessageSymbol(options, state);
        if (s == kEndOfInput) break;
        if (s == kMalformedEscape) {
            status = 0;
            break;
        }

        // Back from a binary run to the mode it was entered from.
        if (w.cost[kBinary] < w.cost[w.returnMode]) {
            w.LatchPattern(kBinary, w.returnMode);
            w.cost[w.returnMode] = w.cost[kBinary];
        }
        // Latches, updated in place so that a later source sees the earlier improvements.
        for (int32_t i = kUpper; i <= kDigit; ++i) {
            if (w.cost[i] >= kUnreachableCost) continue;  // improves nothing
            for (int32_t j = kUpper; j <= kBinary; ++j) {
                if (i == j) continue;
                if (w.cost[i] + kLatchCost[i][j] < w.cost[j]) {
                    w.LatchPattern(i, j);
                    w.cost[j] = w.cost[i] + kLatchCost[i][j];
                    if (j == kBinary) w.returnMode = i <= kMixed ? i : kUpper;
                }
            }
        }

        // Coding the symbol in each mode that can code it.
        const int32_t* codes = ModeCodeRow(s);
        int32_t flagExtra = 0;
        for (int32_t i = kUpper; i <= kBinary; ++i) {
            w.nextCost[i] = kUnreachableCost;
            w.nextCount[i] = 0;
            w.nextPattern[i] = Pattern();
        }
        for (int32_t i = kUpper; i <= kBinary; ++i) {
            if (codes[i] == 0) continue;
            w.nextPattern[i] = w.pattern[i];
            w.nextCount[i] = w.count[i] + 1;
            w.nextCost[i] = w.cost[i] + kModeBits[i];
            if (i == kBinary && w.nextCount[i] == 32) w.nextCost[i] += 11;
            if (s == kFlag) {
                const int32_t n = NextMessageSymbol(options, state);
                if (!IsFlagDigit(n, '6')) {
                    status = 0;
                    break;
                }
                flagExtra = 3;
                for (int32_t d = 0; d < n - '0'; ++d) {
                    if (!IsFlagDigit(NextMessageSymbol(options, state), '9')) status = 0;
                    flagExtra += 4;
                }
                w.nextCost[i] += flagExtra;
            } else if (s >= kPairCrLf && i != kPunct) {  // a pair as two codes
                w.nextCost[i] += kModeBits[i];
                ++w.nextCount[i];
                if (i == kBinary && w.nextCount[i] == 32) w.nextCost[i] += 11;
            }
        }
        if (status == 0) break;

        // Shifts for exactly one symbol.
        if (codes[kUpper] != 0) {
            if (w.cost[kLower] + 10 < w.nextCost[kLower]) w.ShiftPattern(kLower, "u", 10);
            if (w.cost[kDigit] + 9 < w.nextCost[kDigit]) w.ShiftPattern(kDigit, "u", 9);
        }
        if (codes[kPunct] != 0) {
            for (int32_t i = kUpper; i <= kMixed; ++i) {
                if (w.cost[i] + flagExtra + 10 < w.nextCost[i]) w.ShiftPattern(i, "p", flagExtra + 10);
            }
            if (w.cost[kDigit] + flagExtra + 9 < w.nextCost[kDigit]) w.ShiftPattern(kDigit, "p", flagExtra + 9);
        }

        // Commit.
        best = kUpper;
        for (int32_t i = kUpper; i <= kBinary; ++i) {
            w.cost[i] = w.nextCost[i];
            w.count[i] = w.nextCount[i];
            w.pattern[i] = w.nextPattern[i];
            if (w.pattern[i].length > kPatternLimit) status = 0;
            if (w.cost[i] < w.cost[best]) best = i;
        }
        if (w.outOfMemory) status = 0;
        if (status == 0 || w.cost[best] >= limit) break;
    }

    state.messagePosition = start;
    if (status == 0) return 0;
    if (!w.Write(w.pattern[best], w.count[best], state.pattern, static_cast<int32_t>(sizeof state.pattern))) return 0;
    state.count = w.cost[best];
    return 1;
}

}  // namespace Tarsido
