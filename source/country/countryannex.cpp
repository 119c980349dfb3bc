#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"

// The annexed country's land goes to this country or to its occupiers; its
// production, mission and units go; its wars, spies and agreements end.
// This country, the null and the rebel tag are never annexed.
void CCountry::Annex(const CCountryTag& tag)
{
    CCountry* annexed = CountryOf(tag);
    if (annexed == nullptr || annexed == this || tag.IsNull() || tag.IsRebelTag())
        return;
    CMessageHandler::GetInstance().ShowMessageOfType("ANNEX", m_tag, tag);
    annexed->LeaveFaction();
    CCurrentGameState& state = GetCurrentGameState();
    const CKovDate& today = state.GetDate();
    // Copies: the transfers change the country's lists.
    const CList<int> owned = annexed->m_ownedProvinces;
    for (const auto* node = owned.GetHead(); node; node = node->next) {
        CProvince* province = state.GetProvince(node->value);
        if (province == nullptr)
            continue;
        const CCountryTag controller = province->GetController();
        province->TransferTo(controller.IsNull() || controller == tag ? m_tag : controller, today, true, true);
    }
    annexed->m_productionQueue.DeleteAll();
    annexed->m_activeMission.Clear();
    annexed->DeleteAllUnits();
    const CList<int> controlled = annexed->m_controlledProvinces;
    for (const auto* node = controlled.GetHead(); node; node = node->next) {
        if (CProvince* province = state.GetProvince(node->value)) {
            const CCountryTag owner = province->GetOwner();
            province->SetController(owner, today, true, true);
        }
    }
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* other = state.GetCountryByIndex(index);
        CDiplomacyStatus* status = other && other != annexed ? other->GetRelation(tag) : nullptr;
        if (status == nullptr)
            continue;
        if (CWar* war = status->GetWar())
            war->RemoveParticipant(tag, true);
        other->RecallSpiesFrom(tag);
        for (ERelationSlot slot : {kSlotAlliance, kSlotVassal, kSlotGuarantee})
            EndRelationInSlot(*status, slot);
        status->Reset();
    }
}

// Each unit of a copy once: a deletion that leaves a unit listed cannot
// loop.
void CCountry::DeleteAllUnits()
{
    CCurrentGameState& state = GetCurrentGameState();
    const CList<CUnit*> units = m_units;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (m_units.Contains(node->value))
            state.DeleteUnit(node->value);
    }
}

void CCountry::RecallSpiesFrom(const CCountryTag& target)
{
    const CSpyPresence* presence = GetSpyPresence(target);
    if (presence == nullptr)
        return;
    CSpyPresence recalled = *presence;
    recalled.SetLevel(CFixedPoint());
    SetSpyPresence(recalled);
}
