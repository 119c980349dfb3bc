#pragma once

class CProvince;
class CUnit;

// Stands for the land, naval and air orders views until they come: the view
// the unit would open for the province is written to the game log as text.
void OpenOrdersView(const CUnit& unit, const CProvince& province);
