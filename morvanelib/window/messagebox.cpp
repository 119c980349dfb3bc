#include "morvanelib/window/messagebox.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "morvanelib/core/string.h"

namespace {

bool g_messageBoxesShown = true;

} // namespace

void ShowMessageBox(const CString& title, const CString& text)
{
    std::cerr << title << ": " << text << "\n";
    if (g_messageBoxesShown)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.GetCharPtr(), text.GetCharPtr(), nullptr);
}

void SetMessageBoxesShown(bool shown)
{
    g_messageBoxesShown = shown;
}
