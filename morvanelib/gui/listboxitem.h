#pragma once

#include "morvanelib/core/point.h"

class C2dObject;
class CFixedWindow;
class CGuiObject;

// A row as its listbox sees it: a window of its own that the listbox places,
// shows, hides and hangs under its frame. The hooks are for rows that keep
// more than their window; the standard row leaves them empty.
class TListboxItem
{
public:
    virtual ~TListboxItem() = default;
    virtual void Configure(int, int, int) {}
    virtual void SetPosition(CPoint<short> position) = 0;
    virtual void SetDepth(float) {}
    // Hands the window back to the GUI, which deletes it at its next update.
    virtual void ReleaseWindow();
    virtual CPoint<short> GetSize() const = 0;
    virtual void OnHookA() {}
    virtual void OnHookB() {}
    virtual void OnHookC() {}
    virtual void Update() {}
    virtual void Show();
    virtual void Hide();
    virtual CPoint<int> GetPosition() const = 0;
    virtual CPoint<int> GetAnchor() const = 0;
    // Hangs the row first under the parent; the listbox hangs its rows last
    // row first.
    virtual void AttachTo(C2dObject* parent) = 0;
    // Before a layout hangs the rows under the frame again.
    virtual void BeforeAttach() {}
    virtual void OnBroughtToFront() {}
    virtual void OnSentToBack() {}
    virtual bool Owns(const CGuiObject*) const { return false; }

    CFixedWindow* GetWindow() const { return m_window; }
    bool IsShown() const { return m_shown; }

protected:
    void SetWindow(CFixedWindow* window) { m_window = window; }

private:
    CFixedWindow* m_window = nullptr;
    bool m_shown = false;
};
