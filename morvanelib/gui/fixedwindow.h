#pragma once

#include <array>
#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/nametable.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/windowtype.h"

class C2dObject;
class CCheckBox;
class CEditBox;
class CGraphics;
class CIcon;
class CGuiListbox;
class CInstantTextBox;
class CSpriteButton;
class TButton;
class CScrollbar;
class CTextBox;
class CThreeDGui;
class C3dButton;
class CStandardlistboxItem;
template <class T>
class COverlappingElementsBox;

// The window interface: placing, finding children by kind and name,
// added children and dragging.
class TWindow : public CWindowObservable
{
public:
    virtual void SetPosition(CPoint<int> position) = 0;
    // With the orientation's offset in the area the window was made for.
    virtual void SetOrientedPosition(CPoint<int> position) = 0;
    virtual void SetMoveable(bool moveable) = 0;
    // On top of every other window, its children first in the dispatch.
    virtual void RaiseWindow() = 0;
    virtual CGuiObject* FindChild(const CString& name) const = 0;
    virtual TButton* GetButton(const CString& name) const = 0;
    virtual CTextBox* GetTextBox(const CString& name) const = 0;
    virtual CCheckBox* GetCheckBox(const CString& name) const = 0;
    virtual CEditBox* GetEditBox(const CString& name) const = 0;
    virtual CScrollbar* GetScrollbar(const CString& name) const = 0;
    virtual void ReleaseWindow() = 0;
    virtual C2dObject* GetGraphicalObject() const = 0;
    virtual void AddChild(const CString& name, CGuiObject* widget) = 0;
    virtual CPoint<int> GetWindowSize() const = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    virtual CPoint<int> GetScreenPosition() const = 0;
    // Logs every call with a name that is no subwindow.
    virtual TWindow* GetWindow(const CString& name) const = 0;
    virtual void HideSubwindows() = 0;
    virtual void SetShowSound(int sound) = 0;
    virtual void SetHideSound(int sound) = 0;
    // Hides and releases the added children and forgets them.
    virtual void ReleaseAddedChildren() = 0;
    virtual void ClearAddedChildren() = 0;
    virtual void SetRawPosition(CPoint<int> position) = 0;
    virtual void BeginDrag(CCursorDevice* pointer) = 0;
    virtual void SetNameOverride(const CString& name) = 0;
    virtual void AttachChildObject(CGuiObject* widget) = 0;
    // Under the other windows, its children last in the dispatch.
    virtual void LowerWindow() = 0;
    virtual void RaiseChild(const CString& name) = 0;
    virtual void AddChildWindow(const CString& name, TWindow* window) = 0;
    virtual const CWindowType* GetWindowType() const = 0;
    // Logs a child that lies right of or below the background.
    virtual void CheckChildBounds(const CGuiObject& widget) const = 0;
    virtual CGuiObject& GetWidget() = 0;
};

// A window built from a window type: its children, made kind by kind and
// filed by name, hang under its 2D object in the order of the layout file
// and are registered with the GUI manager, which dispatches to them
// directly. A window starts hidden; it shows, hides and releases its
// children with itself and can be dragged by its background. It does not
// own its children: the manager deletes them once released.
class CFixedWindow : public TWindow, public CGuiObject
{
public:
    // Placed by the type's orientation in the reference area, under the
    // parent when one is given.
    CFixedWindow(const CWindowType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group, int referenceWidth,
                 int referenceHeight, C2dObject* parent);
    ~CFixedWindow() override;

    void SetPosition(CPoint<int> position) override;
    void SetOrientedPosition(CPoint<int> position) override;
    void SetMoveable(bool moveable) override { m_moveable = moveable; }
    void RaiseWindow() override;
    CGuiObject* FindChild(const CString& name) const override;
    TButton* GetButton(const CString& name) const override { return m_buttons.Find(name); }
    CTextBox* GetTextBox(const CString& name) const override { return m_textBoxes.Find(name); }
    CCheckBox* GetCheckBox(const CString& name) const override { return m_checkBoxes.Find(name); }
    CEditBox* GetEditBox(const CString& name) const override { return m_editBoxes.Find(name); }
    CScrollbar* GetScrollbar(const CString& name) const override { return m_scrollbars.Find(name); }
    void ReleaseWindow() override;
    C2dObject* GetGraphicalObject() const override { return m_object; }
    void AddChild(const CString& name, CGuiObject* widget) override;
    CPoint<int> GetWindowSize() const override;
    void SetWindowSize(int width, int height) override;
    CPoint<int> GetScreenPosition() const override;
    TWindow* GetWindow(const CString& name) const override;
    void HideSubwindows() override;
    void SetShowSound(int sound) override { m_showSound = sound; }
    void SetHideSound(int sound) override { m_hideSound = sound; }
    void ReleaseAddedChildren() override;
    void ClearAddedChildren() override;
    void SetRawPosition(CPoint<int> position) override;
    void BeginDrag(CCursorDevice* pointer) override;
    void SetNameOverride(const CString& name) override { m_nameOverride = name; }
    void AttachChildObject(CGuiObject* widget) override;
    void LowerWindow() override;
    void RaiseChild(const CString& name) override;
    void AddChildWindow(const CString& name, TWindow* window) override;
    const CWindowType* GetWindowType() const override { return m_windowType; }
    void CheckChildBounds(const CGuiObject& widget) const override;
    CGuiObject& GetWidget() override { return *this; }

    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override { m_pointer = pointer; }
    bool IsWindowBackground() const override { return true; }
    void Release() override { ReleaseWindow(); }
    void Show() override;
    // Shows the window and its children but the ones given, which are
    // hidden, so that they load no pictures.
    void ShowWithout(const std::vector<const CGuiObject*>& hidden);
    void Hide() override;
    CPoint<int> GetPosition() const override { return m_position; }
    CPoint<int> GetSize() const override { return GetWindowSize(); }
    CString GetName() const override;
    void AttachTo(C2dObject* parent) override;
    void SetName(const CString& name) override;
    void SetPropagatedFlag(bool propagated) override;
    void Register() override;
    bool Owns(const CGuiObject* widget) const override;
    void SetAcceptsPointer(bool accepts) override;
    const char* GetKind() const override { return "window"; }

    CGuiListbox* GetListbox(const CString& name) const { return m_listBoxes.Find(name); }
    CInstantTextBox* GetInstantTextBox(const CString& name) const { return m_instantTextBoxes.Find(name); }
    CIcon* GetIcon(const CString& name) const { return m_icons.Find(name); }
    CThreeDGui* GetThreeDGui(const CString& name) const { return m_threeDGuis.Find(name); }
    C3dButton* Get3dButton(const CString& name) const { return m_3dButtons.Find(name); }
    COverlappingElementsBox<CStandardlistboxItem>* GetOverlappingElementsBox(const CString& name) const
    {
        return m_overlappingBoxes.Find(name);
    }
    CSpriteButton* GetBackground() const { return m_background; }
    bool IsMoveable() const { return m_moveable; }
    const CList<CGuiObject*>& GetConstructedChildren() const { return m_constructed; }

private:
    enum EChildKind
    {
        kChildButtons,
        kChildTextBoxes,
        kChildSubwindows,
        kChildAdded,
        kChildCheckBoxes,
        kChildScrollbars,
    };

    const CGuiType* FindChildType(const CString& name) const;
    void ReserveNames();
    void CreateChildren(C2dObject* container);
    void CreateBackground(C2dObject* container);
    void CreateSubwindows(C2dObject* container);
    void AttachInFileOrder();
    CGuiObject* FindConstructed(const CString& name) const;
    void LogMissingType(const CString& name) const;
    // The children built from the layout in the order ForEachChild visits them.
    void CollectNamedChildren();
    template <typename TVisit>
    void ForEachChild(TVisit visit) const;
    TWindow* FindSubwindow(const CString& name) const;
    void PlaceObject();
    void PlaySound(int sound) const;

    void OnBackgroundDragged();
    void OnBackgroundReleased();

    CGraphics* m_graphics;
    const CWindowType* m_windowType;
    C2dObject* m_object = nullptr;
    CSpriteButton* m_background = nullptr;
    CPoint<int> m_position;
    CPoint<int> m_size;
    int m_orientation;
    CPoint<int> m_reference;
    C3dObjectGroup* m_group;
    bool m_moveable;
    bool m_acceptsPointer = true;
    int m_showSound = -1;
    int m_hideSound = -1;
    CString m_nameOverride;
    CCursorDevice* m_pointer = nullptr;
    CPoint<int> m_dragAnchor;
    CNameTable<TButton*> m_buttons;
    CNameTable<CTextBox*> m_textBoxes;
    CNameTable<CCheckBox*> m_checkBoxes;
    CNameTable<CEditBox*> m_editBoxes;
    CNameTable<CScrollbar*> m_scrollbars;
    CNameTable<CGuiListbox*> m_listBoxes;
    CNameTable<CInstantTextBox*> m_instantTextBoxes;
    CNameTable<CIcon*> m_icons;
    CNameTable<CThreeDGui*> m_threeDGuis;
    CNameTable<C3dButton*> m_3dButtons;
    CNameTable<COverlappingElementsBox<CStandardlistboxItem>*> m_overlappingBoxes;
    CNameTable<CGuiObject*> m_addedTable;
    std::vector<CGuiObject*> m_namedChildren;
    std::vector<CGuiObject*> m_namedCheckBoxes;
    std::vector<std::pair<CString, TWindow*>> m_subwindows;
    CList<CString> m_addedNames;
    CList<CGuiObject*> m_constructed;
    CList<CGuiObject*> m_added;
    CButtonObserverGlue<CFixedWindow> m_dragGlue;
};
