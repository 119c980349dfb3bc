#pragma once

#include <functional>
#include <set>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"

// A pointer the test moves and whose left button it holds.
class CScriptedPointer : public CCursorDevice
{
public:
    void GetPosition(int& x, int& y) const override
    {
        x = m_x;
        y = m_y;
    }
    bool IsLeftButtonDown() const override { return m_left; }

    int m_x = 0;
    int m_y = 0;
    bool m_left = false;
};

// A scripted pointer whose right button the test also holds.
class CTwoButtonPointer : public CScriptedPointer
{
public:
    bool IsRightButtonDown() const override { return m_right; }

    bool m_right = false;
};

// A visible widget that records what it is offered: key codes, or -button
// for pointer events. It covers a rectangle for the hit test, consumes the
// keys and buttons listed, and runs a hook in its handler.
class CProbeWidget : public CGuiObject
{
public:
    explicit CProbeWidget(CGui* gui, const char* name = "probe") : CGuiObject(CString(name), gui) { Show(); }
    ~CProbeWidget() override
    {
        if (m_graphics)
            m_graphics->UnregisterHitTestLink(this);
    }

    // Puts the rectangle into the graphics object's hit test.
    void Cover(CGraphics& graphics, float x, float y, float w, float h)
    {
        m_graphics = &graphics;
        graphics.RegisterHitTestLink(this);
        left = x;
        top = y;
        width = w;
        height = h;
    }

    void HandleInput(CInputEvent& event, CCursorDevice*) override
    {
        const bool key = event.m_kind == CInputEvent::KIND_KEYBOARD;
        offered.push_back(key ? event.m_keyStroke.m_key : -event.m_button);
        if ((key && consumedKeys.count(event.m_keyStroke.m_key)) || (!key && consumedButtons.count(event.m_button)))
            event.SetHandled();
        if (onInput)
            onInput();
    }
    void Update(CCursorDevice*) override { ++updates; }
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    bool CanTakeFocus() const override { return focusable; }
    void OnFocusGained() override { ++gained; }
    void OnFocusLost() override { ++lost; }
    bool HitTest(float x, float y) const override
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    const char* GetKind() const override { return "probe"; }

    std::vector<int> offered;
    std::set<int> consumedKeys;
    std::set<int> consumedButtons;
    std::function<void()> onInput;
    bool focusable = false;
    int updates = 0;
    int gained = 0;
    int lost = 0;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

private:
    CGraphics* m_graphics = nullptr;
};
