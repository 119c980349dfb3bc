/*
 * Builds a button from a mesh in a 3D scene, with an optional caption object beside it, and
 * registers the mesh with the graphics object under this button. Mesh and caption share one parent
 * group and one 3D position. Later calls go to whichever of the two exists, so a button without a
 * mesh still keeps its state and tooltip.
 */
#include "morvanelib/gui/3dbutton.h"

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/meshtype.h"
#include "morvanelib/gui/3dbuttoncaption.h"
#include "morvanelib/gui/3dbuttontype.h"

C3dButton::C3dButton(const C3dButtonType* type, CGraphics* graphics, CGui* gui, const C3dButtonSettings& settings)
    : CButton(type, gui), m_graphics(graphics), m_parent(settings.parent), m_position(settings.position),
      m_position3d(settings.position3d), m_textureFile(settings.textureFile)
{
    m_tooltip.CreateBox(gui, settings.tooltip, m_position);
    m_tooltip.SetTexts(settings.tooltipText, settings.delayedTooltipText);
    if (graphics && m_parent)
        m_mesh = graphics->CreateObjectOfType(settings.meshType, *m_parent);
    // Without a mesh there is no caption either, so a caption implies that graphics and parent are
    // both set.
    if (!m_mesh)
        return;
    if (!settings.buttonText.IsEmpty())
    {
        // A missing font or one of another class gives null here, and AddCaption then adds
        // nothing.
        m_font = dynamic_cast<CFont*>(graphics->GetFont(settings.fontName));
        m_mesh->SetText(settings.buttonText);
        AddCaption(settings.buttonText);
    }
    else if (auto* mesh = dynamic_cast<CMeshObject*>(m_mesh); mesh && !m_textureFile.IsEmpty())
    {
        mesh->SetTexture(m_textureFile);
    }
    graphics->Register3dObject(m_mesh, this);
    PlaceMesh();
    // RefreshVisual sets a frame only on a change from m_shownState, which starts at kStateUp, so
    // the first frame is set here.
    m_mesh->SetFrame(kStateUp + 1);
}

C3dButton::~C3dButton()
{
    if (m_caption)
        m_graphics->DeleteObject(m_caption, m_parent);
    if (!m_mesh)
        return;
    // Unregistering needs the mesh pointer, so it comes before the deletion.
    m_graphics->Unregister3dObject(m_mesh, this);
    m_graphics->DeleteObject(m_mesh, m_parent);
}

void C3dButton::AddCaption(const CString& text)
{
    if (!m_font)
        return;
    m_caption = new C3dButtonCaption(text, *m_font);
    m_parent->AddObject(m_caption);
}

void C3dButton::Release()
{
    // Mesh and caption are only detached and hidden here; the pointers stay set and the destructor
    // deletes both objects.
    if (m_mesh)
    {
        m_mesh->DetachFromParent();
        m_mesh->Hide();
        m_graphics->Unregister3dObject(m_mesh, this);
    }
    if (m_caption)
    {
        m_caption->DetachFromParent();
        m_caption->Hide();
    }
    CButton::Release();
}

void C3dButton::Show()
{
    SetVisibleFlag(true);
    if (m_mesh)
        m_mesh->Show();
    if (m_caption)
        m_caption->Show();
}

void C3dButton::Hide()
{
    SetVisibleFlag(false);
    if (m_mesh)
        m_mesh->Hide();
    if (m_caption)
        m_caption->Hide();
}

void C3dButton::SetPosition3d(float x, float y, float z)
{
    m_position3d = {x, y, z};
    PlaceMesh();
}

void C3dButton::SetPosition(short x, short y)
{
    SetPosition3d(x, y, 0.0f);
}

void C3dButton::PlaceMesh()
{
    if (m_mesh)
        m_mesh->SetOrientation(0.0f, 0.0f, 0.0f, m_position3d);
    if (m_caption)
        m_caption->SetOrientation(0.0f, 0.0f, 0.0f, m_position3d);
}

// The mesh's frames count the states from 1; only the hovered state keeps
// the tooltip's rest running.
void C3dButton::RefreshVisual(CCursorDevice*)
{
    // A state outside this range leaves both frame and tooltip as they were.
    if (m_state < kStateUp || m_state > kStateDisabled)
        return;
    if (m_state != m_shownState)
    {
        m_shownState = m_state;
        if (m_mesh)
            m_mesh->SetFrame(static_cast<short>(m_state + 1));
    }
    // This runs on every call, not just on a state change, so the tooltip's rest can go on while
    // the state stays the same.
    if (m_state == kStateOver)
        m_tooltip.Rest(m_position);
    else
        m_tooltip.Leave();
}
