/*
 * Ties one screen object to its widget from creation to removal. The constructor creates the
 * object and registers it with the graphics, and the destructor undoes both. Without graphics, or
 * when creation yields nothing, m_object stays null and the drawing calls do nothing. The stored
 * parent is kept for reordering, which moves the object and the widget's place in the manager's
 * list together.
 */
#include "morvanelib/gui/buttonsprite.h"

#include <cstdint>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/guisprite.h"

CButtonSprite::CButtonSprite(CGraphics* graphics, CGuiObject* widget, const CString& spriteType, C2dObject* parent)
    : m_graphics(graphics), m_widget(widget), m_parent(parent)
{
    if (!graphics)
        return;
    m_object = graphics->CreateScreenObject(spriteType, parent, false, CString());
    if (m_object)
        graphics->RegisterGuiObject(m_object, widget);
}

CButtonSprite::~CButtonSprite()
{
    if (!m_object)
        return;
    // The registration is undone while the object still exists; removal comes last.
    m_graphics->UnregisterGuiObject(m_object, m_widget);
    m_graphics->Remove2dObject(m_object, false);
}

void CButtonSprite::Place(CPoint<short> position)
{
    if (m_object)
        m_object->SetLocalPosition({position.x, position.y});
}

void CButtonSprite::SetFrame(short frame)
{
    if (m_object)
        m_object->SetFrame(frame);
}

void CButtonSprite::Show()
{
    if (m_object)
        m_object->Show();
}

void CButtonSprite::Hide()
{
    if (m_object)
        m_object->Hide();
}

void CButtonSprite::Release()
{
    if (!m_object)
        return;
    // The object is only taken off display here: it stays registered and owned until the
    // destructor runs.
    m_object->DetachFromParent();
    m_object->Hide();
}

void CButtonSprite::AttachTo(C2dObject* parent)
{
    // The parent is remembered even without an object, because reordering uses m_parent.
    m_parent = parent;
    if (!m_object)
        return;
    m_object->DetachFromParent();
    m_object->AttachToParent(parent);
}

void CButtonSprite::BringToFront()
{
    if (m_object)
        m_graphics->Add2dObject(m_object, m_parent);
    if (m_widget->GetGui())
        m_widget->GetGui()->MoveToHead(m_widget);
}

void CButtonSprite::SendToBack()
{
    if (m_object)
        m_graphics->Insert2dObject(m_object, m_parent);
    if (m_widget->GetGui())
        m_widget->GetGui()->MoveToTail(m_widget);
}

CPoint<int> CButtonSprite::GetSize() const
{
    // Only {0, 0} means that no size was given; {120, 0} still overrides the picture and reports a
    // height of 0.
    if (m_size != CPoint<short>{})
        return {m_size.x, m_size.y};
    return GetPixelSize(m_object);
}

void CButtonSprite::SetSize(CPoint<short> size)
{
    m_size = size;
    if (!m_object)
        return;
    // The parameter set next holds the width in its low 16 bits and the height above them: {200,
    // 50} gives 50 * 65536 + 200 = 3277000. The unsigned casts keep a negative width from spilling
    // into the height.
    m_object->SetOwnSize(size);
    // Frames and tiled panels take their drawn size from it.
    m_object->SetParameter(static_cast<std::uint16_t>(size.x) | static_cast<std::uint16_t>(size.y) << 16);
}
