#pragma once

#include <utility>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/tokens/factory.h"

class C2dObject;
class CThreeDGui;

// A 3D object placed in a window. Its orientation is one of its own two
// words, "LOWER_LEFT" and "CENTRE", not an anchor of the other types.
class CThreeDGuiType : public CGuiType, public CFactory
{
public:
    CThreeDGuiType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CThreeDGuiType"; }
    void Describe(CGuiTypeDescription& description) const override;

    const CPoint<int>& GetPosition() const { return m_position; }
    const CString& GetOrientation() const { return m_orientation; }
    const CPoint<int>& GetSize() const { return m_size; }
    // The screen point of the object's corner on a screen of the size: by
    // "LOWER_LEFT" or "CENTRE", compared exactly, else (0, 0).
    CPoint<int> GetPlacement(std::pair<int, int> screen) const;
    // Hidden, under the parent.
    CThreeDGui* CreateWidget(C2dObject* parent) const;

private:
    static const CGuiKey<CThreeDGuiType> kKeys[];

    CPoint<int> m_position;
    CString m_orientation;
    CPoint<int> m_size;
};
