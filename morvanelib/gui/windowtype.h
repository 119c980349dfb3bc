#pragma once

#include <array>
#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/tokens/factory.h"

class C2dObject;
class C3dObjectGroup;
class CFixedWindow;

// The kinds of type a window nests, each with its list of names.
enum EWindowList : int
{
    kWindowButtons,
    kWindowMultiSpriteButtons,
    kWindow3dButtons,
    kWindowTextBoxes,
    kWindowInstantTextBoxes,
    kWindowScrollbars,
    kWindowEditBoxes,
    kWindowIcons,
    kWindowCheckBoxes,
    kWindowWindows,
    kWindowListBoxes,
    kWindow3dGuiObjects,
    kWindowOverlappingElementsBoxes,
    kWindowListCount,
};

// A window and the types of its children. A child is built for each listed
// name; the background button is filed by name but listed nowhere.
class CWindowType : public CGuiType, public CFactory
{
public:
    CWindowType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CWindowType* from);
    const char* GetClassName() const override { return "CWindowType"; }
    void Describe(CGuiTypeDescription& description) const override;

    // Searches this window's own children only.
    CGuiType* FindChildType(const CString& name) const { return m_children.Find(name); }
    const CList<CString>& GetChildNames(EWindowList kind) const { return m_lists[kind]; }
    const CList<CString>& GetAllChildNames() const { return m_allChildren; }

    const CPoint<int>& GetPosition() const { return m_position; }
    const CPoint<int>& GetSize() const { return m_size; }
    int GetOrientation() const { return m_orientation; }
    const CString& GetBackground() const { return m_background; }
    const CString& GetHorizontalBorder() const { return m_horizontalBorder; }
    const CString& GetVerticalBorder() const { return m_verticalBorder; }
    bool IsMoveable() const { return m_moveable != 0; }
    const CString& GetUpsound() const { return m_upsound; }
    const CString& GetDownsound() const { return m_downsound; }
    // A window of this type, hidden, placed by the orientation in the
    // reference area and put under the parent when one is given. The caller
    // hands it to the GUI manager's list.
    CFixedWindow* CreateWindow(CGraphics* graphics, CGui* gui, C3dObjectGroup* group, int referenceWidth,
                               int referenceHeight, C2dObject* parent) const;

protected:
    // Files a nested type by name, listed nowhere.
    CGuiType* ReadUnlistedChild(CTokenReader& reader, std::unique_ptr<CGuiType> child);

private:
    static const CGuiKey<CWindowType> kKeys[];

    void ReadChild(CTokenReader& reader, int key, int list);

    CPoint<int> m_position;
    CPoint<int> m_size;
    bool m_fullScreen = false;
    int m_orientation = 0;
    int m_moveable = 1;
    float m_priority = 0.0f;
    CString m_parent;
    CString m_background;
    CString m_verticalScrollbar;
    CString m_horizontalScrollbar;
    CString m_horizontalBorder;
    CString m_verticalBorder;
    CString m_upsound;
    CString m_downsound;
    CGuiTypeTable m_children;
    std::array<CList<CString>, kWindowListCount> m_lists;
    CList<CString> m_allChildren;
};
