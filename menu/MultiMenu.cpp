#include "menu/MultiMenu.h"

#include <cstring>

#include "base/BoundedText.h"
#include "menu/MenuTable.h"
#include "platform/File.h"

namespace Velmora::Menu {

void MultiMenu::Register(DecoderMenu* menu)
{
    if (menu && count_ < kMaxMenus)
        menus_[count_++] = menu;
}

/*
 * MultiMenu::ParseCommands: parses a command string and hands each command to its menu.
 *   echo          work buffer of kEchoSize characters for what each command consumed
 *   text, length  the string; commands follow each other directly or separated by ";", and a
 *                 final "." asks to store (the store flag). In prefix mode the string begins
 *                 with "9900".
 * Each command is offered to every sub-menu in registration order, only checking; the first that
 * accepts it then takes it (when the apply flag is set) before the next command is parsed.
 * Returns the number of commands accepted, or 0 when one is refused by every menu: the commands
 * before it have already changed their menus. After 100 commands the rest of the string is
 * ignored (and a final "." there does not count).
 */
int32_t MultiMenu::ParseCommands(char* echo, const char* text, int32_t length)
{
    store_ = false;
    if (!text || length < 0)
        return 0;
    int32_t consumed = 0;
    if (prefixMode_) {
        if (!TextStartsWith(text, length, "9900", 4))
            return 0;
        consumed = 4;
    }
    int32_t accepted = 0;
    for (;;) {
        const char* command = text + consumed;
        const int32_t rest = length - consumed;
        DecoderMenu* taker = nullptr;
        for (int32_t i = 0; i < count_ && !taker; ++i) {
            menus_[i]->SetApply(false);
            if (menus_[i]->Execute(echo, kEchoSize, command, rest) == 0)
                taker = menus_[i];
        }
        if (!taker)
            return 0;
        // The check's echo: exactly the characters the command consumed.
        const int32_t n0 = static_cast<int32_t>(std::strlen(echo));
        if (n0 < 1)
            return 0;
        if (apply_) {
            taker->SetApply(true);
            if (taker->Execute(nullptr, 0, command, rest))
                return 0;
        }
        ++accepted;
        int32_t n = n0;
        if (consumed + n >= length)
            return accepted;
        const char c = text[consumed + n];
        if (c == '.' && consumed + n == length - 1) {
            store_ = true;
            return accepted;
        }
        if (c == ';')
            ++n;
        consumed += n;
        if (accepted >= kMaxCommands)
            return accepted;
    }
}

/*
 * MultiMenu::Execute: parses and applies a command string to the menus' values.
 *   text, length  the command string
 *   menuFile      when given and the string ends with ".", the menus' values are saved there
 * Returns 1 when a command is refused, else 0 (or SaveFile's result).
 */
int32_t MultiMenu::Execute(const char* text, int32_t length, const char* menuFile)
{
    char echo[kEchoSize];
    echo[0] = '\0';
    apply_ = true;
    if (ParseCommands(echo, text, length) == 0)
        return 1;
    if (store_ && menuFile)
        return SaveFile(menuFile);
    return 0;
}

void MultiMenu::ApplyAll()
{
    for (int32_t i = 0; i < count_; ++i)
        menus_[i]->Apply();
}

void MultiMenu::SetLockedAll(bool locked)
{
    for (int32_t i = 0; i < count_; ++i)
        menus_[i]->SetLocked(locked);
}

/*
 * MultiMenu::LoadFile: reads the menus' values from a menu file. Each sub-menu, in order,
 * reads the file from its start and takes the first line that holds all of its values.
 * Returns 1 when the file cannot be opened or ends before a menu found its line (the menus
 * before it have loaded), else 0.
 */
int32_t MultiMenu::LoadFile(const char* path)
{
    for (int32_t i = 0; i < count_; ++i) {
        Platform::File file(path, Platform::File::Mode::Read);
        if (!file.IsOpen())
            return 1;
        menus_[i]->BeginLoad();
        bool taken = false;
        while (!taken) {
            int32_t n = 0;
            int32_t c = file.ReadTextChar();
            if (c < 0)
                return 1;
            // One line, of at most kLineSize - 1 characters; a longer line is cut into pieces.
            while (c >= 0) {
                line_[n++] = static_cast<char>(c);
                if (c == '\n' || n == kLineSize - 1)
                    break;
                c = file.ReadTextChar();
            }
            line_[n] = '\0';
            taken = menus_[i]->LoadXml(line_, kLineSize) == 0;
        }
    }
    return 0;
}

/*
 * MultiMenu::SaveFile: writes the declaration, a VmrMenu element and inside it one line per
 * sub-menu that has values. Returns 1 when the path has 256 characters or more, the file cannot
 * be written or a menu's text does not fit its line; the file keeps what was written.
 */
int32_t MultiMenu::SaveFile(const char* path)
{
    char name[256];
    if (CopyTextZ(name, sizeof name, path))
        return 1;
    Platform::File file(name, Platform::File::Mode::Write);
    if (!file.IsOpen())
        return 1;
    if (!file.WriteText("<?xml version=\"1.0\" encoding=\"Shift-Jis\" ?>") || !file.WriteLineEnd() ||
        !file.WriteText("<VmrMenu>") || !file.WriteLineEnd())
        return 1;
    for (int32_t i = 0; i < count_; ++i) {
        if (menus_[i]->SaveXml(line_, kLineSize))
            return 1;
        if (line_[0] != '\0' && (!file.WriteText(line_) || !file.WriteLineEnd()))
            return 1;
    }
    if (!file.WriteText("</VmrMenu>") || !file.WriteLineEnd())
        return 1;
    return file.Close() ? 0 : 1;
}

/*
 * MultiMenu::GetText: every sub-menu's values text followed by CR LF, in order. Returns 1 as
 * soon as a piece does not fit.
 */
int32_t MultiMenu::GetText(char* buffer, int32_t size)
{
    if (!buffer || size < 1)
        return 1;
    buffer[0] = '\0';
    int32_t length = 0;
    for (int32_t i = 0; i < count_; ++i) {
        if (menus_[i]->SaveXml(buffer + length, size - length))
            return 1;
        length += TextLength(buffer + length);
        if (AppendText(buffer + length, size - length, Platform::kLineEnd))
            return 1;
        length += 2;
    }
    return 0;
}

} // namespace Velmora::Menu
