/*
 * Builds, resets and tears down the state of one country and answers lookups by country, slider,
 * technology or category. The constructor creates the sliders, the minister and law slots and the
 * per-subunit lists, then calls Reset, which sets the state of play back to its start.
 * CreateCountryTables later adds one entry per country of the database; until then the lookups by
 * country tag find nothing and give null. Reset and the destructor share the helpers that delete
 * units and owned records.
 */
#include "source/country/country.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "source/ai/aisavedstate.h"
#include "source/common/localisedtext.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrydate.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/distributeproduction.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/deployment.h"
#include "source/units/divisiontemplate.h"
#include "source/units/historicalmodellist.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace {

constexpr unsigned int kUsedNameBuckets = 511;
constexpr int kStartNeutrality = 50;
// The extremes that the first daily supply balance replaces.
constexpr int kSupplyBalanceMinStart = 10000001;
constexpr int kSupplyBalanceMaxStart = -9999999;

template <typename T>
void DeleteAll(CArray<T*>& objects)
{
    for (T* object : objects)
        delete object;
    // Dropping the freed pointers lets the array be filled again, and a second call finds nothing
    // to delete.
    objects.RemoveAll();
}

// Overwrites in place and keeps the size, so indexes by country, category or subunit stay valid
// across a reset.
template <typename T>
void FillArray(CArray<T>& values, const T& value)
{
    for (int index = 0; index < values.GetSize(); ++index)
        values.SetAt(index, value);
}

void SetEvenShares(const CArray<CDistributionSetting*>& sliders)
{
    // This is an integer division: five production sliders get 20 each, four leadership sliders
    // 25. A count that does not divide 100 would lose the remainder, as three would get 33 each,
    // and an empty array would divide by zero.
    const CFixedPoint share(100 / sliders.GetSize());
    for (CDistributionSetting* slider : sliders)
        slider->SetPercentage(share);
}

} // namespace

CCountry::CCountry(const CCountryTag& tag, EModelUse modelUse)
    : m_usedNames(kUsedNameBuckets), m_faction(GetNullFaction()), m_aiHardStrategy(tag), m_ai(tag),
      m_attritionModifier(CString("attrition_mod")), m_tag(tag), m_history(this),
      m_technology(new CTechnologyStatus(this)), m_government(GetNullGovernment()), m_ideology(GetNullIdeology())
{
    // The sliders must exist before the Reset at the end, which divides by their number and uses
    // m_espionage.
    CreateSliders();
    m_startGovernment = GetNullGovernment();
    m_startMinisters.SetSize(GetGovernmentPositionDataBase().GetCount(), GetNullMinister());
    m_startLaws.SetSize(GetLawDataBase().GetNumberOfLawGroups(), GetNullLaw());
    // The ministers and laws in force take their sizes from the start arrays, so a position or law
    // group index that fits one fits the other.
    m_positionMinisters.SetSize(m_startMinisters.GetSize(), GetNullMinister());
    m_laws.SetSize(m_startLaws.GetSize(), GetNullLaw());
    const int categories = GetTechnologyDataBase().GetNumberOfCategories();
    m_abilities.SetSize(categories);
    m_categoryValues.SetSize(categories);
    const CSubUnitDataBase& subunits = GetSubUnitDataBase();
    // Models, names and counters grow in step, one entry per subunit, so the subunit's index in
    // the database serves all three.
    for (int index = 0; index < subunits.GetCount(); ++index) {
        m_subunitModels.Add(modelUse == kChecksSave ? new CHistoricalModelList(tag, subunits.GetByIndex(index), 0)
                                                    : new CHistoricalModelList(tag, subunits.GetByIndex(index)));
        m_unitNames.Add(CArray<CString>());
        m_modelCounters.Add(0);
    }
    Reset();
}

void CCountry::CreateSliders()
{
    // The order of adding fixes the index that GetProductionSlider and GetLeadershipSlider take,
    // so a new slider in the middle would shift the ones after it.
    m_distribution.Add(new CDistributeConsumerGoods(this));
    m_distribution.Add(new CDistributeProduction(this));
    m_distribution.Add(new CDistributeSupply(this));
    m_distribution.Add(new CDistributeReinforcement(this));
    m_distribution.Add(new CDistributeUpgrade(this));
    m_sliderLocks.SetSize(kProductionSliderCount, 0);
    m_leadership.Add(new CDistributeNCO(this));
    m_leadership.Add(new CDistributeDiplomacy(this));
    m_espionage = new CDistributeEspionage(this);
    // m_leadership owns this slider as well; m_espionage is only a second pointer to it, which is
    // why the destructor does not delete it separately.
    m_leadership.Add(m_espionage);
    m_leadership.Add(new CDistributeResearch(this));
}

// The units belong to the game state, which deletes them; until it keeps
// them the country deletes its own.
CCountry::~CCountry()
{
    DeleteUnits();
    DeleteOwnedRecords();
    DeleteAll(m_leadership);
    DeleteAll(m_distribution);
    DeleteAll(m_subunitModels);
    DeleteAll(m_defaultTemplates);
    DeleteAll(m_savedTemplates);
    DeleteAll(m_diplomacyStatus);
    m_ministerDefinitions.DeleteAll();
    m_leaders.DeleteAll();
    delete m_technology;
}

// The records of the game in progress that the country owns.
void CCountry::DeleteOwnedRecords()
{
    m_convoyList.DeleteAll();
    m_deploymentQueue.DeleteAll();
    m_pendingActions.DeleteAll();
    m_productionQueue.DeleteAll();
    m_modifierList.DeleteAll();
    m_removeFow.DeleteAll();
}

void CCountry::DeleteLeaders()
{
    for (auto* node = m_leaders.GetHead(); node; node = node->next)
        node->value->UnassignFromUnit(nullptr);
    // The active list points to the same leaders without owning them, so it is emptied before they
    // are freed.
    m_activeLeaders.RemoveAll();
    m_leaders.DeleteAll();
}

void CCountry::DeleteLeadersMadeInPlay()
{
    for (auto* node = m_leaders.GetHead(); node;) {
        // The next node is fetched first, because the current one may be removed below.
        auto* const next = node->next;
        CLeader* const leader = node->value;
        if (leader->IsMadeInPlay()) {
            // The leader is taken off its unit and out of both lists before it is deleted, so none
            // of them is left with a freed pointer.
            leader->UnassignFromUnit(nullptr);
            m_activeLeaders.Remove(leader);
            m_leaders.RemoveNode(node);
            delete leader;
        }
        node = next;
    }
}

// The used names, the production's too, go first: no unit then searches
// them for its own as it leaves.
void CCountry::DeleteUnits()
{
    // The table holds plain pointers to strings it owns, so they are deleted one by one before the
    // entries are dropped.
    m_usedNames.ForEach([](CString* name) { delete name; });
    m_usedNames.RemoveAll();
    m_nameSearchStarts.Clear();
    m_units.DeleteAll();
}

// Serves both the constructor and a return to the start, so it must also work while the tables of
// CreateCountryTables are still empty; the loops over them then do nothing.
void CCountry::Reset()
{
    m_spiesCaught = 0;
    RebuildSavedTemplates();
    // Runs while the units still exist, as a leader made in play may still lead one and has to be
    // unassigned. The loop after it then meets only the leaders that stay.
    DeleteLeadersMadeInPlay();
    for (auto* node = m_leaders.GetHead(); node; node = node->next)
        node->value->ResetToStart();
    m_oobFile = CString();
    m_overlord = CCountryTag();
    m_highestThreat = CCountryTag();
    // The off-map points stay: they come with the definition file, and play
    // never changes them.
    m_provVp = m_officers = m_dissent = m_spies = m_nukes = CFixedPoint();
    m_startThreat = m_startOfficerRatio = CFixedPoint();
    m_mobilize = m_governmentInExile = m_surrendered = false;
    m_actingCapital = 0;
    DeleteUnits();
    FillArray(m_categoryValues, 0);
    m_neutrality = CFixedPoint(kStartNeutrality);
    m_strategicWarfare.Clear();
    DeleteOwnedRecords();
    ClearRelationLists();
    m_takenDecisions.RemoveAll();
    m_triggeredModifiers.RemoveAll();
    m_faction = GetNullFaction();
    m_aiObject = nullptr;
    m_savedAI.reset();
    m_idler = nullptr;
    m_atWar = m_isSubject = false;
    m_autoMaintainConvoy = m_autoSupplyConvoy = m_autoResourceConvoy = m_autoAssignLeaders = true;
    m_flags.RemoveAll();
    m_variables.RemoveAll();
    for (CGoodsPool& ledger : m_ledgers)
        ledger.Clear();
    m_activeMission.Clear();
    m_aiHardStrategy.Reset();
    m_ai.Reset();
    m_globalModifier.Clear();
    m_rules.Clear();
    m_blockadeRatio = m_diploInfluence = m_warExhaustion = m_manpower = m_maxManpower = CFixedPoint();
    m_totalLeadership = CFixedPoint();
    m_neededTransports = m_convoys = m_escorts = m_totalIc = m_maxIc = m_capital = 0;
    m_sliderIc.fill(CFixedPoint());
    FillArray(m_abilities, CFixedPoint());
    FillArray(m_modelCounters, 0);
    m_cancelledMission = m_lastMission = CString();
    m_activeMission.Clear();
    m_history.DeleteAll();
    m_lastMissionCancel = m_lastRebelAcceptance = CKovDate();
    RestoreStartPolitics();
    ResetSliders();
    m_technology->Reset();
    m_technology->ClearDerived();
    // The records are reset in place rather than replaced, so pointers handed out by GetRelation
    // stay valid.
    for (CDiplomacyStatus* status : m_diplomacyStatus)
        status->Reset();
    ResetSpyPresence();
    ResetSupplyBalanceBounds();
    m_supplyBalanceAverage = CFixedPoint();
}

void CCountry::ResetSupplyBalanceBounds()
{
    // The minimum starts far above the maximum, so the pair stands for an empty range until a
    // balance is taken in. Both are raw values, not whole units.
    m_supplyBalanceMin.SetRaw(kSupplyBalanceMinStart);
    m_supplyBalanceMax.SetRaw(kSupplyBalanceMaxStart);
}

void CCountry::ClearRelationLists()
{
    for (CList<CCountryTag>* list : {&m_atWarWith, &m_candidateList, &m_historicalFriends})
        list->RemoveAll();
    // A load fills the lists again: their nodes wait for it.
    for (CList<int>* list : {&m_ownedProvinces, &m_controlledProvinces, &m_coreProvinces, &m_radarProvinces})
        list->RemoveAllKeepingNodes();
    // The list of controlled provinces has just been emptied, while the kept sum still has their
    // totals as its sources.
    m_controlledTotals.MarkStale();
    m_ministers.RemoveAll();
    m_researchQueue.RemoveAll();
    m_activeLeaders.RemoveAll();
    m_ownerAreas.RemoveAll();
    m_areaGroups.RemoveAll();
    m_needsRefresh = false;
    m_activeBrigades = 0;
    m_subunitCount = m_officersNeeded = CFixedPoint();
    ResetRelationLists();
}

// Clears the counts and the lists of partners, neighbours and bases. Wars, province lists,
// ministers and the research queue are left alone here; ClearRelationLists empties those before it
// calls this.
void CCountry::ResetRelationLists()
{
    m_rebelProvinces = m_ports = m_connectedPorts = m_alliesCount = m_vassalsCount = 0;
    m_seaBattles = m_offensives = m_defensives = m_airMissions = 0;
    m_ownedVp = m_controlledVp = m_occupiedIcShare = m_controlledCoreShare = CFixedPoint();
    for (CList<CCountryTag>* list :
         {&m_vassals, &m_allies, &m_guarantors, &m_friendlyCountries, &m_fightingAllies, &m_neighbours})
        list->RemoveAll();
    m_airBases.RemoveAll();
    m_navalBases.RemoveAll();
    m_highestThreat = CCountryTag();
    // FillArray deduces one type from both arguments, so the flags need a char here; a plain 0
    // would be an int and would not compile.
    FillArray(m_neighbourFlags, '\0');
    FillArray(m_countryValues, CFixedPoint());
}

void CCountry::ResetSliders()
{
    SetEvenShares(m_distribution);
    // Emptying the array first makes each lock a new slot set to 0, one per production slider.
    m_sliderLocks.RemoveAll();
    m_sliderLocks.SetSize(m_distribution.GetSize(), 0);
    SetEvenShares(m_leadership);
    m_espionage->ResetCursors();
}

const CSpyPresence* CCountry::GetSpyPresence(const CCountryTag& target) const
{
    const int index = target.GetIndex();
    // A target outside the table gives null, so callers must test the result.
    return index >= 0 && index < m_spyPresence.GetSize() ? &m_spyPresence.GetAt(index) : nullptr;
}

// Spies on a mission count in the target's national modifier.
void CCountry::SetSpyPresence(const CSpyPresence& presence)
{
    const int index = presence.GetTarget().GetIndex();
    if (index < 0 || index >= m_spyPresence.GetSize())
        return;
    // The held record is a reference into the array, so the comparison has to come before SetAt
    // overwrites it. The index is the target's, so the target's modifier is marked and not this
    // country's. A change of priority alone is stored without a mark.
    const CSpyPresence& held = m_spyPresence.GetAt(index);
    if (held.GetLevel() != presence.GetLevel() || held.GetMission() != presence.GetMission())
        GetCurrentGameState().MarkNationalModifierStale(index);
    m_spyPresence.SetAt(index, presence);
}

void CCountry::ResetSpyPresence()
{
    for (int index = 0; index < m_spyPresence.GetSize(); ++index) {
        // Each record is changed as a copy and written back directly, not through SetSpyPresence,
        // so a reset marks no national modifier stale. The record for the country itself is the
        // exception that does not keep plain reset values.
        CSpyPresence record = m_spyPresence.GetAt(index);
        record.Reset();
        if (index == m_tag.GetIndex()) {
            record.SetPriority(1);
            record.SetMission(1);
        }
        m_spyPresence.SetAt(index, record);
    }
}

void CCountry::CreateCountryTables()
{
    const CCountryDataBase& database = GetCountryDataBase();
    // The four tables grow in step with the database, so one country index addresses them all.
    // Entries are appended, so a second call would make the tables twice as long as the database.
    for (int index = 0; index < database.GetCount(); ++index) {
        const CCountryTag other = database.GetTagOfIndex(index);
        m_diplomacyStatus.Add(new CDiplomacyStatus(other));
        m_neighbourFlags.Add('\0');
        m_countryValues.Add(CFixedPoint());
        m_spyPresence.Add(CSpyPresence(other, m_tag));
    }
    // The Reset in the constructor ran while the table was empty, so the country's own record gets
    // its priority and mission only here.
    ResetSpyPresence();
}

void CCountry::AddUniqueId(int id)
{
    // The search before adding keeps the list free of duplicates.
    if (!m_uniqueIds.Contains(id))
        m_uniqueIds.AddTail(id);
}

void CCountry::RemoveId(int id)
{
    m_uniqueIds.Remove(id);
}

void CCountry::SetColor(int slot, const CColor& color)
{
    // A slot outside the palette is ignored.
    if (slot >= 0 && slot < static_cast<int>(m_colors.size()))
        m_colors[slot] = color;
}

CFixedPoint CCountry::GetProductionSlider(int index) const
{
    // The index must be 0 to 4, in the order of CreateSliders: 2 gives the supply share.
    return m_distribution.GetAt(index)->GetPercentage();
}

CFixedPoint CCountry::GetLeadershipSlider(int index) const
{
    // The index must be 0 to 3: 2 gives the espionage share.
    return m_leadership.GetAt(index)->GetPercentage();
}

CDiplomacyStatus* CCountry::GetRelation(const CCountryTag& tag) const
{
    const int index = tag.GetIndex();
    return index >= 0 && index < m_diplomacyStatus.GetSize() ? m_diplomacyStatus.GetAt(index) : nullptr;
}

bool CCountry::IsEnemy(const CCountryTag& tag) const
{
    // This test comes first, or the rebels would count as their own enemy through the next one.
    if (tag == m_tag)
        return false;
    // Rebels are hostile to every other country, whatever the relation record says.
    if (tag.IsRebelTag() || m_tag.IsRebelTag())
        return true;
    const CDiplomacyStatus* relation = GetRelation(tag);
    // A tag without a relation record is no enemy.
    return relation && relation->GetWar();
}

CString CCountry::GetModelName(const CTechnology& technology, int level) const
{
    // For tag "ABC", key "tank" and level 2 the country's own key is "ABC_tank_2" and the shared
    // one "tank_2".
    const CString key = technology.GetKey() + "_" + CString::FromInt(level);
    const CString ownKey = m_tag.GetString() + "_" + key;
    const CString own = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), ownKey);
    // A lookup that hands back its own key is taken to mean that there is no such text, and the
    // shared name is used instead.
    return own != ownKey ? own : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

namespace
{

CString FindLevelText(const CCountryTag& tag, const CTechnology& technology, int level, const char* suffix)
{
    const CString key = technology.GetKey() + "_" + CString::FromInt(level) + suffix;
    // The country's own text goes before the shared one. With suffix "_name", tag "ABC", key
    // "tank" and level 2, "ABC_tank_2_name" is tried first, then "tank_2_name"; if both lookups
    // return their key, the technology's general name is the result.
    for (const CString& candidate : {tag.GetString() + "_" + key, key}) {
        const CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), candidate);
        if (text != candidate)
            return text;
    }
    return technology.GetName();
}

} // namespace

CString CCountry::GetTechnologyName(const CTechnology& technology, int level) const
{
    return FindLevelText(m_tag, technology, level, "_name");
}

CString CCountry::GetTechnologyDetailName(const CTechnology& technology, int level) const
{
    return FindLevelText(m_tag, technology, level, "_detail");
}

CFixedPoint CCountry::GetAbility(const CTechnologyCategory& category) const
{
    const int index = category.GetIndex();
    // A category outside the table counts as ability zero, so callers need no test of their own.
    return index >= 0 && index < m_abilities.GetSize() ? m_abilities.GetAt(index) : CFixedPoint();
}
