#include "source/country/country.h"

#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

// The first of the province's foreign cores held by the enemy or by the
// giver's enemies in the war, in the province's core order.
CCountryTag FindClaimant(const CProvince& province, const CCountryTag& giver, const CCountryTag& enemy,
                         const CList<CCountryTag>& enemies)
{
    for (const auto* node = province.GetCores().GetHead(); node; node = node->next) {
        const CCountryTag& core = node->value;
        if (!(core == giver) && (core == enemy || enemies.Contains(core)))
            return core;
    }
    return kNullCountryTag;
}

} // namespace

// The owned list is kept in id order, so the transfers are too; a province
// is listed once, whichever cores of the partner's side it holds.
CList<CProvince*> CCountry::GetPeaceTransfers(const CCountryTag& enemy) const
{
    CList<CProvince*> transfers;
    const CDiplomacyStatus* status = GetRelation(enemy);
    const CWar* war = status ? status->GetWar() : nullptr;
    if (war == nullptr)
        return transfers;
    const CList<CCountryTag>& enemies = war->IsDefender(m_tag) ? war->GetAttackers() : war->GetDefenders();
    const CCurrentGameState& state = GetCurrentGameState();
    for (const auto* node = m_ownedProvinces.GetHead(); node; node = node->next) {
        CProvince* province = state.GetProvince(node->value);
        if (province == nullptr || province->GetController() == m_tag ||
            FindClaimant(*province, m_tag, enemy, enemies).IsNull())
            continue;
        const CCountryTag& controller = province->GetController();
        CCountryTag receiver = kNullCountryTag;
        if (controller == enemy)
            receiver = enemy;
        else if (enemies.Contains(controller))
            receiver = FindClaimant(*province, m_tag, enemy, enemies);
        if (receiver.IsNull())
            continue;
        province->SetPeaceClaimant(receiver);
        transfers.AddTail(province);
    }
    return transfers;
}
