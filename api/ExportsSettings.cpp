// Exported settings functions: the decoder choice, the answer switch, the command-string entry
// and the setters of the expiration, voucher and generic records.
//
// Switches take a bool and answer it as 0 or 1 in a full 32-bit value, so that hosts declaring
// either bool or BOOL results read it correctly.

#include <cstdint>
#include <cstring>

#include "engine/OcrProcess.h"
#include "engine/ProcessMenu.h"
#include "platform/Export.h"

using Velmora::ProcessMenu;

namespace {

int32_t Flag(bool on)
{
    return on ? 1 : 0;
}

int32_t ClampedThreshold(int32_t value, uint8_t& field)
{
    field = static_cast<uint8_t>(value > 9 ? 9 : value < 0 ? 0 : value);
    return field;
}

// Appends a format text to a record's set: AddFormat's result (0 added, 1 malformed), or the
// text's length when the set is full.
int32_t AddFormat(Velmora::Ocr::OcrFormatSet& set, const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    const int32_t n = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    if (set.count >= Velmora::Ocr::OcrFormatSet::kMaxFormats)
        return n;
    return set.AddFormat(text, n);
}

} // namespace

// --- Decoder choice, answer switch, command strings ---

VMR_EXPORT void VMR_CALL VmrOcr_SetDecoderExpiration(void)
{
    ProcessMenu().common.decoderKind = 0;
}

VMR_EXPORT void VMR_CALL VmrOcr_SetDecoderVoucher(void)
{
    ProcessMenu().common.decoderKind = 1;
}

VMR_EXPORT void VMR_CALL VmrOcr_SetDecoderGeneric(void)
{
    ProcessMenu().common.decoderKind = 2;
}

/*
 * VmrOcr_EnableOutputError: answers become Result blocks while on; every kind's record and the
 * voucher decoder take the switch at once. The next successful command string rewrites the
 * switch from the debug menu. Returns the value written.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_EnableOutputError(bool on)
{
    ProcessMenu().common.enableOutputError = on;
    Velmora::Ocr::Process().engine.RefreshOutputError();
    return Flag(on);
}

/*
 * VmrOcr_ExecuteCommand: runs a menu command string (commands separated by ";", a final "."
 * writes back the sets it delivered), then applies every menu to the settings records and hands
 * the voucher decoder the record of the current kind.
 * Returns 0, or -1 when a command is refused or a write-back fails; then nothing is applied,
 * although the commands before the refused one stay in the menus. A null or empty string is
 * refused. The current error is never changed.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_ExecuteCommand(const char* command)
{
    try {
        Velmora::Menu::OcrMultiMenu& menu = ProcessMenu();
        menu.SetPrefixMode(false);
        const size_t length = command ? std::strlen(command) : 0;
        if (length > INT32_MAX)
            return -1;
        if (menu.Execute(command, static_cast<int32_t>(length), nullptr))
            return -1;
        Velmora::Ocr::Process().engine.ApplySettings();
        return 0;
    } catch (...) {
        return -1;
    }
}

// --- Expiration kind ---

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetInputFormatJapaneseJe(void)
{
    ProcessMenu().expiration.inputFormat = 0;
}

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetInputFormatJapaneseCe(void)
{
    ProcessMenu().expiration.inputFormat = 1;
}

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetInputFormatEuropean(void)
{
    ProcessMenu().expiration.inputFormat = 2;
}

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetInputFormatAmerican(void)
{
    ProcessMenu().expiration.inputFormat = 3;
}

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetOutputFormatIso8601(void)
{
    ProcessMenu().expiration.outputFormat = 0;
}

VMR_EXPORT void VMR_CALL VmrOcrExpiration_SetOutputFormatJisX0301(void)
{
    ProcessMenu().expiration.outputFormat = 1;
}

#define VMR_SWITCH(exportName, record, field)                 \
    VMR_EXPORT int32_t VMR_CALL exportName(bool on)           \
    {                                                         \
        ProcessMenu().record.field = on;                      \
        return Flag(on);                                      \
    }

VMR_SWITCH(VmrOcrExpiration_EnableWithoutDate, expiration, enableWithoutDate)
VMR_SWITCH(VmrOcrExpiration_EnableWithDate, expiration, enableWithDate)
VMR_SWITCH(VmrOcrExpiration_EnableSingleDigitMonthDate, expiration, enableSingleDigitMonthDate)
VMR_SWITCH(VmrOcrExpiration_EnableTwoDigitYear, expiration, enableTwoDigitYear)
VMR_SWITCH(VmrOcrExpiration_EnableFourDigitYear, expiration, enableFourDigitYear)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorPeriod, expiration, enableSeparatorPeriod)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorSlash, expiration, enableSeparatorSlash)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorHyphen, expiration, enableSeparatorHyphen)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorSpace, expiration, enableSeparatorSpace)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorNon, expiration, enableSeparatorNon)
VMR_SWITCH(VmrOcrExpiration_EnableSeparatorChar, expiration, enableSeparatorChar)
VMR_SWITCH(VmrOcrExpiration_EnableForward, expiration, enableForward)
VMR_SWITCH(VmrOcrExpiration_EnableBackward, expiration, enableBackward)
VMR_SWITCH(VmrOcrExpiration_EnablePositiveLabel, expiration, enablePositiveLabel)
VMR_SWITCH(VmrOcrExpiration_EnableNegativeLabel, expiration, enableNegativeLabel)
VMR_SWITCH(VmrOcrExpiration_EnableFontDotPrint, expiration, enableFontDotPrint)
VMR_SWITCH(VmrOcrExpiration_EnableFontCustom, expiration, enableFontCustom)

/*
 * VmrOcrExpiration_SetThreshold (and the voucher and generic ones): stores the threshold level
 * clamped to 0..9 and returns the stored value.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrExpiration_SetThreshold(int32_t level)
{
    return ClampedThreshold(level, ProcessMenu().expiration.threshold);
}

// --- Voucher kind: only the formats reach the voucher decoder directly; the other fields are
// rewritten from the voucher menu before the decoder takes its copy. ---

VMR_EXPORT void VMR_CALL VmrOcrVoucher_SetDelimiterHyphen(void)
{
    ProcessMenu().voucher.delimiterKind = 1;
}

VMR_EXPORT void VMR_CALL VmrOcrVoucher_SetDelimiterComma(void)
{
    ProcessMenu().voucher.delimiterKind = 5;
}

VMR_EXPORT void VMR_CALL VmrOcrVoucher_SetDelimiterNon(void)
{
    ProcessMenu().voucher.delimiterKind = 6;
}

VMR_SWITCH(VmrOcrVoucher_EnableFontCustom, voucher, enableFontCustom)
VMR_SWITCH(VmrOcrVoucher_EnableForward, voucher, enableForward)
VMR_SWITCH(VmrOcrVoucher_EnableBackward, voucher, enableBackward)
VMR_SWITCH(VmrOcrVoucher_EnablePositiveLabel, voucher, enablePositiveLabel)
VMR_SWITCH(VmrOcrVoucher_EnableNegativeLabel, voucher, enableNegativeLabel)
VMR_SWITCH(VmrOcrVoucher_EnableVariableLength, voucher, enableVariableLength)
VMR_SWITCH(VmrOcrVoucher_EnableQuietZone, voucher, enableQuietZone)

VMR_EXPORT void VMR_CALL VmrOcrVoucher_ClearFormat(void)
{
    ProcessMenu().voucher.formatSet.Clear();
}

/*
 * VmrOcrVoucher_SetFormat (and VmrOcrGeneric_SetFormat): appends a format text to the set.
 * Returns 0 when it was added, 1 when it is malformed (nothing changes), and the text's length
 * when 20 formats are held already (nothing changes).
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrVoucher_SetFormat(const char* format)
{
    return AddFormat(ProcessMenu().voucher.formatSet, format);
}

VMR_EXPORT int32_t VMR_CALL VmrOcrVoucher_SetThreshold(int32_t level)
{
    return ClampedThreshold(level, ProcessMenu().voucher.threshold);
}

// --- Generic kind ---

VMR_EXPORT void VMR_CALL VmrOcrGeneric_SetDelimiterSpace(void)
{
    ProcessMenu().generic.delimiterKind = 3;
}

VMR_EXPORT void VMR_CALL VmrOcrGeneric_SetDelimiterComma(void)
{
    ProcessMenu().generic.delimiterKind = 5;
}

VMR_EXPORT void VMR_CALL VmrOcrGeneric_SetDelimiterNon(void)
{
    ProcessMenu().generic.delimiterKind = 6;
}

VMR_SWITCH(VmrOcrGeneric_EnableDecoderFourier, generic, enableDecoderFourier)
VMR_SWITCH(VmrOcrGeneric_EnableDecoderMatrix, generic, enableDecoderMatrix)
VMR_SWITCH(VmrOcrGeneric_EnableFontCustom, generic, enableFontCustom)
VMR_SWITCH(VmrOcrGeneric_EnableForward, generic, enableForward)
VMR_SWITCH(VmrOcrGeneric_EnableBackward, generic, enableBackward)
VMR_SWITCH(VmrOcrGeneric_EnablePositiveLabel, generic, enablePositiveLabel)
VMR_SWITCH(VmrOcrGeneric_EnableNegativeLabel, generic, enableNegativeLabel)
VMR_SWITCH(VmrOcrGeneric_EnableVariableLength, generic, enableVariableLength)
VMR_SWITCH(VmrOcrGeneric_EnableQuietZone, generic, enableQuietZone)

VMR_EXPORT void VMR_CALL VmrOcrGeneric_ClearFormat(void)
{
    ProcessMenu().generic.formatSet.Clear();
}

VMR_EXPORT int32_t VMR_CALL VmrOcrGeneric_SetFormat(const char* format)
{
    return AddFormat(ProcessMenu().generic.formatSet, format);
}

VMR_EXPORT int32_t VMR_CALL VmrOcrGeneric_SetThreshold(int32_t level)
{
    return ClampedThreshold(level, ProcessMenu().generic.threshold);
}

#undef VMR_SWITCH
