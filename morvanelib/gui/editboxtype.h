#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C2dObject;
class CEditBox;

// A box the player types into.
class CEditBoxType : public CGuiType
{
public:
    CEditBoxType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CEditBoxType"; }
    void Describe(CGuiTypeDescription& description) const override;
    // The orientation word becomes its number.
    void Resolve(const CGuiTypeTable& table) override;
    int GetOrientationNumber() const { return m_orientationNumber; }
    // An edit box under the parent (the graphics root when null), placed by
    // orientation in the reference area.
    CEditBox* CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const;

private:
    static const CGuiKey<CEditBoxType> kKeys[];

    CPoint<int> m_position;
    CPoint<int> m_size;
    CString m_orientation;
    int m_orientationNumber = 0;
    CString m_font;
    CString m_text;
    CPoint<int> m_borderSize;
    CString m_textureFile;
};
