/*
 * Turns a click on a building model into the object to select, by comparing the type with the
 * database's base types.
 */
#include "source/render/buildingselectable.h"

#include "source/map/building.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/unitbase.h"

CSelectable* GetBuildingSelectable(CProvince& province, const CBuilding* type)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    // Without the null test, a null type would match a base type that is itself null.
    if (type && type == buildings.GetNavalBaseType())
    {
        CPort* port = province.GetPort();
        if (port && port->CanBeSelected())
            return port;
        return province.GetNavalBase();
    }
    if (type && type == buildings.GetAirBaseType())
        return province.GetAirBase();
    return &province;
}
