// The rules shared by every travel-document layout: check digits, filler trimming, dates, names
// and optional data fields.
#pragma once

#include <cstdint>

#include "text/ITravelDocument.h"

namespace Velmora::Ocr::OcrMrzParser {

// A running check-digit sum with the weights 7, 3, 1.
struct MrzCheckSum
{
    int32_t sum = 0;
    int32_t position = 0;
};

int32_t MrzCharValue(char c);
void AddCheckDigitChar(MrzCheckSum& sum, char c);
void AddCheckDigitSpan(MrzCheckSum& sum, const char* text, int32_t n);
bool CheckDigitMatches(const MrzCheckSum& sum, char checkDigit);

bool IsMrzChar(char c);
bool IsMrzDigit(char c);
int32_t TrimTrailingFiller(char* text, int32_t n);
bool IsValidMrzDate(const char* date, char checkDigit);
void ParseMrzName(const char* field, int32_t n, MrzNameField& out);

} // namespace Velmora::Ocr::OcrMrzParser
