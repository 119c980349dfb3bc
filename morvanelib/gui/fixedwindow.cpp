/*
 * Builds a window and its children from a window type, then shows, moves, stacks and releases them
 * as one. The constructor creates the background, the children kind by kind and the subwindows,
 * collects them by name and attaches them to m_object in file order. Children added later go into
 * separate lists beside those of the layout, and ForEachChild walks both. m_position is the final
 * position with the orientation offset included, and PlaceObject carries it to m_object. Drags
 * reach the window through an observer on the background.
 */
#include "morvanelib/gui/fixedwindow.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/3dbutton.h"
#include "morvanelib/gui/3dbuttontype.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/editboxtype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/instanttextboxtype.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/multispritebutton.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/overlappingelementsbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/threedgui.h"
#include "morvanelib/gui/threedguitype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/sound.h"

namespace
{

// The creator of a child kind whose type makes the widget at the window's
// size: text, instant text and edit boxes.
template <class TType, class TWidget>
auto MakeSizedChild(const CFixedWindow& window, C2dObject* container, CPoint<int> size, CNameTable<TWidget*>& list)
{
    // A type that is missing or of another kind gives null, which CreateChildren logs. The window
    // and the list are held by reference, so the creator must not outlive them.
    return [&window, container, size, &list](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const TType*>(found);
        if (!type)
            return nullptr;
        TWidget* widget = type->CreateWidget(container, size.x, size.y);
        window.CheckChildBounds(*widget);
        list.Add(name, widget);
        return widget;
    };
}

// The pointer must not be null; the drag callbacks test it first.
CPoint<int> CursorOf(CCursorDevice* pointer)
{
    CPoint<int> cursor;
    pointer->GetPosition(cursor.x, cursor.y);
    return cursor;
}

int FindSoundId(const CString& name)
{
    // -1 stands for no sound, and PlaySound skips it.
    return name.IsEmpty() ? -1 : CSound::FindSound(name, true);
}

} // namespace

CFixedWindow::CFixedWindow(const CWindowType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group,
                           int referenceWidth, int referenceHeight, C2dObject* parent)
    : CGuiObject(type, gui), m_graphics(graphics), m_windowType(type), m_size(type->GetSize()),
      m_orientation(type->GetOrientation()), m_reference{referenceWidth, referenceHeight}, m_group(group),
      m_moveable(type->IsMoveable()),
      m_dragGlue(this, &CFixedWindow::OnBackgroundDragged, nullptr, &CFixedWindow::OnBackgroundReleased)
{
    m_object = CreateContainer(graphics, nullptr);
    // A temporary parent for the children, because they are created kind by kind.
    // AttachInFileOrder later moves them under m_object in the file's order, and the container is
    // deleted at the end of the constructor.
    auto* container = new C2dObject(graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0});
    m_showSound = FindSoundId(type->GetUpsound());
    m_hideSound = FindSoundId(type->GetDownsound());
    m_position = type->GetPosition();
    // The background comes before the children, since CheckChildBounds measures them against it
    // and does nothing without one.
    CreateBackground(container);
    CreateChildren(container);
    if (m_background)
    {
        m_background->AddObserver(&m_dragGlue);
        m_background->SetWindowBackground(true, this);
        m_background->SetPosition(0, 0);
    }
    CreateSubwindows(container);
    // Has to follow CreateSubwindows, because it looks up the subwindows by name as well.
    CollectNamedChildren();
    const CPoint<int> offset = GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
    // The type's position counts from the orientation's anchor: (10, 20) with an offset of (300,
    // 0) gives (310, 20). From here on m_position includes the offset.
    m_position = {static_cast<std::int16_t>(m_position.x + offset.x), static_cast<std::int16_t>(m_position.y + offset.y)};
    PlaceObject();
    if (parent)
    {
        m_object->DetachFromParent();
        m_object->AttachToParent(parent);
    }
    // The background goes under m_object ahead of the children, so it comes first in the drawing
    // order.
    if (m_background)
        m_background->AttachTo(m_object);
    AttachInFileOrder();
    m_object->SetOwnSize({static_cast<short>(m_size.x), static_cast<short>(m_size.y)});
    delete container;
}

CFixedWindow::~CFixedWindow()
{
    // m_object belongs to the window: graphics removes it if there is one, otherwise it is deleted
    // here.
    if (m_graphics)
        m_graphics->Remove2dObject(m_object, false);
    else
        delete m_object;
}

// The window's own nested types first, then those of the top-level type of
// the window's name.
const CGuiType* CFixedWindow::FindChildType(const CString& name) const
{
    if (const CGuiType* own = m_windowType->FindChildType(name))
        return own;
    // No GUI, no type of that name and a type of another kind all lead to null, as dynamic_cast
    // passes a null pointer through.
    const auto* named = GetGui() ? dynamic_cast<const CWindowType*>(GetGui()->FindType(m_windowType->GetName()))
                                 : nullptr;
    return named ? named->FindChildType(name) : nullptr;
}

void CFixedWindow::LogMissingType(const CString& name) const
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Window " << m_windowType->GetName() << " has no type for child "
                                              << name << "\n";
}

void CFixedWindow::CreateBackground(C2dObject* container)
{
    // A window may have no background. It then gets no drag callbacks and no bounds checks, and
    // GetWindowSize falls back to m_size.
    if (m_windowType->GetBackground().IsEmpty())
        return;
    const auto* type = dynamic_cast<const CButtonType*>(FindChildType(m_windowType->GetBackground()));
    if (!type)
        return LogMissingType(m_windowType->GetBackground());
    m_background = type->CreateImage(container);
    if (GetGui())
        GetGui()->AddObject(m_background);
    m_background->SetObjectSize(static_cast<short>(m_size.x), static_cast<short>(m_size.y));
}

void CFixedWindow::ReserveNames()
{
    const auto reserve = [&](EWindowList kind, auto& table) {
        table.Reserve(static_cast<std::size_t>(m_windowType->GetChildNames(kind).GetSize()));
    };
    reserve(kWindowIcons, m_icons);
    reserve(kWindowScrollbars, m_scrollbars);
    reserve(kWindowListBoxes, m_listBoxes);
    reserve(kWindowButtons, m_buttons);
    reserve(kWindowTextBoxes, m_textBoxes);
    reserve(kWindowInstantTextBoxes, m_instantTextBoxes);
    reserve(kWindowEditBoxes, m_editBoxes);
    reserve(kWindowCheckBoxes, m_checkBoxes);
}

// Each kind in its order, each child in file order; a child whose type is
// missing is logged and left out.
void CFixedWindow::CreateChildren(C2dObject* container)
{
    ReserveNames();
    // Runs one creator over the names of one kind. The creator gets null for an unknown type and
    // returns null for whatever it cannot build; that name is logged, and the rest of the layout
    // still gets built.
    const auto make = [&](EWindowList kind, auto create) {
        for (auto* node = m_windowType->GetChildNames(kind).GetHead(); node; node = node->next)
        {
            CGuiObject* child = create(FindChildType(node->value), node->value);
            if (!child)
                LogMissingType(node->value);
            else if (GetGui())
                GetGui()->AddObject(child);
        }
    };
    make(kWindowIcons, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const CIconType*>(found);
        // An icon type marked as 3D is refused and logged like a missing one.
        if (!type || type->Is3d())
            return nullptr;
        CIcon* icon = type->CreateWidget(m_group, container, m_size.x, m_size.y);
        CheckChildBounds(*icon);
        m_icons.Add(name, icon);
        return icon;
    });
    make(kWindowScrollbars, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const CScrollbarType*>(found);
        if (!type)
            return nullptr;
        auto* scrollbar = new CScrollbar(type, m_graphics, GetGui(), container, m_size.x, m_size.y);
        // The scrollbar is shown only for the bounds check and left hidden; Show on the window
        // makes it visible.
        scrollbar->Show();
        CheckChildBounds(*scrollbar);
        m_scrollbars.Add(name, scrollbar);
        scrollbar->Hide();
        return scrollbar;
    });
    make(kWindowListBoxes, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const CListBoxType*>(found);
        if (!type)
            return nullptr;
        CGuiListbox* listbox = type->CreateWidget();
        CheckChildBounds(*listbox);
        m_listBoxes.Add(name, listbox);
        return listbox;
    });
    make(kWindowOverlappingElementsBoxes, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const COverlappingElementsBoxType*>(found);
        if (!type)
            return nullptr;
        CStandardElementsBox* box = type->CreateWidget();
        CheckChildBounds(*box);
        m_overlappingBoxes.Add(name, box);
        return box;
    });
    make(kWindow3dGuiObjects, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const CThreeDGuiType*>(found);
        if (!type)
            return nullptr;
        CThreeDGui* area = type->CreateWidget(container);
        m_threeDGuis.Add(name, area);
        return area;
    });
    // Plain and multi-sprite buttons differ only in the CButtonType method that makes them, and
    // both end in m_buttons. The method pointer is captured by copy, since the returned lambda
    // outlives makeButton's parameter.
    const auto makeButton = [&](auto create) {
        return [&, create](const CGuiType* found, const CString& name) -> CGuiObject* {
            const auto* type = dynamic_cast<const CButtonType*>(found);
            if (!type)
                return nullptr;
            CGuiButton* button = (type->*create)(container, m_size.x, m_size.y);
            if (!button)
                return nullptr;
            CheckChildBounds(*button);
            m_buttons.Add(name, button);
            return button;
        };
    };
    make(kWindowButtons, makeButton(&CButtonType::CreateButton));
    make(kWindowMultiSpriteButtons, makeButton(&CButtonType::CreateMultiSpriteButton));
    make(kWindowTextBoxes, MakeSizedChild<CTextBoxType>(*this, container, m_size, m_textBoxes));
    make(kWindowInstantTextBoxes, MakeSizedChild<CInstantTextBoxType>(*this, container, m_size, m_instantTextBoxes));
    make(kWindow3dButtons, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const C3dButtonType*>(found);
        if (!type)
            return nullptr;
        C3dButton* button = type->CreateWidget(m_group);
        CheckChildBounds(*button);
        m_3dButtons.Add(name, button);
        return button;
    });
    make(kWindowEditBoxes, MakeSizedChild<CEditBoxType>(*this, container, m_size, m_editBoxes));
    make(kWindowCheckBoxes, [&](const CGuiType* found, const CString& name) -> CGuiObject* {
        const auto* type = dynamic_cast<const CButtonType*>(found);
        if (!type)
            return nullptr;
        auto* checkBox = new CCheckBox(type, m_graphics, GetGui(), container, m_size.x, m_size.y);
        m_checkBoxes.Add(name, checkBox);
        return checkBox;
    });
}

void CFixedWindow::CreateSubwindows(C2dObject* container)
{
    for (auto* node = m_windowType->GetChildNames(kWindowWindows).GetHead(); node; node = node->next)
    {
        const auto* type = dynamic_cast<const CWindowType*>(FindChildType(node->value));
        if (!type)
        {
            LogMissingType(node->value);
            continue;
        }
        // This window's size is passed as the reference area, so the subwindow is oriented within
        // its parent window.
        CFixedWindow* window = type->CreateWindow(m_graphics, GetGui(), m_group, m_size.x, m_size.y, container);
        if (GetGui())
            GetGui()->AddObject(window);
        m_subwindows.emplace_back(node->value, window);
    }
}

// If two kinds share a name, the table searched first wins: a scrollbar comes before a button of
// the same name. m_addedTable is not searched, as this serves the children of the layout.
CGuiObject* CFixedWindow::FindConstructed(const CString& name) const
{
    if (CGuiObject* found = m_scrollbars.Find(name))
        return found;
    if (CGuiObject* found = m_buttons.Find(name))
        return found;
    if (CGuiObject* found = m_textBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_checkBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_editBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_listBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_instantTextBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_icons.Find(name))
        return found;
    if (CGuiObject* found = m_threeDGuis.Find(name))
        return found;
    if (CGuiObject* found = m_3dButtons.Find(name))
        return found;
    if (CGuiObject* found = m_overlappingBoxes.Find(name))
        return found;
    TWindow* subwindow = FindSubwindow(name);
    return subwindow ? &subwindow->GetWidget() : nullptr;
}

// So the drawing order is the file's, whatever the kinds.
void CFixedWindow::AttachInFileOrder()
{
    for (auto* node = m_windowType->GetAllChildNames().GetHead(); node; node = node->next)
    {
        CGuiObject* child = FindConstructed(node->value);
        if (!child)
            continue;
        child->AttachTo(m_object);
        // Keeps the file order for Register, which walks it forward, and for LowerWindow, which
        // walks it backward.
        m_constructed.AddTail(child);
    }
}

// Returns the first entry of the name, or null. The list holds the layout's subwindows and those
// from AddChildWindow.
TWindow* CFixedWindow::FindSubwindow(const CString& name) const
{
    const auto found = std::find_if(m_subwindows.begin(), m_subwindows.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    return found == m_subwindows.end() ? nullptr : found->second;
}

// The tables of the layout's children are complete once the window is
// built, so the walks of showing and hiding need not look them up again.
void CFixedWindow::CollectNamedChildren()
{
    const auto named = [&](EWindowList kind, const auto& table, std::vector<CGuiObject*>& into) {
        for (auto* node = m_windowType->GetChildNames(kind).GetHead(); node; node = node->next)
        {
            if (CGuiObject* child = table.Find(node->value))
                into.push_back(child);
        }
    };
    named(kWindowIcons, m_icons, m_namedChildren);
    named(kWindowScrollbars, m_scrollbars, m_namedChildren);
    named(kWindowListBoxes, m_listBoxes, m_namedChildren);
    named(kWindowOverlappingElementsBoxes, m_overlappingBoxes, m_namedChildren);
    named(kWindowButtons, m_buttons, m_namedChildren);
    named(kWindowMultiSpriteButtons, m_buttons, m_namedChildren);
    named(kWindowTextBoxes, m_textBoxes, m_namedChildren);
    named(kWindowInstantTextBoxes, m_instantTextBoxes, m_namedChildren);
    named(kWindow3dButtons, m_3dButtons, m_namedChildren);
    named(kWindowEditBoxes, m_editBoxes, m_namedChildren);
    for (auto* node = m_windowType->GetChildNames(kWindowWindows).GetHead(); node; node = node->next)
    {
        if (TWindow* subwindow = FindSubwindow(node->value))
            m_namedChildren.push_back(&subwindow->GetWidget());
    }
    named(kWindow3dGuiObjects, m_threeDGuis, m_namedChildren);
    // Check boxes go into a list of their own, which ForEachChild visits after the added children.
    named(kWindowCheckBoxes, m_checkBoxes, m_namedCheckBoxes);
}

// Visits the layout's children, then the added ones, then the check boxes; the background is left
// to the callers. Added names are looked up on each walk, because AddChild and ClearAddedChildren
// change them after construction. The visitor must not change those lists itself.
template <typename TVisit>
void CFixedWindow::ForEachChild(TVisit visit) const
{
    for (CGuiObject* child : m_namedChildren)
        visit(*child);
    for (auto* node = m_addedNames.GetHead(); node; node = node->next)
    {
        if (CGuiObject* child = m_addedTable.Find(node->value))
            visit(*child);
    }
    for (CGuiObject* child : m_namedCheckBoxes)
        visit(*child);
}

// Only reports; the child is kept where it is. The test takes the child's position, not its far
// corner: in a 200 by 100 window (200, 50) passes and (201, 50) is logged.
void CFixedWindow::CheckChildBounds(const CGuiObject& widget) const
{
    if (!m_background)
        return;
    const CPoint<int> size = m_background->GetSize();
    const CPoint<int> position = widget.GetPosition();
    const auto x = static_cast<std::int16_t>(position.x);
    const auto y = static_cast<std::int16_t>(position.y);
    if (x <= size.x && y <= size.y)
        return;
    CLogStream(__FILE__, __LINE__, LOG_SYSTEM_INTERFACE)
        << " Illegal object boundaries with x: " << static_cast<std::uint16_t>(x)
        << " and y: " << static_cast<std::uint16_t>(y)
        << " in a window with size x: " << static_cast<std::uint16_t>(size.x)
        << " and y: " << static_cast<std::uint16_t>(size.y) << "\n";
}

void CFixedWindow::PlaceObject()
{
    OffsetContainer(m_object, m_position.x, m_position.y);
}

void CFixedWindow::SetPosition(CPoint<int> position)
{
    m_position = position;
    PlaceObject();
}

// Takes a position relative to the orientation's anchor, like the one in the type, while
// SetPosition and SetRawPosition take the final one.
void CFixedWindow::SetOrientedPosition(CPoint<int> position)
{
    const CPoint<int> offset = GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
    SetPosition({static_cast<std::int16_t>(position.x + offset.x), static_cast<std::int16_t>(position.y + offset.y)});
}

void CFixedWindow::SetRawPosition(CPoint<int> position)
{
    SetPosition(position);
}

CPoint<int> CFixedWindow::GetScreenPosition() const
{
    // The fourth column of the matrix holds the translation, and its y runs the other way: a value
    // of -20 gives y 20. The matrix is local, so for a window under a parent the result is
    // relative to that parent.
    const glm::mat4& local = m_object->GetLocalMatrix();
    return {static_cast<int>(local[3][0]), static_cast<int>(-local[3][1])};
}

// Attaches the window to the graphics root, even when it sat under another parent, and then brings
// its children to the head of the GUI's list.
void CFixedWindow::RaiseWindow()
{
    if (m_graphics)
        m_graphics->AttachToRoot(m_object);
    Register();
}

// Mirrors Register with the lists and the walks reversed, so that the children keep their order
// among themselves. With A and B from the layout and C added, moving C, B and A to the tail in
// turn leaves C, B, A, the same order that Register's moves leave at the head.
void CFixedWindow::LowerWindow()
{
    m_object->DetachFromParent();
    for (const CList<CGuiObject*>* list : {&m_added, &m_constructed})
    {
        for (auto* node = list->GetTail(); node; node = node->prev)
        {
            if (GetGui())
                GetGui()->MoveToTail(node->value);
        }
    }
    if (m_graphics)
        m_graphics->Insert2dObject(m_object, nullptr);
}

void CFixedWindow::Register()
{
    for (const CList<CGuiObject*>* list : {&m_constructed, &m_added})
    {
        for (auto* node = list->GetHead(); node; node = node->next)
        {
            if (GetGui())
                GetGui()->MoveToHead(node->value);
            // Runs after the child's own move, so whatever the child moves to the head in turn
            // lands ahead of it.
            node->value->Register();
        }
    }
}

// A layout child found here wins over an added one of the same name, since m_addedTable comes
// last. The layout's scrollbars, check boxes, 3D buttons, 3D areas and overlapping boxes are not
// searched.
CGuiObject* CFixedWindow::FindChild(const CString& name) const
{
    if (CGuiObject* found = m_buttons.Find(name))
        return found;
    if (CGuiObject* found = m_textBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_editBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_listBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_instantTextBoxes.Find(name))
        return found;
    if (CGuiObject* found = m_icons.Find(name))
        return found;
    if (TWindow* subwindow = FindSubwindow(name))
        return &subwindow->GetWidget();
    return m_addedTable.Find(name);
}

// Unlike FindChild this logs a miss; the result is null then, and the caller has to test it.
TWindow* CFixedWindow::GetWindow(const CString& name) const
{
    TWindow* subwindow = FindSubwindow(name);
    if (!subwindow)
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG) << "Warning: Atempt to access nonexistant subwindow " << name
                                                         << " in window 2 " << m_windowType->GetName() << "\n";
    return subwindow;
}

void CFixedWindow::HideSubwindows()
{
    // Only names from the layout are walked, so windows added under other names stay as they are.
    for (auto* node = m_windowType->GetChildNames(kWindowWindows).GetHead(); node; node = node->next)
    {
        if (TWindow* subwindow = FindSubwindow(node->value))
            subwindow->GetWidget().Hide();
    }
}

CPoint<int> CFixedWindow::GetWindowSize() const
{
    return m_background ? m_background->GetSize() : m_size;
}

// Changes both sizes, since GetWindowSize prefers the background's. Children already placed are
// not moved.
void CFixedWindow::SetWindowSize(int width, int height)
{
    if (m_background)
        m_background->SetObjectSize(static_cast<short>(width), static_cast<short>(height));
    m_size = {width, height};
}

void CFixedWindow::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    // Kept for the drag callbacks, which get no pointer of their own.
    m_pointer = pointer;
    if (IsVisible() && IsInputBlocking())
        event.SetHandled();
}

void CFixedWindow::PlaySound(int sound) const
{
    if (sound != -1 && IsPropagated())
        GetSound()->PlaySound(sound);
}

void CFixedWindow::Show()
{
    ShowWithout({});
}

// Children in the list are hidden actively, not just skipped, so one that was visible before
// disappears. Show passes an empty list.
void CFixedWindow::ShowWithout(const std::vector<const CGuiObject*>& hidden)
{
    SetVisibleFlag(true);
    if (m_background)
        m_background->Show();
    ForEachChild([&hidden](CGuiObject& child) {
        if (std::find(hidden.begin(), hidden.end(), &child) == hidden.end())
            child.Show();
        else
            child.Hide();
    });
    PlaySound(m_showSound);
}

void CFixedWindow::Hide()
{
    SetVisibleFlag(false);
    if (m_background)
        m_background->Hide();
    ForEachChild([](CGuiObject& child) { child.Hide(); });
    PlaySound(m_hideSound);
}

void CFixedWindow::ReleaseWindow()
{
    CGuiObject::Release();
    ForEachChild([](CGuiObject& child) { child.Release(); });
    if (m_background)
        m_background->Release();
}

CString CFixedWindow::GetName() const
{
    return m_nameOverride.IsEmpty() ? m_windowType->GetName() : m_nameOverride;
}

void CFixedWindow::AttachTo(C2dObject* parent)
{
    m_object->DetachFromParent();
    m_object->AttachToParent(parent);
}

void CFixedWindow::AttachChildObject(CGuiObject* widget)
{
    widget->AttachTo(m_object);
}

void CFixedWindow::SetName(const CString& name)
{
    if (m_background)
        m_background->SetName(name);
    ForEachChild([&](CGuiObject& child) { child.SetName(name); });
}

void CFixedWindow::SetPropagatedFlag(bool propagated)
{
    CGuiObject::SetPropagatedFlag(propagated);
    if (m_background)
        m_background->SetPropagatedFlag(propagated);
    ForEachChild([&](CGuiObject& child) { child.SetPropagatedFlag(propagated); });
}

void CFixedWindow::SetAcceptsPointer(bool accepts)
{
    // Remembered so that AddChild and AddChildWindow can give later children the same setting.
    m_acceptsPointer = accepts;
    for (const CList<CGuiObject*>* list : {&m_added, &m_constructed})
    {
        for (auto* node = list->GetHead(); node; node = node->next)
            node->value->SetAcceptsPointer(accepts);
    }
}

// Looks the widget up under its own name and compares pointers, because a different widget may
// carry the same name. What the tables do not settle is asked of the list boxes, the elements
// boxes and the layout's subwindows, so ownership reaches through nested windows.
bool CFixedWindow::Owns(const CGuiObject* widget) const
{
    if (!widget)
        return false;
    const CString name = widget->GetName();
    if (widget == m_buttons.Find(name) || widget == m_textBoxes.Find(name) || widget == m_addedTable.Find(name) ||
        widget == m_checkBoxes.Find(name) || widget == m_scrollbars.Find(name) || widget == m_editBoxes.Find(name) ||
        widget == m_instantTextBoxes.Find(name) || widget == m_icons.Find(name) || widget == m_threeDGuis.Find(name) ||
        widget == m_3dButtons.Find(name))
        return true;
    // A listbox or an elements box owns its rows' widgets too.
    for (auto* node = m_windowType->GetChildNames(kWindowListBoxes).GetHead(); node; node = node->next)
    {
        const CGuiListbox* listbox = m_listBoxes.Find(node->value);
        if (listbox && listbox->Owns(widget))
            return true;
    }
    for (auto* node = m_windowType->GetChildNames(kWindowOverlappingElementsBoxes).GetHead(); node; node = node->next)
    {
        const CStandardElementsBox* box = m_overlappingBoxes.Find(node->value);
        if (box && box->Owns(widget))
            return true;
    }
    if (TWindow* named = FindSubwindow(name); named && &named->GetWidget() == widget)
        return true;
    for (auto* node = m_windowType->GetChildNames(kWindowWindows).GetHead(); node; node = node->next)
    {
        TWindow* subwindow = FindSubwindow(node->value);
        if (subwindow && subwindow->GetWidget().Owns(widget))
            return true;
    }
    return false;
}

// An added child goes into three places: m_addedNames gives the order of the walks, m_addedTable
// finds it by name and m_added gives the stacking order. The widget is neither shown nor added to
// the GUI here.
void CFixedWindow::AddChild(const CString& name, CGuiObject* widget)
{
    m_addedNames.AddTail(name);
    m_addedTable.Add(name, widget);
    m_added.AddTail(widget);
    widget->SetAcceptsPointer(m_acceptsPointer);
    widget->AttachTo(m_object);
}

void CFixedWindow::AddChildWindow(const CString& name, TWindow* window)
{
    m_addedNames.AddTail(name);
    m_addedTable.Add(name, &window->GetWidget());
    m_added.AddTail(&window->GetWidget());
    // Lets GetWindow and FindChild find the window like a subwindow of the layout.
    m_subwindows.emplace_back(name, window);
    window->GetWidget().AttachTo(m_object);
    window->GetWidget().SetAcceptsPointer(m_acceptsPointer);
}

void CFixedWindow::ReleaseAddedChildren()
{
    // The children are copied out and the lists cleared first, so the lists no longer hold a child
    // while it is being hidden and released.
    std::vector<CGuiObject*> children;
    for (auto* node = m_addedNames.GetHead(); node; node = node->next)
    {
        if (CGuiObject* child = m_addedTable.Find(node->value))
            children.push_back(child);
    }
    ClearAddedChildren();
    for (CGuiObject* child : children)
    {
        child->Hide();
        child->Release();
    }
}

// Only forgets the children: they are not hidden, released or detached from m_object.
void CFixedWindow::ClearAddedChildren()
{
    m_addedNames.RemoveAll();
    m_added.RemoveAll();
    m_addedTable.Clear();
}

// At the end of m_added the child is the last one Register moves to the head of the GUI's list:
// raising C turns C, D into D, C. A layout child enters m_added as well, but not m_addedNames, so
// ForEachChild does not visit it a second time.
void CFixedWindow::RaiseChild(const CString& name)
{
    CGuiObject* child = FindChild(name);
    if (!child)
        return;
    child->AttachTo(m_object);
    if (auto* node = m_added.Find(child))
        m_added.RemoveNode(node);
    m_added.AddTail(child);
}

// Sets the anchor up front, so the first drag step counts from here.
void CFixedWindow::BeginDrag(CCursorDevice* pointer)
{
    m_pointer = pointer;
    m_dragAnchor = CursorOf(pointer);
}

// The window follows the pointer, but never past the top or left edge.
void CFixedWindow::OnBackgroundDragged()
{
    if (!m_moveable || !m_pointer)
        return;
    const CPoint<int> cursor = CursorOf(m_pointer);
    // An anchor of (0, 0) means that none is set yet; the first step then takes the cursor as the
    // anchor and adds no movement.
    if (m_dragAnchor == CPoint<int>{})
        m_dragAnchor = cursor;
    // Each step adds the pointer's move since the last one. From (50, 40) with the anchor at (100,
    // 100), a cursor at (90, 30) gives (40, -30), clamped to (40, 0). The anchor still becomes the
    // cursor, so moving back down to y 40 puts the window at y 10 at once.
    auto x = static_cast<std::int16_t>(m_position.x + (cursor.x - m_dragAnchor.x));
    auto y = static_cast<std::int16_t>(m_position.y + (cursor.y - m_dragAnchor.y));
    x = std::max<std::int16_t>(x, 0);
    y = std::max<std::int16_t>(y, 0);
    m_dragAnchor = cursor;
    SetPosition({x, y});
}

void CFixedWindow::OnBackgroundReleased()
{
    if (m_pointer)
        m_dragAnchor = CursorOf(m_pointer);
}
