// What the in-game idler draws over the map from the model: the fog of war,
// the player's convoy routes and the plans of the automated units.
#include "source/app/ingameidler.h"

#include "source/app/automationdisplay.h"
#include "source/app/convoydisplay.h"
#include "source/app/fogofwarupdate.h"
#include "source/game/gamestate.h"
#include "source/render/unitarrow.h"

void CInGameIdler::UpdateFogOfWar()
{
    CCurrentGameState& state = GetCurrentGameState();
    ApplyFogOfWar(state, state.GetPlayerCountry());
}

void CInGameIdler::ClearConvoyArrows()
{
    m_convoyDisplay->Clear();
}

void CInGameIdler::RebuildConvoyArrows()
{
    const CGameState& state = GetCurrentGameState();
    m_convoyDisplay->Rebuild(GetGraphicalMap(), state, state.GetPlayerCountry().GetCountry());
}

std::vector<const CUnitArrow*> CInGameIdler::GetConvoyArrows() const
{
    return m_convoyDisplay->GetArrows();
}

void CInGameIdler::ShowUnitArrows(const CUnit* unit)
{
    m_automationDisplay->Show(GetGraphicalMap(), *GetPlayerCountry(), unit);
}
