#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class CStandardlistboxItem;
template <class T>
class COverlappingElementsBox;

// A row of elements that overlap when they do not fit. Its alignment runs
// the other way round: centre 0, right 1, left 2.
class COverlappingElementsBoxType : public CGuiType
{
public:
    COverlappingElementsBoxType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    const char* GetClassName() const override { return "COverlappingElementsBoxType"; }
    void Describe(CGuiTypeDescription& description) const override;

    int GetFormat() const { return m_format; }
    int GetSpacing() const { return m_spacing; }
    const CPoint<int>& GetPosition() const { return m_position; }
    const CPoint<int>& GetSize() const { return m_size; }
    int GetOrientation() const { return m_orientation; }
    // Hidden and empty, at the type's position.
    COverlappingElementsBox<CStandardlistboxItem>* CreateWidget() const;

private:
    static const CGuiKey<COverlappingElementsBoxType> kKeys[];

    CPoint<int> m_position;
    CPoint<int> m_size;
    int m_orientation = 0;
    int m_format = 2;
    int m_spacing = 1;
    CString m_parent;
};
