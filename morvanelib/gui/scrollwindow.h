#pragma once

#include <vector>

#include "morvanelib/core/nametable.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/observerglue.h"

class CBorderButton;
class CGuiButton;
class CScrollbar;
class CTextBox;

// A window whose buttons and text boxes lie on a content area larger than
// itself: only what lies inside its rectangle shows, and the scrollbars
// "Scroll" (along the bottom) and "Scroll2" (along the right) shift the
// content while some child sticks out. The user moves it by dragging its
// background and resizes it by dragging its right or bottom border, one
// step a frame, within its parent's area. Its per-frame update polls its
// background and borders before it records where the pointer is, so that
// each step measures the pointer's travel since the last frame.
class CScrollWindow : public TWindow, public CGuiObject
{
public:
    static constexpr int kMinimumSize = 140;
    // How near the parent's right and bottom edges the window may come.
    static constexpr int kEdgeMargin = 5;
    static constexpr float kDepth = 94.0f;

    CScrollWindow(const CWindowType* type, CGraphics* graphics, CGui* gui, C2dObject* parent);
    ~CScrollWindow() override;

    void SetPosition(CPoint<int> position) override;
    void SetOrientedPosition(CPoint<int>) override {}
    void SetMoveable(bool) override {}
    void RaiseWindow() override {}
    CGuiObject* FindChild(const CString& name) const override;
    TButton* GetButton(const CString& name) const override { return m_buttonTable.Find(name); }
    CTextBox* GetTextBox(const CString& name) const override { return m_textBoxTable.Find(name); }
    CCheckBox* GetCheckBox(const CString&) const override { return nullptr; }
    CEditBox* GetEditBox(const CString&) const override { return nullptr; }
    CScrollbar* GetScrollbar(const CString&) const override { return nullptr; }
    void ReleaseWindow() override { Release(); }
    C2dObject* GetGraphicalObject() const override { return m_object; }
    void AddChild(const CString&, CGuiObject*) override {}
    CPoint<int> GetWindowSize() const override;
    void SetWindowSize(int, int) override {}
    CPoint<int> GetScreenPosition() const override { return m_position; }
    TWindow* GetWindow(const CString&) const override { return nullptr; }
    void HideSubwindows() override {}
    void SetShowSound(int) override {}
    void SetHideSound(int) override {}
    void ReleaseAddedChildren() override {}
    void ClearAddedChildren() override {}
    void SetRawPosition(CPoint<int>) override {}
    void BeginDrag(CCursorDevice* pointer) override { Update(pointer); }
    void SetNameOverride(const CString&) override {}
    void AttachChildObject(CGuiObject*) override {}
    void LowerWindow() override {}
    void RaiseChild(const CString&) override {}
    void AddChildWindow(const CString&, TWindow*) override {}
    const CWindowType* GetWindowType() const override { return m_windowType; }
    void CheckChildBounds(const CGuiObject&) const override {}
    CGuiObject& GetWidget() override { return *this; }

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    // Polls the background and the borders, then records the pointer.
    void Update(CCursorDevice* pointer) override;
    // With its pieces and scrollbars.
    void Release() override;
    void Show() override;
    void Hide() override;
    void SetDepth(float depth) override;
    CPoint<int> GetPosition() const override { return m_position; }
    CPoint<int> GetSize() const override { return GetWindowSize(); }
    const char* GetKind() const override { return "scrollwindow"; }

    CPoint<int> GetOffset() const { return m_offset; }
    CScrollbar* GetHorizontalScrollbar() const { return m_horizontal; }
    CScrollbar* GetVerticalScrollbar() const { return m_vertical; }
    CBorderButton* GetBackground() const { return m_background; }
    // Top, bottom, right, left.
    CBorderButton* GetBorder(int index) const { return m_borders[index]; }
    bool IsResizing() const { return m_resizing; }
    // A line per button and text box in file order: its name, place and the
    // margins cut off it (right, bottom, left, top); then the window's place,
    // size and offsets.
    CString DumpLayout() const;

private:
    enum EBorder
    {
        kTop,
        kBottom,
        kRight,
        kLeft,
        kBorderCount,
    };
    // A child's rectangle on the screen, edges as the overflow tests take
    // them.
    struct CEdges
    {
        int left;
        int top;
        int right;
        int bottom;
    };
    // The margins of a child's picture outside the window.
    struct CCuts
    {
        int right = 0;
        int bottom = 0;
        int left = 0;
        int top = 0;
    };

    CBorderButton* MakePiece(const CString& typeName) const;
    void MakeChildren();
    // Into the slot before its first notification, which the glue's handler
    // reads through the slot.
    void MakeScrollbar(const char* name, int extent, CScrollbarObserverGlue<CScrollWindow>& glue,
                       CScrollbar*& slot);
    std::vector<CEdges> GetChildEdges() const;
    bool OverflowsHorizontally() const;
    bool OverflowsVertically() const;
    // The content's width and height over all children.
    CPoint<int> GetContentExtent() const;
    CCuts GetCuts(const CGuiObject& child) const;
    void Layout();
    void Clip();
    void LayOutAndClip();
    void RenewScrollRanges();
    void ForEachPiece(void (CGuiObject::*operation)());
    // The pointer's travel since the anchor; an unset anchor starts here.
    CPoint<int> TakePointerTravel();

    void DoNothing() {}
    void OnHorizontalScroll();
    void OnVerticalScroll();
    void OnMoveStep();
    void OnResizeStep();
    void OnResizeEnd() { m_resizing = false; }

    const CWindowType* m_windowType;
    CGraphics* m_graphics;
    C2dObject* m_object;
    CPoint<int> m_bounds;
    CPoint<int> m_position;
    CPoint<int> m_offset;
    CBorderButton* m_background = nullptr;
    CBorderButton* m_borders[kBorderCount] = {};
    CScrollbar* m_horizontal = nullptr;
    CScrollbar* m_vertical = nullptr;
    CScrollbarObserverGlue<CScrollWindow> m_horizontalGlue;
    CScrollbarObserverGlue<CScrollWindow> m_verticalGlue;
    CButtonObserverGlue<CScrollWindow> m_moveGlue;
    CButtonObserverGlue<CScrollWindow> m_resizeGlue;
    CNameTable<TButton*> m_buttonTable;
    CNameTable<CTextBox*> m_textBoxTable;
    std::vector<CGuiButton*> m_buttons;
    std::vector<CTextBox*> m_textBoxes;
    // Those last given, buttons first.
    std::vector<CCuts> m_cuts;
    CPoint<int> m_anchor;
    CCursorDevice* m_pointer = nullptr;
    bool m_resizing = false;
    bool m_steppedThisFrame = false;
    bool m_moveable;
};
