/*
 * Keeps a host object in the scene that stands for the widget, and passes input on to observers
 * while the widget is hovered. The constructor creates, places and registers the host, and the
 * destructor undoes this. Showing and hiding act on the host together with the widget's own flag.
 */
#include "morvanelib/gui/threedgui.h"

#include <functional>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/threedguitype.h"

CThreeDGui::CThreeDGui(const CThreeDGuiType* type, CGui* gui, C2dObject* parent, int width, int height, int x, int y)
    : CGuiObject(type, gui), m_parent(parent), m_graphics(gui->GetGraphics())
{
    m_host = CreateContainer(m_graphics, parent);
    m_host->SetOwnSize({static_cast<short>(width), static_cast<short>(height)});
    PlaceAt(m_host, x, y);
    if (m_graphics)
        m_graphics->RegisterGuiObject(m_host, this);
    m_host->Show();
}

CThreeDGui::~CThreeDGui()
{
    m_host->Hide();
    m_host->DetachFromParent();
    // Without graphics the host was never registered, so it is deleted here; otherwise it is
    // unregistered before being handed to the graphics for removal.
    if (!m_graphics)
    {
        delete m_host;
        return;
    }
    m_graphics->UnregisterGuiObject(m_host, this);
    m_graphics->Remove2dObject(m_host, false);
}

void CThreeDGui::SetHovered()
{
    CGui* gui = GetGui();
    // Remembered before the base call and put back after it, so the manager's hovered object is
    // the same as before.
    CGuiObject* hovered = gui->GetHoveredObject();
    CGuiObject::SetHovered();
    gui->SetHoveredObject(hovered);
}

void CThreeDGui::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    if (IsHovered())
        NotifyAll(&CThreeDGuiObserver::OnThreeDGuiInput, std::ref(event), pointer);
}

void CThreeDGui::Show()
{
    m_host->Show();
    SetHovered();
    SetVisibleFlag(true);
}

void CThreeDGui::Hide()
{
    m_host->Hide();
    SetHovered();
    SetVisibleFlag(false);
}

void CThreeDGui::AttachTo(C2dObject* parent)
{
    m_host->DetachFromParent();
    m_host->AttachToParent(parent);
    m_parent = parent;
}

void CThreeDGui::ShowHost()
{
    // Leaves the widget's visible flag and hover state untouched, unlike Show.
    m_host->Show();
}

void CThreeDGui::HideHost()
{
    m_host->Hide();
}
