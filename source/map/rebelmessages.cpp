#include "source/map/rebelmessages.h"

#include <algorithm>

#include "source/app/messagehandler.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/rebeltype.h"
#include "source/script/eventscope.h"

void CRebelMessageHandler::StartRevolt(CProvince& province, const CRebelType& type, int size)
{
    GetCurrentGameState().CreateRebelFaction(province, type.GetKeyId(), std::max(size, 1), CString());
    province.SetRevoltRisk(CFixedPoint(), false);
    CMessageHandler::GetInstance().ShowGameMessage("REVOLT", province.GetOwner(), LookupCountryTag("REB"));
}

void CRebelMessageHandler::StartRevoltOfDefaultType(CProvince& province, int size)
{
    CRebelTypeDataBase& types = GetRebelTypeDataBase();
    CEventScope scope(0);
    scope.SetCountry(province.GetOwner());
    scope.SetProvince(province.GetId());
    CRebelType* chosen = nullptr;
    CFixedPoint best;
    for (int index = 0; index < types.GetCount(); ++index) {
        CRebelType* type = types.GetAt(index);
        const CFixedPoint chance = type->EvaluateSpawnChance(scope);
        if (chosen == nullptr || chance > best) {
            chosen = type;
            best = chance;
        }
    }
    if (chosen)
        StartRevolt(province, *chosen, size);
}

CRebelMessageHandler& GetRebelMessageHandler()
{
    static CRebelMessageHandler handler;
    return handler;
}
