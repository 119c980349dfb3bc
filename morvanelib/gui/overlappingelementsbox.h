#pragma once

#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/choice.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/overlappingelementsboxtype.h"

class CStandardlistboxItem;

// The x of each of count elements in a row of the width, every one taken to
// be as wide as the first: side by side with the spacing while they fit,
// else overlapping evenly. Formats: centre 0, right 1, left anything else.
std::vector<short> LayOutOverlappingRow(int width, int count, int elementWidth, int spacing, int format);

// A widget holding rows (class T: a COption that is also a TListboxItem) in
// a single choice; its kinds decide how the rows are laid out. It never
// owns its rows but in DeleteAll.
template <class T>
class CElementBox : public CGuiObject
{
public:
    CElementBox(const COverlappingElementsBoxType* type, CGui* gui, CPoint<int> position, CPoint<int> size,
                int orientation)
        : CGuiObject(type, gui), m_position(position), m_size(size), m_orientation(orientation),
          m_creationPosition(position), m_type(type)
    {
        m_elements.SetSingleChoice(true);
    }
    // The choice unsubscribes from the rows still held, so a row that
    // outlives the box tells nobody that is gone.
    ~CElementBox() override = default;

    virtual void AddItems(CList<T*> elements)
    {
        for (auto* node = elements.GetHead(); node; node = node->next)
            m_elements.AddOption(node->value);
        Layout();
    }
    virtual void AddItem(T* element, bool relayout)
    {
        m_elements.AddOption(element);
        LayoutIf(relayout);
    }
    virtual void AddItemFirst(T* element, bool relayout)
    {
        m_elements.AddOptionFirst(element);
        LayoutIf(relayout);
    }
    virtual void RemoveItem(T* element, bool relayout)
    {
        m_elements.RemoveOption(element);
        LayoutIf(relayout);
    }
    virtual void DeleteAll()
    {
        std::vector<T*> elements;
        for (auto* node = m_elements.GetOptions().GetHead(); node; node = node->next)
            elements.push_back(node->value);
        m_elements.RemoveAllOptions();
        for (T* element : elements)
            delete element;
        Layout();
    }
    virtual void RemoveAll()
    {
        m_elements.RemoveAllOptions();
        Layout();
    }
    virtual int GetCount() const { return m_elements.GetCount(); }
    virtual const CList<T*>& GetSelected() { return m_elements.GetSelected(); }
    virtual void SetSingleChoice(bool single) { m_elements.SetSingleChoice(single); }
    virtual bool IsSingleChoice() const { return m_elements.IsSingleChoice(); }
    virtual void AddObserver(CChoiceObserver<T>* observer) { m_elements.AddObserver(observer); }
    virtual void RemoveObserver(CChoiceObserver<T>* observer) { m_elements.RemoveObserver(observer); }
    virtual CChoiceClassObservable<T>* GetClassObservable() { return m_elements.GetClassObservable(); }
    virtual void Layout() = 0;

    void SetName(const CString& name) override
    {
        CGuiObject::SetName(name);
        for (auto* node = m_elements.GetOptions().GetHead(); node; node = node->next)
            node->value->SetName(name);
    }
    bool Owns(const CGuiObject* widget) const override
    {
        if (widget == this)
            return true;
        for (auto* node = m_elements.GetOptions().GetHead(); node; node = node->next)
        {
            if (node->value->Owns(widget))
                return true;
        }
        return false;
    }

    const CList<T*>& GetElements() const { return m_elements.GetOptions(); }
    CPoint<int> GetBoxPosition() const { return m_position; }
    CPoint<int> GetBoxSize() const { return m_size; }
    int GetOrientation() const { return m_orientation; }
    CPoint<int> GetCreationPosition() const { return m_creationPosition; }

protected:
    const COverlappingElementsBoxType* GetBoxType() const { return m_type; }
    void SetBoxPosition(CPoint<int> position) { m_position = position; }

private:
    void LayoutIf(bool relayout)
    {
        if (relayout)
            Layout();
    }

    CPoint<int> m_position;
    CPoint<int> m_size;
    int m_orientation;
    CPoint<int> m_creationPosition;
    const COverlappingElementsBoxType* m_type;
    CChoice<T> m_elements;
};

// A row of elements of fixed width: side by side while they fit, else
// overlapping evenly, with the one under the pointer drawn over the others.
// The elements hang under a bare background object that the box owns.
template <class T>
class COverlappingElementsBox : public CElementBox<T>
{
public:
    COverlappingElementsBox(const COverlappingElementsBoxType* type, CGraphics* graphics, CGui* gui,
                            CPoint<int> position, CPoint<int> size, int orientation)
        : CElementBox<T>(type, gui, position, size, orientation), m_graphics(graphics), m_format(type->GetFormat())
    {
        m_background = CreateContainer(graphics, nullptr);
        m_background->SetOwnSize({static_cast<short>(size.x), static_cast<short>(size.y)});
        SetPosition(position.x, position.y);
    }
    ~COverlappingElementsBox() override
    {
        if (m_graphics)
            m_graphics->Remove2dObject(m_background, false);
        else
            delete m_background;
    }

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override { AttachElements(FindHoveredElement()); }
    void Show() override
    {
        this->SetVisibleFlag(true);
        for (auto* node = this->GetElements().GetHead(); node; node = node->next)
            node->value->Show();
        m_background->Show();
        Layout();
    }
    void Hide() override
    {
        this->SetVisibleFlag(false);
        for (auto* node = this->GetElements().GetHead(); node; node = node->next)
            node->value->Hide();
        m_background->Hide();
    }
    void AttachTo(C2dObject* parent) override
    {
        m_background->DetachFromParent();
        m_background->AttachToParent(parent);
    }
    void Layout() override
    {
        const CList<T*>& elements = this->GetElements();
        if (elements.GetSize() == 0 || !this->IsVisible())
            return;
        const std::vector<short> offsets =
            LayOutOverlappingRow(this->GetBoxSize().x, elements.GetSize(), elements.GetHead()->value->GetSize().x,
                                 this->GetBoxType()->GetSpacing(), m_format);
        auto offset = offsets.begin();
        for (auto* node = elements.GetHead(); node; node = node->next)
            node->value->SetPosition(CPoint<short>{*offset++, 0});
        AttachElements(nullptr);
    }
    const char* GetKind() const override { return "overlappingelementsbox"; }

    // The background's top left corner at (x, y) from its parent's.
    virtual void SetPosition(int x, int y)
    {
        OffsetContainer(m_background, x, y);
        this->SetBoxPosition({x, y});
    }
    C2dObject* GetBackground() const { return m_background; }

private:
    // The first element whose row window holds the manager's hovered object.
    T* FindHoveredElement() const
    {
        const CGui* gui = this->GetGui();
        const CGuiObject* hovered = gui ? gui->GetHoveredObject() : nullptr;
        if (!hovered)
            return nullptr;
        for (auto* node = this->GetElements().GetHead(); node; node = node->next)
        {
            const CFixedWindow* window = node->value->GetWindow();
            if (window && window->Owns(hovered))
                return node->value;
        }
        return nullptr;
    }
    // Hangs the elements under the background so that they draw in option
    // order, the front one (if any) last. A row hangs itself as its
    // parent's first child, so the walk runs from the last row.
    void AttachElements(T* front)
    {
        if (front)
            Attach(front);
        for (auto* node = this->GetElements().GetTail(); node; node = node->prev)
        {
            if (node->value != front)
                Attach(node->value);
        }
    }
    void Attach(T* element)
    {
        element->BeforeAttach();
        element->AttachTo(m_background);
    }

    C2dObject* m_background = nullptr;
    CGraphics* m_graphics;
    int m_format;
};

// The box a window and the manager build from a layout type.
using CStandardElementsBox = COverlappingElementsBox<CStandardlistboxItem>;
