/*
 * Turns land held by rebels into land of a regular country. MonthlyUpdate takes one of two paths:
 * a faction without an independence country lets single provinces defect to the country
 * GetDefectionTarget picks, while one that has such a country waits, rolls and frees its breakaway
 * provinces together through DeclareIndependence. The CRebelMessageHandler methods move the
 * provinces and show the message, and the faction hands over its armies after them.
 */
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/combat/combatkinds.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebelmessages.h"
#include "source/map/rebeltype.h"
#include "source/units/unit.h"
#include "source/units/unitbattles.h"

namespace
{

// The monthly roll of a faction ready to free its country.
constexpr int kIndependenceSite = 1914;
// Compared with a roll modulo 100: the remainders 0 to 14 succeed, 15 in 100.
constexpr int kIndependenceChance = 15;

// Scores of a country a province may defect to.
const CFixedPoint kCoreScore(25000);
// A border without a core gives 26000. A core without a border gives 25000 + 5000 less the
// distance, so it wins against that only when the distance is below 4000. Core and border together
// give 51000.
const CFixedPoint kBorderScore(26000);
const CFixedPoint kDistanceBase(5000);

CKovDate MonthsAfter(CKovDate date, int months)
{
    date.AddMonths(months);
    return date;
}

// Owners are compared, not controllers, so an occupied neighbour still counts for its owner. An
// impassable adjacency makes no border, and a province without a template borders nobody.
bool BordersCountry(const CProvince& province, const CCountryTag& tag)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    if (!shape)
        return false;
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        const CProvince* neighbour = adjacency.kind == kAdjacencyImpassable
                                         ? nullptr
                                         : GetCurrentGameState().GetProvince(adjacency.province);
        if (neighbour && neighbour->GetOwner().GetIndex() == tag.GetIndex())
            return true;
    }
    return false;
}

// The army leaves its battles and its country for the new owner, leader
// and all.
void HandArmyTo(CUnit& army, CCountry& owner)
{
    // Battles are left while the army still belongs to its old country, so it does not change
    // owner in the middle of one.
    if (army.IsInCombat()) {
        if (HasEnemyInCombat(army))
            army.SetRetreating(true);
        army.LeaveAllCombats();
    }
    // The leader is fetched before the unit moves, then taken off the old country's active leaders
    // and added to the new one's once the unit is there.
    CLeader* leader = army.HasLeader() ? army.GetLeader() : nullptr;
    CCountry* old = army.GetOwnerCountry();
    if (leader && old)
        old->RemoveActiveLeader(leader);
    if (old)
        old->RemoveUnit(&army);
    owner.AddUnit(&army);
    if (leader)
        owner.AddActiveLeader(leader);
    army.SetLocation(army.GetLocationProvince());
}

} // namespace

void CRebelFaction::MonthlyUpdate()
{
    if (!m_type)
        return;
    CCurrentGameState& state = GetCurrentGameState();
    const CKovDate& today = state.GetDate();
    if (!HasIndependence()) {
        // DefectProvince changes a province's control during this walk, hence the BeginWalk and
        // RemoveMarked around it and the test for deleted nodes.
        m_provinces.BeginWalk();
        for (auto* node = m_provinces.GetHead(); node; node = node->next) {
            CProvince* province = node->deleted ? nullptr : state.GetProvince(node->value);
            const CCountry* owner = province ? CountryOf(province->GetOwner()) : nullptr;
            // These provinces are passed over for this month only: they stay listed, and the walk
            // goes on to the next.
            if (!province || !province->GetController().IsRebelTag() || province->HasCombatOfKind(kCombatLand) ||
                (owner && owner->GetTrueCapital() == province->GetId()))
                continue;
            // Ends the whole walk, not just this province's turn. OnProvinceTaken appends, so the
            // provinces further on are taken to be held for a shorter time still.
            if (today < MonthsAfter(province->GetLastControlDate(m_rebelTag), m_type->GetDefectDelay()))
                break;
            const CCountryTag target = GetDefectionTarget(province);
            if (target.GetIndex() != 0)
                DefectProvince(*province, target);
        }
        m_provinces.RemoveMarked();
        return;
    }
    std::vector<CProvince*> breakaway;
    CollectBreakawayProvinces(breakaway, 0);
    if (breakaway.empty())
        return;
    // Starts at the end date so that an earlier control date replaces it. The breakaway province
    // held longest sets the clock: with a delay of 12 months and provinces held for 13 and 2
    // months, the faction may roll.
    CKovDate earliest = GetDefines()->GetEndDate();
    for (const CProvince* province : breakaway) {
        const CKovDate held = province->GetLastControlDate(m_rebelTag);
        if (held < earliest)
            earliest = held;
    }
    if (today < MonthsAfter(earliest, m_type->GetDefectDelay()))
        return;
    // Drawn only once the delay has passed, so a faction that is not ready uses up no random
    // number here.
    if (GetRandomInteger(kIndependenceSite) % 100 < kIndependenceChance)
        DeclareIndependence(0);
}

void CRebelFaction::DefectProvince(CProvince& province, const CCountryTag& target)
{
    CCountry* country = CountryOf(target);
    if (!country)
        return;
    GetRebelMessageHandler().Defect(*country, province);
    // A copy, because handing armies over could change the province's own list under the loop.
    const CList<CUnit*> units = province.GetUnits();
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (!HasArmy(node->value->GetID()))
            continue;
        // The id has to leave the faction's list, or the destructor would later delete an army
        // that belongs to the country.
        RemoveArmy(*node->value);
        HandArmyTo(*node->value, *country);
    }
}

// A core and a border weigh most; a country that borders the province not
// at all weighs by how near its capital lies.
CCountryTag CRebelFaction::GetDefectionTarget(const CProvince* province) const
{
    if (!m_type || m_type->GetDefection() == 0)
        return kNullCountryTag;
    const CCurrentGameState& state = GetCurrentGameState();
    CFixedPoint best;
    CCountryTag result = kNullCountryTag;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (!country || !country->Exists() || country->GetCountryTag().IsRebelTag() || index == m_country.GetIndex())
            continue;
        const CCountryTag& tag = country->GetCountryTag();
        // Without a province each candidate keeps this starting score, which does not exceed the
        // equal starting best, so the result is the null tag. The same holds for a country with
        // neither core nor border whose capital is 5000 or more away. On a tie the lower country
        // index stays.
        CFixedPoint score;
        if (province) {
            if (province->IsCore(tag))
                score += kCoreScore;
            if (BordersCountry(*province, tag))
                score += kBorderScore;
            else
                score += kDistanceBase - province->GetDistanceTo(country->GetTrueCapital());
        }
        if (score > best) {
            best = score;
            result = tag;
        }
    }
    return result;
}

// Without a country to take them, the provinces and armies stay with the
// rebels.
bool CRebelFaction::DeclareIndependence(int countryIndex)
{
    CCountry* freed = HasIndependence() ? CountryOf(m_independence) : nullptr;
    if (!freed)
        return false;
    std::vector<CProvince*> provinces;
    CollectBreakawayProvinces(provinces, countryIndex);
    if (provinces.empty())
        return false;
    // The former owners are noted, each once, before GrantIndependence passes the provinces to the
    // freed country; afterwards the provinces would no longer tell them.
    std::vector<CCountryTag> owners;
    for (const CProvince* province : provinces) {
        bool listed = false;
        for (const CCountryTag& owner : owners)
            listed = listed || owner.GetIndex() == province->GetOwner().GetIndex();
        if (!listed)
            owners.push_back(province->GetOwner());
    }
    GetRebelMessageHandler().GrantIndependence(m_independence, provinces);
    std::vector<CArmy*> armies;
    CollectArmyUnits(armies);
    // The armies are already collected as units. Emptying the list keeps the destructor of the
    // ended faction from deleting them in their new country's service.
    m_armies.RemoveAll();
    for (CArmy* army : armies)
        HandArmyTo(*army, *freed);
    if (m_government)
        freed->SetGovernment(m_government, false);
    if (countryIndex == 0) {
        CCurrentGameState& state = GetCurrentGameState();
        // Each former owner gets a war of its own: provinces taken from two countries start two
        // wars, with the freed country attacking in both.
        for (const CCountryTag& owner : owners) {
            auto* war = new CWar();
            war->SetDate(state.GetDate());
            state.GetActiveWars().AddTail(war);
            war->AddAttacker(m_independence, false, false);
            war->AddDefender(owner, false, false);
            war->SetRevolutionary(true);
            war->BuildName(true);
        }
    }
    // Reached only when the country was freed; the false returns above leave the faction as it
    // was.
    m_ended = true;
    return true;
}

void CRebelMessageHandler::Defect(CCountry& target, CProvince& province)
{
    if (!target.Exists())
        return;
    const CKovDate today = GetCurrentGameState().GetDate();
    // A copy taken before SetOwner, since the message further down still needs the former owner.
    const CCountryTag old = province.GetOwner();
    if (CCountry* owner = CountryOf(old))
        owner->AddCasusBelli(target.GetCountryTag());
    province.SetOwner(target.GetCountryTag(), today, true, false);
    province.SetController(target.GetCountryTag(), today, true, true);
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // The player's side picks the message: the gaining country is tested first, then the losing
    // one, and anyone else gets the third.
    const char* type = player.GetIndex() == target.GetCountryTag().GetIndex() ? "THEYDEFECT"
                       : player.GetIndex() == old.GetIndex()                   ? "WEDEFECT"
                                                                               : "OTHERDEFECT";
    CMessageHandler::GetInstance().ShowMessageOfType(
        type, old, target.GetCountryTag(),
        {{"COUNTRY", target.GetCountryTag().GetName()}, {"PROV", province.GetName()}});
}

void CRebelMessageHandler::GrantIndependence(const CCountryTag& tag, const std::vector<CProvince*>& provinces)
{
    CCountry* freed = CountryOf(tag);
    if (provinces.empty() || !freed)
        return;
    // Read before the transfers. When the provinces come from several countries, the first one's
    // owner alone serves for the technologies and the message.
    const CCountryTag oppressor = provinces.front()->GetOwner();
    const CKovDate today = GetCurrentGameState().GetDate();
    CKovDate truce = today;
    truce.AddHours(-24);
    std::vector<int> met;
    {
        // The braces bound the batch's life: it is destroyed after the last transfer and before
        // RebuildAreaGroups runs.
        CAreaUpdateBatch batch;
        for (CProvince* province : provinces) {
            const CCountryTag owner = province->GetOwner();
            bool seen = false;
            for (int index : met)
                seen = seen || index == owner.GetIndex();
            // Each former owner is handled once, at its first province. The date, 24 hours back,
            // is set on both countries' relations, as each side has its own.
            if (!seen) {
                met.push_back(owner.GetIndex());
                if (CDiplomacyStatus* status = freed->GetRelation(owner))
                    status->SetLastWarDate(truce);
                const CCountry* former = CountryOf(owner);
                if (CDiplomacyStatus* status = former ? former->GetRelation(tag) : nullptr)
                    status->SetLastWarDate(truce);
            }
            province->TransferTo(tag, today, true, false);
            if (!province->IsCore(tag))
                province->AddCore(tag, true);
            // The capital moves only when the historical capital is itself among the provinces
            // handed over.
            if (freed->GetHistoricalCapital() == province->GetId() && freed->GetTrueCapital() != province->GetId())
                freed->SetCapital(province->GetId(), false);
        }
    }
    RebuildAreaGroups();
    if (const CCountry* old = CountryOf(oppressor)) {
        const CTechnologyDataBase& technologies = GetTechnologyDataBase();
        for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index) {
            const CTechnology& technology = *technologies.GetTechnology(index);
            const int level = old->GetTechnologyStatus().GetLevel(technology);
            // Levels are raised but not lowered: if the former owner has 5, a freed country at 3
            // goes to 5 and one at 7 keeps 7.
            if (freed->GetTechnologyStatus().GetLevel(technology) < level)
                freed->GetTechnologyStatus().SetLevel(technology, level);
        }
    }
    CMessageHandler::GetInstance().ShowMessageOfType(
        "INDEPENDANCE", tag, tag,
        {{"MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_CHAN")},
         {"ACTOR", tag.GetName()},
         {"OPRESSOR", oppressor.GetName()}});
    freed->AutoAppointMinisters(true, false);
}
