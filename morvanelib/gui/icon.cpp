/*
 * Ties a clickable button to one graphics object, a 2D sprite or a 3D object in a scene, held in
 * m_object with m_twoDimensional telling which. The constructor copies the settings, then
 * BuildObject creates, registers and places the object; RemoveObject undoes this. State, position,
 * scale and the catch flag are stored in the icon as well as passed on, because SetSprite and
 * SetGraphicalObject swap the object and set up the new one from them. An icon can be without an
 * object, so the methods test for that before using it.
 */
#include "morvanelib/gui/icon.h"

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/icontype.h"

namespace
{

// Frames count from 1, states from 0: the up state shows the first picture.
short FrameOfState(int state)
{
    return static_cast<short>(state + 1);
}

} // namespace

CIcon::CIcon(const CIconType* type, CGraphics* graphics, CGui* gui, const CIconSettings& settings)
    : CButton(type, gui), m_parent(settings.parent), m_graphics(graphics), m_scene(settings.scene), m_x(settings.x),
      m_y(settings.y), m_z(settings.z), m_twoDimensional(settings.twoDimensional), m_scale(settings.scale),
      m_orientation(settings.orientation), m_reference(settings.reference), m_rotation(settings.rotation)
{
    // Runs in the body because BuildObject reads the members set above. Without graphics the icon
    // simply has no object.
    if (graphics)
        BuildObject(settings.spriteType);
}

CIcon::~CIcon()
{
    // The registration holds a pointer to this icon, so it has to end before the icon does. The
    // extra object goes afterwards, with its unique_ptr.
    RemoveObject();
}

C2dObject* CIcon::GetObject2d() const
{
    // The cast relies on m_twoDimensional matching the real class of m_object; code that replaces
    // the object must keep the two in step.
    return m_twoDimensional ? static_cast<C2dObject*>(m_object) : nullptr;
}

C3dObject* CIcon::GetObject3d() const
{
    return m_twoDimensional ? nullptr : static_cast<C3dObject*>(m_object);
}

void CIcon::RemoveObject()
{
    if (!m_object)
        return;
    // The object is known to exist here, so a null answer means it is a 3D one. Both branches
    // unregister first, while the pointer is still valid.
    if (C2dObject* object = GetObject2d())
    {
        m_graphics->UnregisterGuiObject(object, this);
        m_graphics->Remove2dObject(object, false);
    }
    else
    {
        m_graphics->Unregister3dObject(GetObject3d(), this);
        m_graphics->DeleteObject(GetObject3d(), m_scene);
    }
    // A later call, such as the destructor's, then returns at the top instead of removing the
    // object twice.
    m_object = nullptr;
}

void CIcon::BuildObject(const CString& spriteType)
{
    // A 2D icon's parent is cast to C2dObject, so it must be one. A 3D icon without a scene gets
    // no object.
    if (m_twoDimensional)
    {
        C2dObject* object =
            m_graphics->CreateScreenObject(spriteType, static_cast<C2dObject*>(m_parent), false, CString());
        m_object = object;
        if (object)
        {
            m_graphics->RegisterGuiObject(object, this);
            // A new icon shows its first frame.
            object->SetFrame(1);
            object->SetScale(m_scale);
            object->SetRotation(m_rotation);
            Place2d();
        }
    }
    else if (m_scene)
    {
        C3dObject* object = m_graphics->CreateObjectOfType(spriteType, *m_scene);
        m_object = object;
        if (object)
        {
            m_graphics->Register3dObject(object, this);
            // With m_twoDimensional false this ends in Place3d, which also sets the scale and the
            // rotation.
            SetPosition3d(m_x, m_y, m_z);
            if (m_parent)
            {
                object->DetachFromParent();
                object->AttachToParent(m_parent);
            }
        }
    }
    m_highlighted = false;
}

// The orientation offset is added in 16 bits.
void CIcon::Place2d()
{
    // Asked for position 0, 0, the call yields the bare offset, which is added to the layout
    // position after its fraction is cut: m_x 10.7 and an offset of 300 give 310. m_x and m_y stay
    // as they were, so placing again does not add the offset twice.
    const CPoint<int> offset = PlaceByOrientation(m_orientation, 0, 0, m_reference);
    SetPosition(static_cast<short>(static_cast<int>(m_x) + offset.x), static_cast<short>(static_cast<int>(m_y) + offset.y));
}

void CIcon::ApplyHighlight()
{
    // Cleared first, so that the flag is also false when the early return is taken. Until SetColor
    // turns m_highlightOnHover on, the object's own colour is left alone.
    m_highlighted = false;
    if (!m_highlightOnHover || !m_object)
        return;
    m_highlighted = IsHovered();
    m_object->SetColor(m_highlighted ? CColor(1.0f, 1.0f, 1.0f, 1.0f) : m_color, m_object->GetColorFlag());
}

void CIcon::Update(CCursorDevice* pointer)
{
    // The hover state is read before the base class runs, so a change made there reaches the
    // colour at the next update.
    ApplyHighlight();
    CButton::Update(pointer);
}

void CIcon::UpdateFromPointer(CCursorDevice* pointer)
{
    ApplyHighlight();
    CButton::UpdateFromPointer(pointer);
}

void CIcon::Release()
{
    if (m_object)
    {
        // The object is detached and hidden but stays registered and in m_object; RemoveObject
        // gives it up later.
        m_object->DetachFromParent();
        m_object->Hide();
    }
    CButton::Release();
}

void CIcon::Show()
{
    // The visible flag is left alone too, so a force-hidden icon does not count as visible.
    if (m_forceHidden)
        return;
    SetVisibleFlag(true);
    if (m_object)
        m_object->Show();
}

void CIcon::Hide()
{
    SetVisibleFlag(false);
    if (m_object)
        m_object->Hide();
}

void CIcon::ForceHide()
{
    Hide();
    m_forceHidden = true;
}

void CIcon::SetLayer(int layer)
{
    if (m_object)
        m_object->SetLayer(static_cast<short>(layer));
}

int CIcon::GetLayer() const
{
    // 0 stands for "no object" here, whereas SetSprite uses -1 for the same case.
    return m_object ? m_object->GetLayer() : 0;
}

CPoint<short> CIcon::GetObjectSize() const
{
    return m_object ? m_object->GetSize() : CPoint<short>();
}

CPoint<int> CIcon::GetSize() const
{
    const CPoint<short> size = GetObjectSize();
    return {size.x, size.y};
}

void CIcon::AttachTo(C2dObject* parent)
{
    // Stored even without an object, because SetSprite creates its new picture under this parent.
    m_parent = parent;
    if (!m_object)
        return;
    m_object->DetachFromParent();
    m_object->AttachToParent(parent);
}

void CIcon::SetColor(CColor color)
{
    // Setting a colour is also what switches the hover highlight on. The plain colour shows at
    // once, even under the pointer, until the next update decides again.
    m_highlightOnHover = true;
    m_color = color;
    m_highlighted = false;
    if (m_object)
        m_object->SetColor(color, m_object->GetColorFlag());
}

void CIcon::BringToFront()
{
    // Two orders change together: the sprite's place under its parent and the widget's place in
    // the GUI's list. A 3D icon moves only in the list.
    if (C2dObject* object = GetObject2d())
        m_graphics->Add2dObject(object, static_cast<C2dObject*>(m_parent));
    if (GetGui())
        GetGui()->MoveToHead(this);
}

void CIcon::SendToBack()
{
    if (C2dObject* object = GetObject2d())
        m_graphics->Insert2dObject(object, static_cast<C2dObject*>(m_parent));
    if (GetGui())
        GetGui()->MoveToTail(this);
}

void CIcon::SetState(int state)
{
    // Kept even without an object, so that a picture set later starts on the right frame.
    m_state = state;
    if (m_object)
        m_object->SetFrame(FrameOfState(state));
}

void CIcon::SetPosition3d(float x, float y, float z)
{
    // These are coordinates before orientation: a 2D icon gets its offset added by Place2d, which
    // ignores z. SetPosition, in contrast, takes the final place.
    m_x = x;
    m_y = y;
    m_z = z;
    if (m_twoDimensional)
        Place2d();
    else
        Place3d();
}

// No turn about the axes; then the scale and the rotation.
void CIcon::Place3d()
{
    if (!m_object)
        return;
    m_object->SetOrientation(0.0f, 0.0f, 0.0f, glm::vec3(m_x, m_y, m_z));
    m_object->SetScale(m_scale);
    m_object->SetRotation(m_rotation);
}

void CIcon::SetPosition(short x, short y)
{
    // Remembered apart from m_x and m_y, so that a replaced picture lands where the last one
    // stood, even if it was moved after layout.
    m_position = {x, y};
    if (m_object)
        m_object->SetLocalPosition({x, y});
}

void CIcon::SetPositionXY(int x, int y)
{
    SetPosition(static_cast<short>(x), static_cast<short>(y));
}

void CIcon::SetScale(float scale)
{
    m_scale = scale;
    if (m_twoDimensional)
    {
        if (m_object)
            m_object->SetScale(scale);
        return;
    }
    // A 3D object has position, scale and rotation set together, so a new scale goes through the
    // full placing.
    Place3d();
}

bool CIcon::SetSprite(const CString& spriteType)
{
    // The sprite type is looked up before the old picture is touched, so an unknown name changes
    // nothing. If creation fails further down, the icon is left without an object.
    if (!m_twoDimensional || !m_graphics || !m_graphics->FindSpriteType(spriteType))
        return false;
    // Layer and shown state live in the old object and must be read before RemoveObject.
    const short layer = m_object ? m_object->GetLayer() : -1;
    // A shown icon goes on showing, now with its new picture.
    const bool shown = m_object && m_object->IsShown();
    RemoveObject();
    auto* object = m_graphics->CreateScreenObject(spriteType, static_cast<C2dObject*>(m_parent), false, CString());
    m_object = object;
    if (!object)
        return false;
    m_graphics->RegisterGuiObject(object, this);
    object->SetCatchesCursor(m_catchAll);
    // The new object starts without the icon's settings, so they are applied again: state 2, for
    // example, puts it on frame 3. The colour is left to ApplyHighlight at the next update.
    object->SetFrame(FrameOfState(m_state));
    object->SetLayer(layer);
    // The layout's scale and turn hold for whatever picture the icon shows.
    object->SetScale(m_scale);
    object->SetRotation(m_rotation);
    SetPosition(m_position.x, m_position.y);
    if (shown)
        object->Show();
    return true;
}

void CIcon::SetGraphicalObject(C2dObject* object)
{
    if (!object)
        return;
    C2dObject* old = GetObject2d();
    // The old object's parent and its place among the children are noted so that the new one can
    // take the same place.
    CGraphicalObject* parent = old ? old->FindParent() : nullptr;
    const bool wasFirst = parent && parent->GetFirstChild() == old;
    if (old)
    {
        // Must happen while the old object is still in the tree, since InsertAfter needs it as its
        // mark. For an icon without a parent of its own, the new object stays where the caller put
        // it.
        if (m_parent && parent)
        {
            object->DetachFromParent();
            if (wasFirst)
                object->InsertAsFirstChild(parent);
            else
                object->InsertAfter(old);
        }
        m_graphics->UnregisterGuiObject(old, this);
        m_graphics->Remove2dObject(old, false);
    }
    m_object = object;
    m_twoDimensional = true;
    m_graphics->RegisterGuiObject(object, this);
    object->SetCatchesCursor(m_catchAll);
    object->SetFrame(FrameOfState(m_state));
    object->SetScale(m_scale);
    SetPosition(m_position.x, m_position.y);
}

void CIcon::SetCatchAll(bool catches)
{
    m_catchAll = catches;
    if (m_object)
        m_object->SetCatchesCursor(catches);
}

void CIcon::SetExtraObject(std::unique_ptr<CGraphicalObject> extra)
{
    // The icon takes ownership; an earlier extra object is deleted by the assignment.
    m_extra = std::move(extra);
}
