#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C2dObject;
class CInstantTextBox;

// A single-line text.
class CInstantTextBoxType : public CGuiType
{
public:
    CInstantTextBoxType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CInstantTextBoxType"; }
    void Describe(CGuiTypeDescription& description) const override;
    // The orientation word becomes its number.
    void Resolve(const CGuiTypeTable& table) override;
    int GetOrientationNumber() const { return m_orientationNumber; }

    int GetFormat() const { return m_format; }
    const CString& GetFontName() const { return m_font; }
    short GetMaxWidth() const { return m_maxWidth; }
    // A box of the type's values under the parent (the root without one),
    // oriented in an area of the reference size.
    CInstantTextBox* CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const;

private:
    static const CGuiKey<CInstantTextBoxType> kKeys[];

    CPoint<int> m_position;
    CString m_orientation;
    int m_orientationNumber = 0;
    CString m_font;
    CString m_text;
    int m_format = 0;
    CPoint<int> m_borderSize;
    short m_maxWidth = 0;
    short m_maxHeight = 0;
    bool m_fixedSize = false;
    bool m_alwaysTransparent = false;
};
