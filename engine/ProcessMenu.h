// The process-wide root settings menu, with every settings record inside it.
#pragma once

#include "menu/OcrMultiMenu.h"

namespace Velmora {

// The one OcrMultiMenu of the process, built at load with the other process-wide objects.
Menu::OcrMultiMenu& ProcessMenu();

} // namespace Velmora
