#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"
#include "source/config/selectable.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/game/kovdate.h"
#include "source/map/provincehistory.h"
#include "source/map/supplydemand.h"
#include "source/map/weather.h"
#include "source/modifiers/provincemodifier.h"

class CBuilding;
class CCombat;
class CContinent;
class CConvoy;
class CCountry;
class CGregorianDate;
class CHistoryEntry;
class CKovIdler;
class CModifier;
class COwnerArea;
class CPort;
class CProvinceBuilding;
class CProvinceTemplate;
class CRegion;
class CStaticModifier;
class CSubUnit;
class CTerrain;
class CTimedModifier;
class CUnit;
class CUnitBaseProvince;
class CWeatherFront;

// Moves on whenever a province's owner area or a building's size changes:
// the theatres make their area and port lists again only when it moved.
std::uint64_t GetAreaAndPortStamp();
void AdvanceAreaAndPortStamp();

// The game state of one province: owner, controller, cores, buildings,
// goods, units and the totals of the modifiers that apply to it. Its static
// map data lives in its template.
class CProvince : public CPersistent, public CSelectable
{
public:
    // A province that only checks data, such as a save before it is loaded,
    // reads its template and the countries but changes neither: they are
    // the running game's.
    enum EWorldUse
    {
        kChangesWorld,
        kLeavesWorld,
    };

    explicit CProvince(int id, EWorldUse worldUse = kChangesWorld);
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;
    ~CProvince() override;

    // Every dynamic field back to its start value, as for a new game.
    void Reset();
    // The province's steps in the game's updates (source/map/provincetime.cpp).
    // The hourly step credits the points to the controller and its faction,
    // refreshes the night flag from the climate clock
    // (source/map/climateclock.h), steps the weather and notes a new weather
    // billboard.
    void HourlyUpdate();
    // Output and buildings recover, revolt risk drifts under occupation and
    // control goes back to an owner at peace (source/map/provincedaily.cpp).
    void DailyUpdate();
    // Refreshes the season and lets nationalism run out.
    void MonthlyUpdate();
    // Once as a new game starts: the revolt risk from partisan support and
    // the revolt its history names.
    void StartHistoricalRevolt();
    // A pass over all provinces asks for the lines of a province some
    // provinces ahead, so that a world larger than the caches does not stall
    // on memory at every province: first the province's own lines that the
    // hourly step reads, then, once those are in, the template and the
    // modifier totals they point to.
    void PrefetchHourlyLines() const;
    void PrefetchHourlyReferences() const;
    // The daily step reads lines all over the province, and its buildings.
    void PrefetchDailyLines() const;
    void PrefetchDailyReferences() const;
    // The intel passes read the first line, the units' list and the levels'
    // lines of the province and of its neighbours, then a country's level,
    // or those the last reset has to set again.
    void PrefetchIntelLines() const;
    void PrefetchIntelLevel(const CCountryTag& country) const;
    void PrefetchRaisedIntelLevels() const;

    // Day and night: the map's x is the longitude, whose local hour runs
    // from 0 on the west edge; days lengthen towards the poles in their
    // summer. IsNight reads the climate clock; IsNightAt takes the month and
    // hour of the date and leaves the clock as it is.
    bool IsNight() const;
    bool IsNightAt(const CGregorianDate& date) const;
    bool GetNightFlag() const { return m_isNight; }
    // The night flag for the game's current date; set once at game start.
    void UpdateNight();
    int GetSunriseHour() const;
    int GetSunsetHour() const;
    // Season of the game's current month: 1 spring, 2 summer, 3 autumn,
    // 4 winter; 0 until first set. Winters lengthen with latitude, and the
    // southern half has its seasons half a year later.
    void UpdateSeason();
    int GetSeason() const { return m_season; }
    // Distance of the centre from the map's middle row, as a share of half
    // the map's height: 0 at the middle, 1 at the edges. Set at game start.
    void UpdateLatitudeFactor();
    CFixedPoint GetLatitudeFactor() const { return m_latitudeFactor; }
    // The map's y grows northward.
    bool IsInNorthernHalf() const;
    // The local clock's lead on the map's west edge and the day's length in
    // each month, kept from the unit position and the latitude factor:
    // every province asks for its night every hour. Set anew when either
    // moves.
    void UpdateLocalDay();

    CWeather& GetWeather() { return m_weather; }
    const CWeather& GetWeather() const { return m_weather; }
    // The front over the province this hour, set by the fronts as they move.
    const CWeatherFront* GetWeatherFront() const { return m_weatherFront; }
    void SetWeatherFront(const CWeatherFront* front) { m_weatherFront = front; }
    // Scratch of the high-pressure spread: the distance from its source,
    // kNoPressureDistance outside a spread.
    static constexpr int kNoPressureDistance = 99999;
    static constexpr int kNoSavedConnection = -1;
    int GetPressureDistance() const { return m_pressureDistance; }
    void SetPressureDistance(int distance) { m_pressureDistance = distance; }
    // The billboard the renderer draws; it takes the change once.
    const CString& GetWeatherGraphic() const { return *m_weatherGraphic; }
    bool TakeWeatherGraphicChanged();
    bool HasWeatherGraphic() const { return m_weatherGraphic->GetLength() > 1; }

    // The save block; values at their start value are mostly left out.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // One level per country: 0 under fog of war, else 9.
    virtual void InitIntelLevels();
    virtual CString GetTemplateName() const;

    int GetSelectableType() const override { return kSelectableProvince; }
    bool CanBeSelected() const override { return true; }
    // With an army selected, first why it may not or should not come here;
    // then the name and the block of the interface's map mode; for a
    // selected fleet or air unit the distance from its base
    // (provincetooltip.cpp). Empty without an interface.
    CString GetTooltip() const override;
    // A click: the screen selects a land province, or clears the selection.
    void OnSelect(CSelection& selection) override;
    void OnDeselect() override;
    void ShowOrders(CProvince*, int) override {}
    CString GetName() const override;
    // A name given in play in place of the map's, saved with the province;
    // a new game forgets it.
    void SetName(const CString& name) { m_givenName = name; }

    int GetId() const { return m_id; }
    CProvinceTemplate* GetTemplate() const { return m_template; }
    bool IsLand() const { return m_isLand; }
    CTerrain* GetTerrain() const;
    void SetInterface(CKovIdler* idler) { m_interface = idler; }

    const CCountryTag& GetOwner() const { return m_owner; }
    const CCountryTag& GetController() const { return m_controller; }
    // Owner and controller change only through these four, which keep the
    // countries' province lists and the owner areas (source/map/provinceownership.cpp).
    // Rebels never own a province; an unowned province cannot be taken in play.
    void SetOwner(const CCountryTag& owner, const CKovDate& date, bool recordHistory, bool skipCountryLists);
    void SetController(const CCountryTag& controller, const CKovDate& date, bool applyEffects, bool rebuildAreas);
    // New owner and controller at once.
    void TransferTo(const CCountryTag& tag, const CKovDate& date, bool applyEffects, bool rebuildAreas);
    // After a battle won by the occupier's side: the occupier, its warring
    // overlord, or the owner freed again takes control.
    void Occupy(const CCountryTag& occupier);
    // Logs a core the province does not have.
    void RemoveCore(const CCountryTag& tag, bool recordHistory);
    const CCountryTag& GetPeaceClaimant() const { return m_peaceClaimant; }
    void SetPeaceClaimant(const CCountryTag& tag) { m_peaceClaimant = tag; }
    const CList<CCountryTag>& GetCores() const { return m_cores; }
    bool IsCore(const CCountryTag& tag) const { return m_cores.Contains(tag); }
    // Nothing when the country has a core here already.
    void AddCore(const CCountryTag& tag, bool recordHistory);

    CFixedPoint GetManpower() const { return m_manpower; }
    CFixedPoint GetLeadership() const { return m_leadership; }
    CFixedPoint GetBaseRevoltRisk() const { return m_revoltRisk; }
    // Negative values are stored as 0; recorded with the current date.
    void SetManpower(CFixedPoint manpower, bool recordHistory);
    void SetLeadership(CFixedPoint leadership, bool recordHistory);
    void SetRevoltRisk(CFixedPoint revoltRisk, bool recordHistory);
    int GetVictoryPoints() const { return m_points; }
    void SetVictoryPoints(int points) { m_points = points; }
    CFixedPoint GetNationalism() const { return m_nationalism; }
    void SetNationalism(CFixedPoint nationalism) { m_nationalism = nationalism; }
    void SetSuppression(CFixedPoint suppression) { m_suppression = suppression; }
    // The revolt the scenario has rise here: the rebel type's keyword id, 0
    // for none, and its size.
    void SetRevolt(int type, int size);
    int GetRevoltType() const { return m_revoltType; }
    int GetRevoltSize() const { return m_revoltSize; }
    void SetLastConvoyAttack(const CKovDate& date) { m_lastConvoyAttack = date; }
    const CKovDate& GetLastConvoyAttack() const { return m_lastConvoyAttack; }

    CProvinceHistory& GetHistory() { return m_history; }
    void AddHistoryEntry(CHistoryEntry* entry, const CKovDate& date);
    // The date of the newest controller change to the tag's country; the
    // default date when there is none.
    CKovDate GetLastControlDate(const CCountryTag& tag) const;

    CGoodsPool& GetPool() { return m_pool; }
    const CGoodsPool& GetPool() const { return m_pool; }
    CGoodsPool& GetThroughput() { return m_throughput; }
    CGoodsPool& GetLastThroughput() { return m_lastThroughput; }
    CGoodsPool& GetDrawn() { return m_drawn; }
    CGoodsPool& GetLastDrawn() { return m_lastDrawn; }
    CGoodsPool& GetCurrentProducing() { return m_currentProducing; }
    CGoodsPool& GetMaxProducing() { return m_maxProducing; }

    // Buildings: one entry per building type, by the type's index; null for
    // a type loaded after the province was made.
    CProvinceBuilding* GetProvinceBuilding(const CBuilding* building) const;
    CProvinceBuilding* GetNavalBaseBuilding() const { return m_navalBaseBuilding; }
    CProvinceBuilding* GetAirBaseBuilding() const { return m_airBaseBuilding; }
    bool HasBuilding(const CBuilding* building) const;
    // Size and current level; the totals are rebuilt when asked.
    void SetBuildingLevel(const CBuilding* building, CFixedPoint level, bool rebuildTotals);
    int GetInfrastructureBase() const { return m_infrastructureBase; }

    const CList<CUnit*>& GetUnits() const { return m_units; }
    CList<CUnit*>& GetUnits() { return m_units; }
    CUnitBaseProvince* GetAirBase() const { return m_airBase.get(); }
    CUnitBaseProvince* GetNavalBase() const { return m_navalBase.get(); }
    CPort* GetPort() const { return m_port.get(); }
    // The first fleet of the unit's owner, among the province's units and
    // then the fleets in its port, with a carrier that has room for the
    // unit's sub-units beside the ones based on it; null when none has.
    CUnit* GetBaseOfUnit(const CUnit& unit) const;
    // A real owner, a port and a naval base standing at some level: ships
    // can load and unload here.
    bool IsUsablePort() const;
    void CreatePort(int seaZoneId);
    // A unit enters or leaves the province; with displayOnly only the
    // display order changes (source/map/port.cpp).
    void AddUnit(CUnit* unit, bool displayOnly);
    void RemoveUnit(CUnit* unit, bool displayOnly);
    const CList<CUnit*>& GetDisplayUnits() const { return m_displayUnits; }
    void BringUnitToFront(CUnit* unit);
    void MoveUnitToFront(CUnit* unit);
    // Whether the tag's ships may sail between the two, from their ports'
    // sea zones through the straits (source/map/straits.cpp).
    bool IsSeaConnectionOpen(const CCountryTag& tag, const CProvince& other) const;
    // On a passage province: whether the controller of its blocker is at
    // war with the tag's country.
    bool IsPassageBlockedFor(const CCountryTag& tag) const;
    // Whether the tag's country may sail from this province's sea into that
    // of the other.
    bool CheckStraits(const CCountryTag& tag, const CProvince& to) const;
    // A real owner, a port and a naval base of size above 0.
    bool IsNavalBase() const;

    const CList<CCombat*>& GetCombats() const { return m_combats; }
    void AddCombat(CCombat* combat) { m_combats.AddTail(combat); }
    void RemoveCombat(CCombat* combat) { m_combats.Remove(combat); }
    bool HasCombatOfKind(int kind) const;
    // Keeps the first battle registered.
    void SetMainCombat(CCombat* combat);
    CCombat* GetMainCombat() const { return m_mainCombat; }
    void ClearMainCombat() { m_mainCombat = nullptr; }
    bool OpenMainCombat();

    const CList<CRegion*>& GetRegions() const { return m_regions; }
    CRegion* GetFirstRegion() const;
    void AddRegion(CRegion* region) { m_regions.AddTail(region); }
    CContinent* GetContinent() const { return m_continent; }
    void SetContinent(CContinent* continent) { m_continent = continent; }
    COwnerArea* GetOwnerArea() const { return m_ownerArea; }
    void SetOwnerArea(COwnerArea* area);
    void SetTheatre(const CID& theatre) { m_theatre = theatre; }
    const CID& GetTheatre() const { return m_theatre; }
    bool IsOrderTarget() const { return m_isOrderTarget; }
    void SetOrderTarget(bool target) { m_isOrderTarget = target; }
    bool IsBlockaded() const { return m_isBlockaded; }
    bool IsVisible() const { return m_isVisible; }
    void SetVisible(bool visible);

    const CList<CConvoy*>& GetConvoys() const { return m_convoys; }
    void ClearConvoys() { m_convoys.RemoveAll(); }
    void AddConvoy(CConvoy* convoy);
    void RemoveConvoy(CConvoy* convoy) { m_convoys.RemoveEvery(convoy); }

    int GetCapitalConnection() const { return m_capitalConnection; }
    bool IsCapitalConnectionSelf() const { return m_capitalConnection == m_id; }
    // The supply network's distance from the supply source, rebuilt by the
    // game state; and the stock as the last daily request step left it.
    int GetSupplyDistance() const { return m_supplyDistance; }
    void SetSupplyDistance(int distance) { m_supplyDistance = distance; }
    CGoodsPool& GetLastPool() { return m_lastPool; }

    // Intelligence a country has on the province, 0 to 9.
    int GetIntelLevel(const CCountryTag& country) const;
    void SetIntelLevel(const CCountryTag& country, int level);
    // Stores the level only when it is higher.
    void RaiseIntelLevel(const CCountryTag& country, int level);
    void ResetIntelLevels();
    // A save holds the levels as the running game left them, which a fresh
    // computation does not reproduce within the day; the load applies them
    // after its own computation.
    void ApplySavedIntelLevels();
    bool IsHiddenByFogOfWar() const;

    int GetFortLevel() const;
    int GetCoastalFortLevel() const;
    CFixedPoint GetDistanceTo(int provinceId) const;
    CFixedPoint GetDistanceTo(const CProvince& other) const { return GetDistanceTo(other.m_id); }
    CFixedPoint GetNavalDistanceTo(const CProvince& other) const;

    // Values computed from the fields and the modifier totals.
    CFixedPoint GetManpowerWithModifiers() const;
    CFixedPoint GetLeadershipWithModifiers() const;
    CFixedPoint GetEffectiveRevoltRisk() const;
    // The effective risk, at least the minimum_revolt_risk total.
    CFixedPoint GetRevoltRisk() const;
    CFixedPoint GetLocalSuppression() const;
    CFixedPoint GetSuppression() const;
    // Asked for every hour of every division and of the weather: kept from
    // the totals each time they change.
    CFixedPoint GetInfrastructure() const { return m_infrastructure; }
    CFixedPoint GetSupplyThroughput() const;
    CFixedPoint GetSupplyTax() const;
    // The day's demand of the units that draw their supplies here, as
    // registered before the units' daily step.
    void GetSupplyNeed(CFixedPoint& supplies, CFixedPoint& fuel) const;
    CSupplyDemand& GetSupplyDemand() { return m_supplyDemand; }
    CFixedPoint GetResourceOutput(int good) const;
    CFixedPoint GetPortCapacity() const;
    CFixedPoint GetRadioStrength() const;
    int GetProvinceValue() const;
    // The attrition percentage a sub-unit suffers here; 0 for ships and
    // planes and never below 0 (provinceattrition.cpp).
    CFixedPoint GetAttrition(const CSubUnit& subUnit) const;
    // Line by line what makes that attrition, for the unit panel.
    CString GetAttritionTooltip(const CSubUnit& subUnit) const;
    // The rebels' part of the province view: who would rise, what feeds and
    // what holds down the revolt risk (provincetooltip.cpp).
    CString GetRevoltTooltip() const;
    // The click on a battle message about the province: shows its first air
    // battle for an air attack, else its first battle. False when there is
    // none to show.
    bool ShowCombatForMessage(const CString& messageType) const;

    // Questions about the neighbours, asked over the template's adjacencies.
    bool IsFrontier() const;
    bool IsFrontProvince(bool withUnits) const;
    bool HasAdjacentEnemyOrCB(const CCountryTag& tag) const;
    bool IsEncircledFor(const CCountryTag& tag) const;
    bool IsAdjacentToOwner(const CCountryTag& tag) const;
    bool IsAdjacentToArea(const COwnerArea* area) const;

    void UpdateBlockade();
    void UpdateCapitalConnection();
    // A loaded game starts from the connection the running game found at its
    // last check (the controllers around may have changed since), or checks
    // anew when the save holds none.
    void RestoreOrUpdateCapitalConnection();
    int GetSupplyOrigin() const;

    // Modifier totals.
    const CProvinceModifier& GetModifiers() const { return m_modifiers; }
    CFixedPoint GetModifierTotal(int type) const { return m_modifiers.GetValue(type); }
    // Rebuilt alone, the totals leave the national modifiers that sum them
    // behind: the game state's totals are marked stale.
    void RecalculateModifiers();
    // Empty totals, which a rebuild of every province's starts from.
    void ClearModifierTotals();
    // Lasts for the days given; negative days never expire.
    void AddTimedModifier(const CString& name, int days);
    void RemoveTimedModifiersOf(const CStaticModifier* modifier);
    bool HasProvinceModifier(const CStaticModifier* modifier) const;
    const CList<CTimedModifier*>& GetTimedModifiers() const { return m_timedModifiers; }
    CFixedPoint GetRadarLevel() const { return m_radarLevel; }

private:
    void CreditVictoryPoints() const;
    // Whether a building gained a whole level.
    bool RepairBuildings(CFixedPoint recovery);
    void DriftRevoltRisk();
    void ReturnControl();
    // Half the length of the day at the month, in whole hours.
    int GetHalfDayHours(int month) const { return m_halfDayHours[month]; }
    int ComputeHalfDayHours(int month) const;
    bool IsNightAtTime(int month, int hour) const;

    // The tooltip's block of a map mode and its parts.
    CString GetMapModeText(int mapMode) const;
    CString GetOwnershipLine() const;
    CString GetRegionsText() const;
    CString GetSupplyText(int intel) const;
    CString GetConvoysText() const;
    CString GetTheatreText() const;
    CString GetResourcesText() const;

    // The template, unless this province must leave the world as it is.
    CProvinceTemplate* GetChangeableTemplate() const;
    static constexpr int kSelectableProvince = 3;

    void CreateBuildings();
    void SetInfrastructureBase(const CProvinceBuilding& building);
    void ReadBuilding(CTokenReader& reader, CBuilding* building);
    void ReadTimedModifier(CTokenReader& reader);
    void WriteIntelLevels(CTokenWriter& writer) const;
    void ReadIntelLevels(CTokenReader& reader);
    void PostRefreshToCurrentIdler(int bits) const;
    void PostOwnershipRefresh();
    void ApplyCaptureEffects(const CCountryTag& controller, const CKovDate& date);
    void LeaveRebelFaction();
    void JoinRebelFaction();
    template <typename TEntry, typename TValue>
    void RecordChange(const TValue& value);
    bool IsControllerEnemyOfOwner() const;
    // Walks the template's adjacencies until the test holds for a neighbour.
    template <typename TTest>
    bool HasNeighbour(bool skipImpassable, TTest test) const;
    bool HasNeighbourWithSameController() const;
    // As the totals or the controller change: the controller's kept sum of
    // its provinces' totals no longer holds.
    void MarkControllerTotalsStale() const;
    void AddBuildingsToTotals();
    CFixedPoint ComputeInfrastructure() const;
    void RefreshInfrastructure();
    void AddModifier(CModifier* modifier);
    void AddNamedModifier(int slot);
    // A copy of a named modifier scaled for this province, kept until the
    // next rebuild.
    void AddScaledCopy(int slot, CFixedPoint scale);
    void AddOverseasModifiers();
    void AddTemplateModifier();
    void AddOccupationPolicy();
    void AddTimedModifiersToTotals();
    void UpdateRadarLevel();

    // What the hourly steps read comes first and together, up to the
    // modifier totals, the lines that PrefetchHourlyLines asks for; the
    // flags share a word. The high-pressure spread reads the pressure
    // distance and the weather of the provinces it reaches.
    CProvinceTemplate* m_template;
    CCountryTag m_controller;
    // The template's, kept here: asked for every hour of every division.
    bool m_isLand;
    bool m_isNight = false;
    bool m_weatherGraphicChanged = false;
    int m_season = 0;
    CFixedPoint m_latitudeFactor;
    int m_localHourOffset = 0;
    std::array<signed char, 12> m_halfDayHours{};
    int m_pressureDistance = kNoPressureDistance;
    const CWeatherFront* m_weatherFront = nullptr;
    int m_points = 0;
    CFixedPoint m_infrastructure;
    CWeather m_weather;
    // One of the billboard kinds of weather.h, told apart by address: each
    // province compares it with the hour's kind every hour.
    const CString* m_weatherGraphic = &kWeatherNone;
    CProvinceModifier m_modifiers;
    CKovDate m_lastConvoyAttack;
    CFixedPoint m_nationalism;
    CFixedPoint m_suppression;
    CList<CConvoy*> m_convoys;
    int m_capitalConnection = 0;
    int m_savedCapitalConnection = kNoSavedConnection;
    int m_supplyDistance = 0;
    CGoodsPool m_lastPool;
    int m_logisticsValue = 0;
    std::unique_ptr<CUnitBaseProvince> m_airBase;
    std::unique_ptr<CUnitBaseProvince> m_navalBase;
    int m_infrastructureBase = 0;
    CString m_givenName;
    int m_revoltType = 0;
    int m_revoltSize = 0;
    CKovIdler* m_interface = nullptr;
    int m_id;
    EWorldUse m_worldUse;
    CProvinceHistory m_history;
    CList<CStaticModifier*> m_ownedModifiers;
    CList<CTimedModifier*> m_timedModifiers;
    CGoodsPool m_pool;
    CSupplyDemand m_supplyDemand;
    CGoodsPool m_throughput;
    CGoodsPool m_lastThroughput;
    CGoodsPool m_drawn;
    CGoodsPool m_lastDrawn;
    CGoodsPool m_currentProducing;
    CGoodsPool m_maxProducing;
    COwnerArea* m_ownerArea = nullptr;
    CList<CUnit*> m_units;
    CList<CUnit*> m_displayUnits;
    CList<CCombat*> m_combats;
    CCombat* m_mainCombat = nullptr;
    CProvinceBuilding* m_navalBaseBuilding = nullptr;
    CProvinceBuilding* m_airBaseBuilding = nullptr;
    // Made in one block: a save's check makes every province's anew.
    std::vector<CProvinceBuilding> m_buildingStore;
    CArray<CProvinceBuilding*> m_buildings;
    CFixedPoint m_manpower;
    CFixedPoint m_leadership;
    CFixedPoint m_revoltRisk;
    CCountryTag m_owner;
    CCountryTag m_peaceClaimant;
    CList<CCountryTag> m_cores;
    std::unique_ptr<CPort> m_port;
    CList<CRegion*> m_regions;
    CContinent* m_continent = nullptr;
    bool m_isBlockaded = false;
    bool m_isVisible = false;
    CArray<int> m_intelLevels;
    // The countries whose levels may differ from the level of the last
    // reset, which sets only theirs again; a reset level of -1 is not
    // known, and the next reset sets every level.
    std::vector<int> m_raisedIntelLevels;
    int m_intelResetLevel = -1;
    // One digit per country index, as read from a save, until applied.
    CString m_savedIntelLevels;
    CFixedPoint m_radarLevel;
    bool m_isOrderTarget = false;
    CID m_theatre;
};

// Intel levels run from nothing known (0) to everything (9).
constexpr int kMaxIntelLevel = 9;

// The name of an intelligence level, 0 to 9, in the player's language; the
// empty text for any other level (source/map/provincetooltip.cpp).
CString GetIntelLevelText(int level);

// The kind of province the map makes; nothing of its own.
class CMapProvince : public CProvince
{
public:
    using CProvince::CProvince;
};
