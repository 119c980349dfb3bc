/*
 * Keeps the layout's types and the live widgets. Type blocks are read into a table, the creators
 * look a type up there and build a widget from it, and AddObject files the widget at the head of
 * the object list. HandleInput runs one frame over that list: it deletes what was released, offers
 * the events, treats those nobody consumed, updates the visible objects and moves the focus.
 * Released widgets are deleted at the start of a frame, while DeleteAll deletes at once and raises
 * m_stop, which ends the walks still running.
 */
#include "morvanelib/gui/gui.h"

#include <vector>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/3dbutton.h"
#include "morvanelib/gui/3dbuttontype.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/radiobuttongrouptype.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollbargroup.h"
#include "morvanelib/gui/scrollbargrouptype.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/gui/scrollwindow.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/tooltipbutton.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypefactory.h"
#include "morvanelib/gui/nestedtypelookup.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textboxtype.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/editboxtype.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/instanttextboxtype.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/overlappingelementsbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

// Set by each constructor, so GetGui returns the GUI made last, and null once that one is
// destroyed.
CGui* g_gui = nullptr;

constexpr int kTabKey = 9;

// The entries of a "guitypes" block, each a type block.
class CTypeEntries : public CPersistent
{
public:
    CTypeEntries(CGui& gui, CGuiTypeTable& types) : m_gui(gui), m_types(types) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        // CreateType returns an owning raw pointer; held here, the type is freed unless it is
        // moved on into the table.
        std::unique_ptr<CGuiType> type(m_gui.CreateType(reader, key));
        if (type)
            m_types.ReadType(reader, std::move(type));
    }

private:
    CGui& m_gui;
    CGuiTypeTable& m_types;
};

// Removes the event's node: only marked while the list is walked.
void RemoveEvent(CInputEventList& events, CInputEventList::CNode* node)
{
    events.RemoveNode(node);
}

} // namespace

CGui* GetGui()
{
    return g_gui;
}

CGui::CGui(CGraphics* graphics, CGuiSettings* settings)
    : m_graphics(graphics), m_settings(settings), m_rootGroup(std::make_unique<C3dObjectGroup>())
{
    g_gui = this;
}

CGui::~CGui()
{
    // Done in the body, before any member is destroyed, so the widgets can still reach the type
    // table and the root group while they are deleted.
    DeleteObjects();
    m_focus = nullptr;
    // A GUI made later has replaced the pointer; destroying the older one must not clear it.
    if (g_gui == this)
        g_gui = nullptr;
}

void CGui::ReadField(CTokenReader& reader, int key)
{
    // The value of any other key is skipped as a whole, which leaves the reader at the next key.
    if (key == kKeywordGuitypes)
        ReadTypeBlock(reader);
    else
        reader.SkipValue();
}

void CGui::ReadTypeBlock(CTokenReader& reader)
{
    if (!IsBlockValue(reader))
        return;
    CTypeEntries entries(*this, m_types);
    // The table stays in bulk mode for the whole block and is rebuilt once at the end, so Rebuild
    // has to follow ReadObject before types are looked up.
    m_types.SetBulkMode();
    reader.ReadObject(&entries);
    m_types.Rebuild();
}

void CGui::ReadLayoutFile(const CString& path)
{
    CTokenReader reader(new CTextLexer(path), CString("UNNAMED_SESSION"));
    Read(reader);
}

// Calls Resolve on the types in the table and hands each the whole table. Types read after this
// call are not covered by it.
void CGui::ForEachType()
{
    m_types.Walk([this](CGuiType& type) { type.Resolve(m_types); });
}

CGuiType* CGui::CreateType(CTokenReader& reader, int key)
{
    CGuiTypeFactory factory(m_graphics, this);
    // The cast is unchecked, so the factory may only make objects derived from CGuiType. The
    // caller owns the result.
    return static_cast<CGuiType*>(factory.Create(reader, key));
}

void CGui::LogCreatorType(const CString& name, bool otherKind)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "GUI type " << name
                                              << (otherKind ? " is of another kind" : " does not exist") << "\n";
}

// The area widgets are placed in: the screen size, or 0 by 0 without a graphics object.
std::pair<int, int> CGui::GetReferenceSize() const
{
    return m_graphics ? m_graphics->GetScreenSize() : std::pair<int, int>{0, 0};
}

// Visits from head to tail until a visit returns true or m_stop is raised. An object added at the
// head meanwhile lies behind the walk and is not reached by it.
template <typename TVisit>
void CGui::WalkVisible(TVisit&& visit)
{
    m_objects.BeginWalk();
    for (auto* node = m_objects.GetHead(); node && !m_stop; node = node->next)
    {
        if (node->deleted || !node->value->IsVisible())
            continue;
        // A visit may delete every object and node; the stop flag says so
        // before the next link is read.
        if (visit(node->value) || m_stop)
            break;
    }
    m_objects.RemoveMarked();
}

void CGui::HandleInput(CCursorDevice* pointer, CKeyboardDevice* keyboard, CInputEventList& events)
{
    m_keyboard = keyboard;
    // Has to come before the events: no handler is running yet, so no widget is deleted beneath
    // its own call.
    DeleteReleasedObjects();

    int cursorX = 0;
    int cursorY = 0;
    if (pointer)
        pointer->GetPosition(cursorX, cursorY);
    const float x = static_cast<float>(cursorX);
    const float y = static_cast<float>(cursorY);
    m_hovered = nullptr;
    // Runs even in a frame without events. OfferPointer repeats it for each pointer event, since
    // an earlier handler may have changed what lies there.
    if (m_graphics)
        m_graphics->HitTest(x, y);

    // Both passes run before RemoveMarked, so the node of a consumed event stays linked and the
    // second pass has to skip it.
    events.BeginWalk();
    for (auto* node = events.GetHead(); node;)
    {
        auto* next = node->next;
        if (!node->deleted)
        {
            // The handlers work on a copy. Being handled is carried over by removing the node; an
            // event left over reaches HandleUnconsumed as it came in.
            CInputEvent event = node->value;
            if (event.m_kind == CInputEvent::KIND_KEYBOARD)
                OfferKey(event, pointer);
            else
                OfferPointer(event, pointer, x, y);
            if (event.IsHandled())
                RemoveEvent(events, node);
        }
        node = next;
    }
    for (auto* node = events.GetHead(); node; node = node->next)
    {
        if (node->deleted)
            continue;
        HandleUnconsumed(node->value);
        if (node->value.IsHandled())
            RemoveEvent(events, node);
    }
    events.RemoveMarked();

    UpdateObjects(pointer);
    MoveFocusToRequest();
    // Lowered only here: after a DeleteAll inside a handler, the remaining walks, pointer offers,
    // Tab step and focus move of this frame do nothing.
    m_stop = false;
}

// Released objects go first, so a widget may release itself or its window
// inside its own handler.
void CGui::DeleteReleasedObjects()
{
    if (!m_releasePending)
        return;
    // Cleared before the deletions, so a request raised while they run is kept for the next frame.
    m_releasePending = false;
    m_objects.BeginWalk();
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        CGuiObject* object = node->value;
        if (node->deleted || !object->IsReleased())
            continue;
        // The focus is dropped without OnFocusLost, as the object is about to be deleted.
        if (object == m_focus)
            m_focus = nullptr;
        m_objects.RemoveNode(node);
        delete object;
    }
    m_objects.RemoveMarked();
}

// The focus object first; what it leaves goes to every visible object, the
// focus object again among them.
void CGui::OfferKey(CInputEvent& event, CCursorDevice* pointer)
{
    if (m_focus && m_focus->IsVisible() && !event.IsHandled())
    {
        m_focus->HandleInput(event, pointer);
        if (event.IsHandled())
            return;
    }
    WalkVisible([&](CGuiObject* object) {
        object->HandleInput(event, pointer);
        return event.IsHandled();
    });
}

// The owners of what lies under the pointer, in the hit test's order. The
// result is copied: a handler may run a dispatch of its own.
void CGui::OfferPointer(CInputEvent& event, CCursorDevice* pointer, float x, float y)
{
    if (!m_graphics)
        return;
    std::vector<CGuiObject*> owners;
    const CList<CGraphicsObjectLink>& hits = m_graphics->HitTest(x, y);
    for (auto* node = hits.GetHead(); node; node = node->next)
    {
        // Only the widget pointers are kept. They outlast a release by a handler, because released
        // widgets are not deleted before a later frame starts.
        if (!node->deleted)
            owners.push_back(node->value.widget);
    }
    for (CGuiObject* owner : owners)
    {
        // Checked before the owner is touched: after DeleteAll the remaining pointers refer to
        // deleted widgets.
        if (m_stop || event.IsHandled())
            break;
        if (owner->IsVisible())
            owner->HandleInput(event, pointer);
    }
}

void CGui::HandleUnconsumed(CInputEvent& event)
{
    if (event.m_kind != CInputEvent::KIND_KEYBOARD)
    {
        // A press that no widget consumed takes the focus away. The event is not marked handled,
        // so it stays in the list for the caller.
        if (m_focus && event.m_device && event.m_device->IsLeftButtonDown())
        {
            m_focus->OnFocusLost();
            m_focus = nullptr;
        }
        return;
    }
    // Tab counts as consumed only if the focus really moved; otherwise it stays in the list like
    // any other unused key.
    if (event.m_keyStroke.m_key == kTabKey && FocusNext())
        event.SetHandled();
}

void CGui::UpdateObjects(CCursorDevice* pointer)
{
    WalkVisible([&](CGuiObject* object) {
        object->UpdateFrame(pointer);
        return false;
    });
}

// The request nearest the tail wins; every visible object's request is
// cleared. A hidden object's request waits until it is shown.
void CGui::MoveFocusToRequest()
{
    if (!m_focusRequestPending || m_stop)
        return;
    // Lowered first and raised again below for a hidden object, so the list is searched each frame
    // only while a request is waiting.
    m_focusRequestPending = false;
    CGuiObject* candidate = nullptr;
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        CGuiObject* object = node->value;
        if (node->deleted || !object->HasFocusRequest())
            continue;
        if (!object->IsVisible())
            m_focusRequestPending = true;
        else if (object->TakeFocusRequest())
            candidate = object;
    }
    if (!candidate || candidate->IsReleased())
        return;
    // The visible requests were already taken above, so they lapse here and are not retried when
    // the focus object lets go.
    if (m_focus && m_focus->KeepsFocus())
        return;
    if (m_focus)
        m_focus->OnFocusLost();
    // Called while m_focus still names the previous object, unlike in SetFocus. A candidate that
    // already has the focus gets both calls, lost and then gained.
    candidate->OnFocusGained();
    m_focus = candidate;
}

// Runs a complete frame for a single key, including deletions, updates and the focus move. What
// the previous key left in m_keyEvents is dropped first.
void CGui::HandleKey(CCursorDevice* pointer, CKeyboardDevice* keyboard, const CKeyStroke& key)
{
    m_keyEvents.RemoveAll();
    m_keyEvents.AddTail(CInputEvent::CInputEventFromKey(key));
    HandleInput(pointer, keyboard, m_keyEvents);
}

// Unlike the other creators, this one does not give up on an unknown name: it tries the type
// "defaultTextBox", then a built-in type made once and kept. The box then shows an error text with
// the name asked for.
CTextBox* CGui::CreateTextBox(const CString& typeName)
{
    auto* type = dynamic_cast<CTextBoxType*>(FindType(typeName));
    const bool missing = type == nullptr;
    if (missing)
        type = dynamic_cast<CTextBoxType*>(FindType(CString("defaultTextBox")));
    if (!type)
    {
        if (!m_builtInTextBoxType)
            m_builtInTextBoxType = CTextBoxType::CreateBuiltInDefault(m_graphics, this);
        type = m_builtInTextBoxType.get();
    }
    const auto [width, height] = GetReferenceSize();
    CTextBox* box = type->CreateWidget(nullptr, width, height);
    if (missing)
        box->SetText(CString("ERROR: The textbox didn't exist") + typeName);
    AddObject(box);
    return box;
}

CEditBox* CGui::CreateEditBox(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CEditBoxType>(typeName);
    if (!type)
        return nullptr;
    const auto [width, height] = GetReferenceSize();
    CEditBox* box = type->CreateWidget(nullptr, width, height);
    AddObject(box);
    return box;
}

std::unique_ptr<CTextLayout> CGui::CreateTextLayout()
{
    // Made on the first call and shared by later layouts. The GUI keeps ownership; a layout only
    // gets the bare pointer.
    if (!m_layoutFont)
        m_layoutFont = std::make_unique<CFontMeasure>(FindFontOrFallback(m_graphics, CString("fps")));
    return std::make_unique<CTextLayout>(m_clipboard, m_layoutFont.get());
}

CScrollWindow* CGui::CreateScrollWindow(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CWindowType>(typeName);
    return Added(type ? new CScrollWindow(type, m_graphics, this, nullptr) : nullptr);
}

CFixedWindow* CGui::CreateWindow(const CString& typeName)
{
    return CreateChildWindow(typeName, nullptr);
}

// Returns null for a type that is not found, as most creators here do. The window is filed with
// the GUI, which deletes it, so the caller must release it and not delete it.
CFixedWindow* CGui::CreateChildWindow(const CString& typeName, C2dObject* parent)
{
    const auto* type = FindTypeOfKind<CWindowType>(typeName);
    if (!type)
        return nullptr;
    const auto [width, height] = GetReferenceSize();
    CFixedWindow* window = type->CreateWindow(m_graphics, this, m_rootGroup.get(), width, height, parent);
    AddObject(window);
    return window;
}

CScrollbar* CGui::CreateScrollbar(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CScrollbarType>(typeName);
    if (!type)
        return nullptr;
    const auto [width, height] = GetReferenceSize();
    auto* scrollbar = new CScrollbar(type, m_graphics, this, nullptr, width, height);
    AddObject(scrollbar);
    return scrollbar;
}

CScrollbarGroup* CGui::CreateScrollbarGroup(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CScrollbarGroupType>(typeName);
    if (!type)
        return nullptr;
    auto* group = new CScrollbarGroup(type, m_graphics, this);
    AddObject(group);
    return group;
}

CCheckBox* CGui::CreateCheckBox(const CString& typeName)
{
    // Check boxes, buttons, sprite buttons and tooltip buttons are all built from a CButtonType;
    // the creator called decides which widget comes out.
    const auto* type = FindTypeOfKind<CButtonType>(typeName);
    if (!type)
        return nullptr;
    const auto [width, height] = GetReferenceSize();
    auto* checkBox = new CCheckBox(type, m_graphics, this, nullptr, width, height);
    AddObject(checkBox);
    return checkBox;
}

CRadioButtonGroup* CGui::CreateRadioButtonGroup(const CString& typeName, TWindow* window)
{
    const auto* type = FindTypeOfKind<CRadioButtonGroupType>(typeName);
    if (!type)
        return nullptr;
    auto* group = new CRadioButtonGroup(type, this, window);
    AddObject(group);
    return group;
}

CGuiListbox* CGui::CreateListbox(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CListBoxType>(typeName);
    return Added(type ? type->CreateWidget() : nullptr);
}

CInstantTextBox* CGui::CreateInstantTextBox(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CInstantTextBoxType>(typeName);
    const auto [width, height] = GetReferenceSize();
    return Added(type ? type->CreateWidget(nullptr, width, height) : nullptr);
}

// The box's type stands only inside windows.
COverlappingElementsBox<CStandardlistboxItem>* CGui::CreateOverlappingElementsBox(const CString& typeName)
{
    const CGuiType* found = FindType(typeName);
    // Windows are searched only if the name is unknown at the top level. A top-level type of
    // another kind ends the search and is logged as such.
    if (!found)
        found = FindTypeInWindows(m_types, typeName);
    const auto* type = dynamic_cast<const COverlappingElementsBoxType*>(found);
    if (!type)
        LogCreatorType(typeName, found != nullptr);
    return Added(type ? type->CreateWidget() : nullptr);
}

C3dButton* CGui::Create3dButton(const CString& typeName, C3dObjectGroup* parent)
{
    const auto* type = FindTypeOfKind<C3dButtonType>(typeName);
    return Added(type ? type->CreateWidget(parent) : nullptr);
}

void CGui::AddObject(CGuiObject* object)
{
    // The head comes first in the dispatch, so a new widget is offered keys before the older ones.
    m_objects.AddHead(object);
    object->SetManager(this);
    // The object may have been released or have asked for the focus before it had a manager;
    // without this the pending flags would miss it.
    m_releasePending = m_releasePending || object->IsReleased();
    m_focusRequestPending = m_focusRequestPending || object->HasFocusRequest();
}

// Files a widget and passes it through. Null passes too, which lets the creators return it for a
// missing type.
template <class TWidget>
TWidget* CGui::Added(TWidget* widget)
{
    if (widget)
        AddObject(widget);
    return widget;
}

CGuiButton* CGui::CreateButton(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CButtonType>(typeName);
    const auto [width, height] = GetReferenceSize();
    return Added(type ? type->CreateButton(nullptr, width, height) : nullptr);
}

CSpriteButton* CGui::CreateSpriteButton(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CButtonType>(typeName);
    return Added(type ? type->CreateImage(nullptr) : nullptr);
}

CTooltipButton* CGui::CreateTooltipButton(const CString& typeName)
{
    const auto* type = FindTypeOfKind<CButtonType>(typeName);
    return Added(type ? type->CreateSliderButton(nullptr) : nullptr);
}

CIcon* CGui::CreateIcon(const CString& typeName, C3dObjectGroup* scene)
{
    const auto* type = FindTypeOfKind<CIconType>(typeName);
    const auto [width, height] = GetReferenceSize();
    return Added(type ? type->CreateWidget(scene, nullptr, width, height) : nullptr);
}

float CGui::GetTopDepth() const
{
    // Also the result for an empty list; depths of -1 or less never replace it.
    float top = -1.0f;
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        if (top < node->value->GetDepth())
            top = node->value->GetDepth();
    }
    return top;
}

void CGui::DeleteAll()
{
    // Raised before anything is deleted, so that a walk further up the call stack ends without
    // reading its freed node.
    m_stop = true;
    m_focus = nullptr;
    DeleteObjects();
}

// Everything is released first, so that no object touches another one
// already deleted (a listbox's rows release their windows).
void CGui::DeleteObjects()
{
    for (auto* node = m_objects.GetHead(); node; node = node->next)
        node->value->Release();
    for (auto* node = m_objects.GetHead(); node;)
    {
        // Read before the deletion, which may change the list.
        auto* next = node->next;
        delete node->value;
        node = next;
    }
    m_objects.RemoveAll();
}

// The object must not be null. The old focus object hears of its loss first, and m_focus already
// names the new one when OnFocusGained runs.
void CGui::SetFocus(CGuiObject* object)
{
    if (m_focus)
        m_focus->OnFocusLost();
    m_focus = object;
    object->OnFocusGained();
}

// While the list is walked the old node is only marked and a new one made.
void CGui::MoveToHead(CGuiObject* object)
{
    auto* node = m_objects.Find(object);
    if (!node)
        return;
    if (!m_objects.IsWalking())
        return m_objects.MoveAfter(node, nullptr);
    m_objects.RemoveNode(node);
    m_objects.AddHead(object);
}

// During a walk the new node lies ahead at the tail, so an object already visited is met again.
// With A, B, C and A moving itself, the walk goes A, B, C, A.
void CGui::MoveToTail(CGuiObject* object)
{
    auto* node = m_objects.Find(object);
    if (!node)
        return;
    if (!m_objects.IsWalking())
        return m_objects.MoveAfter(node, m_objects.GetTail());
    m_objects.RemoveNode(node);
    m_objects.AddTail(object);
}

// Only releases the objects; they stay in the list until they are deleted at the start of a frame.
void CGui::CloseAll()
{
    for (auto* node = m_objects.GetHead(); node; node = node->next)
        node->value->Release();
}

// Compares addresses without following the pointer, so it can be asked about a widget that may
// already be deleted. It finds any widget, not just windows.
bool CGui::HasWindow(const CGuiObject* object) const
{
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        if (!node->deleted && node->value == object)
            return true;
    }
    return false;
}

// Steps from the focus object towards the head, then starts over at the tail. As new objects go to
// the head, this is the order of creation unless objects were moved. With A, B, C from head to
// tail and the focus on B, it tries A, then C.
bool CGui::FocusNext()
{
    if (m_stop)
        return false;
    auto takes = [this](CGuiObject* object) {
        return object != m_focus && object->CanTakeFocus() && object->IsVisible();
    };
    // Without a focus object the first round is empty and the search begins at the tail.
    auto* start = m_focus ? m_objects.Find(m_focus) : nullptr;
    for (auto* from : {start, m_objects.GetTail()})
    {
        for (auto* node = from; node; node = node->prev)
        {
            if (!node->deleted && takes(node->value))
            {
                SetFocus(node->value);
                return true;
            }
        }
    }
    return false;
}
