#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/input/keystroke.h"

class C2dObject;
class CFont;
class CGraphicalObject;

// The button interface: a widget whose events its observers hear. The
// operations a button kind has no use for do nothing here.
class TButton : public CGuiObject, public CButtonObservable
{
public:
    using CGuiObject::CGuiObject;

    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool IsDisabled() const = 0;
    virtual void SetPosition3d(float, float, float) {}
    virtual void SetPosition(short, short) {}
    virtual void SetText(const CString&, CFont*) {}
    virtual CFont* GetFont() const { return nullptr; }
    virtual void SetFrameOverride(int) {}
    virtual void ClearShortcut() = 0;
    // False when the sprite type is unknown and nothing changed.
    virtual bool SetSprite(const CString&) { return false; }
    virtual CGraphicalObject* GetGraphicalObject() const { return nullptr; }
    virtual CPoint<short> GetObjectSize() const { return {}; }
    virtual void SetEffectValue(float) {}
};

// The base of every button kind: the state, the shortcut and the input
// state machine that tells the observers.
class CButton : public TButton
{
public:
    enum EState
    {
        kStateUp = 0,
        kStateDown = 1,
        kStateOver = 2,
        kStateDisabled = 3,
        // Sprite buttons only: the left button went down on the button and is
        // still held; a press that began elsewhere.
        kStateHeld = 4,
        kStateIgnoredPress = 5,
    };

    CButton(const CGuiType* type, CGui* gui);
    ~CButton() override;

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    void SetAcceptsPointer(bool accepts) override { m_acceptsPointer = accepts; }
    const char* GetKind() const override { return "button"; }

    int GetState() const override { return m_state; }
    void SetState(int state) override { m_state = state; }
    void Enable() override;
    void Disable() override;
    bool IsDisabled() const override { return m_state == kStateDisabled; }
    void ClearShortcut() override { m_shortcut.ClearPair(); }

    // The per-frame update of screens that poll the pointer themselves.
    virtual void UpdateFromPointer(CCursorDevice* pointer);
    // After each click and double click.
    virtual void OnClicked() {}
    // Makes the graphical object show the state; the pointer may be null.
    virtual void RefreshVisual(CCursorDevice* pointer) = 0;

    const CKeyStroke& GetShortcut() const { return m_shortcut; }
    void SetShortcut(const CKeyStroke& shortcut) { m_shortcut = shortcut; }
    bool AcceptsPointer() const { return m_acceptsPointer; }
    bool IsRightPressed() const { return m_rightPress != 0; }

protected:
    void NotifyClicked();
    void NotifyDoubleClicked();
    void NotifyRightClicked();
    // Consumes the left and right presses, releases and double clicks over
    // the button.
    bool HandlePointer(const CInputEvent& event);

    int m_state = kStateUp;
    int m_rightPress = 0;

private:
    void HandleShortcut(CInputEvent& event);

    CKeyStroke m_shortcut;
    bool m_acceptsPointer = true;
};

// Whether the pointer's buttons are held; a null pointer holds none.
bool IsLeftDown(const CCursorDevice* pointer);
bool IsRightDown(const CCursorDevice* pointer);
bool IsAnyButtonDown(const CCursorDevice* pointer);
