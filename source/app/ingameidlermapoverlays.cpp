// What the in-game idler draws over the map from the model: the fog of war,
// the player's convoy routes and the plans of the automated units.
#include "source/app/ingameidler.h"

#include "morvanelib/graphics/arrowtype.h"
#include "source/app/automationdisplay.h"
#include "source/app/convoyarrows.h"
#include "source/app/fogofwarupdate.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/unitarrow.h"

namespace
{

CConvoyStop MakeConvoyStop(const CProvince& province)
{
    CConvoyStop stop;
    stop.province = province.GetId();
    if (const CProvinceTemplate* shape = province.GetTemplate()) {
        stop.position = {shape->GetCentre().x, shape->GetCentre().y};
        const CPoint<int> naval = shape->GetNavalBasePosition().ToIntPoint();
        stop.navalBase = {naval.x, naval.y};
        stop.land = shape->IsLand();
    }
    return stop;
}

// The route's provinces; ids the map does not know are left out.
std::vector<CConvoyStop> MakeConvoyRoute(const CGameState& state, const CConvoy& convoy)
{
    std::vector<CConvoyStop> route;
    for (const auto* node = convoy.GetPath().GetHead(); node != nullptr; node = node->next) {
        if (const CProvince* province = state.GetProvince(node->value))
            route.push_back(MakeConvoyStop(*province));
    }
    return route;
}

} // namespace

void CInGameIdler::UpdateFogOfWar()
{
    CCurrentGameState& state = GetCurrentGameState();
    ApplyFogOfWar(state, state.GetPlayerCountry());
}

void CInGameIdler::ClearConvoyArrows()
{
    for (const std::unique_ptr<CUnitArrow>& arrow : m_convoyArrows)
        RemoveFromMapLayer(*arrow);
    m_convoyArrows.clear();
}

void CInGameIdler::RebuildConvoyArrows()
{
    ClearConvoyArrows();
    CGraphicalMap* map = GetGraphicalMap();
    const CGameState& state = GetCurrentGameState();
    const CCountry* country = state.GetPlayerCountry().GetCountry();
    if (map == nullptr || country == nullptr)
        return;
    int drawn = 0;
    for (const auto* node = country->GetConvoys().GetHead(); node != nullptr; node = node->next) {
        const CConvoy& convoy = *node->value;
        const CProvince* start = convoy.GetStartProvince();
        const std::vector<CConvoyStop> route = MakeConvoyRoute(state, convoy);
        if (start == nullptr || route.empty())
            continue;
        const bool active = convoy.IsActive();
        auto* type = dynamic_cast<CArrowType*>(map->GetGraphics().FindObjectType(active ? "attackArrow" : "moveArrow"));
        if (type == nullptr)
            continue;
        const float height = GetConvoyArrowHeight(drawn++);
        // One arrow per look of the map, so a route shows with counters and with models.
        for (const CArrowPiece& piece : BuildConvoyPieces(MakeConvoyStop(*start), route, active, map->GetMapWidth())) {
            for (const int layer : kArrowLayers) {
                std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(*map, *type, piece, false, height, layer);
                if (!arrow)
                    continue;
                ShowFinishedArrow(*arrow);
                m_convoyArrows.push_back(std::move(arrow));
            }
        }
    }
}

void CInGameIdler::ShowUnitArrows(const CUnit* unit)
{
    m_automationDisplay->Show(GetGraphicalMap(), *GetPlayerCountry(), unit);
}
