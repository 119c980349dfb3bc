#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/nametable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/persistent.h"
#include "source/ai/aistrategy.h"
#include "source/common/textline.h"
#include "source/config/flags.h"
#include "source/config/rule.h"
#include "source/config/variables.h"
#include "source/country/controlledtotals.h"
#include "source/country/countryhistory.h"
#include "source/country/countrytag.h"
#include "source/economy/activemission.h"
#include "source/economy/alignment.h"
#include "source/economy/goodspool.h"
#include "source/economy/ideologydata.h"
#include "source/economy/spypresence.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/kovdate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/staticmodifier.h"
#include "source/units/unitarray.h"
#include "source/units/unittotals.h"

class CBuilding;
class CConstruction;
class CCurrentGameState;
class CConvoy;
class CID;
class CCountryDate;
class CDeployment;
class CUnitDeployment;
class CDiplomacyStatus;
class CDiplomaticAction;
class CDistributeEspionage;
class CDistributionSetting;
class CDivisionTemplate;
class CFaction;
class CGovernment;
class CGovernmentPosition;
class CGraphicalCultureType;
class CHistoricalModelList;
class CIdeology;
class CKovAI;
class CKovIdler;
class CLaw;
class CSavedAIState;
class CLawGroup;
class CLeader;
class CMinister;
class COwnerArea;
class CProvince;
class CSubUnit;
class CSubUnitDefinition;
class CTechnology;
class CTechnologyCategory;
class CTechnologyStatus;
class CTimedModifier;
class CTradeRoute;
class CTokenReader;
class CTokenWriter;
class CTriggeredModifier;
class CUnit;

// The goods ledgers of a country, in their order.
enum EGoodsLedger
{
    kLedgerHome,
    kLedgerConvoyedIn,
    kLedgerConvoyedOut,
    kLedgerTradedAway,
    kLedgerRepaidDebt,
    kLedgerIncomingDebt,
    kLedgerTradedFor,
    kLedgerConvertedTo,
    kLedgerConvertedFrom,
    kLedgerPuppetFrom,
    kLedgerPuppetTo,
    kLedgerUsedIndustry,
    kLedgerUsage,
    kLedgerPool,
    kLedgerFromExiles,
    kLedgerCount,
};

// Everything one country owns and decides. The country database makes one per
// tag and reads its definition into it; the game state resets it, and fills
// it from the scenario history or a save game, which holds the block that
// WriteFields writes.
class CCountry : public CPersistent
{
public:
    static constexpr int kProductionSliderCount = 5;
    static constexpr int kLeadershipSliderCount = 4;

    // A country that only checks a save before it is loaded reads no
    // sub-unit's historical model: its lists of them stay empty.
    enum EModelUse
    {
        kKeepsModels,
        kChecksSave,
    };

    explicit CCountry(const CCountryTag& tag, EModelUse modelUse = kKeepsModels);
    ~CCountry() override;
    CCountry(const CCountry&) = delete;
    CCountry& operator=(const CCountry&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;
    virtual void AddUniqueId(int id);
    virtual void RemoveId(int id);

    // Restores the start state before a game is set up or loaded.
    void Reset();
    // Makes the per-country records towards every country of the database,
    // once all countries exist.
    void CreateCountryTables();

    const CCountryTag& GetCountryTag() const { return m_tag; }
    // The acting capital, the one scripts see; the true capital differs
    // while the country is in exile or has lost it.
    int GetCapital() const { return m_actingCapital; }
    int GetTrueCapital() const { return m_capital; }
    // An id outside the map stores 0; with record, the history gains the
    // change first.
    void SetCapital(int province, bool record);
    void SetCapital(int province) { SetCapital(province, false); }
    // The province of the first capital entry of the history, else the
    // capital.
    int GetHistoricalCapital() const;
    // While the country does not control its acting capital: the faction
    // leader's without provinces, else its best-scoring province.
    void RelocateActingCapital();
    CFixedPoint GetManpower() const { return m_manpower; }
    void SetManpower(CFixedPoint manpower) { m_manpower = manpower; }
    bool HasColor() const { return m_hasColor; }
    const CColor& GetColor(int slot) const { return m_colors[slot]; }
    // Slots 0 to 2; others are ignored.
    void SetColor(int slot, const CColor& color);
    // Writes the map colour into the "color" lines of the country's file,
    // keeping every other line; a file that cannot be read or written stays
    // as it was, and the failure is logged.
    void SaveColorToFile();

    CFixedPoint GetProductionSlider(int index) const;
    CFixedPoint GetLeadershipSlider(int index) const;
    const CArray<CDivisionTemplate*>& GetSavedTemplates() const { return m_savedTemplates; }
    // The list of a type of the sub-unit database the country was made with.
    CHistoricalModelList& GetSubUnitModels(int typeIndex) const { return *m_subunitModels.GetAt(typeIndex); }
    // Stand-in until unit names come: the text of tag_<technology>_<level>,
    // else of <technology>_<level>.
    CString GetModelName(const CTechnology& technology, int level) const;
    // The technology screen's names of a level: the country's own text of
    // <technology>_<level>_name (_detail for the details panel), else the
    // level's, else the technology's name.
    CString GetTechnologyName(const CTechnology& technology, int level) const;
    CString GetTechnologyDetailName(const CTechnology& technology, int level) const;
    // The names the country's units and sub-units carry.
    void AddUsedName(const CString& name);
    void RemoveUsedName(const CString& name);
    bool IsNameUsed(const CString& name) const { return m_usedNames.Find(name) != nullptr; }
    bool IsMobilized() const { return m_mobilize; }
    void SetMobilized(bool on);
    const CList<int>& GetUniqueIds() const { return m_uniqueIds; }
    // Relation lists, in the order the relation-list update builds them.
    CList<CCountryTag>& GetAllies() { return m_allies; }
    const CList<CCountryTag>& GetAllies() const { return m_allies; }
    CList<CCountryTag>& GetNeighbours() { return m_neighbours; }
    // The null tag when the country is nobody's subject.
    const CCountryTag& GetOverlord() const { return m_overlord; }
    const CList<int>& GetOwnedProvinces() const { return m_ownedProvinces; }
    const CList<int>& GetControlledProvinces() const { return m_controlledProvinces; }
    // The province lists are kept in ascending id, the order a loaded game
    // rebuilds them in; adding an id that is there already does nothing.
    void AddOwnedProvince(int province) { AddInIdOrder(m_ownedProvinces, province); }
    void RemoveOwnedProvince(int province) { m_ownedProvinces.Remove(province); }
    void AddControlledProvince(int province)
    {
        AddInIdOrder(m_controlledProvinces, province);
        m_controlledTotals.MarkStale();
    }
    void RemoveControlledProvince(int province)
    {
        m_controlledProvinces.Remove(province);
        m_controlledTotals.MarkStale();
    }
    // A controlled province's totals changed, or it changes hands.
    void MarkControlledTotalsStale() { m_controlledTotals.MarkStale(); }
    void RemoveCoreProvince(int province) { m_coreProvinces.Remove(province); }
    // The country owns at least one province.
    bool Exists() const { return !m_ownedProvinces.IsEmpty(); }
    // This country's relation record towards the tag's country; null before
    // the tables exist or for an index outside them.
    CDiplomacyStatus* GetRelation(const CCountryTag& tag) const;
    bool IsEnemy(const CCountryTag& tag) const;
    bool IsSubject() const { return m_isSubject; }
    // The subject flag and the overlord from the status records, in country
    // order: the last overlord found wins.
    void UpdateOverlord();
    bool IsAtWar() const { return m_atWar; }
    const CList<CCountryTag>& GetCurrentAtWarWith() const { return m_atWarWith; }
    // The at-war flag and the list of enemies from the status records; the
    // last-war date of each enemy becomes today.
    void UpdateWarState();
    // The same without touching the last-war dates: a war read from a save
    // finds them as they were saved.
    void RebuildWarList();
    const CRule& GetRules() const { return m_rules; }
    CGraphicalCultureType* GetGraphicalCulture() const { return m_graphicalCulture; }
    void SetGraphicalCulture(CGraphicalCultureType* culture) { m_graphicalCulture = culture; }
    // The named switches its scripts set and test.
    CFlags& GetFlags() { return m_flags; }
    // The named numbers its scripts set and test.
    CVariables& GetVariables() { return m_variables; }
    // A timed modifier of the static modifier of the name, for whole days
    // from today (never ending for a negative count); an unknown name is
    // logged and refers to nothing. The national modifier and the manpower
    // ceiling follow at once.
    void AddTimedModifier(const CString& name, int days);
    // Removes the timed modifiers of the modifier.
    void RemoveCountryModifier(const CStaticModifier* modifier);
    bool HasCountryModifier(const CStaticModifier* modifier) const;
    // Itself, its overlord, its subjects, its fellow subjects, its faction,
    // while at war its allies and brothers in arms, and with access the
    // countries that grant it military access.
    bool IsFriend(const CCountryTag& tag, bool withAccess) const;
    // Both sides end with this country's value plus the delta.
    void ChangeRelation(const CCountryTag& tag, CFixedPoint delta);
    // Nothing towards itself or an unknown country.
    void AddCasusBelli(const CCountryTag& tag);
    // Battles that no longer apply end and the country's units engage anew.
    void OnWarStateChanged();
    // A diplomat sent after an action is away for a week from its date.
    bool HasDiplomatEnroute(const CCountryTag& tag) const;
    void SendDiplomat(int recipientIndex, const CKovDate& actionDate);
    static CKovDate GetDiplomatArrival(CKovDate actionDate);
    // Itself, its overlord, its subjects and its fellow subjects.
    bool IsMasterOrSubject(const CCountryTag& tag) const;
    CAIStrategy& GetStrategy() { return m_ai; }
    const CAIStrategy& GetStrategy() const { return m_ai; }
    CAIStrategy& GetHardStrategy() { return m_aiHardStrategy; }

    // The decisions the country's history lists as taken, in the order
    // taken; a new game runs their effects once (countrydecisions.cpp).
    void AddTakenDecision(const CString& name);
    // The first equal entry goes.
    void RemoveTakenDecision(const CString& name);
    const CList<CString>& GetTakenDecisions() const { return m_takenDecisions; }
    void ExecuteTakenDecisions();
    // What play records: the entry, stamped with the date, joins the
    // country's own history without being run.
    void AddHistoryEntry(CHistoryEntry* entry, const CKovDate& date);
    const CCountryHistory& GetHistory() const { return m_history; }
    bool IsGovernmentInExile() const { return m_governmentInExile; }
    // The exile as history dates it, without entering or leaving it.
    void SetGovernmentInExileFlag(bool on) { m_governmentInExile = on; }
    // The null tag makes the country free again.
    void SetOverlord(const CCountryTag& overlord)
    {
        m_overlord = overlord;
        m_isSubject = !overlord.IsNull();
    }
    // Whether this country's units may enter the province.
    bool HasAccessToProvince(const CProvince& province) const;
    // The stockpile in use: the acting capital's pool, or the country's own
    // in exile or without an acting capital.
    CGoodsPool* GetPool();
    // After losing a province: an acting capital the country no longer
    // controls moves to the true capital when it controls that.
    void CheckActingCapital();
    // The connected areas of provinces the country controls, ordered by
    // their first province; the areas belong to the map's area code.
    const CList<COwnerArea*>& GetOwnerAreas() const { return m_ownerAreas; }
    void AddOwnerArea(COwnerArea* area);
    void RemoveOwnerArea(COwnerArea* area) { m_ownerAreas.Remove(area); }
    void SortOwnerAreas();
    // The area groups that hold one of its areas; not saved, rebuilt.
    const CList<CList<COwnerArea*>*>& GetAreaGroups() const { return m_areaGroups; }
    void AddAreaGroup(CList<COwnerArea*>* group);
    void RemoveAreaGroup(CList<COwnerArea*>* group) { m_areaGroups.Remove(group); }
    // Asks for the derived data to be recomputed after a change of the map.
    void SetNeedsRefresh() { m_needsRefresh = true; }
    bool NeedsRefresh() const { return m_needsRefresh; }
    // Hands the idler on to every unit and every deployment waiting.
    void SetIdler(CKovIdler* idler);

    // Units, merging rules, names and leaders (source/country/countryunits.cpp).
    // Hands the unit the country's map object and makes the country its owner.
    void AddUnit(CUnit* unit);
    // The most sub-units a merged army may hold.
    int GetMergeLimit() const;
    bool CanMergeUnits(const CList<CUnit*>& units) const;
    // Exactly two units that may swap sub-units.
    bool CanReorganizePair(const CList<CUnit*>& units) const;
    bool CanTransferSubUnit(const CSubUnit& subUnit, const CUnit& target) const;
    // Whether a design of these sub-unit types may be built as one division.
    bool CanMergeDivisions(const CList<const CSubUnitDefinition*>& design) const;
    // Keeps the list ordered by skill, highest first; an equal skill goes
    // after the leaders already there. With record, the history gains the
    // change.
    void AddActiveLeader(CLeader* leader, bool record = false);
    // At the start of a new game: every leader holding a rank, in list order.
    void RebuildActiveLeaders();
    // Names of new units and sub-units (source/country/countryunitnames.cpp);
    // none is marked as used. The name filter, when given, reports names
    // about to be taken.
    CString GetSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                           const CHashTable<CString>* filter);
    CString GetUnitNameByType(const CSubUnitDefinition* type, int level, const CProvince* province);
    // Empty for a unit without sub-units.
    CString GetUnitName(const CUnit& unit, const CProvince* province);
    // The history names the file; units, leaders and what else the file
    // holds join the country (source/country/countryoob.cpp).
    void SetOrderOfBattleFile(const CString& name) { m_oobFile = name; }
    const CString& GetOrderOfBattleFile() const { return m_oobFile; }
    void LoadOrderOfBattle();

    // The steps that time makes the country take; the game state calls them
    // for every country in index order. The hourly step clears the victory
    // points that the provinces' hourly steps, run after it, add up again.
    void HourlyUpdate();
    void DailyUpdate(CCurrentGameState& state);
    void MonthlyUpdate();
    // Activates the triggered modifiers that now hold and drops those that
    // no longer do.
    void UpdateTriggeredModifiers();
    const CList<CTriggeredModifier*>& GetTriggeredModifiers() const { return m_triggeredModifiers; }
    // The hour of the day and the day of the month of the country's daily AI
    // strategy work, by its tag index.
    bool IsStrategyHour(const CKovDate& date) const;
    bool IsStrategyDay(const CKovDate& date) const;
    // Takes the unit out of the unit list; the unit is not deleted.
    void RemoveUnit(CUnit* unit);
    CIdeologyData& AccessIdeologyOrganization() { return m_organization; }
    CIdeologyData& AccessIdeologyPopularity() { return m_popularity; }
    // The country's spies in the target; null for a tag of no country.
    const CSpyPresence* GetSpyPresence(const CCountryTag& target) const;
    // Stores the record as the country's spies in the record's target.
    void SetSpyPresence(const CSpyPresence& presence);
    void AddSpyCaught() { ++m_spiesCaught; }
    int GetSpiesCaught() const { return m_spiesCaught; }
    // The null ideology when the country has no ruling party.
    CIdeology* GetRulingIdeology() const { return m_ideology; }
    // With record, the history gains the change.
    void SetRulingIdeology(CIdeology* ideology, bool record = false);

    // Politics: the government, the law of each law group, the minister of
    // each government position, and the point on the alignment triangle.
    CGovernment* GetGovernment() const { return m_government; }
    // With record, the history gains the change and the AI strategy is
    // updated at once.
    void SetGovernment(CGovernment* government, bool record = false);
    const CKovDate& GetLastElectionDate() const { return m_lastElection; }
    // The null law for a group index outside the table.
    CLaw* GetLawFromIndex(int group) const;
    CLaw* GetLaw(const CLawGroup& group) const;
    void SetLaw(const CLawGroup& group, CLaw* law);
    // Adopts the law and fits the production items and the units to it.
    void ChangeLaw(const CLawGroup& group, CLaw* law);
    // The null minister for a position outside the table.
    CMinister* GetMinister(const CGovernmentPosition& position) const;
    void SetMinister(const CGovernmentPosition& position, CMinister* minister);
    // The government admits the minister's ideology and the minister may
    // hold the post.
    bool CanAppoint(const CMinister& minister, const CGovernmentPosition& position) const;

    // The texts that messages about the country fill in: its name, its
    // ruler's title and one line per minister of the cabinet.
    using CTextVariableList = CList<std::pair<CString, CString>>;
    CString GetLocalisedName() const;
    CString GetRulerTitle() const;
    const CTextVariableList& GetTextVariables();
    const CTextVariableList& AddMinisterTextVariables();
    void ClearTextVariables();
    // The politics view's texts: the head of state's title (its subject
    // form for a subject) and the sources of the national unity modifier.
    CString GetHeadOfStateTitle() const;
    CString GetGlobalModifierText() const;
    // A country message's answer: the map turns to the acting capital of
    // the country the message names, when that is a real country. Always
    // true, so the message stays open.
    static bool CenterMapOnCapital(const CCountryTag& messageCountry);
    // The ministers available now.
    CList<CMinister*>& GetMinisters() { return m_ministers; }
    const CAlignment& GetAlignment() const { return m_alignment; }
    const CAlignmentPoint& GetAlignmentCord() const { return m_alignment.GetPosition(); }
    void UpdateAlignment(const CAlignmentPoint& position) { m_alignment.SetPosition(position); }
    // What the definition file set of these, and of unity and the parties,
    // is what a new game starts from.
    void KeepStartPolitics();
    int GetMaxIC() const { return m_maxIc; }
    // The null faction when the country is in none.
    CFaction* GetFaction() const { return m_faction; }
    // Leaves the old faction first, then stands last in the new one
    // (countryfactions.cpp).
    void JoinFaction(CFaction* faction, bool record = false, bool joinWars = false);
    // Nothing outside a faction; otherwise the national modifier and the
    // rules are rebuilt without it.
    void LeaveFaction(bool recordHistory = false);
    // Clears the national modifier and adds every source again, in a fixed
    // order; also sums the ministers' experience decay per category.
    void UpdateGlobalModifier();
    // The per-category decay values of the ministers in office, raw.
    const CArray<int>& GetCategoryValues() const { return m_categoryValues; }
    // The active mission ends as cancelled today.
    void CancelMission();
    // The day's flows start from zero before the countries' daily steps.
    void ResetDailyUsage();
    void ResetDailyTrade();
    // A unit's draw from a friend's supply network: the amount, no more than
    // this country's pool holds, goes to the seller's pool and is booked as
    // traded away and traded for.
    void PayForSupplies(CCountry& seller, int goods, CFixedPoint amount);
    // Neutrality and unity keep their ranges; only a recorded neutrality
    // change adds a history entry.
    void ChangeNeutrality(CFixedPoint delta);
    // War exhaustion never below 0.
    void ChangeWarExhaustion(CFixedPoint delta);
    void ChangeNeutrality(CFixedPoint delta, bool record);
    // Once a month: each party drifts towards its organisation, with one
    // random draw per ideology.
    void UpdatePartyPopularity();
    // The rate of that drift: a party moves by its distance from its
    // organisation divided by it.
    static CFixedPoint GetPartyPopChangeRate();
    // What a cabinet of more than one minister of the party costs its
    // popularity each month.
    CFixedPoint GetMinisterDissentPenalty(const CIdeology& ideology) const;
    // Fills the government positions from the available ministers; answers
    // the number of positions.
    int AutoAppointMinisters(bool all, bool checkGovernment);
    // Lifts the fog of war over the tag's country for the months from today;
    // an entry for it is renewed.
    void RemoveFogOfWarFor(const CCountryTag& tag, int months);
    // Before the end date, not on it.
    bool HasFogOfWarRemovedFor(int tagIndex) const;
    // Drops the entries that ended today or earlier.
    void UpdateRemoveFow();
    // The combat bonus of a human country's difficulty; 0 for the AI.
    CFixedPoint GetDifficultyBonus() const;
    void ChangeNationalUnity(CFixedPoint delta);
    // Within 1 to 100.
    void SetNationalUnity(CFixedPoint unity);
    CFixedPoint GetNeutrality() const { return m_neutrality; }
    CFixedPoint GetNationalUnity() const { return m_nationalUnity; }
    CFixedPoint GetDissent() const { return m_dissent; }
    bool IsConvoyAutomationOn() const;
    CFixedPoint GetSupplyBalanceMin() const { return m_supplyBalanceMin; }
    CFixedPoint GetSupplyBalanceMax() const { return m_supplyBalanceMax; }
    CFixedPoint GetSupplyBalanceAverage() const { return m_supplyBalanceAverage; }
    void TrackSupplyBalance();

    // The day's goods and industry (source/country/countryindustry.cpp).
    // Today's flows of a goods from the ledgers, and income less expense.
    CFixedPoint GetDailyIncome(int goods) const;
    CFixedPoint GetDailyExpense(int goods) const;
    CFixedPoint GetDailyBalance(int goods) const;
    // The day's IC from the controlled provinces; with resources, energy
    // turns into crude oil and the IC is cut to what the stockpile runs.
    void UpdateIndustry(bool withResources);
    // Whole IC that the stockpile's metal, energy and rare materials run.
    CFixedPoint GetRunnableIndustry();
    bool CanRunIndustry(CFixedPoint ic);
    void RefineOil();
    // The provinces' output into the stockpile, the surplus of a subject to
    // its master, and the day's debt repayments.
    void CollectResources();
    void SendSurplusToMaster();
    // Runs every trade route whose first country this is
    // (source/country/countrytrade.cpp).
    void UpdateTrade();
    // Threat that the other countries feel from this one
    // (source/country/countrythreat.cpp): a share for each by the distance
    // of its acting capital, or a walk over the map that charges each
    // controller once, at the first of its provinces it reaches.
    void SpreadThreat(CFixedPoint amount, CFixedPoint factor, const CProvince& province);
    void SpreadThreatByDistance(CFixedPoint amount, CFixedPoint factor, const CProvince& start);
    // What units, buildings, convoys and escorts cost this country and how
    // long they take (source/country/countrybuildcosts.cpp). The level sum
    // of a design adds 1% per level to IC cost and time.
    CFixedPoint GetCostReduction(const CTechnologyCategory* category) const;
    CFixedPoint GetBuildCostIC(const CSubUnitDefinition& type, int levels, bool reserve) const;
    CFixedPoint GetBuildCostMP(const CSubUnitDefinition& type, bool reserve) const;
    int GetBuildTime(const CSubUnitDefinition& type, int levels) const;
    // What a reserve has of a full unit's strength, organisation and experience.
    CFixedPoint GetReserveFactor() const;
    CFixedPoint GetBuildCost(const CBuilding& building) const;
    int GetBuildingTime(const CBuilding& building) const;
    CFixedPoint GetConvoyBuildCost() const;
    CFixedPoint GetConvoyBuildTime() const;
    CFixedPoint GetEscortBuildCost() const;
    CFixedPoint GetEscortBuildTime() const;
    bool IsBuildingAllowed(const CBuilding& building, const CProvince& province) const;
    // Convoys (source/country/countryconvoys.cpp): a first stock of half the
    // base IC in transports, kept when there is one already; and whether
    // trade with the tag's country must go by sea.
    void InitTransports();
    bool NeedConvoyToTradeWith(const CCountryTag& tag) const;
    // A convoy of this country between the two ports, registered under the
    // id; the two numbers are not used. During the game's start-up it sails
    // full with one escort.
    CConvoy* CreateConvoy(const CID& id, CProvince& from, CProvince& to, int, int, bool supply);
    // Its ships go back to the stock; it leaves every list and is deleted.
    void DissolveConvoy(CConvoy* convoy);
    // The daily redistribution of ships among the convoys, and the
    // automatic supply and resource convoys with their clean-ups.
    void BalanceConvoys();
    // The daily step's deliveries, route searches and dissolving of convoys
    // whose home port is lost.
    void UpdateConvoys();
    void UpdateAutoSupplyConvoys();
    void UpdateAutoResourceConvoys();
    // A new game's convoys and transport stock, whatever the switches.
    void StartConvoys();
    // The automatic convoy switches of the convoy settings.
    bool IsAutoSupplyConvoyOn() const { return m_autoSupplyConvoy; }
    bool IsAutoResourceConvoyOn() const { return m_autoResourceConvoy; }
    bool IsAutoMaintainConvoyOn() const { return m_autoMaintainConvoy; }
    void ToggleAutoSupplyConvoy() { m_autoSupplyConvoy = !m_autoSupplyConvoy; }
    void ToggleAutoResourceConvoy() { m_autoResourceConvoy = !m_autoResourceConvoy; }
    void ToggleAutoMaintainConvoy() { m_autoMaintainConvoy = !m_autoMaintainConvoy; }
    CGoodsPool& GetConvoyedInPool() { return m_ledgers[kLedgerConvoyedIn]; }
    CGoodsPool& GetConvoyedOutPool() { return m_ledgers[kLedgerConvoyedOut]; }
    void SetSpareShips(int transports, int escorts) { m_convoys = transports; m_escorts = escorts; }
    int GetTransports() const { return m_convoys; }

    // What the provinces ask of their owners and controllers.
    // The summed national modifier, one value per modifier type.
    CModifier& GetGlobalModifier() { return m_globalModifier; }
    const CModifier& GetGlobalModifier() const { return m_globalModifier; }
    CTechnologyStatus& GetTechnologyStatus() const { return *m_technology; }
    // Practical experience in a technology category, within 0 to 99.
    CFixedPoint GetAbility(const CTechnologyCategory& category) const;
    void SetAbility(const CTechnologyCategory& category, CFixedPoint value);
    void AddAbility(const CTechnologyCategory& category, CFixedPoint delta);
    // Null while the country has no acting capital.
    CProvince* GetActingCapitalLocation() const;
    // An id outside the map stores 0.
    void SetActingCapitalId(int province);
    // Lists of province ids, without duplicates.
    void AddCoreProvince(int province) { AddInIdOrder(m_coreProvinces, province); }
    const CList<int>& GetCoreProvinces() const { return m_coreProvinces; }
    void AddRadarProvince(int province);
    void RemoveRadarProvince(int province) { m_radarProvinces.Remove(province); }
    const CList<int>& GetRadarProvinces() const { return m_radarProvinces; }
    // The share of the naval bases near the acting capital, in its owner
    // area or on its continent, that are blockaded or held by another.
    void UpdateBlockadeRatio();
    CFixedPoint GetBlockadeRatio() const { return m_blockadeRatio; }
    // The province from which the province's supplies flow, 0 for none
    // (source/country/countrysupply.cpp). The visited areas are shared by
    // every step of one search.
    int FindSupplySource(CProvince& province, CList<COwnerArea*>& visited);

    void ReadTemplates(CArray<CDivisionTemplate*>& list, CTokenReader& reader);
    // The saved templates become copies of the default templates, filled up
    // to twelve with empty ones; answers their number.
    int RebuildSavedTemplates();
    static void WriteMinisterIds(CTokenWriter& writer, const CList<CMinister*>& ministers);
    // The lists that follow from diplomacy and the map (allies, neighbours,
    // ports, highest threat ...); rebuilt when those change.
    void UpdateRelationLists();
    // A loaded game's rebuild reads today's threats; the running game kept
    // the country it found at its last rebuild, which the save holds.
    void RestoreSavedHighestThreat();
    // A country with land gets the best-scoring owned province as capital
    // when it has none or another country owns it.
    void CheckCapital();
    const CList<CCountryTag>& GetVassals() const { return m_vassals; }
    const CList<CCountryTag>& GetGuarantors() const { return m_guarantors; }
    const CList<CCountryTag>& GetFriendlyCountries() const { return m_friendlyCountries; }
    const CList<CCountryTag>& GetFightingAllies() const { return m_fightingAllies; }
    int GetNumOfAllies() const { return m_alliesCount; }
    int GetNumOfVassals() const { return m_vassalsCount; }
    // The null tag when no other country threatens it.
    const CCountryTag& GetHighestThreat() const { return m_highestThreat; }
    bool IsNeighbour(const CCountryTag& tag) const;
    // The share of this country's foreign borders that the country of the
    // index holds; 0 outside the table.
    CFixedPoint GetValueToCountry(int index) const;
    int GetRebelProvinces() const { return m_rebelProvinces; }
    int GetPorts() const { return m_ports; }
    // The ports in the acting capital's owner area.
    int GetNumOfPorts() const { return m_connectedPorts; }
    int GetSeaBattles() const { return m_seaBattles; }
    CFixedPoint GetOwnedVp() const { return m_ownedVp; }
    CFixedPoint GetControlledVp() const { return m_controlledVp; }
    CFixedPoint GetProvinceVictoryPoints() const { return m_provVp; }
    void AddProvinceVictoryPoints(CFixedPoint points) { m_provVp += points; }
    CFixedPoint GetOccupiedIcShare() const { return m_occupiedIcShare; }
    CFixedPoint GetControlledCoreShare() const { return m_controlledCoreShare; }
    const CList<int>& GetNavalBases() const { return m_navalBases; }
    const CList<int>& GetAirBases() const { return m_airBases; }

    // What screens, scripts and the ledger read (source/country/countryqueries.cpp).
    // An index outside its table answers the null object or 0.
    CProvince* GetCapitalLocation() const;
    // The owner area of the acting capital; null without one.
    COwnerArea* GetCapitalArea() const;
    const CList<CUnit*>& GetUnits() const { return m_units; }
    // Locked by a walk while battles are re-evaluated.
    CList<CUnit*>& GetUnits() { return m_units; }
    // The units in their list's order, for walks over all of them that
    // change no list: the next call may make it again.
    const std::vector<CUnit*>& GetUnitArray() const { return m_unitArray.Of(m_units); }
    CAlignment& GetAlignment() { return m_alignment; }
    CFixedPoint GetDiplomaticInfluence() const { return m_diploInfluence; }
    CFixedPoint GetWarExhaustion() const { return m_warExhaustion; }
    // What play records of the country.
    CCountryHistory& GetHistory() { return m_history; }
    CFixedPoint GetMaxManpower() const { return m_maxManpower; }
    // Officers per officer needed, at most 2; 1 while none are needed.
    CFixedPoint GetOfficerRatio() const;
    // What the unit totals count until they are summed again: sub-units and
    // the officers they need.
    void SetUnitTotals(CFixedPoint subunits, CFixedPoint officersNeeded);
    // From acting capital to acting capital; 0 when either has none.
    CFixedPoint GetDiplomaticDistance(const CCountryTag& tag) const;
    int GetNumberOfControlledProvinces() const { return m_controlledProvinces.GetSize(); }
    int GetNumberOfOwnedProvinces() const { return m_ownedProvinces.GetSize(); }
    bool HasFaction() const;
    // False in the null faction and in a faction without members.
    bool IsFactionLeader() const;
    // A major power has more than 100 IC before modifiers.
    bool IsMajor() const { return m_maxIc > 100; }
    int GetTotalIC() const { return m_totalIc; }
    // Whole IC, in all and before modifiers, as the day's industry finds them.
    void SetIndustry(int totalIc, int maxIc);
    bool HasConstruction() const { return !m_productionQueue.IsEmpty(); }
    // Production and deployment queues (source/country/countryproduction.cpp).
    // The country owns what it is given; removing deletes the item.
    void AddToProductionQueue(CConstruction* item);
    void RemoveFromProductionQueue(CConstruction* item);
    // Moves a queued item: below -1 to the front, -1 one place up, 1 one
    // place down, above 1 to the end.
    void MoveInProductionQueue(CConstruction* item, int direction);
    void AddToDeploymentQueue(std::unique_ptr<CDeployment> deployment);
    // Deployment (source/country/countrydeploy.cpp). Places the waiting unit
    // where the parent stands, or in the nearest controlled province that
    // takes it, and puts it under the parent; a lone sub-unit of the
    // parent's kind joins the parent itself. A unit placed elsewhere than the
    // parent stands alone. Where no province takes it the deployment stays
    // queued.
    void DeployUnit(CUnitDeployment& deployment, CUnit& parent);
    // The parent takes the unit: as a lone sub-unit of its kind, or as a
    // child of a level below it.
    static bool CanDeployUnder(const CUnit& unit, const CUnit& parent);
    // Takes the deployment off the queue and deletes it.
    void RemoveDeployment(CDeployment* deployment);
    // The province itself when the deployment may be placed there, else the
    // nearest controlled one that takes it, the first on equal distances.
    CProvince* FindDeploymentProvince(const CDeployment& deployment, CProvince& wanted) const;
    void AddSpareTransports(int count) { m_convoys += count; }
    void AddSpareEscorts(int count) { m_escorts += count; }
    bool IsAutoAssigningLeaders() const { return m_autoAssignLeaders; }
    void SetAutoAssigningLeaders(bool automatic) { m_autoAssignLeaders = automatic; }
    CDistributionSetting* GetProductionDistributionAt(int index) const;
    CDistributionSetting* GetLeadershipDistributionAt(int index) const;
    const CArray<CDistributionSetting*>& GetProductionDistribution() const { return m_distribution; }
    const CArray<CDistributionSetting*>& GetLeadershipDistribution() const { return m_leadership; }
    // The IC that a production slider takes.
    CFixedPoint GetICPart(int index) const;
    // The cost of every item of the production queue together.
    CFixedPoint GetUsedIC() const;
    // Ships of the type in fleets, strength of the type in other units.
    CFixedPoint GetSubUnitTotal(const CSubUnitDefinition& type) const;
    CFixedPoint GetTotalLeadership() const { return m_totalLeadership; }
    // Leadership on research in whole slots, rounded half to even.
    int GetAllowedResearchSlots() const;
    // The IC the production, reinforcement and upgrade sliders leave
    // unspent above their needs, in whole IC.
    int GetAvailableIC() const;
    // What the distribution sliders read and write (source/country/countrysliders.cpp).
    // Exactly five (four) percentages of 0 to 100, else refused; answers
    // whether they were set.
    bool SetProductionDistribution(const CArray<CFixedPoint>& values);
    bool SetLeadershipDistribution(const CArray<CFixedPoint>& values);
    // Every slider once with a zero budget where the game is entered; a new
    // game first sets consumer goods to the demand and shares the rest.
    void PrimeSliders(bool newGame);
    // The share of the IC that consumer goods should take, 0.01 to 0.99.
    CFixedPoint GetConsumerGoodsDemand() const;
    // The army's part of it: 0 at war or without IC.
    CFixedPoint GetTroopConsumerGoodsDemand() const;
    // Manpower, leadership and unit totals (source/country/countrymanpower.cpp).
    // The ceiling is at least 1.
    void UpdateMaxManpower();
    // A twelfth of the year's manpower.
    CFixedPoint GetMonthlyManpower() const;
    // At least 1.
    void UpdateTotalLeadership();
    // Sub-units, officers needed and active brigades of the units, summed
    // again only when what they count has changed since the last sum.
    void UpdateUnitTotals();
    // The sum itself, whatever changed.
    void CountUnitTotals();
    int GetActiveBrigades() const { return m_activeBrigades; }
    CFixedPoint GetSubUnitCount() const { return m_subunitCount; }
    CFixedPoint GetOfficersNeeded() const { return m_officersNeeded; }
    // A new game's research of the years since the start date, paid from
    // the core provinces' leadership; run once as the game starts.
    void GrantStartingResearch();
    // IC turned into output uses energy 2, metal 1 and rare materials 0.5
    // per IC from the stockpile in use, and is booked under "usage".
    void SpendIC(CFixedPoint ic);
    // Goods the day used up, booked under "usage".
    void AddUsage(int goods, CFixedPoint amount) { m_ledgers[kLedgerUsage].Add(goods, amount); }
    // Goods made at home: to the "home" ledger and the stockpile in use.
    void AddProducedGoods(int category, CFixedPoint amount);

    // Spy points not yet placed as spies; kept at 0 or above.
    CFixedPoint GetSpyPoints() const { return m_spies; }
    void SetSpyPoints(CFixedPoint points);
    CDistributeEspionage& GetEspionageDistribution() const { return *m_espionage; }
    // INFLUENCE_UPKEEP for every country this country influences.
    CFixedPoint GetInfluenceUpkeep() const;

    // The three keep 0 or above.
    void SetDissent(CFixedPoint dissent);
    void AddOfficers(CFixedPoint delta);
    void ChangeDiplomaticInfluence(CFixedPoint delta);
    CList<const CTechnology*>& GetResearchQueue() { return m_researchQueue; }
    int GetTotalNeededTransports() const { return m_neededTransports; }
    int GetEscorts() const { return m_escorts; }
    const CArray<CDiplomacyStatus*>& GetDiplomacy() const { return m_diplomacyStatus; }
    CStrategicWarfare& GetStrategicWarfare() { return m_strategicWarfare; }
    // The AI object that runs the country; null when none does here.
    void SetAI(CKovAI* ai) { m_aiObject = ai; }
    CKovAI* GetAI() const { return m_aiObject; }
    bool HasAI() const { return m_aiObject != nullptr; }

    // What the country's AI saved, held from the read of a save until the
    // AI starts; null when the save held none.
    std::unique_ptr<CSavedAIState> TakeSavedAIState();
    CKovIdler* GetIdler() const { return m_idler; }
    const CList<CTimedModifier*>& GetModifierList() const { return m_modifierList; }
    const CList<CLeader*>& GetLeaders() const { return m_leaders; }
    // The country owns the leader from then on.
    void AddLeader(CLeader* leader) { m_leaders.AddTail(leader); }
    // Every leader leaves its unit and the active list and is deleted.
    void DeleteLeaders();
    // Those a command made go as their game does; the history's stay.
    void DeleteLeadersMadeInPlay();
    const CList<CLeader*>& GetActiveLeaders() const { return m_activeLeaders; }
    // Out of service; the leader stays the country's.
    void RemoveActiveLeader(CLeader* leader) { m_activeLeaders.Remove(leader); }
    const CList<CConvoy*>& GetConvoys() const { return m_convoyList; }
    const CList<const CTechnology*>& GetResearchQueue() const { return m_researchQueue; }
    const CList<CConstruction*>& GetProductionQueue() const { return m_productionQueue; }
    const CList<CDeployment*>& GetDeploymentQueue() const { return m_deploymentQueue; }
    const CList<CMinister*>& GetMinisters() const { return m_ministers; }
    // A minister of the country's own file.
    bool DefinesMinister(CMinister* minister) const { return m_ministerDefinitions.Contains(minister); }
    int GetTotalOffensives() const { return m_offensives; }
    int GetTotalDefensives() const { return m_defensives; }
    int GetTotalWeBomb() const { return m_airMissions; }
    const CKovDate& GetLastElection() const { return m_lastElection; }
    // Five years after the last cancelled mission.
    CKovDate GetMissionCooldownEnd() const;
    CActiveMission& GetActiveMission() { return m_activeMission; }
    const CActiveMission& GetActiveMission() const { return m_activeMission; }
    // The key of the mission the country ran last, as written.
    const CString& GetLastMission() const { return m_lastMission; }
    CFixedPoint GetOfficers() const { return m_officers; }
    CFixedPoint GetOffmapVictoryPoints() const { return m_offmapVp; }
    void SetSpiesCaught(int caught) { m_spiesCaught = caught; }
    void SetLastRebelAcceptance();
    // A unit in combat stays.
    bool CanDisbandUnit(const CUnit& unit) const;
    // In a province it controls without a land battle; land regiments only
    // while a whole unit of manpower is left.
    bool CanBuildUnitsIn(const CProvince& province, const CSubUnitDefinition& type) const;
    // The faction's rules, or none outside a faction.
    void RebuildRules();
    // The day this country's last diplomat to the country of the index is back.
    CKovDate GetDiplomatDate(int index) const;
    bool IsSliderLocked(int index) const;
    void SetSliderLocked(int index, bool locked);
    // One of the day's goods flows, or the country's own pool.
    const CGoodsPool& GetLedger(EGoodsLedger ledger) const;

    // Relations (source/country/countrydiplomacy.cpp).
    // The countries, in index order, for which IsMasterOrSubject holds.
    CList<CCountryTag> GetMasterOrSubjectCountries() const;
    // Whether the owner areas of the two provinces connect for this country,
    // through areas it may enter, or only safe ones.
    bool CanReachProvince(const CProvince& from, const CProvince& to, bool safe) const;
    // The monthly change of the relation towards the country of the index.
    CFixedPoint GetRelationDrift(int index) const;
    // The contributions of that change that hold, each with its reason's key.
    struct CRelationDriftLine
    {
        const char* key;
        CFixedPoint value;
    };
    std::vector<CRelationDriftLine> GetRelationDriftLines(const CCountry& other,
                                                          const CDiplomacyStatus& relation) const;
    // The highest neutrality at which this country may declare war on the
    // country of the index.
    CFixedPoint GetMaxNeutralityForWarWith(int index) const;
    // Whether a larger neighbour in a faction fights the faction's leader.
    bool IsNeighbourToFactionHostile(const CFaction& faction) const;
    // Provinces of the tag that this country holds go back to it.
    void ReturnOccupiedProvinces(const CCountryTag& tag);
    // The provinces, by id, that this country gives up in a peace with the
    // enemy, each with its receiver set as the province's peace claimant;
    // none when the two are not at war.
    CList<CProvince*> GetPeaceTransfers(const CCountryTag& enemy) const;
    // Countries without land that this one could release: each has a core
    // on a province this one owns and controls, not its capital, and its
    // own capital among this one's provinces. Listed once each, in the
    // order of the provinces.
    CList<CCountryTag> GetPossiblePuppets() const;
    // Ends the tag's country: its provinces pass to this country, or to
    // their occupiers, its wars and agreements end.
    void Annex(const CCountryTag& tag);
    // A unit of the country shattered in battle retreats home weakened, or
    // dissolves when it has nowhere to go.
    void OnUnitShattered(CUnit& unit);
    // The diplomacy screen's lines on what the neutrality for war depends on.
    CString& GetThreatWarningText(CString& out, const CCountryTag& other) const;

    // The diplomacy and politics screens' texts (countrydiplomacytexts.cpp,
    // countrytooltips.cpp). Each out is cleared first and returned.
    // One localised line per kind of standing towards the countries with land.
    std::vector<CString> GetDiplomacyTooltip() const;
    // Those lines, white and yellow in turn, each ending in a line break.
    CString GetDiplomacyStatusText() const;
    // Why the relation towards the other country drifts, or that it is capped.
    CString& GetRelationChangeTooltip(CString& out, const CCountryTag& otherTag) const;
    // Yesterday's change of the goods and the ledgers that made it.
    CString& GetResourceTooltip(CString& out, int goods) const;
    CString& GetPartyDissentTooltip(CString& out, const CIdeology& ideology) const;
    CString& GetDissentTooltip(CString& out) const;
    CString& GetSurrenderTooltip(CString& out) const;
    CString& GetSurrenderDetailsTooltip(CString& out) const;
    // The drift on the alignment triangle, which it recomputes, and for a
    // country outside the factions the pull of each, the strongest first.
    CTextLine& GetFactionDriftTooltip(CTextLine& out);
    // The "dissent" static modifier scaled by the dissent, as the national
    // modifier last took it.
    const CModifier& GetDissentModifier() const;

    // Incoming proposals (source/country/countryproposals.cpp). The list
    // owns them; one the country does not keep is deleted.
    void AddPendingDiplomaticAction(CDiplomaticAction* action);
    void ClearPendingDiplomaticActions();
    // The actions of the list, in its order; the pending ones outside it are
    // deleted.
    void SetPendingDiplomaticActions(const CList<CDiplomaticAction*>& actions);
    const CList<CDiplomaticAction*>& GetPendingDiplomaticActions() const { return m_pendingActions; }
    // In a tutorial: a country of the AI accepts what it may and forgets the
    // rest.
    void AnswerPendingActionsForTutorial();
    // Where the country's AI answers for it: every open proposal is accepted
    // or declined by a draw against its score, and the answer posted.
    void AnswerPendingProposals(CCurrentGameState& state);

    // Country politics: elections (countryelections.cpp).
    // A government that holds elections votes when its term has run since
    // the last one, at once when it never voted.
    bool IsElectionDue(const CKovDate& today) const;
    // The parties' popularity, each shaken by a draw, elects the ruling
    // party; the cabinet is refilled. With show, the result is announced.
    void UpdateElections(bool show);
    // Factions and influence (countryfactions.cpp). A null faction pointer
    // is refused; joining with join wars takes the country into the
    // leader's unlimited wars.
    // Ends this country's influence on the target, and its alignment
    // towards the leader; only an influence that held is told of.
    void StopInfluence(const CCountryTag& target);
    void StopAlign(const CCountryTag& leader);
    // The daily cost of the running influences, also written to upkeep.
    CFixedPoint GetInfluenceUpkeep(CFixedPoint& upkeep) const;
    // Spends a day's influence points on every country this one influences.
    void ApplyInfluenceUpkeep();
    bool IsInfluencing(const CCountry& other) const;
    // Exile and surrender (countryexile.cpp). The share of its victory
    // points it has lost control of, 0 to 1.
    CFixedPoint GetOccupiedShare() const;
    // 0 to 1; 0 in exile, 1 without land under control.
    CFixedPoint GetSurrenderLevel() const;
    // Marks the country surrendered and runs "on_surrender" against the
    // enemy that did most to defeat it.
    void CheckSurrender();
    bool HasSurrendered() const { return m_surrendered; }
    // Entering exile takes the money home and cuts manpower, officers,
    // production and stranded units once; leaving changes only the flag.
    void SetGovernmentInExile(bool on);
    // Governments in exile whose capital this country owns and that are not
    // its enemies; the list is shared and refilled by each call.
    CList<CCountryTag>& GetPossibleLiberations();
    bool MayLiberateCountries();
    bool CanCreatePuppet() const;
    // GetPossiblePuppets into the list GetPossibleLiberations shares.
    CList<CCountryTag>& RefillPossiblePuppets();
    // The exile's supplies and fuel go to the host of its acting capital.
    void SendExileGoods();
    // Missions (countrymissions.cpp): the daily step ends a mission that
    // succeeded or lost its target, or picks one when there is none.
    void UpdateMission();
    // The mission cancelled within the last five years, else empty.
    CString GetExcludedMission(const CKovDate& today) const;
    // A new game, never a loaded one, gives each country once what its
    // scenario implies (countrynewgame.cpp); the Lua hook
    // "AI_GenerateNonHistoricalRelation" gives the starting relations.
    void PrepareNewGame();
    // Its stockpile step: days of industry and army by the months at war.
    void FillStartingStockpile(int monthsAtWar);
    // Diplomatic actions (countryactions.cpp): an action of the keyword's
    // kind from this country to the recipient, null for an unknown keyword;
    // and the new actions this country could offer the recipient now, owned
    // by the caller.
    std::unique_ptr<CDiplomaticAction> CreateOwnDiplomaticAction(int token, const CCountryTag& recipient,
                                                                 bool value) const;
    CList<CDiplomaticAction*> GetAvailableDiplomaticActions(const CCountryTag& recipient) const;

    // What the scenario history sets directly (countryhistory.cpp). The
    // threat the country spreads and the officer ratio its first units take
    // are a new game's start values.
    CFixedPoint GetStartThreat() const { return m_startThreat; }
    void SetStartThreat(CFixedPoint threat) { m_startThreat = threat; }
    CFixedPoint GetStartOfficerRatio() const { return m_startOfficerRatio; }
    void SetStartOfficerRatio(CFixedPoint ratio) { m_startOfficerRatio = ratio; }
    CFixedPoint GetNukes() const { return m_nukes; }
    void SetNukes(CFixedPoint nukes) { m_nukes = nukes; }
    const CList<CCountryTag>& GetHistoricalFriends() const { return m_historicalFriends; }
    void AddHistoricalFriend(const CCountryTag& tag) { m_historicalFriends.AddTail(tag); }
    // The first equal entry goes.
    void RemoveHistoricalFriend(const CCountryTag& tag) { m_historicalFriends.Remove(tag); }

private:
    void JoinFactionLeaderWars();
    void RefreshAfterFactionJoin();
    CCountryTag ChooseSurrenderEnemy() const;
    void EnterExile();
    void DeleteUnitsAmongStrangers();
    void HandOverFactionLead();
    void CheckSurrenderOrExile();
    void EndMission();
    void PickMission();
    void MakeMinistersAvailable(const CKovDate& today);
    void SetTruceDates(const CKovDate& today);
    int SetStartingWarExhaustion(const CKovDate& today);
    void SetStartingRelations();
    void SetStartingSpies(const CCountry& other, const CDiplomacyStatus& status, int relation);
    void SetStartingManpower(int monthsAtWar);
    CIdeology* GetHeadOfStateIdeology() const;
    void DeleteAllUnits();
    void AddWarActions(CList<CDiplomaticAction*>& actions, const CCountry& other, const CDiplomacyStatus& ours,
                       bool sameFaction) const;
    void AddExpeditionActions(CList<CDiplomaticAction*>& actions, const CCountry& other) const;
    void RecallSpiesFrom(const CCountryTag& target);

    void RefreshDerivedState();
    void ResetRelationLists();
    void CountUnitsInCombat();
    void AddOwnedProvinceTotals();
    void AddNeighboursOf(const CProvince& province, int& borderTotal);
    void AddControlledProvinceTotals();
    void AddOtherCountries();
    bool IsFriendlyRelation(const CCountry& other, const CDiplomacyStatus& relation) const;
    bool IsOverseas(const CCountry& other) const;
    void ConsiderThreat(const CDiplomacyStatus& relation);
    void AddFactionMembersToAllies();
    void FindFightingAllies();
    void ShareBorders(int borderTotal);
    void UpdateOccupiedIcShare();
    void UpdateControlledCoreShare();
    void AddDailyUnity();
    void AppointDueMinistersAndLeaders(const CKovDate& today);
    template <typename TDissolves>
    void DissolveConvoysWhere(TDissolves dissolves);
    bool RunsConvoyAutomation() const;
    void CreateSupplyConvoys(const COwnerArea& area, CFixedPoint need, const COwnerArea& home);
    void CreateResourceConvoy(CProvince& port, const COwnerArea& home);
    bool CountsAsFriend(const CProvince* province) const;
    void FreeLowPriorityTransports(const std::deque<CConvoy*>& low, int& missing);
    void FreeHighPriorityTransports(const std::deque<CConvoy*>& high);
    void ShareEscorts(int totalEscorts, int wantedEscorts);
    void CheckDiplomacyStatus(const CCurrentGameState& state);
    bool DropsStaleProposals(CCurrentGameState& state) const;
    void DropStaleProposals(const CKovDate& today);
    // At most one force lent to this country whose service ended before
    // today goes home a day (countryexpeditions.cpp).
    void UpdateUnitsAndReturnExpeditions(const CKovDate& today);
    void UpdateGoodsAndIndustry();
    void ConvertEnergyToOil();
    void CollectOutputOf(CProvince& province, const COwnerArea* capitalArea);
    void RepayDebts();
    void RunTradeRoute(CTradeRoute& route);
    CFixedPoint GetThreatAmount(CFixedPoint amount) const;
    void RaiseThreatFrom(CCountry& other, CFixedPoint amount) const;
    CFixedPoint GetReservePenalty(bool reserve) const;
    int FindSourceFromArea(COwnerArea& area, CList<COwnerArea*>& visited);
    template <typename TAccepts>
    int SearchNeighbourAreas(const COwnerArea& area, CList<COwnerArea*>& visited, TAccepts accepts);
    // Every slider spends its share of the day's IC or leadership.
    void ShareSliders();
    void ClampPool();
    void RunConvoyAutomation();
    void UpdateAIStrategy(const CKovDate& today);
    void RunSpyMissions(const CCurrentGameState& state);
    void AddNamedSource(int slot);
    void AddMinisterSources();
    void AddForeignSpySources(const CCurrentGameState& state);
    // Overwrites the working table with the named modifier scaled by the
    // factor and adds it.
    void AddScaledCopy(int table, int slot, CFixedPoint factor);
    CFixedPoint GetNeutralityFactor() const;
    void AddDifficultySource(CCurrentGameState& state);
    CFixedPoint GetManpowerBase() const;
    void DecayAbilities();
    void GrowManpower(CFixedPoint gain);
    void UpdateWarExhaustion();
    void DriftRelations(const CCurrentGameState& state);
    void ShowTriggeredModifierMessage(const CString& type, const CTriggeredModifier& modifier);
    void RemoveEmptyAIArmies(CCurrentGameState& state);
    void FollowFactionLeaderInExile();
    void RaiseMilitiaOnReturn();
    CProvince* FindShatteredUnitHome(CUnit& unit, const CProvince* location) const;
    void DissolveShatteredUnit(CUnit& unit);
    std::int64_t GetCapitalScore(const CProvince& province, const CProvince* acting) const;
    void MoveToFactionLeaderCapital();
    static void LogZeroDriftRateOnce();
    int CountMinistersOf(const CIdeology& ideology) const;
    CMinister* FindMinisterFor(const CGovernmentPosition& position, int index) const;
    static CKovDate MonthsFromToday(int months);
    void UpdateSupplyBalance(const CKovDate& today);
    void ResetSupplyBalanceBounds();

    static void AddInIdOrder(CList<int>& list, int province);
    // The first free name of the type's list from the stored position on;
    // empty when every name is used.
    CString FindFreeListName(const CSubUnitDefinition& type, const CHashTable<CString>* filter);
    bool IsNameTaken(const CString& name, const CHashTable<CString>* filter) const;
    void CreateSliders();
    void ClearRelationLists();
    void DeleteOwnedRecords();
    void DeleteUnits();
    void ResetSliders();
    void ResetSpyPresence();
    void RestoreStartPolitics();

    void WriteGovernment(CTokenWriter& writer);
    void WriteForces(CTokenWriter& writer);
    void WriteUnits(CTokenWriter& writer);
    void WriteRelations(CTokenWriter& writer);
    void WriteTemplates(CTokenWriter& writer);
    void WriteSpyLists(CTokenWriter& writer);
    bool IsSliderLockSaved() const;

    bool ReadValueField(CTokenReader& reader, int key);
    bool ReadNamedValueField(CTokenReader& reader, int key);
    bool ReadBlockField(CTokenReader& reader, int key);
    bool ReadListField(CTokenReader& reader, int key);
    bool ReadRecordField(CTokenReader& reader, int key);
    void ReadUnit(CTokenReader& reader, int key);
    void ReadActiveLeaders(CTokenReader& reader);
    void ReadMinisters(CTokenReader& reader);
    void ReadUnitNames(CTokenReader& reader);
    void ReadHistoricalFriends(CTokenReader& reader);
    void ReadSpyField(CTokenReader& reader, int key);
    void ReadOtherField(CTokenReader& reader);
    bool ReadRelationField(CTokenReader& reader, const char* key);
    void WriteAIState(CTokenWriter& writer) const;
    bool ReadAIState(CTokenReader& reader);
    bool ReadLawField(CTokenReader& reader, const CString& key);
    bool ReadPositionField(CTokenReader& reader, const CString& key);

    bool m_threatReached = false;
    CTextVariableList m_textVariables;
    CArray<CHistoricalModelList*> m_subunitModels;
    CString m_oobFile;
    CHashTable<CString> m_usedNames;
    // Per pattern of generated sub-unit names (source/country/countryunitnames.cpp),
    // the number its search starts from; dropped with any used name.
    CNameTable<int> m_nameSearchStarts;
    CFixedPoint m_nukes;
    bool m_mobilize = false;
    bool m_governmentInExile = false;
    CList<CConvoy*> m_convoyList;
    int m_convoys = 0;
    int m_escorts = 0;
    int m_neededTransports = 0;
    CFixedPoint m_officers;
    CFixedPoint m_subunitCount;
    CFixedPoint m_officersNeeded;
    CFaction* m_faction;
    CAlignment m_alignment;
    CList<CString> m_takenDecisions;
    CArray<CDivisionTemplate*> m_defaultTemplates;
    CArray<CDivisionTemplate*> m_savedTemplates;
    CList<CMinister*> m_ministers;
    CList<CMinister*> m_ministerDefinitions;
    CFlags m_flags;
    CVariables m_variables;
    CKovAI* m_aiObject = nullptr;
    std::unique_ptr<CSavedAIState> m_savedAI;
    CAIStrategy m_aiHardStrategy;
    CAIStrategy m_ai;
    CArray<CDistributionSetting*> m_leadership;
    CArray<CDistributionSetting*> m_distribution;
    int m_totalIc = 0;
    int m_maxIc = 0;
    CArray<CMinister*> m_positionMinisters;
    CArray<CLaw*> m_laws;
    // The politics of the definition file.
    CGovernment* m_startGovernment;
    CArray<CMinister*> m_startMinisters;
    CArray<CLaw*> m_startLaws;
    CKovDate m_startElection;
    CAlignmentPoint m_startAlignment;
    // What the monthly and daily steps move of the definition file.
    CFixedPoint m_startNationalUnity;
    CIdeologyData m_startOrganization;
    CIdeologyData m_startPopularity;
    CList<const CTechnology*> m_researchQueue;
    CList<CTimedModifier*> m_modifierList;
    CList<CTriggeredModifier*> m_triggeredModifiers;
    CList<CDeployment*> m_deploymentQueue;
    CArray<CFixedPoint> m_abilities;
    CStaticModifier m_attritionModifier;
    bool m_autoMaintainConvoy = true;
    bool m_autoSupplyConvoy = true;
    bool m_autoResourceConvoy = true;
    bool m_autoAssignLeaders = true;
    bool m_surrendered = false;
    std::array<CGoodsPool, kLedgerCount> m_ledgers;
    CFixedPoint m_diploInfluence;
    CFixedPoint m_neutrality;
    std::array<CFixedPoint, 6> m_sliderIc;
    CKovDate m_lastElection;
    CKovDate m_lastRebelAcceptance;
    CList<CCountryDate*> m_removeFow;
    bool m_atWar = false;
    CFixedPoint m_warExhaustion;
    std::array<CStaticModifier, 4> m_modifierTables;
    CList<CUnit*> m_units;
    mutable CUnitArray m_unitArray;
    CFixedPoint m_manpower;
    CFixedPoint m_maxManpower;
    CFixedPoint m_blockadeRatio;
    CFixedPoint m_totalLeadership;
    CColor m_color;
    bool m_hasColor = false;
    std::array<CColor, 3> m_colors;
    CCountryTag m_tag;
    CArray<CArray<CString>> m_unitNames;
    CArray<int> m_modelCounters;
    CCountryHistory m_history;
    CList<int> m_ownedProvinces;
    CList<int> m_controlledProvinces;
    CControlledTotals m_controlledTotals;
    CList<int> m_coreProvinces;
    CList<COwnerArea*> m_ownerAreas;
    CList<CList<COwnerArea*>*> m_areaGroups;
    bool m_needsRefresh = false;
    CList<int> m_uniqueIds;
    CList<int> m_airBases;
    CList<int> m_navalBases;
    CModifier m_globalModifier;
    CRule m_rules;
    CTechnologyStatus* m_technology;
    CGovernment* m_government;
    CList<CLeader*> m_activeLeaders;
    CList<CLeader*> m_leaders;
    int m_capital = 0;
    int m_actingCapital = 0;
    CArray<CDiplomacyStatus*> m_diplomacyStatus;
    CActiveMission m_activeMission;
    CKovDate m_lastMissionCancel;
    CString m_cancelledMission;
    CString m_lastMission;
    CKovIdler* m_idler = nullptr;
    CGraphicalCultureType* m_graphicalCulture = nullptr;
    CList<CDiplomaticAction*> m_pendingActions;
    bool m_isSubject = false;
    CCountryTag m_overlord;
    CList<CConstruction*> m_productionQueue;
    // The relation lists and counters that the relation-list update rebuilds.
    CArray<char> m_neighbourFlags;
    CList<CCountryTag> m_vassals;
    CList<CCountryTag> m_allies;
    CList<CCountryTag> m_guarantors;
    CList<CCountryTag> m_friendlyCountries;
    CList<CCountryTag> m_fightingAllies;
    CList<CCountryTag> m_neighbours;
    CList<CCountryTag> m_atWarWith;
    CArray<CFixedPoint> m_countryValues;
    int m_rebelProvinces = 0;
    int m_ports = 0;
    int m_connectedPorts = 0;
    int m_alliesCount = 0;
    int m_vassalsCount = 0;
    int m_seaBattles = 0;
    int m_offensives = 0;
    int m_defensives = 0;
    int m_airMissions = 0;
    CFixedPoint m_ownedVp;
    CFixedPoint m_controlledVp;
    CFixedPoint m_occupiedIcShare;
    CFixedPoint m_controlledCoreShare;
    int m_activeBrigades = 0;
    CArray<int> m_sliderLocks;
    CList<CCountryTag> m_historicalFriends;
    CFixedPoint m_dissent;
    CFixedPoint m_nationalUnity;
    CIdeologyData m_organization;
    CIdeologyData m_popularity;
    bool m_noElection = false;
    CIdeology* m_ideology;
    CList<int> m_radarProvinces;
    CArray<CSpyPresence> m_spyPresence;
    CFixedPoint m_spies;
    CArray<int> m_categoryValues;
    CStrategicWarfare m_strategicWarfare;
    CFixedPoint m_provVp;
    CFixedPoint m_offmapVp;
    int m_spiesCaught = 0;
    CCountryTag m_highestThreat;
    std::optional<CCountryTag> m_savedHighestThreat;
    CList<CCountryTag> m_candidateList;
    CFixedPoint m_supplyBalanceMin;
    CFixedPoint m_supplyBalanceMax;
    CFixedPoint m_supplyBalanceAverage;

    CFixedPoint m_startThreat;
    CFixedPoint m_startOfficerRatio;

    // The espionage slider of the leadership list, which the save reads and
    // writes beyond its percentage.
    CDistributeEspionage* m_espionage = nullptr;

public:
    // Sub-unit amounts and divisions of the unit list, kept as it changes.
    const CUnitTotals& GetUnitTotals() const { return m_unitTotals; }

private:
    CUnitTotals m_unitTotals;
};
