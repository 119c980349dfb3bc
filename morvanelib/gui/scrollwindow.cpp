/*
 * Builds a window whose content can be larger than itself and keeps that content scrolled, clipped
 * and framed. The constructor makes the background, borders, buttons, text boxes and scrollbars
 * from the window type's nested types and hands them to the gui. Scrolling, moving and resizing
 * each change the offset, the position or the background's size, then run the layout followed by
 * the clipping, which depends on the positions just set. Drag steps arrive through observers and
 * measure the pointer's travel from an anchor that Update renews, with at most one step acted on
 * between two updates.
 */
#include "morvanelib/gui/scrollwindow.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/borderbutton.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/scrollrange.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"

namespace
{
// Where the border strips stand outside the background, and how thick.
constexpr int kBorderOffset = 6;
// One less than the offset, so the top and left strips end one pixel short of the background,
// while the right and bottom strips start right at its edge.
constexpr int kBorderThickness = 5;
// The scrollbars' length short of the window's side, and their inset.
constexpr int kScrollbarShortfall = 40;
constexpr int kScrollbarInset = 50;
// One pixel of scrolling is 1000 per mille, so a scrollbar's float value is the offset in pixels.
constexpr int kPerMille = 1000;
// Added to the window's depth: the background stands at the depth itself, the borders 0.01 from
// it, the content 0.1 and the scrollbars 0.2, so each group has a depth of its own.
constexpr float kChildDepth = 0.1f;
constexpr float kScrollbarDepth = 0.2f;
constexpr float kBorderDepth = 0.01f;

void LogMissing(const CWindowType& type, const CString& name)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Scrolling window " << type.GetName() << " has no type for "
                                              << name << "\n";
}

// The visit on every object of the lists, those that are missing left out.
template <class TVisit, class... TLists>
void VisitEach(TVisit visit, const TLists&... lists)
{
    const auto each = [&](const auto& list) {
        for (auto* object : list)
        {
            if (object)
                visit(*object);
        }
    };
    (each(lists), ...);
}
} // namespace

CScrollWindow::CScrollWindow(const CWindowType* type, CGraphics* graphics, CGui* gui, C2dObject* parent)
    : CGuiObject(type, gui), m_windowType(type), m_graphics(graphics), m_object(CreateContainer(graphics, parent)),
      m_horizontalGlue(this, &CScrollWindow::OnHorizontalScroll),
      m_verticalGlue(this, &CScrollWindow::OnVerticalScroll),
      m_moveGlue(this, &CScrollWindow::DoNothing, &CScrollWindow::DoNothing, &CScrollWindow::OnResizeEnd,
                 &CScrollWindow::OnMoveStep),
      m_resizeGlue(this, &CScrollWindow::DoNothing, &CScrollWindow::DoNothing, &CScrollWindow::OnResizeEnd,
                   &CScrollWindow::OnResizeStep),
      m_moveable(type->IsMoveable())
{
    const auto [width, height] = graphics->GetScreenSize();
    // The screen's size, set before the scrollbars are made because they take it, and later the
    // limit for moving and resizing.
    m_bounds = {width, height};
    m_background = MakePiece(type->GetBackground());
    m_borders[kTop] = MakePiece(type->GetHorizontalBorder());
    m_borders[kBottom] = MakePiece(type->GetHorizontalBorder());
    m_borders[kRight] = MakePiece(type->GetVerticalBorder());
    m_borders[kLeft] = MakePiece(type->GetVerticalBorder());
    MakeChildren();
    const CPoint<int> size = type->GetSize();
    if (m_background)
    {
        m_background->AddObserver(&m_moveGlue);
        m_background->SetWindowBackground(true, this);
        // The background's size is the window's size from here on, so it has to be set before the
        // first layout reads it.
        m_background->SetObjectSize(static_cast<short>(size.x), static_cast<short>(size.y));
    }
    m_position = type->GetPosition();
    // Only the right and bottom strips resize, as a resize changes the size and leaves the top
    // left corner where it is.
    for (EBorder resizer : {kRight, kBottom})
    {
        if (m_borders[resizer])
            m_borders[resizer]->AddObserver(&m_resizeGlue);
    }
    MakeScrollbar("Scroll", size.x, m_horizontalGlue, m_horizontal);
    MakeScrollbar("Scroll2", size.y, m_verticalGlue, m_vertical);
    SetDepth(kDepth);
    // This also fills m_cuts, which DumpLayout indexes without checking its length.
    LayOutAndClip();
}

CScrollWindow::~CScrollWindow()
{
    // Only the container object is removed here. The buttons, boxes, borders and scrollbars were
    // handed to the gui with AddObject and are not deleted by the window.
    m_graphics->Remove2dObject(m_object, false);
}

CBorderButton* CScrollWindow::MakePiece(const CString& typeName) const
{
    // The cast gives null both for a missing type and for one that is not a button type. The
    // caller then stores a null piece, which is why every use of the background and the borders
    // tests for null.
    const auto* type = dynamic_cast<const CButtonType*>(m_windowType->FindChildType(typeName));
    if (!type)
    {
        LogMissing(*m_windowType, typeName);
        return nullptr;
    }
    CBorderButton* piece = type->CreateBorderPiece(nullptr);
    GetGui()->AddObject(piece);
    return piece;
}

// The border types are nested button types too, but no content.
void CScrollWindow::MakeChildren()
{
    const auto [width, height] = m_graphics->GetScreenSize();
    for (auto* node = m_windowType->GetChildNames(kWindowButtons).GetHead(); node; node = node->next)
    {
        if (node->value == m_windowType->GetHorizontalBorder() || node->value == m_windowType->GetVerticalBorder())
            continue;
        const auto* type = dynamic_cast<const CButtonType*>(m_windowType->FindChildType(node->value));
        // A missing type and a type that yields no button end in the same log line, and the window
        // goes on without that child.
        CGuiButton* button = type ? type->CreateButton(nullptr, width, height) : nullptr;
        if (!button)
        {
            LogMissing(*m_windowType, node->value);
            continue;
        }
        GetGui()->AddObject(button);
        // The table serves lookups by name, the vector keeps the order for layout and clipping.
        // Only buttons that exist get this far, so loops over the vector may use them without a
        // null test.
        m_buttonTable.Add(node->value, button);
        m_buttons.push_back(button);
    }
    for (auto* node = m_windowType->GetChildNames(kWindowTextBoxes).GetHead(); node; node = node->next)
    {
        const auto* type = dynamic_cast<const CTextBoxType*>(m_windowType->FindChildType(node->value));
        if (!type)
        {
            LogMissing(*m_windowType, node->value);
            continue;
        }
        CTextBox* box = type->CreateWidget(nullptr, width, height);
        GetGui()->AddObject(box);
        m_textBoxTable.Add(node->value, box);
        m_textBoxes.push_back(box);
    }
}

void CScrollWindow::MakeScrollbar(const char* name, int extent, CScrollbarObserverGlue<CScrollWindow>& glue,
                                  CScrollbar*& slot)
{
    const auto* type = dynamic_cast<const CScrollbarType*>(m_windowType->FindChildType(CString(name)));
    if (!type)
        return LogMissing(*m_windowType, CString(name));
    auto* scrollbar = new CScrollbar(type, m_graphics, GetGui(), nullptr, m_bounds.x, m_bounds.y);
    // The slot is filled before the observer is added and the value set, since OnHorizontalScroll
    // and OnVerticalScroll read the scrollbar through it without a null test.
    slot = scrollbar;
    GetGui()->AddObject(scrollbar);
    // The range starts out as long as the window's own side: a side of 300 gives 0 to 300000. The
    // first accepted resize replaces it with one measured from the content.
    scrollbar->SetRange(CScrollRange(0, extent * kPerMille, kPerMille));
    scrollbar->AddObserver(&glue);
    scrollbar->SetValuePerMille(0, true);
}

CGuiObject* CScrollWindow::FindChild(const CString& name) const
{
    // Buttons come first, so a name carried by both a button and a text box finds the button.
    if (TButton* button = m_buttonTable.Find(name))
        return button;
    return m_textBoxTable.Find(name);
}

CPoint<int> CScrollWindow::GetWindowSize() const
{
    // Without a background there is nothing to hold a changed size, so the window keeps its type's
    // size, and OnResizeStep refuses to resize it.
    if (!m_background)
        return m_windowType->GetSize();
    const CPoint<short> size = m_background->GetObjectSize();
    return {size.x, size.y};
}

void CScrollWindow::SetPosition(CPoint<int> position)
{
    m_position = position;
    LayOutAndClip();
}

void CScrollWindow::Update(CCursorDevice* pointer)
{
    // Kept for the drag steps, which come through observers and get no pointer of their own.
    m_pointer = pointer;
    // The pieces are updated before the anchor moves, so a drag step raised meanwhile measures the
    // travel since the previous update. With the anchor renewed first, that travel would come out
    // as zero.
    if (m_background)
        m_background->UpdateFromPointer(pointer);
    for (CBorderButton* border : m_borders)
    {
        if (border)
            border->UpdateFromPointer(pointer);
    }
    if (pointer)
        pointer->GetPosition(m_anchor.x, m_anchor.y);
    // Lets the next move or resize step through; TakePointerTravel sets the flag again.
    m_steppedThisFrame = false;
}

void CScrollWindow::ForEachPiece(void (CGuiObject::*operation)())
{
    VisitEach([&](CGuiObject& piece) { (piece.*operation)(); }, std::array{m_horizontal, m_vertical}, m_borders);
}

void CScrollWindow::Release()
{
    CGuiObject::Release();
    VisitEach([](CGuiObject& child) { child.Release(); }, m_buttons, m_textBoxes, std::array{m_background});
    ForEachPiece(&CGuiObject::Release);
}

void CScrollWindow::Show()
{
    // Clip shows a scrollbar only while the window is visible, so the flag comes first. The
    // scrollbars are missing from the visit below because Clip decides on them by overflow.
    SetVisibleFlag(true);
    VisitEach([](CGuiObject& child) { child.Show(); }, std::array{m_background}, m_buttons, m_textBoxes, m_borders);
    Clip();
}

void CScrollWindow::Hide()
{
    SetVisibleFlag(false);
    VisitEach([](CGuiObject& child) { child.Hide(); }, std::array{m_background}, m_buttons, m_textBoxes);
    // Covers the scrollbars as well as the borders, so hiding does not depend on a further Clip.
    ForEachPiece(&CGuiObject::Hide);
}

void CScrollWindow::SetDepth(float depth)
{
    CGuiObject::SetDepth(depth);
    // Makes a visitor for one depth; the inner lambda copies z, as it outlives the call that made
    // it.
    const auto at = [](float z) { return [z](CGuiObject& child) { child.SetDepth(z); }; };
    VisitEach(at(depth + kChildDepth), m_buttons, m_textBoxes);
    VisitEach(at(depth + kScrollbarDepth), std::array{m_horizontal, m_vertical});
    VisitEach(at(depth), std::array{m_background});
    VisitEach(at(depth + kBorderDepth), m_borders);
}

std::vector<CScrollWindow::CEdges> CScrollWindow::GetChildEdges() const
{
    // The edges are in the same coordinates as the window's position and follow the children's
    // current places, so they already include the scroll offset.
    std::vector<CEdges> edges;
    const auto add = [&](const CGuiObject& child) {
        const CPoint<int> at = child.GetPosition();
        const CPoint<int> size = child.GetSize();
        edges.push_back({at.x, at.y, at.x + size.x, at.y + size.y});
    };
    for (const CGuiButton* button : m_buttons)
        add(*button);
    for (const CTextBox* box : m_textBoxes)
        add(*box);
    return edges;
}

bool CScrollWindow::OverflowsHorizontally() const
{
    const int right = m_position.x + GetWindowSize().x;
    const std::vector<CEdges> edges = GetChildEdges();
    // A window at 100 with a width of 200 ends at 300, so a child from 280 to 320 overflows.
    // Content scrolled out past the left edge counts too, which keeps the scrollbar up while the
    // window is scrolled to the far end.
    return std::any_of(edges.begin(), edges.end(),
                       [&](const CEdges& child) { return child.left < m_position.x || child.right > right; });
}

bool CScrollWindow::OverflowsVertically() const
{
    const int bottom = m_position.y + GetWindowSize().y;
    const std::vector<CEdges> edges = GetChildEdges();
    return std::any_of(edges.begin(), edges.end(),
                       [&](const CEdges& child) { return child.top < m_position.y || child.bottom > bottom; });
}

CPoint<int> CScrollWindow::GetContentExtent() const
{
    // The extremes are reversed so that the first child replaces them. Without children the extent
    // comes out negative, which RenewScrollRanges treats as content that fits.
    CEdges extent{32000, 32000, -32000, -32000};
    for (const CEdges& child : GetChildEdges())
    {
        extent.left = std::min(extent.left, child.left);
        extent.top = std::min(extent.top, child.top);
        extent.right = std::max(extent.right, child.right);
        extent.bottom = std::max(extent.bottom, child.bottom);
    }
    return {extent.right - extent.left, extent.bottom - extent.top};
}

void CScrollWindow::Layout()
{
    const CPoint<int> size = GetWindowSize();
    const int x = m_position.x;
    const int y = m_position.y;
    // Starts from the place a child was created with, not from where it is now, so repeated
    // layouts do not add up. A child created at 30 in a window at 100 with an offset of 20 goes to
    // 110.
    const auto place = [&](CPoint<short> layout) {
        return CPoint<short>{static_cast<short>(layout.x + x - m_offset.x),
                             static_cast<short>(layout.y + y - m_offset.y)};
    };
    for (CGuiButton* button : m_buttons)
    {
        const CPoint<short> at = place(button->GetCreationPosition());
        button->SetPosition(at.x, at.y);
    }
    for (CTextBox* box : m_textBoxes)
    {
        const CPoint<short> at = place(box->GetCreationPosition());
        box->SetPosition(at.x, at.y);
    }
    // The scrollbars, background and borders are placed without the offset, so they stay put while
    // the content scrolls.
    if (m_horizontal)
        m_horizontal->SetPosition(x, y + size.y - kScrollbarInset);
    if (m_vertical)
        m_vertical->SetPosition(x + size.x - kScrollbarInset, y);
    const auto put = [](CBorderButton* piece, int at, int down) {
        if (piece)
            piece->SetPosition(static_cast<short>(at), static_cast<short>(down));
    };
    put(m_background, x, y);
    put(m_borders[kTop], x - kBorderOffset, y - kBorderOffset);
    put(m_borders[kBottom], x - kBorderOffset, y + size.y);
    put(m_borders[kRight], x + size.x, y - kBorderOffset);
    put(m_borders[kLeft], x - kBorderOffset, y - kBorderOffset);
}

void CScrollWindow::Clip()
{
    const CPoint<int> size = GetWindowSize();
    // Judged from where the children stand now, so Layout must have run since the position, size
    // or offset last changed.
    for (auto [scrollbar, overflows] : {std::pair{m_horizontal, OverflowsHorizontally()},
                                        std::pair{m_vertical, OverflowsVertically()}})
    {
        if (!scrollbar)
            continue;
        if (overflows && IsVisible())
            scrollbar->Show();
        else
            scrollbar->Hide();
    }
    // Rebuilt on each call, buttons first and then text boxes. DumpLayout walks the children in
    // the same order to match each with its cuts.
    m_cuts.clear();
    for (CGuiButton* button : m_buttons)
    {
        const CCuts& cuts = m_cuts.emplace_back(GetCuts(*button));
        button->SetClipMargins(cuts.right, cuts.bottom, cuts.left, cuts.top);
    }
    for (CTextBox* box : m_textBoxes)
    {
        const CCuts& cuts = m_cuts.emplace_back(GetCuts(*box));
        ::SetClipMargins(box->GetTextObject(), cuts.right, cuts.bottom, cuts.left, cuts.top);
    }
    if (m_horizontal)
        m_horizontal->SetSize(size.x - kScrollbarShortfall, -1);
    if (m_vertical)
        m_vertical->SetSize(-1, size.y - kScrollbarShortfall);
    for (EBorder across : {kTop, kBottom})
    {
        // The extra thickness at both ends carries the strips across the corners: a window 200
        // wide gets a strip of 210.
        if (m_borders[across])
            m_borders[across]->SetObjectSize(static_cast<short>(size.x + 2 * kBorderThickness), kBorderThickness);
    }
    for (EBorder down : {kRight, kLeft})
    {
        if (m_borders[down])
            m_borders[down]->SetObjectSize(kBorderThickness, static_cast<short>(size.y + 2 * kBorderThickness));
    }
}

CScrollWindow::CCuts CScrollWindow::GetCuts(const CGuiObject& child) const
{
    const CPoint<int> at = child.GetPosition();
    const CPoint<int> extent = child.GetSize();
    const CPoint<int> size = GetWindowSize();
    // A child wholly outside is cut by no more than its whole picture.
    const auto cut = [](int outside, int side) { return std::clamp(outside, 0, side); };
    // For a window at 100 with a width of 200, a child at 280 with a width of 50 reaches 30 past
    // the right edge and loses 30 there. Its left value is 100 - 280, which the clamp turns into
    // 0.
    return {cut(at.x + extent.x - m_position.x - size.x, extent.x), cut(at.y + extent.y - m_position.y - size.y, extent.y),
            cut(m_position.x - at.x, extent.x), cut(m_position.y - at.y, extent.y)};
}

CString CScrollWindow::DumpLayout() const
{
    std::ostringstream out;
    std::size_t index = 0;
    const auto line = [&](const CGuiObject& child) {
        const CPoint<int> at = child.GetPosition();
        // The index runs on from the buttons into the text boxes, so both loops must keep the
        // order in which Clip filled the cuts.
        const CCuts& cuts = m_cuts[index++];
        out << child.GetName() << " at " << at.x << " " << at.y << " cut " << cuts.right << " " << cuts.bottom << " "
            << cuts.left << " " << cuts.top << "\n";
    };
    for (const CGuiButton* button : m_buttons)
        line(*button);
    for (const CTextBox* box : m_textBoxes)
        line(*box);
    const CPoint<int> size = GetWindowSize();
    out << "window at " << m_position.x << " " << m_position.y << " size " << size.x << " " << size.y << " offset "
        << m_offset.x << " " << m_offset.y << "\n";
    return CString(out.str().c_str());
}

void CScrollWindow::LayOutAndClip()
{
    Layout();
    Clip();
}

void CScrollWindow::OnHorizontalScroll()
{
    // The value is already in pixels; the cast drops a fraction, so the content moves by whole
    // pixels.
    m_offset.x = static_cast<int>(m_horizontal->GetValue());
    LayOutAndClip();
}

void CScrollWindow::OnVerticalScroll()
{
    m_offset.y = static_cast<int>(m_vertical->GetValue());
    LayOutAndClip();
}

CPoint<int> CScrollWindow::TakePointerTravel()
{
    CPoint<int> pointer;
    if (m_pointer)
        m_pointer->GetPosition(pointer.x, pointer.y);
    // An anchor of (0, 0) counts as not yet taken, so this step starts from the pointer itself and
    // yields no travel instead of a jump across the screen.
    if (m_anchor == CPoint<int>{})
        m_anchor = pointer;
    // Until the next Update moves the anchor, a second step would count the same travel again;
    // both drag handlers test this flag to prevent that.
    m_steppedThisFrame = true;
    return {pointer.x - m_anchor.x, pointer.y - m_anchor.y};
}

void CScrollWindow::OnMoveStep()
{
    // A running resize shuts out moving, so a single drag does not both shift the window and
    // change its size.
    if (m_steppedThisFrame || m_resizing || !m_moveable)
        return;
    const CPoint<int> travel = TakePointerTravel();
    // The lower limit is applied last and wins: on a screen narrower than the margin, where the
    // upper limit is negative, the position is still 0.
    m_position.x = std::max(std::min(m_position.x + travel.x, m_bounds.x - kEdgeMargin), 0);
    m_position.y = std::max(std::min(m_position.y + travel.y, m_bounds.y - kEdgeMargin), 0);
    LayOutAndClip();
}

void CScrollWindow::OnResizeStep()
{
    // Set ahead of the early return, so moving is shut out even when this step itself does
    // nothing.
    m_resizing = true;
    if (m_steppedThisFrame)
        return;
    const CPoint<int> travel = TakePointerTravel();
    const CPoint<int> size = GetWindowSize();
    const CPoint<int> resized{size.x + travel.x, size.y + travel.y};
    // The new size is taken whole or not at all. If either side is too small or reaches too near
    // the screen's edge, both sides stay as they were, though the step still counts as used.
    if (m_background && resized.x > kMinimumSize && resized.y > kMinimumSize &&
        m_position.x + resized.x < m_bounds.x - kEdgeMargin && m_position.y + resized.y < m_bounds.y - kEdgeMargin)
    {
        // The background takes the new size first, because RenewScrollRanges reads the window's
        // size back from it.
        m_background->SetObjectSize(static_cast<short>(resized.x), static_cast<short>(resized.y));
        RenewScrollRanges();
    }
    LayOutAndClip();
}

// The range covers the part of the content that does not fit, or the
// window's own side when all of it fits.
void CScrollWindow::RenewScrollRanges()
{
    const CPoint<int> size = GetWindowSize();
    const CPoint<int> content = GetContentExtent();
    // Content of 500 in a window of 300 gives 0 to 200000, so 200 pixels of scrolling. Content of
    // 250 fits, and the range is 0 to 300000.
    const auto range = [](int contentSide, int side) {
        return CScrollRange(0, (contentSide > side ? contentSide - side : side) * kPerMille, kPerMille);
    };
    if (m_vertical)
        m_vertical->SetRange(range(content.y, size.y));
    if (m_horizontal)
        m_horizontal->SetRange(range(content.x, size.x));
}
