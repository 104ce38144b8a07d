// The answer each label should give, in the form Mirelda answers it, and Tesseract's text brought
// into the same form.
#pragma once

#include <string>

#include "bench/decode/LabelSet.h"

namespace benchdecode {

// Expiration dates in ISO 8601 (YYYY-MM-DD, YYYY-MM without day); vouchers, generic strings and
// My Numbers without separators or spaces; rows and MRZ lines joined by ",".
std::string ExpectedAnswer(const Label& label);

// Tesseract's text in the answer's form: dates read in the label's printed order and written as
// ISO 8601 under the same rules the expiration reader applies (years 2000..2099, real days),
// separators and spaces dropped, lines joined by ",". Empty when nothing answer-like was read.
std::string NormaliseTesseract(const Label& label, const std::string& text);

// "YYYY-MM-DD" (or "YYYY-MM" for day 0) when the date is valid and its year lies in 2000..2099,
// otherwise empty.
std::string IsoDate(int32_t year, int32_t month, int32_t day);

}  // namespace benchdecode
