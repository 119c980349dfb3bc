/*
 * Builds and drives the 2D objects behind a listbox: a frame container and, when a name is given
 * and the sprite can be created, a background. Placing, showing and hiding go to the frame, while
 * the background has calls of its own that do nothing when there is none. Without graphics the
 * frame still exists, but it gets no background and no hit test registration.
 */
#include "morvanelib/gui/listboxframe.h"

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/guisprite.h"

CListboxFrame::CListboxFrame(CGraphics* graphics, const CString& background, CPoint<short> size)
    : m_graphics(graphics), m_frame(CreateContainer(graphics, nullptr))
{
    m_frame->SetOwnSize(size);
    if (background.IsEmpty() || !graphics)
        return;
    m_background = graphics->CreateScreenObject(background, nullptr, false, CString());
    if (!m_background)
        return;
    m_background->SetOwnSize(size);
    m_background->SetLocalPosition({0, 0});
    // The sprite leaves any parent it was created under before the frame takes it.
    m_background->DetachFromParent();
    m_background->AttachToParent(m_frame);
}

CListboxFrame::~CListboxFrame()
{
    if (!m_graphics)
    {
        delete m_frame;
        return;
    }
    if (m_registered)
        m_graphics->UnregisterHitTestLink(m_registered);
    // The background is removed by itself, not left to the frame, because DetachBackground may
    // have taken it off the frame before.
    if (m_background)
        m_graphics->Remove2dObject(m_background, false);
    m_graphics->Remove2dObject(m_frame, false);
}

std::pair<int, int> CListboxFrame::GetScreenSize() const
{
    return m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{0, 0};
}

void CListboxFrame::Place(CPoint<short> position)
{
    OffsetContainer(m_frame, position.x, position.y);
}

void CListboxFrame::SetSize(CPoint<short> size)
{
    m_frame->SetOwnSize(size);
    if (m_background)
        m_background->SetOwnSize(size);
}

CPoint<int> CListboxFrame::GetBackgroundSize() const
{
    return GetPixelSize(m_background);
}

void CListboxFrame::Show()
{
    m_frame->Show();
}

void CListboxFrame::Hide()
{
    m_frame->Hide();
}

void CListboxFrame::ShowBackground()
{
    if (m_background)
        m_background->Show();
}

void CListboxFrame::HideBackground()
{
    if (m_background)
        m_background->Hide();
}

void CListboxFrame::DetachBackground()
{
    if (m_background)
        m_background->DetachFromParent();
}

void CListboxFrame::PutBackgroundBehind()
{
    if (!m_background)
        return;
    m_background->DetachFromParent();
    m_background->InsertAsFirstChild(m_frame);
}

void CListboxFrame::BackgroundToFront()
{
    if (m_background && m_graphics)
        m_graphics->Add2dObject(m_background, m_frame);
}

void CListboxFrame::BackgroundToBack()
{
    if (m_background && m_graphics)
        m_graphics->Insert2dObject(m_background, m_frame);
}

void CListboxFrame::AttachTo(C2dObject* parent)
{
    m_frame->DetachFromParent();
    m_frame->AttachToParent(parent);
}

void CListboxFrame::Register(CGuiObject* widget)
{
    if (!m_graphics)
        return;
    m_registered = widget;
    m_graphics->RegisterHitTestLink(widget);
}

// A bare frame's own hit test counts from the screen's centre; its
// translation is its corner in pixels from the top left.
bool CListboxFrame::Covers(float x, float y) const
{
    const glm::mat4& world = m_frame->GetWorldMatrix();
    const float left = world[3][0];
    // World y grows upward, so its sign is turned. A translation of (100, -50) with an own size of
    // 200 by 80 covers x from 100 to 300 and y from 50 to 130, edges included.
    const float top = -world[3][1];
    const CPoint<short> size = m_frame->GetOwnSize();
    return left <= x && x <= left + size.x && top <= y && y <= top + size.y;
}
