#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observers.h"

class C2dObject;
class CButtonType;
class CGraphics;

// Stand-in for the sprite, tooltip and standard buttons that serve windows
// as background and scrollbars as parts, until those buttons are built: one
// sprite of the type's picture and the button events the owners listen to.
// A press holds it; a standard button reports Pressed on every frame it is
// held over it and Clicked when released over it, a following one (window
// backgrounds, sliders) Clicked whenever the pointer moves while held.
class CPartButton : public CGuiObject, public CButtonObservable
{
public:
    enum EState
    {
        STATE_UP = 0,
        STATE_OVER = 2,
        STATE_DISABLED = 3,
        STATE_HELD = 4,
    };

    CPartButton(const CButtonType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, bool follows);
    ~CPartButton() override;

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return m_position; }
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    void SetAcceptsPointer(bool accepts) override { m_acceptsPointer = accepts; }
    bool IsWindowBackground() const override { return m_windowBackground; }
    const char* GetKind() const override { return "button"; }

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    void Enable();
    void Disable();
    void SetPosition(int x, int y);
    // Keeps the position without moving the sprite.
    void SetStoredPosition(int x, int y) { m_position = {x, y}; }
    void SetObjectSize(int width, int height);
    void SetWindowBackground(bool background) { m_windowBackground = background; }
    // The sprite's top left corner on the screen.
    CPoint<int> GetScreenPosition() const;
    C2dObject* GetSprite() const { return m_sprite; }

private:
    void ShowFrame();

    CGraphics* m_graphics;
    C2dObject* m_sprite = nullptr;
    bool m_follows;
    int m_state = STATE_UP;
    bool m_rightPress = false;
    bool m_acceptsPointer = true;
    bool m_windowBackground = false;
    CPoint<int> m_position;
    CPoint<int> m_objectSize;
    int m_pointerHash = 0;
};
