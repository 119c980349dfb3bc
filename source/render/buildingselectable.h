#pragma once

class CBuilding;
class CProvince;
class CSelectable;

// What a building model of the province stands for when clicked: the
// harbour while a fleet the player may select lies first in it, else the
// naval or air base, else the province.
CSelectable* GetBuildingSelectable(CProvince& province, const CBuilding* type);
