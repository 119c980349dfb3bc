#include "source/map/rebelmessages.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"

namespace
{

// The daily revolt roll, and the second roll of a province that passed it.
constexpr int kRevoltSite = 27;

// Half the manpower on an island, whole numbers, at least 1.
int RevoltSize(const CProvince& province)
{
    CFixedPoint size = province.GetManpower();
    const CProvinceTemplate* shape = province.GetTemplate();
    if (shape && GetMap() && shape->IsIsland(*GetMap()))
        size = size / CFixedPoint(2);
    return std::max(1, size.GetTruncated());
}

} // namespace

// A province revolts on a day with chance x / g / 365, x being ten times its
// revolt risk: about that risk in percent a year under a player, half of it
// under the AI.
void CRebelMessageHandler::CheckRevolts(const CCountry& country)
{
    CCurrentGameState& state = GetCurrentGameState();
    if (!country.Exists() || !state.IsInPlay())
        return;
    const int range = state.IsAIControlled(country.GetCountryTag()) ? 2000 : 1000;
    const CList<int> controlled = country.GetControlledProvinces();
    for (const auto* node = controlled.GetHead(); node; node = node->next) {
        CProvince* province = state.GetProvince(node->value);
        if (!province)
            continue;
        const int chance = (province->GetRevoltRisk() * CFixedPoint(10)).GetRounded();
        if (GetRandomInteger(kRevoltSite) % range >= chance || GetRandomInteger(kRevoltSite) % 365 != 0)
            continue;
        if (CRebelType* type = GetRebelTypeDataBase().GetRebelTypeForProvince(*province))
            StartRevolt(*province, *type, RevoltSize(*province));
    }
}

void CRebelMessageHandler::StartRevolt(CProvince& province, CRebelType& type, int size)
{
    size = std::max(size, 1);
    CCurrentGameState& state = GetCurrentGameState();
    CRebelFaction* faction = state.FindRebelFaction(province, type);
    province.SetRevoltRisk(CFixedPoint(), false);
    if (faction)
        faction->RiseUp(province, size);
    else
        state.CreateRebelFaction(province, type, size, CString());
}

void CRebelMessageHandler::StartRevoltOfDefaultType(CProvince& province, int size)
{
    if (CRebelType* type = GetRebelTypeDataBase().GetRebelTypeForProvince(province))
        StartRevolt(province, *type, size);
}

CRebelMessageHandler& GetRebelMessageHandler()
{
    static CRebelMessageHandler handler;
    return handler;
}
