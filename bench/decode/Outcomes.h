// One line per decoded label, the same for the benchmark's outcome file and the golden outcomes
// that guard speed-ups: what the decode answered and where, never how long it took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchdecode {

// A text row's four corners in whole image pixels: top left, top right, bottom right, bottom left.
struct RowCorners {
    int32_t x[4] = {};
    int32_t y[4] = {};
};

struct OutcomeLine {
    std::string name;     // the label's file name without ".bmp"
    int32_t result = -1;  // -1, or the answer's length without its header
    int32_t error = 0;    // the error code after the decode
    std::string decoder;  // the decoder the header names
    std::string answer;   // the answer without its header
    bool withRows = false;  // the row corners are known (the rows field is written)
    std::vector<RowCorners> rows;
};

// "name<TAB>result<TAB>error<TAB>decoder<TAB>answer", then with the rows known "<TAB>rows": each
// row "x0,y0 x1,y1 x2,y2 x3,y3", rows joined by ";", "-" for none. Tabs, line ends and
// backslashes in the texts are escaped as \t, \n, \r, \\. No line end.
std::string FormatOutcome(const OutcomeLine& line);

// The text with tabs, line ends and backslashes escaped as above.
std::string Escaped(const std::string& text);

}  // namespace benchdecode
