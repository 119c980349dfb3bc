#pragma once

#include <vector>

#include "morvanelib/input/inputevent.h"
#include "source/app/kovidler.h"

class CCursorDevice;
class CKeyboardDevice;

// The running game's screen. Stands for it until its screens come: each
// frame it reads the keys queued to it, F11 asking for a screenshot and F12
// for a map look, and serves those requests.
class CInGameIdler : public CKovIdler
{
public:
    static constexpr int kScreenshotKey = 0x7A;
    static constexpr int kMapLookKey = 0x7B;

    void Update() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    void QueueInputEvent(const CInputEvent& event) override { m_inputEvents.push_back(event); }

    // Each acts once a frame: on a request whose kind of image has cooled
    // down, it writes the next free file of "Screenshots\". The request is
    // cleared either way, so a request made while cooling down is dropped.
    void TakeScreenshot();
    void SaveMapLook();

    bool IsScreenshotRequested() const { return m_screenshotRequested; }
    bool IsMapLookRequested() const { return m_mapLookRequested; }
    bool IsScreenshotDone() const { return m_screenshotDone; }
    bool IsMapLookDone() const { return m_mapLookDone; }

private:
    // Sets the image requests from the keys queued since the last frame;
    // nothing else reads them yet, so every event is dropped afterwards.
    void HandleInputEvents();

    std::vector<CInputEvent> m_inputEvents;
    CKeyboardDevice* m_keyboard = nullptr;
    bool m_screenshotRequested = false;
    bool m_screenshotDone = false;
    bool m_mapLookRequested = false;
    bool m_mapLookDone = false;
};
