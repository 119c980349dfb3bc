#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "source/app/flagtexturemap.h"

class CBitmapFont;
class CString;
class CTexture;

// The game's graphics object: the engine's, with the game's types, the flag
// atlas and the loading screens.
class CKovGraphics : public CGraphics
{
public:
    static constexpr int kFlagCellWidth = 93;
    static constexpr int kFlagCellHeight = 64;

    template <class... TArguments>
    explicit CKovGraphics(TArguments&&... arguments) : CGraphics(std::forward<TArguments>(arguments)...)
    {
        LoadLoadingScreens("gfx/loadingscreens/", "gfx/load_textbg.dds");
    }
    ~CKovGraphics() override;

    // The game's type keywords first, then the engine's.
    CObjectType* CreateObjectType(CTokenReader& reader, int key) override;

    // Builds the flag atlas, or loads it when it is current.
    void LoadFlagTextures();
    CFlagTextureMap& GetFlags() { return m_flags; }

    // The ".dds" pictures of the folder in name order, and the text bar.
    void LoadLoadingScreens(const CString& folder, const CString& textBar);
    // Draws and presents one frame of the loading screen with the text,
    // first moving on to the next picture when asked. Without showing, only
    // the text is drawn into the scene that is open.
    virtual void ShowLoadingScreen(const CString& text, bool show, bool advance);
    // Keeps only the first picture.
    void ReleaseLoadingScreens();
    int GetCurrentScreen() const { return m_currentScreen; }
    int GetLoadingScreenCount() const { return static_cast<int>(m_loadingScreens.size()); }

private:
    bool FindLoadingFont();
    CTexture* ChooseLoadingScreen();
    void DrawLoadingBackground(CGraphicsDevice& device, CTexture* picture);
    void DrawTextBar(CGraphicsDevice& device);
    void DrawLoadingText(const CString& text, int anchorY, int width, int height);

    CFlagTextureMap m_flags{kFlagCellWidth, kFlagCellHeight};
    std::vector<CString> m_loadingScreenNames;
    std::vector<std::unique_ptr<CTexture>> m_loadingScreens;
    std::unique_ptr<CTexture> m_textBar;
    int m_currentScreen = 0;
    CBitmapFont* m_loadingFont = nullptr;
    bool m_missingFontLogged = false;
    // Half the side of the background square, from the first frame's screen.
    int m_backgroundHalf = 0;
};
