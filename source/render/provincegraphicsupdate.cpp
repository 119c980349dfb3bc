#include "source/render/provincegraphics.h"

// Stands in for the province's per-frame refresh of its texts, units and
// icons, and for the unit pick inside it, until they come.
void CProvinceGraphics::Update(CGraphics&, CMapLayer&, CGraphicalMap&, bool) {}

CSelectable* CProvinceGraphics::PickUnit(float, float) const
{
    return nullptr;
}
