/*
 * Reads the idler's continent switch, off without an idler, and always reports no selection.
 */
#include "source/render/mapmodeidler.h"

#include "source/app/kovidler.h"

bool IsContinentMapModeOn()
{
    const CKovIdler* idler = GetCurrentIdler();
    return idler && idler->IsContinentShown();
}

std::function<bool(const CProvince&)> GetSelectedObjectProvinceTest()
{
    return {};
}
