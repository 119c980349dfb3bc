#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/random.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"
#include "source/combat/combatmanager.h"
#include "source/config/flags.h"
#include "source/config/gameplaysettings.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacy.h"
#include "source/game/commandsinflight.h"
#include "source/game/drawcount.h"
#include "source/game/gametime.h"
#include "source/game/graphstatistics.h"
#include "source/game/idcounters.h"
#include "source/game/kovdate.h"
#include "source/game/player.h"
#include "source/map/weathermanager.h"

class CByteBuffer;
class CCountry;
class CKovIdler;
class CFaction;
class CWar;
class CKovAI;
class CProvince;
class CSubUnit;
class CUnit;
class CRebelFaction;
class CRebelType;
struct CSupplyPair;

// The running world: the date, the players, the countries and provinces and
// the game-wide records. A saved game is this record written at the top
// level of the keyword-token text format, without braces around it.
class CGameState : public CPersistent
{
public:
    CGameState();
    ~CGameState() override;
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // The save content, in its fixed block order.
    void WriteFields(CTokenWriter& writer) override;
    // One key of a saved game. Blocks of provinces beyond the map, which are
    // logged, and of tags that name no country are passed over.
    void ReadField(CTokenReader& reader, int key) override;

    // The countries and provinces are owned by the country database and the
    // map; index 0 of both is the null one, never saved. Each province gets
    // an intel level for every country of the country database.
    void SetProvinces(const std::vector<CProvince*>& provinces);
    void SetCountries(const std::vector<CCountry*>& countries);
    int GetNumProvinces() const { return static_cast<int>(m_provinces.size()); }
    int GetNumCountries() const { return static_cast<int>(m_countries.size()); }
    // Inline: the daily and hourly steps look provinces and countries up by
    // the million.
    CProvince* GetProvince(int id) const { return id >= 0 && id < GetNumProvinces() ? m_provinces[id] : nullptr; }
    CCountry* GetCountryByIndex(int index) const
    {
        return index >= 0 && index < GetNumCountries() ? m_countries[index] : nullptr;
    }

    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    CFlags& GetFlags() { return m_flags; }
    CGamePlaySettings& GetGamePlaySettings() { return m_gamePlaySettings; }
    CWeatherManager& GetWeather() { return m_weather; }
    // Each country's number of provinces, sampled every new year.
    CGraphStatistics& GetNationSizeStatistics() { return m_nationSizeStatistics; }
    // The game's relation list.
    CDiplomacy& GetDiplomacy() { return m_diplomacy; }
    // The running and the ended wars, each owned by its list.
    CList<CWar*>& GetActiveWars() { return m_activeWars; }
    CList<CWar*>& GetPreviousWars() { return m_previousWars; }
    // A war of either list has exactly the name.
    bool HasWarNamed(const CString& name) const;
    // The faction whose tag is the name; the null faction when none is.
    CFaction* FindFactionByName(const CString& name) const;
    // The ledger screens' statistic slots, 0 to 23; other indexes are
    // refused and read as empty.
    static constexpr int kLedgerSlotCount = 24;
    void SetLedgerSlot(int index, const CString& key, bool set);
    CString GetLedgerKey(int index) const;
    bool IsLedgerSlotSet(int index) const;
    // The same country, members of one faction, or allies.
    bool AreFriendly(const CCountryTag& first, const CCountryTag& second) const;
    // The game state's own generator, apart from the shared one.
    CCountedRandom& GetAIRandom() { return m_aiRandom; }

    // The running battles.
    CCombatManager& GetCombatManager() { return m_combat; }

    // The record of the player on this machine, or the default player when
    // this machine has none.
    CPlayer& GetLocalPlayer();
    CPlayer& FindPlayer(int machineId);
    // The player of that name, null when there is none.
    CPlayer* FindPlayerNamed(const CString& name);
    void AddPlayer(const CPlayer& player);
    // Removes the first player of the same machine.
    void RemovePlayer(const CPlayer& player);
    // The players of a machine that left keep their records without it.
    void ForgetMachine(int machineId);
    // No players: every country goes to the AI and none is the player's.
    void ClearPlayers();
    // Every player keeps its place in the game but holds no country.
    void ClearPlayerCountries();
    bool TestAndClearPlayersChanged();
    const CList<CPlayer>& GetPlayers() const { return m_players; }
    // Whether some player passes the test.
    template <typename Test>
    bool AnyPlayer(Test test) const
    {
        for (const auto* node = m_players.GetHead(); node; node = node->next) {
            if (test(node->value))
                return true;
        }
        return false;
    }

    // Who leads each country: kAIController, kLocalController, or another
    // machine's player (kRemoteController). Leading by this machine's human
    // makes the country the player's.
    static constexpr int kAIController = 0;
    static constexpr int kLocalController = 1;
    static constexpr int kRemoteController = 2;
    void SetController(const CCountryTag& tag, int kind);
    int GetController(int countryIndex) const;
    bool IsAIControlled(const CCountryTag& tag) const;
    const CCountryTag& GetPlayerCountry() const { return m_player; }
    void SetPlayerCountry(const CCountryTag& tag) { m_player = tag; }
    // A multiplayer save leaves out the local player's automation.
    void SetMultiplayer(bool multiplayer) { m_multiplayer = multiplayer; }
    bool IsMultiplayer() const { return m_multiplayer; }

    // Rebel factions (source/game/gamestaterebels.cpp). The faction that a
    // revolt of the type in the province joins: of an independence type the
    // first freeing the same country, of a nation-bound type the last of the
    // province owner's country, of a roaming type none.
    CRebelFaction* FindRebelFaction(const CProvince& province, const CRebelType& type) const;
    // A new faction for the province's controller to fight, which rises up
    // with the size; an independence type without a country to free there
    // gives way to the type most likely to rise. The name is not used: a
    // faction names itself.
    CRebelFaction* CreateRebelFaction(CProvince& province, CRebelType& type, int size, const CString& name);
    // The rebel factions in order of creation; the list owns them.
    const CList<CRebelFaction*>& GetRebelFactions() const { return m_rebelFactions; }
    // The first faction that holds the province, or whose army list holds
    // the unit; null when none does.
    CRebelFaction* FindRebelFactionForProvince(const CProvince& province) const;
    CRebelFaction* FindRebelFactionOfUnit(const CUnit& unit) const;

    // Ships sunk in the game, each under its owner's tag; the list owns them.
    // A ship joins the list, any other sub-unit is deleted.
    void AddSunkShip(CSubUnit* subUnit);
    // A sub-unit taken from its unit: a ship's carried air groups stay
    // where they stand without a base, and the ship joins the sunk ships.
    void DisposeSubUnit(CSubUnit* subUnit);
    const CList<CSubUnit*>& GetSunkShips() const { return m_sunkShips; }

protected:
    // Each rebel faction's day in list order; an ended one is deleted after
    // its day.
    void RunRebelFactionsDaily();
    void RunRebelFactionsMonthly();
    // Reads a whole saved game through the reader: the top-level pairs up to
    // the "}" that ends the game state. The empty text when it read cleanly,
    // else what is wrong with the save, with its line.
    CString ReadSaveGame(CTokenReader& reader);
    // Hands the values read for the process-wide counters, the shared random
    // generator and the identity system over to them.
    void ApplyLoadedGlobals();
    void ResetRecords();
    // A state that only checks a save reads its relations and wars without
    // linking them to the countries, which are the running game's.
    void LeaveCountriesAlone();
    // Reads the pairs of a data file written as a save, such as the game-play
    // settings, over the running game; values a save may not hold are logged
    // and passed over.
    void ReadDataFile(CTokenReader& reader);
    // Those a save held, until the loaded game starts.
    CCommandsInFlight& GetCommandsInFlight() { return m_commandsInFlight; }

private:
    // What a saved game gives the process-wide state, kept until the whole
    // save has been read cleanly.
    struct CLoadedGlobals
    {
        std::array<std::optional<int>, kIdCounterCount> nextIds;
        std::optional<int> randomSeed;
        CDrawCount randomCount;
        int randomCountHighLine = 0;
        std::optional<CSimpleRandom> randomState;
        std::vector<CID> machineIds;
    };

    void WriteLocalAutomation(CTokenWriter& writer);
    void WriteIdCounters(CTokenWriter& writer);
    void WriteMachineIds(CTokenWriter& writer);
    void WriteWorld(CTokenWriter& writer);
    void WriteRebelFactions(CTokenWriter& writer);
    // A faction without a known type or a home province on the map refuses
    // the save.
    void ReadRebelFaction(CTokenReader& reader);
    // Deletes the factions without touching the world, which is reset.
    void DiscardRebelFactions();
    void WriteSunkShips(CTokenWriter& writer);
    void ReadSunkShips(CTokenReader& reader);
    void DeleteSunkShips();
    bool ReadGlobal(CTokenReader& reader, int key);
    void ReadDate(CTokenReader& reader);
    void ReadLocalAutomation(CTokenReader& reader);
    void ReadAutomationFlags(CTokenReader& reader);
    void ReadIdCounter(CTokenReader& reader, EIdCounter counter);
    void ReadMachineId(CTokenReader& reader);
    void ReadRandomState(CTokenReader& reader);
    // A count the save gives no state for is replayed, within a replay's
    // bounds.
    void CheckLoadedRandom();

    // The AI generator's seed and draws under "ai_seed"; a lone number is
    // a seed with no draws taken.
    void WriteAIRandom(CTokenWriter& writer);
    void ReadAIRandom(CTokenReader& reader);
    void ReadWorldBlock(CTokenReader& reader);
    void ReadWar(CTokenReader& reader, CList<CWar*>& wars);
    void WriteWars(CTokenWriter& writer);
    // Takes every country out of every war and deletes the wars.
    void EndWars();
    CCountry* FindCountry(const char* letters) const;
    void ResetProvinces();
    // Notes a value that the save must not hold, with its line; a save
    // holding one is not loaded.
    void RejectValue(CTokenReader& reader, const char* what);
    bool ExpectBlock(CTokenReader& reader);

    CList<CPlayer> m_players;
    CPlayer m_defaultPlayer;
    bool m_playersChanged = false;
    std::vector<int> m_controllers;
    CFlags m_flags;
    CCountedRandom m_aiRandom;
    CWeatherManager m_weather{*this};
    CDiplomacy m_diplomacy;
    CList<CWar*> m_activeWars;
    CList<CWar*> m_previousWars;
    bool m_linksCountries = true;
    CCombatManager m_combat;
    std::vector<CProvince*> m_provinces;
    std::vector<CCountry*> m_countries;
    CKovDate m_date;
    CCountryTag m_player;
    CGraphStatistics m_incomeStatistics;
    CGraphStatistics m_nationSizeStatistics;
    CGraphStatistics m_inflationStatistics;
    CGamePlaySettings m_gamePlaySettings;
    std::array<CString, kLedgerSlotCount> m_ledgerKeys;
    std::array<int, kLedgerSlotCount> m_ledgerFlags{};
    bool m_multiplayer = false;
    CLoadedGlobals m_loaded;
    CString m_rejection;
    CList<CSubUnit*> m_sunkShips;
    CList<CRebelFaction*> m_rebelFactions;
    CCommandsInFlight m_commandsInFlight;
};

// The one game state of the process.
class CCurrentGameState : public CGameState, public CGameTime
{
public:
    // Null until GetCurrentGameState first makes it.
    static CCurrentGameState* GetInstance();
    static void DestroyInstance();

    CCurrentGameState();
    ~CCurrentGameState() override;

    // Replaces the running game by the saved game in the file. A save that
    // cannot be read, is cut short or holds bad data is refused with a log
    // line naming the file and the line, and the running game stays as it
    // was. True when the save was loaded.
    bool LoadSaveFile(const CString& fileName);
    // The same for the bytes of a save; the name stands for it in messages.
    bool LoadSaveGame(const CByteBuffer& content, const CString& name);
    // The save, with the commands in flight of this machine's session.
    void WriteFields(CTokenWriter& writer) override;
    // A loaded game's start hands the commands its save held in flight to
    // this machine's session, to run at its next update.
    void ResumeCommandsInFlight();

    // An empty world; the players, the date and the settings stay.
    void Reset();
    // A new game on the loaded map and the countries of the country database
    // (made when missing): the map's region and continent colours from
    // "interface/colors.txt", then "gameplaysettings.txt" of the game folder,
    // or with a mod only the mod's, read as a save when it exists. Throws
    // CFileException when a file cannot be read.
    void InitNewGame();

    bool IsLoadedFromSave() const { return m_loadedFromSave; }
    void ClearLoadedFromSave() { m_loadedFromSave = false; }
    bool IsTutorial() const { return m_tutorial; }
    void SetTutorial(bool tutorial) { m_tutorial = tutorial; }
    int GetTutorialChapter() const { return m_tutorialChapter; }
    void SetTutorialChapter(int chapter) { m_tutorialChapter = chapter; }
    bool HasInterface() const { return m_hasInterface; }
    void SetHasInterface(bool hasInterface) { m_hasInterface = hasInterface; }
    // The in-game screen the countries and their units show themselves in;
    // null while none is shown.
    void SetIdler(CKovIdler* idler);
    CKovIdler* GetIdler() const { return m_idler; }
    // On at start.
    bool IsFogOfWar() const { return m_fogOfWar; }
    void SetFogOfWar(bool fogOfWar) { m_fogOfWar = fogOfWar; }
    // Set when the supply routes must be found again.
    bool IsSupplyChanged() const { return m_supplyChanged; }
    void SetSupplyChanged(bool changed) { m_supplyChanged = changed; }
    // Set when a source of the modifier totals changed after they were
    // built that only a whole rebuild follows: a country's revolt risk,
    // acting capital, war or peace, a province's controller, a script's
    // effects, or the month's steps. A timed modifier's expiry counts as a
    // change once its hour has passed.
    void SetModifierTotalsStale() { m_modifierTotalsStale = true; }
    // A province whose totals were rebuilt alone, without a national revolt
    // risk in them: the refresh rebuilds them and its controller's national
    // modifier.
    void MarkProvinceTotalsStale(int provinceId);
    // A source of the country's national modifier other than its revolt
    // risk changed (neutrality, war exhaustion, the threat of its most
    // threatening country): the refresh rebuilds that modifier.
    void MarkNationalModifierStale(int countryIndex);
    // A timed modifier counted in the totals until the expiry: once it has
    // passed, the totals are rebuilt at the hour's end.
    void NoteTimedModifierExpiry(const CKovDate& expiry);
    // The supply network (source/game/gamestatesupply.cpp): every province's
    // distance from its supply source, spread inside each source's region;
    // the daily order of provinces, farthest first; and the day's flow of
    // supplies and fuel from the sources outwards.
    // Every province finds its supply source, then the distances follow.
    void BuildSupplyNetwork();
    // Flooded again only when a province's source, the steps its
    // infrastructure makes, which the distances follow from alone, or its
    // distance changed since the last flood.
    void RecomputeSupplyDistances();
    void FloodSupplyDistance(int source, int start, int distance);
    void SortProvinceOrder();
    const std::vector<CProvince*>& GetProvinceOrder() const { return m_provinceOrder; }
    void DailySupplyFlow();
    // Every province's demand of the day starts again from the needs of the
    // units drawing there, countries and units in list order.
    void RegisterSupplyDemand();
    // Every unit's day's draw, as a new game starts.
    void UpdateAllSupplyLevels();
    // The goods moving at the start of every day: the supply network's flow,
    // with the day's ledgers of usage and trade cleared first.
    void MoveDailyGoods();
    // A new game's start-up: the first day's goods move in several passes.
    void MoveFirstDayGoods();
    // Set when a change of controller asks for the map to be drawn again.
    bool IsMapRefresh() const { return m_mapRefresh; }
    void SetMapRefresh(bool refresh) { m_mapRefresh = refresh; }

    // Every province's latitude, season and night flag, as a game starts or
    // a loaded one is opened; a new game's provinces then start their
    // historical revolts (a loaded game has its revolts in the save).
    void StartProvinceTime();
    // A new game, not a loaded one, prepares each country once: the
    // decisions its history lists as taken, ministers, truces, stockpiles,
    // relations and spies.
    void PrepareCountriesForNewGame();
    // A new game's weather is run for ten days before the first hour, so
    // that it starts settled; each round the large-scale step, then every
    // province's.
    void WarmUpWeather();

    // The national modifiers, the provinces' modifier totals built from
    // them, then the national modifiers from those totals, from empty
    // province totals and in rounds until no national revolt risk moves, so
    // that they follow from the game's sources alone: at the end of
    // every day, as a game opens, and at the next start or end of an hour
    // once a source that marks them stale changed, so that the totals a
    // running game holds are those a game loaded from its save rebuilds.
    void RefreshModifierTotals();
    // The whole rebuild once a source that only it follows changed, else
    // only what the marks name, which gives the same totals.
    void RefreshStaleModifierTotals() override;
    // Unit deletion (source/game/gamestatedeletion.cpp). A queued unit dies
    // after the tick that queued it, once, in queue order; until then it
    // stays where it is. DeleteUnit deletes it at once: it leaves the queue,
    // its battles, tree, country, province and base, a fleet's ships are
    // sunk and its cargo deleted with it.
    void QueueUnitForDeletion(CUnit& unit);
    bool IsQueuedForDeletion(const CUnit& unit) const;
    void DeleteUnit(CUnit* unit);
    bool IsDeletingUnit() const { return m_deletingUnit; }
    // Counts, for every building type, the provinces that have it.
    void RecountBuildings();
    // The provinces' and owner areas' convoy lists built afresh from the
    // convoys of the countries that own land (source/game/convoylinks.cpp).
    void RebuildConvoyLinks();
    // A province's convoy list took its first convoy: the next rebuild of
    // the links clears it.
    void NoteConvoyProvince(int provinceId) { m_convoyProvinces.push_back(provinceId); }

    // Makes the AI objects when the game's screen is built: on the machine
    // that drives the clock one that runs each AI country, and on every
    // machine an idle one for the local player's country, which takes the
    // units that the player delegates.
    void StartAI();
    // Raises the AI's war event for every attacker and defender pair.
    void NotifyRunningWars();
    // Hands the country to the AI; only the machine that drives the clock
    // makes its AI object.
    void SetAIController(const CCountryTag& tag);
    // Countries led by players who are not in the game go to the AI.
    void ReleaseOrphanedControllers();
    CKovAI* FindAI(int countryIndex) const;
    int GetAIObjectCount() const { return static_cast<int>(m_aiObjects.size()); }

    // Intel levels: the full pass over every province, the same after every
    // country has rebuilt its relation lists, and the requests for the pass
    // after the hour: a province id, or kRefreshAll for a full pass, which
    // goes first.
    static constexpr int kRefreshAll = -1;
    void RecomputeIntel();
    void ApplySavedIntel();
    void RecomputeRelationsAndIntel();
    void QueueRefresh(int provinceId);
    const std::deque<int>& GetRefreshQueue() const { return m_refreshQueue; }
    // Reports on the error channel what the loaded world contradicts itself
    // in: too much IC, naval bases without port, occupation in peace, allies
    // or vassals at war. Nothing is mended.
    void CheckConsistency() const;
    // The requests of the hour, then an empty queue: a full pass when one
    // was asked for, else what the queued provinces themselves show.
    void RefreshQueuedIntel() override;
    void DeleteQueuedUnits() override;

    // This machine runs the clock, and with it the computer countries' AI;
    // it alone posts what every machine decides alike.
    bool IsTickMaster() const override;
    // Through this machine's session; nothing without one.
    void Post(std::unique_ptr<CCommand> command) override;

protected:
    CKovDate GetGameDate() const override { return GetDate(); }
    void SetGameDate(const CKovDate& date) override { SetDate(date); }
    CString GetLocalPlayerName() override { return GetLocalPlayer().name; }
    void HourlyUpdate() override;
    void DailyUpdate() override;
    void MonthlyUpdate() override;
    void YearlyUpdate() override;

private:
    // What keeps the save from loading, or the empty text.
    CString CheckSaveGame(const CByteBuffer& content, const CString& name) const;
    // A unit serves one raid at a time: one that a save names in several
    // stays in the first, and the later raids lose it
    // (source/game/gamestateraids.cpp).
    void KeepUnitsInOneRaid();
    CKovAI& MakeAI(const CCountryTag& tag, bool active);
    void QueueHourlyAIWork();
    void CheckProvince(const CProvince& province, int industryLimit) const;
    void CheckRelations(const CCountry& country) const;
    void AnswerAIProposalsForTutorial();
    void RunProvinceSteps(int firstId, void (CProvince::*step)());
    template <typename Step>
    void RunCountrySteps(int firstIndex, Step step);
    void RefreshMarkedModifierTotals();
    // By province id, what the distances follow from and the distance.
    std::vector<std::array<int, 3>> ReadSupplyFlood() const;
    // The national modifiers of the countries, each once in index order;
    // false once a revolt risk among them moved.
    bool RebuildNationalModifiers(std::vector<int> countries);
    // Every unit of every country, in list order.
    template <typename TStep>
    void ForEachUnit(TStep step);

    void RequestSupplies(CProvince& province, int days);
    int DrawFromNearer(CProvince& province, CSupplyPair& request, CFixedPoint overhead);
    static void TakeFrom(CProvince& neighbour, CProvince& province, int goods, CFixedPoint& request,
                         CFixedPoint take, CFixedPoint overhead);
    void SpreadRequest(CProvince& province, CSupplyPair& request, int nearer);
    void ReturnSurplus(CProvince& province, int days);

    std::vector<std::unique_ptr<CKovAI>> m_aiObjects;
    std::deque<int> m_refreshQueue;
    std::deque<CUnit*> m_unitsToDelete;
    bool m_deletingUnit = false;
    int m_yearCount = 0;

    bool m_loadedFromSave = false;
    bool m_tutorial = false;
    int m_tutorialChapter = 0;
    bool m_hasInterface = false;
    CKovIdler* m_idler = nullptr;
    bool m_fogOfWar = true;
    bool m_mapRefresh = false;
    bool m_supplyChanged = false;
    // By province id, its supply source, steps and distance at the last
    // flood's end.
    std::vector<std::array<int, 3>> m_lastSupplyFlood;
    bool m_modifierTotalsStale = false;
    std::vector<int> m_staleProvinceTotals;
    std::vector<int> m_staleNationalModifiers;
    // Year 1 while no counted timed modifier expires.
    CKovDate m_nextTimedExpiry;
    std::vector<CProvince*> m_provinceOrder;
    // The provinces whose convoy lists may hold convoys: a few hundred of a
    // map's thousands. Until the first rebuild, any province may.
    std::vector<int> m_convoyProvinces;
    bool m_convoyProvincesKnown = false;

    // Play as against setting up: alike on every machine of a game, with
    // or without screens, while HasInterface is a machine's own.
public:
    bool IsInPlay() const { return m_inPlay; }
    void SetInPlay(bool inPlay) { m_inPlay = inPlay; }

private:
    bool m_inPlay = false;
};

// The game state, made on first use.
CCurrentGameState& GetCurrentGameState();
// The game state whose save is being read, else the running game: records
// read from a save look their provinces up there.
CGameState& GetStateBeingRead();
// A save is being read into scratch copies, not into the running game, so
// its records take no identities of their own.
bool IsCheckingSaveGame();
// A save, checked or not, is being read.
bool IsReadingSaveGame();
