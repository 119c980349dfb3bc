/*
 * Passes cursor events to observers, one list for each kind of event, in the order they were
 * added. A timer per button tells double clicks from single ones. The device does not own its
 * observers, so each must be removed before it is destroyed.
 */
#include "morvanelib/platform/cursordevice.h"

#include <algorithm>

#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

CCursorDevice::CCursorDevice()
{
    for (std::unique_ptr<TTimer>& timer : m_clickTimers)
        timer = GetSystemInterface()->CreateTimer();
}

CCursorDevice::~CCursorDevice() = default;

void CCursorDevice::AddObserver(EObserverList list, CCursorObserver* observer)
{
    m_observers[list].push_back(observer);
}

void CCursorDevice::RemoveObserver(EObserverList list, CCursorObserver* observer)
{
    std::vector<CCursorObserver*>& observers = m_observers[list];
    // Removes every entry of the observer, even if it was added twice; an unknown one changes
    // nothing.
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

int CCursorDevice::GetObserverCount(EObserverList list) const
{
    return static_cast<int>(m_observers[list].size());
}

void CCursorDevice::NotifyButton(EObserverList list, const CButtonEvent& event)
{
    // Observers must not add to or remove from this list during the call, as that would invalidate
    // the loop.
    for (CCursorObserver* observer : m_observers[list]) {
        if (list == LIST_PRESSED)
            observer->OnButtonPressed(event);
        else if (list == LIST_RELEASED)
            observer->OnButtonReleased(event);
        else
            observer->OnDoubleClick(event);
    }
}

void CCursorDevice::NotifyMove(int x, int y)
{
    for (CCursorObserver* observer : m_observers[LIST_MOVE])
        observer->OnMove(x, y);
}

void CCursorDevice::NotifyWheel()
{
    for (CCursorObserver* observer : m_observers[LIST_WHEEL])
        observer->OnWheel();
}

void CCursorDevice::NotifyPress(int button, const CButtonEvent& event)
{
    NotifyButton(LIST_PRESSED, event);
    TTimer* timer = m_clickTimers[button].get();
    // Set after the press observers have run, so they still see the previous press's value.
    m_doubleClick = timer && timer->IsRunning() && timer->GetTime() <= kDoubleClickInterval;
    if (!timer)
        return;
    if (m_doubleClick)
        NotifyButton(LIST_DOUBLE_CLICK, event);
    // The timer restarts after a double click too, so a quick third press counts as another.
    timer->Reset();
    timer->Start();
}

void CCursorDevice::ForgetClicks()
{
    for (const std::unique_ptr<TTimer>& timer : m_clickTimers) {
        if (timer)
            timer->Reset();
    }
}
