// Expiration dates: digit groups read from a label turned into a validated date and its answer
// text (ISO 8601 or JIS X 0301), steered by the expiration settings record, which also receives
// the parsed values.
#pragma once

#include <cstdint>

namespace Velmora::Menu {
struct OcrExpirationSetting;
}

namespace Velmora::Ocr {

int32_t ParseExpirationDate(const char* first, const char* second, const char* third,
                            Menu::OcrExpirationSetting& settings);

int32_t EraYear(const char* group);
int32_t CommonYear(const char* group);
int32_t ParseMonth(const char* group, int32_t& month);
int32_t ParseDay(const char* group, int32_t& day);
bool CheckDayGroup(const char* dayGroup, const char* monthGroup,
                   const Menu::OcrExpirationSetting& settings);
bool IsValidDate(const Menu::OcrExpirationSetting& settings, int32_t year, int32_t month, int32_t day);
bool IsValidMonthDate(const Menu::OcrExpirationSetting& settings, int32_t year, int32_t yearLength,
                      int32_t month);
int32_t DaysInMonth(int32_t month, int32_t year);
bool IsLeapYear(int32_t year);

int32_t WriteIsoDate(Menu::OcrExpirationSetting& settings);
int32_t WriteJisDate(Menu::OcrExpirationSetting& settings);

} // namespace Velmora::Ocr
