#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/window/messagebox.h"

class CGraphicsSettings;
class CKovGraphics;
class CMusic;
class CSound;
struct SDL_Window;

// What the application makes on the machine it runs on: whether it has a
// window, its graphics device, sound and music, and how it tells the player.
class CKovPlatform
{
public:
    virtual ~CKovPlatform() = default;

    virtual bool HasWindow() const = 0;
    // The window is null without one.
    virtual std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window* window, CGraphicsSettings& settings) = 0;
    virtual std::unique_ptr<CMusic> CreateMusic() = 0;
    // May throw CSoundException when there is no sound card.
    virtual std::unique_ptr<CSound> CreateSound() = 0;
    virtual void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) = 0;
};

// The program's: an SDL window drawn with OpenGL, OpenAL sound and music,
// boxes on the desktop.
class CDesktopPlatform : public CKovPlatform
{
public:
    bool HasWindow() const override { return true; }
    std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window* window, CGraphicsSettings& settings) override;
    std::unique_ptr<CMusic> CreateMusic() override;
    std::unique_ptr<CSound> CreateSound() override;
    void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) override;
};

// For tests and tools without a display: no window, a graphics device that
// draws nothing, silent sound and music, and boxes that are only kept.
class CNullPlatform : public CKovPlatform
{
public:
    struct CBox
    {
        CString caption;
        CString text;
    };

    bool HasWindow() const override { return false; }
    std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window* window, CGraphicsSettings& settings) override;
    std::unique_ptr<CMusic> CreateMusic() override;
    std::unique_ptr<CSound> CreateSound() override;
    void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) override;

    const std::vector<CBox>& GetShownBoxes() const { return m_boxes; }

private:
    std::vector<CBox> m_boxes;
};
