#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "source/config/settings.h"
#include "tests/morvanelib/io/tempdirectory.h"

class CCountryView;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class CKovApplication;
class CKovDate;
class CSampleStartUp;

// The program's in-game screen on a window of 1280 x 720: a copy of the
// sample quick-started as the country with a fixed seed (or from a save of
// the copy's "save games"), paused, its frames stepped by 1/60 s. Input is
// real: SDL events aimed at widgets, read back by the window's pointer as
// the application's loop reads them.
class CScreenDriver
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kSeed = 7;

    // A save name is loaded from the copy's "save games"; prepare changes
    // the copy before the game loads.
    CScreenDriver(const char* country, const char* save,
                  const std::function<void(const std::filesystem::path&)>& prepare);
    ~CScreenDriver();
    CScreenDriver(const CScreenDriver&) = delete;
    CScreenDriver& operator=(const CScreenDriver&) = delete;

    bool IsReady() const { return m_ready; }
    CInGameIdler& GetIdler() const { return *m_idler; }
    CKovApplication& GetApplication() const { return *m_application; }
    // The idler's country view of the area.
    template <class TView>
    TView* GetView(int area) const
    {
        return dynamic_cast<TView*>(GetPanel(area));
    }

    // The queued window messages handed to the pointer and the idler, then
    // one frame of the idler.
    void Frame();
    void Frames(int count);
    // A left click on the widget; false when it is missing or not shown.
    bool Click(const CGuiObject* widget);
    // A right click on the map where it shows the province and no widget;
    // false when no such point is on screen.
    bool RightClickProvince(int provinceId);
    // The pointer moved onto the widget, where it rests; false as Click.
    bool Hover(const CGuiObject* widget);
    // The pointer rested on the middle of the list, then wheel notches down
    // (towards the player) until the widget, in one of its rows, is shown;
    // false when the list is hidden or the widget stays hidden.
    bool ScrollIntoView(const CGuiListbox* list, const CGuiObject* widget);
    // The knob of the window's scroll bar pressed, moved sideways by the
    // pixels in steps of a few frames each, released there; false when the
    // knob is missing or not shown.
    bool DragSlider(const CFixedWindow* window, const char* scrollbar, int pixels);
    // A key message queued for the idler, as the window's loop hands it on.
    void PushKey(int key, unsigned int message);
    // A character message for each of the text's characters.
    void Type(const char* text);
    // The shown window of the type, the last in the GUI's order; null for
    // none.
    CFixedWindow* FindShownWindow(const char* type) const;
    // Every shown window of the types, in the GUI's order, type by type.
    std::string DumpWindows(const std::vector<const char*>& windowTypes) const;
    CFrameImage ReadFrame() const;
    // The game written as a save now, and its text.
    std::string SaveNow();
    // The game run at full speed until the next day, paused again, saved.
    std::string SaveAfterADay();
    // The same until the next hour.
    std::string SaveAfterAnHour();
    // The game run until the date, paused again on its hour: at full speed
    // until a few hours before, then slowly enough that the pause comes
    // before the next hour.
    void RunUntil(const CKovDate& date);

private:
    CCountryView* GetPanel(int area) const;
    // Where a click on the widget is aimed: the middle of a window, a
    // button's sprite or a check box's; false when the widget has none.
    static bool FindAimPoint(const CGuiObject* widget, CPoint<int>& aim);
    // The grid points of the map, off the screen's edges, that show the
    // province, the nearest the middle of them first; none when it is not
    // shown.
    std::vector<CPoint<int>> FindProvincePoints(int provinceId) const;
    // Whether a widget was drawn under the pointer resting on the point.
    bool IsUnderWidget(CPoint<int> point) const;
    void MovePointer(CPoint<int> to);
    // An SDL button pressed or released where the pointer is.
    void PushButton(Uint8 button, bool down);
    void ClickAt(CPoint<int> aim, Uint8 button);
    // The game run at full speed until the clock's reading changes, paused
    // again, saved.
    std::string SaveOnceChanged(const std::function<std::int64_t()>& clock);
    // The pause lifted at the fastest speed, from the next frame on.
    void RunAtFullSpeed();

    CTempDirectory m_folder;
    std::filesystem::path m_previous;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CWindowCursorDevice> m_pointer;
    CNullKeyboard m_keyboard;
    std::unique_ptr<CInGameIdler> m_idler;
    bool m_ready = false;
};

// Finds a widget of a shown window by the names of its subwindows, then its
// own name; null where a name is missing.
CGuiObject* FindWidget(const CFixedWindow* window, std::initializer_list<const char*> path);
