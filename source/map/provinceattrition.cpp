#include <algorithm>

#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unitadjuster.h"

// Regiments only: the province's attrition total, what the infrastructure
// lacks, the weather and the terrain less the type's adjuster; on friendly
// ground a tenth of it at the front and nothing behind it.
CFixedPoint CProvince::GetAttrition(const CSubUnit& subUnit) const
{
    if (!subUnit.IsRegiment())
        return CFixedPoint();
    const CFixedPoint one(1);
    CFixedPoint attrition = GetModifierTotal(kModifierAttrition) + (one - GetInfrastructure());
    attrition += std::max(m_weather.GetAttritionFactor(), CFixedPoint());
    if (const CTerrain* terrain = GetTerrain()) {
        const CSubUnitDefinition& type = subUnit.GetDefinition();
        CFixedPoint terrainPart = terrain->GetAttrition();
        if (terrain->GetIndex() >= 0 && terrain->GetIndex() < type.GetTerrainAdjusterCount())
            terrainPart -= type.GetTerrainAdjuster(terrain->GetIndex()).GetAttrition();
        attrition += std::max(terrainPart, CFixedPoint());
    }
    const CCountry* owner = m_owner.GetCountry();
    if (owner && owner->IsFriend(subUnit.GetOwnerTag(), false))
        attrition = IsFrontProvince(false) ? attrition / CFixedPoint(10) : CFixedPoint();
    return std::max(attrition, CFixedPoint());
}
