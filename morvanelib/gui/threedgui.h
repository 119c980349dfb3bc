#pragma once

#include "morvanelib/core/observable.h"
#include "morvanelib/gui/guiobject.h"

class C2dObject;
class CGraphics;
class CThreeDGuiType;

// Hears the pointer events that reach a 3D GUI object while it is hovered.
class CThreeDGuiObserver
{
public:
    virtual ~CThreeDGuiObserver() = default;
    virtual void OnThreeDGuiInput(CInputEvent& event, CCursorDevice* pointer) = 0;
};

class CThreeDGuiClassObservable;
using CThreeDGuiObservable = CObservable<CThreeDGuiObserver, CThreeDGuiClassObservable>;

// An invisible rectangle of a window that hands the pointer events over it
// to its observers, so that a screen takes input over a scene drawn behind
// the window. It never consumes an event nor blocks input. Its host object
// stands for it in the pointer hit test, edges included.
class CThreeDGui : public CGuiObject, public CThreeDGuiObservable
{
public:
    // The rectangle's top left corner at the screen point (x, y).
    CThreeDGui(const CThreeDGuiType* type, CGui* gui, C2dObject* parent, int width, int height, int x, int y);
    ~CThreeDGui() override;

    // The flag only: the object does not become the manager's hovered one.
    void SetHovered() override;
    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice*) override {}
    void Show() override;
    void Hide() override;
    void AttachTo(C2dObject* parent) override;
    void SetInputBlocking(bool) override {}
    const char* GetKind() const override { return "threedgui"; }

    void ShowHost();
    void HideHost();
    C2dObject* GetHost() const { return m_host; }

private:
    C2dObject* m_parent;
    C2dObject* m_host;
    CGraphics* m_graphics;
};
