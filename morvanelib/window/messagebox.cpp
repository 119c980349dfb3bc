/*
 * Writes a message to standard error before any box opens, so the text is out even while the box
 * waits for its click; one process-wide switch turns the boxes off.
 */
#include "morvanelib/window/messagebox.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "morvanelib/core/string.h"

namespace {

bool g_messageBoxesShown = true;

Uint32 GetMessageBoxFlags(EMessageBoxIcon icon)
{
    switch (icon) {
    case kMessageBoxExclamation:
        return SDL_MESSAGEBOX_WARNING;
    case kMessageBoxError:
        return SDL_MESSAGEBOX_ERROR;
    // The plain kind ends here and asks SDL for no icon.
    default:
        return 0;
    }
}

} // namespace

void ShowMessageBox(const CString& title, const CString& text, EMessageBoxIcon icon)
{
    std::cerr << title << ": " << text << "\n";
    if (g_messageBoxesShown)
        SDL_ShowSimpleMessageBox(GetMessageBoxFlags(icon), title.GetCharPtr(), text.GetCharPtr(), nullptr);
}

void SetMessageBoxesShown(bool shown)
{
    g_messageBoxesShown = shown;
}
