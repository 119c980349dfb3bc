#pragma once

#include <functional>

class CProvince;

// What the map modes ask of the in-game screen: its continent switch
// (mode 3) and its selected object's test of a province (mode 13; empty
// without a selected object). Object references cannot test provinces yet,
// so mode 13 finds nothing selected.
bool IsContinentMapModeOn();
std::function<bool(const CProvince&)> GetSelectedObjectProvinceTest();
