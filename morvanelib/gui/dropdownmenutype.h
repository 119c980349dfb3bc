#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/tokens/factory.h"

// A drop-down menu of a heading and a drop-down part. Its size and
// background take no key: only a parent of its class can give them.
class CDropDownMenuType : public CGuiType, public CFactory
{
public:
    CDropDownMenuType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CDropDownMenuType* from);
    const char* GetClassName() const override { return "CDropDownMenuType"; }
    void Describe(CGuiTypeDescription& description) const override;

private:
    static const CGuiKey<CDropDownMenuType> kKeys[];

    CString m_parent;
    CPoint<int> m_position;
    CString m_orientation = CString("UPPER_LEFT");
    CString m_dropDown;
    CString m_heading;
    float m_priority = 0.0f;
    CPoint<int> m_size;
    CString m_background;
    int m_orientationNumber = 0;
};
