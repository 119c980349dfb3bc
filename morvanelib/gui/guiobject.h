#pragma once

#include <cstdint>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/input/keystroke.h"
#include "morvanelib/tokens/color.h"

class C2dObject;
class CCursorDevice;
class CGui;
class CGuiType;
struct CInputEvent;

// The widget base of every window and widget. The GUI manager owns the
// objects of its list and reads the flags below; the graphics object's hit
// test calls SetHovered on the owner of every object under the pointer.
class CGuiObject
{
public:
    CGuiObject(const CGuiType* type, CGui* gui);
    CGuiObject(const CString& name, CGui* gui);
    CGuiObject(const CGuiObject&) = delete;
    CGuiObject& operator=(const CGuiObject&) = delete;

    // Makes the object the manager's hovered object.
    virtual void SetHovered();
    virtual void HandleInput(CInputEvent& event, CCursorDevice* pointer) = 0;
    virtual bool IsInputBlocking() const { return m_inputBlocking; }
    virtual bool IsModal() const { return false; }
    // Clears the manager's hovered object when that is this one.
    virtual ~CGuiObject();
    virtual void Update(CCursorDevice* pointer) = 0;
    virtual CString GetText() const { return CString(); }
    virtual void SetDepth(float depth) { m_depth = depth; }
    virtual float GetDepth() const { return m_depth; }
    virtual bool IsWindowBackground() const { return false; }
    // Marks the object for deletion by its manager at the next frame.
    virtual void Release();
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual CPoint<int> GetPosition() const { return {}; }
    // The type's name; the object's own name without a type.
    virtual CString GetName() const;
    virtual void SetLayer(int) {}
    virtual int GetLayer() const { return 0; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual bool CanTakeFocus() const { return false; }
    virtual CPoint<int> GetSize() const { return {}; }
    virtual void AttachTo(C2dObject*) {}
    virtual void SetColor(CColor) {}
    virtual void BringToFront() {}
    virtual void SendToBack() {}
    virtual void MoveToOverlay() {}
    virtual void SetName(const CString& name) { m_name = name; }
    virtual void SetPropagatedFlag(bool propagated) { m_propagated = propagated; }
    virtual int GetFrameOverride() const { return -1; }
    virtual void SetInputBlocking(bool blocking) { m_inputBlocking = blocking; }
    virtual void Register() {}
    virtual bool Owns(const CGuiObject* widget) const { return widget == this; }
    virtual void SetAcceptsPointer(bool) {}
    // For the graphics object's own hit-test links, which hold no 2D object:
    // true when the screen point (pixels from the top left) is on the widget.
    virtual bool HitTest(float, float) const { return false; }
    // One line of the widget-tree dump: the kind; the manager adds the rest.
    virtual const char* GetKind() const { return "object"; }

    // The per-frame step: the update, then hovered moves to last frame's.
    void UpdateFrame(CCursorDevice* pointer);

    // A focus request, read and cleared by the manager once per frame; the
    // second form also keeps the focus against later requests.
    void SetFocus();
    void SetFocus(bool keep);
    void ClearKeepFocus() { m_keepFocus = false; }
    bool TakeFocusRequest();
    bool HasFocusRequest() const { return m_focusRequest; }
    bool KeepsFocus() const { return m_keepFocus; }

    bool IsVisible() const { return m_visible; }
    bool IsReleased() const { return m_released; }
    bool IsHovered() const { return m_hovered; }
    bool WasHoveredLastFrame() const { return m_hoveredLastFrame; }
    bool IsPropagated() const { return m_propagated; }
    const CGuiType* GetType() const { return m_type; }
    CGui* GetGui() const { return m_gui; }
    // The manager whose list holds the object, told of releases and focus
    // requests so that a frame walks its objects only when one is pending.
    void SetManager(CGui* manager) { m_manager = manager; }
    CKeyStroke& GetKeyStroke() { return m_keyStroke; }

    // Widgets alive in the process.
    static int GetLiveCount();

protected:
    void SetVisibleFlag(bool visible) { m_visible = visible; }

private:
    CString m_name;
    const CGuiType* m_type;
    CGui* m_gui;
    CGui* m_manager = nullptr;
    bool m_hovered = false;
    bool m_hoveredLastFrame = false;
    bool m_released = false;
    float m_depth = 0.0f;
    bool m_focusRequest = false;
    bool m_keepFocus = false;
    bool m_propagated = true;
    bool m_visible = false;
    bool m_inputBlocking = false;
    CKeyStroke m_keyStroke;
};
