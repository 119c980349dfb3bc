#pragma once

#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/tokens/factory.h"

class CGuiListbox;
struct CListboxPlacement;

// A scrolling list of rows. "step" and "spacing" set one value.
class CListBoxType : public CGuiType, public CFactory
{
public:
    CListBoxType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    // A list-box parent hands down "size", "position", "background",
    // "borderSize" and "orientation"; "step" is inheritable but has no field
    // to ask for, so it is never handed down.
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CListBoxType* from);
    const char* GetClassName() const override { return "CListBoxType"; }
    void Describe(CGuiTypeDescription& description) const override;

    // The field of a key that a parent may hand down ("size", "position",
    // "borderSize", "parent", "priority", "background", "dropDown",
    // "heading", "orientation"); null for every other key.
    void* GetMemberByKeyword(int key);
    const void* GetMemberByKeyword(int key) const;

    CPoint<int> GetPosition() const { return m_position; }
    const CPoint<int>* GetSize() const { return &m_size; }
    const CPoint<int>* GetBorderSize() const { return &m_borderSize; }
    const CString* GetBackground() const { return &m_background; }
    const CPoint<int>* GetOffset() const { return &m_offset; }
    // Only such a list box takes pointer hits.
    bool IsNotAlwaysTransparent() const { return !m_alwaysTransparent; }
    int GetStep() const { return m_step; }
    bool IsHorizontal() const { return m_horizontal; }
    const CString& GetScrollbarType() const { return m_scrollbarType; }
    int GetOrientationNumber() const;
    // Where a listbox of the type stands.
    CListboxPlacement GetPlacement() const;
    // A listbox of the type's values; the caller lists it with the manager.
    CGuiListbox* CreateWidget() const;

private:
    static const CGuiKey<CListBoxType> kKeys[];

    CString m_orientation;
    CString m_parent;
    CString m_background;
    CString m_dropDown;
    CString m_heading;
    CPoint<int> m_position;
    CPoint<int> m_offset;
    CPoint<int> m_size;
    CPoint<int> m_borderSize;
    float m_priority = 0.0f;
    int m_step = 1;
    bool m_horizontal = false;
    CString m_scrollbarType;
    CString m_memberName;
    bool m_alwaysTransparent = false;
};
