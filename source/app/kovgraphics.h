#pragma once

class CString;

// The game's graphics device. So far only the loading screen that the map
// load draws while it computes paths; the base draws nothing.
class CKovGraphics
{
public:
    virtual ~CKovGraphics() = default;

    // Draws and presents one frame of the loading screen with the text.
    virtual void ShowLoadingScreen(const CString& text, bool showText);
};
