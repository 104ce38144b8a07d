/*
 * Turns a decode's outcome into one tab-separated line of text, escaping the decoder and answer so
 * that a tab or line end inside them cannot split a field or a line.
 */
#include "bench/decode/Outcomes.h"

namespace benchdecode {

std::string Escaped(const std::string& text) {
    std::string out;
    // A backslash is doubled as well, so a backslash followed by t stays distinct from an escaped
    // tab.
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string FormatOutcome(const OutcomeLine& line) {
    std::string out = line.name + '\t' + std::to_string(line.result) + '\t' + std::to_string(line.error) + '\t' +
                      Escaped(line.decoder) + '\t' + Escaped(line.answer);
    if (!line.withRows) return out;
    out += '\t';
    // The dash keeps known but empty rows distinct from rows left out.
    if (line.rows.empty()) out += '-';
    for (size_t r = 0; r < line.rows.size(); ++r) {
        if (r > 0) out += ';';
        for (int32_t k = 0; k < 4; ++k) {
            if (k > 0) out += ' ';
            out += std::to_string(line.rows[r].x[k]) + ',' + std::to_string(line.rows[r].y[k]);
        }
    }
    return out;
}

}  // namespace benchdecode
