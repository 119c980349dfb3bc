#pragma once

class CProvince;

// Whether the province serves as a supply depot, which the map marks. Stands
// in for the province's own test until supply depots come: none is.
bool IsSupplyDepot(const CProvince& province);
