#include "source/render/mapmodeidler.h"

bool IsContinentMapModeOn()
{
    return false;
}

std::function<bool(const CProvince&)> GetSelectedObjectProvinceTest()
{
    return {};
}
