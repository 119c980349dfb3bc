#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

// Stand-in until units, production and messages come: the annexed country's
// land, wars and agreements; its units and queues stay.
void CCountry::Annex(const CCountryTag& tag)
{
    CCountry* annexed = CountryOf(tag);
    if (annexed == nullptr || annexed == this)
        return;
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
        for (ERelationSlot slot : {kSlotAlliance, kSlotVassal, kSlotGuarantee})
            EndRelationInSlot(*status, slot);
        status->Reset();
    }
}
