#include "menu/TableMenu.h"

namespace Velmora::Menu {

int32_t TableMenu::LoadXml(const char* line, int32_t length)
{
    return table_.LoadXml(line, length);
}

int32_t TableMenu::SaveXml(char* buffer, int32_t size) const
{
    return table_.SaveXml(buffer, size);
}

/*
 * TableMenu::ResetDefaults: the menu applies again and takes its defaults (its own reset).
 */
void TableMenu::ResetDefaults()
{
    apply_ = true;
    Reset();
}

void TableMenu::Reset()
{
    table_.ResetToDefaults();
}

/*
 * TableMenu::Apply: writes the menu's values into its record, unless the menu is locked.
 */
void TableMenu::Apply()
{
    if (!locked_)
        Write();
}

/*
 * TableMenu::Execute: the plain handling of one command.
 * Returns 1 when the table refuses it. While the menu only checks (apply flag off) an accepted
 * command changes nothing; otherwise DFT runs the menu's reset and a value entry takes the value.
 */
int32_t TableMenu::Execute(char* echo, int32_t echoSize, const char* text, int32_t length)
{
    if (table_.ParseCommand(echo, echoSize, text, length))
        return 1;
    if (!apply_)
        return 0;
    if (table_.CurrentId() == MenuTable::kDefaultId)
        Reset();
    table_.CommitValue();
    return 0;
}

int32_t TableMenu::GetValuesText(char* buffer, int32_t size) const
{
    return table_.FormatValues(buffer, size);
}

int32_t TableMenu::GetValueCount() const
{
    return table_.ValueEntryCount();
}

} // namespace Velmora::Menu
