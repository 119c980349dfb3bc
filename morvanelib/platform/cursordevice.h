#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"

class TTimer;

// A button event: the position of the button concerned, (-1, -1) for the
// two others.
struct CButtonEvent
{
    int left[2] = {-1, -1};
    int right[2] = {-1, -1};
    int middle[2] = {-1, -1};
};

// Told about the pointer by the cursor device; each list a device keeps
// tells its observers one kind of thing.
class CCursorObserver
{
public:
    virtual ~CCursorObserver() = default;
    virtual void OnButtonPressed(const CButtonEvent&) {}
    virtual void OnButtonReleased(const CButtonEvent&) {}
    virtual void OnDoubleClick(const CButtonEvent&) {}
    virtual void OnMove(int, int) {}
    // The new delta is read from the device.
    virtual void OnWheel() {}
};

// The mouse and its cursors. The base keeps the observers, the number of
// the current cursor and a click timer per button, which tells a double
// click from two presses; the null device of a run without devices does
// nothing else.
class CCursorDevice
{
public:
    enum EObserverList
    {
        LIST_PRESSED,
        LIST_RELEASED,
        LIST_DOUBLE_CLICK,
        LIST_MOVE,
        LIST_WHEEL,
        LIST_COUNT,
    };

    // Seconds within which a second press of a button is a double click.
    static constexpr double kDoubleClickInterval = 0.2;

    // The timers come from the installed platform.
    CCursorDevice();
    virtual ~CCursorDevice();

    void AddObserver(EObserverList list, CCursorObserver* observer);
    void RemoveObserver(EObserverList list, CCursorObserver* observer);
    int GetObserverCount(EObserverList list) const;

    virtual void SetCursor(int index) { m_cursor = index; }
    virtual int GetCursor() const { return m_cursor; }
    // Index i of the list is cursor i; up to 16.
    virtual void LoadCursors(const std::vector<CString>&) {}
    // Records buttons and wheel from a pointer message; false for any other
    // message.
    virtual bool OnWindowMessage(unsigned int, std::uintptr_t, std::intptr_t) { return false; }
    // Per-frame update; true when the pointer moved.
    virtual bool Update() { return false; }
    virtual void SetSpeed(int) {}
    virtual void SetWheelFactor(int) {}
    virtual bool IsRightButtonDown() const { return false; }
    virtual bool IsLeftButtonDown() const { return false; }
    virtual bool IsMiddleButtonDown() const { return false; }
    virtual void SetPosition(int, int) {}
    virtual void SetBounds(int, int) {}
    virtual void GetDelta(int& x, int& y) const { x = y = 0; }
    virtual void GetPosition(int& x, int& y) const { x = y = 0; }
    virtual int GetWheelTotal() const { return 0; }
    virtual int GetWheelDelta() const { return 0; }
    virtual bool HadInput() const { return false; }
    virtual void ClampPosition() {}

    // Whether the last press of a button was its double click.
    bool WasDoubleClick() const { return m_doubleClick; }
    // The next press of each button is a first click: a replayed or driven
    // press stands alone however soon it follows the last one.
    void ForgetClicks();

protected:
    void NotifyButton(EObserverList list, const CButtonEvent& event);
    // A press of button 0 (left), 1 (right) or 2 (middle): the press list,
    // then the double-click list when the button's last press is at most
    // the interval ago.
    void NotifyPress(int button, const CButtonEvent& event);
    void NotifyMove(int x, int y);
    void NotifyWheel();

    int m_cursor = 0;

private:
    std::vector<CCursorObserver*> m_observers[LIST_COUNT];
    std::array<std::unique_ptr<TTimer>, 3> m_clickTimers;
    bool m_doubleClick = false;
};

// The cursor device of a run without devices.
class CNullInput : public CCursorDevice
{
};
