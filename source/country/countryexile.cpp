#include <algorithm>

#include "morvanelib/core/random.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/vassalcommands.h"
#include "source/economy/construction.h"
#include "source/economy/faction.h"
#include "source/events/onactions.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/script/eventscope.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

constexpr int kMoneyGoods = 2;

CFixedPoint ClampShare(CFixedPoint share)
{
    return std::clamp(share, CFixedPoint(), CFixedPoint(1));
}

} // namespace

CFixedPoint CCountry::GetOccupiedShare() const
{
    if (m_ownedVp == CFixedPoint() && !m_controlledProvinces.IsEmpty())
        return CFixedPoint();
    const CFixedPoint held = m_ownedVp == CFixedPoint() ? m_controlledVp : m_controlledVp / m_ownedVp;
    return ClampShare(CFixedPoint(1) - held);
}

// Losing land weighs more the less united the country is.
CFixedPoint CCountry::GetSurrenderLevel() const
{
    if (m_governmentInExile)
        return CFixedPoint();
    if (m_controlledProvinces.IsEmpty())
        return CFixedPoint(1);
    const CFixedPoint unity = m_nationalUnity * CFixedPoint::FromRawSaturated(10);
    if (unity == CFixedPoint())
        return CFixedPoint(1);
    return ClampShare(GetOccupiedShare() / unity);
}

// The enemy that did most to defeat it: faction leaders first, then the
// holder of its capital and of its industry.
CCountryTag CCountry::ChooseSurrenderEnemy() const
{
    const CCurrentGameState& state = GetCurrentGameState();
    CCountryTag chosen;
    CFixedPoint best;
    for (const auto* node = m_atWarWith.GetHead(); node; node = node->next) {
        const CCountryTag& enemy = node->value;
        const CCountry* country = enemy.GetCountry();
        if (country == nullptr || enemy == m_tag)
            continue;
        CFixedPoint score(country->IsFactionLeader() ? 2 : 1);
        const CProvince* capital = state.GetProvince(m_capital);
        if (capital && capital->GetController() == enemy)
            score += CFixedPoint(5);
        for (const auto* owned = m_ownedProvinces.GetHead(); owned; owned = owned->next) {
            const CProvince* province = state.GetProvince(owned->value);
            if (province && province->GetController() == enemy)
                score += CFixedPoint(1) + province->GetModifierTotal(kModifierIc);
        }
        if (chosen.IsNull() || score > best) {
            chosen = enemy;
            best = score;
        }
    }
    return chosen;
}

void CCountry::CheckSurrender()
{
    m_surrendered = true;
    const CCountryTag enemy = ChooseSurrenderEnemy();
    if (enemy.IsNull())
        return;
    CEventScope scope(GetRandomInteger(kSurrenderSeedSite));
    scope.SetCountry(m_tag);
    scope.SetFromCountry(enemy);
    RunOnAction("on_surrender", scope);
}

void CCountry::SetGovernmentInExile(bool on)
{
    if (on && !m_governmentInExile)
        EnterExile();
    else if (!on && m_governmentInExile)
        RaiseMilitiaOnReturn();
    m_governmentInExile = on;
}

// Troops that lived off their hosts come home as militia.
void CCountry::RaiseMilitiaOnReturn()
{
    const CSubUnitDefinition* militia = GetSubUnitDataBase().GetSubUnit(GetDefines()->GetBaseMilitia());
    if (militia == nullptr)
        return;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        if (!unit->IsArmy())
            continue;
        for (const auto* sub = unit->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            if (sub->value->GetDefinition().GetStatistic(kStatSupplyConsumption) <= CFixedPoint())
                sub->value->ChangeType(*militia);
        }
        unit->RecalculateStatistics();
    }
}

void CCountry::EnterExile()
{
    CGoodsPool& stockpile = *GetPool();
    CGoodsPool& own = m_ledgers[kLedgerPool];
    if (&stockpile != &own) {
        own.Add(kMoneyGoods, stockpile.Get(kMoneyGoods));
        stockpile.Set(kMoneyGoods, CFixedPoint());
    }
    m_governmentInExile = true;
    m_manpower = m_manpower * CFixedPoint::FromRawSaturated(100);
    m_officers = m_officers * CFixedPoint::FromRawSaturated(100);
    m_productionQueue.DeleteAll();
    DeleteUnitsAmongStrangers();
    HandOverFactionLead();
    FollowFactionLeaderInExile();
}

// Units standing where the controller does not count the country a friend
// cannot stay. Deleting a transport deletes its cargo too, which then is no
// longer in the list.
void CCountry::DeleteUnitsAmongStrangers()
{
    CCurrentGameState& state = GetCurrentGameState();
    const CList<CUnit*> units = m_units;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (!m_units.Contains(node->value))
            continue;
        const CProvince* location = node->value->GetLocationProvince();
        const CCountry* controller = location ? location->GetController().GetCountry() : nullptr;
        if (controller && controller->GetCountryTag().GetIndex() != 0 && !controller->IsFriend(m_tag, true))
            state.DeleteUnit(node->value);
    }
}

// The strongest member still at home leads in its place.
void CCountry::HandOverFactionLead()
{
    if (!IsFactionLeader() || m_faction->GetNumberOfMembers() < 2)
        return;
    const CCountry* successor = nullptr;
    for (const auto* node = m_faction->GetMembers().GetHead(); node; node = node->next) {
        const CCountry* member = node->value.GetCountry();
        if (member && member != this && !member->m_governmentInExile &&
            (successor == nullptr || member->m_maxIc > successor->m_maxIc))
            successor = member;
    }
    if (successor == nullptr)
        return;
    const CCountryTag tag = successor->GetCountryTag();
    m_faction->RemoveMember(tag);
    m_faction->AddMember(tag, true);
}

// A free government in exile that may return to its capital, in game-state
// order. The exile still owns its occupied capital: what counts is who
// controls it.
CList<CCountryTag>& CCountry::GetPossibleLiberations()
{
    m_candidateList.RemoveAll();
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other != nullptr && IsLiberationCandidate(*this, *other))
            m_candidateList.AddTail(other->GetCountryTag());
    }
    return m_candidateList;
}

bool CCountry::MayLiberateCountries()
{
    return !GetPossibleLiberations().IsEmpty();
}

CList<CCountryTag>& CCountry::RefillPossiblePuppets()
{
    m_candidateList = GetPossiblePuppets();
    return m_candidateList;
}

bool CCountry::CanCreatePuppet() const
{
    return !GetPossiblePuppets().IsEmpty();
}

// What an exile still has of supplies and fuel serves its host; without
// one they wait in its pool.
void CCountry::SendExileGoods()
{
    if (!m_governmentInExile)
        return;
    CProvince* acting = GetActingCapitalLocation();
    CCountry* host = acting ? acting->GetController().GetCountry() : nullptr;
    if (host == nullptr)
        return;
    CGoodsPool& own = m_ledgers[kLedgerPool];
    for (int goods : {0, 1}) {
        host->m_ledgers[kLedgerFromExiles].Add(goods, own.Get(goods));
        acting->GetPool().Add(goods, own.Get(goods));
        own.Set(goods, CFixedPoint());
    }
}

void CCountry::CheckSurrenderOrExile()
{
    if (Exists() && GetSurrenderLevel() >= CFixedPoint(1) && m_atWar && !m_surrendered) {
        CheckSurrender();
    } else if (m_governmentInExile && IsFactionLeader()) {
        LeaveFaction();
        SetGovernmentInExile(false);
    }
}
