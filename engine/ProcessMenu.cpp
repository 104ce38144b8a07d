#include "engine/ProcessMenu.h"

#include "engine/OcrProcess.h"

namespace Velmora {

/*
 * ProcessMenu: the process-wide root menu. Building it reads no file and cannot fail; every
 * export and the engine reach the settings through it.
 */
Menu::OcrMultiMenu& ProcessMenu()
{
    return Ocr::Process().menu;
}

} // namespace Velmora
