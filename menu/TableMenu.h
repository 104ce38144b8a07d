// Common part of every menu that owns a parameter table: the apply and locked flags and the
// plain command handling (parse, DFT resets, a value entry takes its value).
#pragma once

#include "menu/DecoderMenu.h"
#include "menu/MenuTable.h"

namespace Velmora::Menu {

class TableMenu : public DecoderMenu
{
public:
    void SetApply(bool apply) override { apply_ = apply; }
    int32_t LoadXml(const char* line, int32_t length) override;
    int32_t SaveXml(char* buffer, int32_t size) const override;
    void ResetDefaults() override;
    void Apply() override;
    int32_t Execute(char* echo, int32_t echoSize, const char* text, int32_t length) override;
    int32_t GetValuesText(char* buffer, int32_t size) const override;
    void SetLocked(bool locked) override { locked_ = locked; }
    int32_t GetValueCount() const override;

    // The menu's own reset: every value to its default, then the menu's exceptions.
    virtual void Reset();

    const MenuTable& Table() const { return table_; }
    int16_t Value(int32_t id) const { return table_.GetValue(id); }
    bool IsApplying() const { return apply_; }
    bool IsLocked() const { return locked_; }

protected:
    // table belongs to the derived menu; it is only used once that menu is built.
    explicit TableMenu(MenuTable& table) : table_(table) {}
    TableMenu(const TableMenu&) = delete;
    TableMenu& operator=(const TableMenu&) = delete;

    // Writes the values into the record (Apply, when not locked).
    virtual void Write() {}

    // A threshold value clamped to 0..9.
    static uint8_t ClampThreshold(int32_t value)
    {
        return static_cast<uint8_t>(value < 0 ? 0 : value > 9 ? 9 : value);
    }
    // DRC: 0 forward only, 1 backward only, 2 (or any other value) both directions.
    template <class Record>
    static void WriteDirections(Record& record, int32_t drc)
    {
        record.enableForward = drc != 1;
        record.enableBackward = drc != 0;
    }
    // VDM: 0 dark print on light only, 1 light print on dark only, 2 both.
    template <class Record>
    static void WritePolarities(Record& record, int32_t vdm)
    {
        record.enablePositiveLabel = vdm != 1;
        record.enableNegativeLabel = vdm != 0;
    }
    // The value when it lies in 0..maxValue, else 0.
    static int32_t InRangeOrZero(int32_t value, int32_t maxValue)
    {
        return value >= 0 && value <= maxValue ? value : 0;
    }

    MenuTable& table_;
    bool apply_ = true;
    bool locked_ = false;
};

} // namespace Velmora::Menu
