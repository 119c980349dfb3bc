/*
 * Keeps the hover, focus and release state that the GUI manager reads from its widgets. Requests
 * are only recorded here as flags and announced to the manager, which acts on them later.
 * Constructors and destructor keep a process-wide count of live widgets.
 */
#include "morvanelib/gui/guiobject.h"

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guitype.h"

namespace
{
int g_liveObjects = 0;
} // namespace

CGuiObject::CGuiObject(const CGuiType* type, CGui* gui) : m_type(type), m_gui(gui)
{
    if (type)
        m_name = type->GetName();
    ++g_liveObjects;
}

CGuiObject::CGuiObject(const CString& name, CGui* gui) : m_name(name), m_type(nullptr), m_gui(gui)
{
    ++g_liveObjects;
}

CGuiObject::~CGuiObject()
{
    --g_liveObjects;
    // Without this the GUI would keep a pointer to a destroyed widget.
    if (m_gui && m_gui->GetHoveredObject() == this)
        m_gui->SetHoveredObject(nullptr);
}

int CGuiObject::GetLiveCount()
{
    return g_liveObjects;
}

void CGuiObject::SetHovered()
{
    m_hovered = true;
    if (m_gui)
        m_gui->SetHoveredObject(this);
}

CString CGuiObject::GetName() const
{
    return m_type ? m_type->GetName() : m_name;
}

void CGuiObject::UpdateFrame(CCursorDevice* pointer)
{
    // Update must run before the flags move, so that it still sees the current hover. Afterwards a
    // widget counts as hovered only if SetHovered is called again.
    Update(pointer);
    m_hoveredLastFrame = m_hovered;
    m_hovered = false;
}

void CGuiObject::Release()
{
    m_released = true;
    if (m_manager)
        m_manager->NoteRelease();
}

void CGuiObject::SetFocus()
{
    SetFocus(false);
}

void CGuiObject::SetFocus(bool keep)
{
    m_focusRequest = true;
    // A plain SetFocus() passes false and so also drops a keep set earlier.
    m_keepFocus = keep;
    if (m_manager)
        m_manager->NoteFocusRequest();
}

bool CGuiObject::TakeFocusRequest()
{
    const bool requested = m_focusRequest;
    m_focusRequest = false;
    return requested;
}
