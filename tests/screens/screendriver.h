#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "tests/source/game/loadedworld.h"
#include "source/views/countryview.h"
#include "tests/source/views/recordingviewowner.h"

class CGuiObject;
class CTopBar;

// An in-game screen for the screenshot cases: the panels it holds open and
// close as the in-game idler opens and closes them.
class CScreenOwner : public CRecordingViewOwner
{
public:
    void SelectPanel(int index) override;

    // Null where the index has no view.
    std::vector<CCountryView*> panels;
};

// The sample world on a window of 1280 x 720 with the game's interface, the
// player's country chosen and the game paused, driven by SDL events aimed
// at widgets. Posted commands are run on the game state as they come.
class CScreenDriver
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    CScreenDriver(const char* country, const std::vector<const char*>& typeFiles,
                  const std::vector<const char*>& layoutFiles);
    ~CScreenDriver();
    CScreenDriver(const CScreenDriver&) = delete;
    CScreenDriver& operator=(const CScreenDriver&) = delete;

    bool IsReady() const { return m_ready; }
    CKovGui& GetGui() const { return *m_gui; }
    CScreenOwner& GetOwner() { return m_owner; }
    CTopBar& GetTopBar() const { return *m_topBar; }
    // The driver keeps the view as the country view of that index.
    template <class TView>
    TView& SetPanel(int index, std::unique_ptr<TView> view)
    {
        TView& kept = *view;
        m_owner.panels.resize(std::max(m_owner.panels.size(), static_cast<std::size_t>(index) + 1), nullptr);
        m_owner.panels[static_cast<std::size_t>(index)] = &kept;
        m_panels.push_back(std::move(view));
        return kept;
    }
    // The top bar and the panels refreshed, the input handed out and the
    // frame drawn.
    void Frame();
    void Frames(int count);
    // A left click in the middle of the widget, over a few frames; false
    // when the widget is missing or not drawn.
    bool Click(const CGuiObject* widget);
    // The commands posted since the last call, executed when valid.
    void RunPostedCommands();
    CFrameImage ReadFrame();
    // Every shown window of the types, in the GUI's order.
    std::string DumpWindows(const std::vector<const char*>& windowTypes) const;

private:
    std::unique_ptr<CLoadedWorld> m_world;
    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<CKovGraphics> m_graphics;
    std::unique_ptr<CKovGui> m_gui;
    std::unique_ptr<CWindowCursorDevice> m_pointer;
    CNullKeyboard m_keyboard;
    CScreenOwner m_owner;
    std::unique_ptr<CTopBar> m_topBar;
    std::vector<std::unique_ptr<CCountryView>> m_panels;
    bool m_ready = false;
};

// One case of the suite: its name (also the name of its reference files
// "<name>.png" and "<name>.txt" in tests/fixtures/screens), the country, the
// files it needs, the window types dumped, and what it plays.
struct CScreenCase
{
    const char* name;
    const char* country;
    std::vector<const char*> typeFiles;
    std::vector<const char*> layoutFiles;
    std::vector<const char*> dumpedWindows;
    std::function<void(CScreenDriver&)> play;
};
