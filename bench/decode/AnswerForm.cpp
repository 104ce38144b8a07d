#include "bench/decode/AnswerForm.h"

#include <cstdio>
#include <vector>

namespace benchdecode {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int32_t Value(const std::string& digits) {
    int32_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// The characters of text that keep() accepts.
template <typename Keep>
std::string Kept(const std::string& text, Keep keep) {
    std::string out;
    for (char c : text)
        if (keep(c)) out += c;
    return out;
}

// Lines of text with separators and spaces dropped, empty lines left out, joined by ",".
template <typename Keep>
std::string JoinedLines(const std::string& text, Keep keep) {
    std::string out, line;
    auto flush = [&] {
        const std::string kept = Kept(line, keep);
        if (!kept.empty()) out += (out.empty() ? "" : ",") + kept;
        line.clear();
    };
    for (char c : text) {
        if (c == '\n')
            flush();
        else
            line += c;
    }
    flush();
    return out;
}

// A date read from digit groups, as the expiration reader takes them: year 2 or 4 digits (two
// digits count from 2000), month and day of 1 or 2.
std::string DateFromGroups(const std::string& y, const std::string& m, const std::string& d) {
    if ((y.size() != 2 && y.size() != 4) || m.empty() || m.size() > 2 || d.size() > 2) return {};
    const int32_t year = y.size() == 2 ? 2000 + Value(y) : Value(y);
    if (d.empty()) return IsoDate(year, Value(m), 0);
    const int32_t day = Value(d);
    return day == 0 ? std::string() : IsoDate(year, Value(m), day);
}

std::string TesseractDate(const Label& label, const std::string& text) {
    std::vector<std::string> groups;
    std::string run;
    for (char c : text + ' ') {
        if (IsDigit(c)) {
            run += c;
        } else if (!run.empty()) {
            groups.push_back(run);
            run.clear();
        }
    }
    const std::string order = label.Field("order");
    if (groups.size() == 1) {
        // No separator: fixed widths, the year taking what the month and day leave.
        const std::string g = groups[0];
        if (g.size() != 6 && g.size() != 8) return {};
        const size_t yl = g.size() - 4;
        if (order == "dmy") return DateFromGroups(g.substr(4), g.substr(2, 2), g.substr(0, 2));
        if (order == "mdy") return DateFromGroups(g.substr(4), g.substr(0, 2), g.substr(2, 2));
        return DateFromGroups(g.substr(0, yl), g.substr(yl, 2), g.substr(yl + 2));
    }
    if (groups.size() == 2) {  // without day: the month leads except in year-month order
        return order == "ymd" ? DateFromGroups(groups[0], groups[1], "") : DateFromGroups(groups[1], groups[0], "");
    }
    if (groups.size() == 3) {
        if (order == "dmy") return DateFromGroups(groups[2], groups[1], groups[0]);
        if (order == "mdy") return DateFromGroups(groups[2], groups[0], groups[1]);
        return DateFromGroups(groups[0], groups[1], groups[2]);
    }
    return {};
}

}  // namespace

std::string IsoDate(int32_t year, int32_t month, int32_t day) {
    if (year < 2000 || year > 2099 || month < 1 || month > 12 || day < 0 || day > DaysInMonth(year, month)) return {};
    char text[40];
    if (day == 0)
        std::snprintf(text, sizeof text, "%04d-%02d", int(year), int(month));
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(year), int(month), int(day));
    return text;
}

/*
 * ExpectedAnswer: the answer text for the label from its manifest line: the date fields for
 * expiration labels, the number field for My Numbers, the printed rows for the other kinds.
 */
std::string ExpectedAnswer(const Label& label) {
    std::string joined;
    for (const std::string& row : label.rows) joined += (joined.empty() ? "" : "\n") + row;
    switch (label.kind) {
        case Kind::Expiration:
            return IsoDate(label.Number("year", 0), label.Number("month", 0), label.Number("day", 0));
        case Kind::MyNumber: return label.Field("number");
        case Kind::Voucher:
        case Kind::Generic: return Kept(joined, IsAlnum);
        case Kind::Rows: return JoinedLines(joined, IsAlnum);
        case Kind::Mrz: return JoinedLines(joined, [](char c) { return IsAlnum(c) || c == '<'; });
    }
    return {};
}

std::string NormaliseTesseract(const Label& label, const std::string& text) {
    switch (label.kind) {
        case Kind::Expiration: return TesseractDate(label, text);
        case Kind::MyNumber:
        case Kind::Voucher:
        case Kind::Generic: return Kept(text, IsAlnum);
        case Kind::Rows: return JoinedLines(text, IsAlnum);
        case Kind::Mrz: return JoinedLines(text, [](char c) { return IsAlnum(c) || c == '<'; });
    }
    return {};
}

}  // namespace benchdecode
