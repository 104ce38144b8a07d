#include "engine/ProcessMenu.h"

namespace Velmora {

/*
 * ProcessMenu: the process-wide root menu. Building it reads no file and cannot fail; every
 * export and the engine reach the settings through it.
 */
Menu::OcrMultiMenu& ProcessMenu()
{
    static Menu::OcrMultiMenu menu;
    return menu;
}

} // namespace Velmora
