// The process-wide root settings menu, with every settings record inside it.
#pragma once

#include "menu/OcrMultiMenu.h"

namespace Velmora {

// The one OcrMultiMenu of the process. It is built on first use and lives until unload.
Menu::OcrMultiMenu& ProcessMenu();

} // namespace Velmora
