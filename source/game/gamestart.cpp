#include "source/game/gamestart.h"

#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/history/historydatabase.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincehistory.h"
#include "source/units/childorder.h"
#include "source/units/startexperience.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace
{

// Each country's national modifier with the triggered modifiers that hold
// (a loaded game keeps those it saved until the monthly step), and its
// sliders once with a zero budget, so that their needs are known before the
// first day; a new game first takes its shares from the demand for consumer
// goods.
void PrimeSliders(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index)) {
            country->UpdateRelationLists();
            if (state.IsLoadedFromSave())
                country->RestoreSavedHighestThreat();
            else
                country->UpdateTriggeredModifiers();
            country->UpdateGlobalModifier();
            country->PrimeSliders(!state.IsLoadedFromSave());
        }
    }
}

// Armies carried by a fleet or air units, and air groups based on a ship,
// were saved inside their carrier; they go back under their commanders, at
// their places, once every unit is read.
void ResolveParentLinks(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr)
            continue;
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next)
            node->value->ResolveParentLink();
        RestoreChildOrder(country->GetUnits());
    }
    ForgetReadChildPlaces();
}

// A new game's units bring their stock of days from their countries' pools
// into the provinces they stand in.
void DepositStartingSupplies(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (CProvince* location = node->value->GetLocationProvince())
                node->value->DepositSupplies(*location);
        }
    }
}

// A new game's countries read their orders of battle; their ranked leaders
// take up service, every unit without a name or a leader gets one, and units
// standing where their country has no access are expelled.
void LoadOrdersOfBattle(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* country = state.GetCountryByIndex(index);
        if (!country)
            continue;
        country->LoadOrderOfBattle();
        country->RebuildActiveLeaders();
        for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            if (unit.GetName().IsEmpty())
                unit.SetName(country->GetUnitName(unit, unit.GetLocationProvince()));
            if (!unit.HasLeader())
                unit.AutoAssignLeader();
        }
        country->UpdateUnitTotals();
        CUnitList(country->GetUnits()).ExpelFromInaccessibleProvinces();
    }
}

// A new game's sub-units take their countries' start experience, read from
// the national modifiers once their totals are made.
void GiveEveryStartExperience(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (const CCountry* country = state.GetCountryByIndex(index))
            GiveStartExperience(*country);
    }
}

// A new game's fleets and air groups take their owners' nearest bases once
// the countries' base lists are built; a loaded game keeps the saved ones.
void AssignNearestBases(const CCurrentGameState& state)
{
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next)
            node->value->AssignNearestBase();
    }
}

// A new game's first day of goods and supply, with new convoys sailing full.
void RunFirstDay(CCurrentGameState& state, CKovIdler& idler)
{
    DepositStartingSupplies(state);
    idler.SetStartingUp(true);
    state.MoveFirstDayGoods();
    idler.SetStartingUp(false);
    state.UpdateAllSupplyLevels();
}

} // namespace

// The scenario's own entries stay in the history database, so a province's
// history may hold none for the rebels' hold: it then gets one, which the
// rebels' months of control count from.
void DateRebelControlFromTheStart(const CCurrentGameState& state)
{
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        CProvince* province = state.GetProvince(id);
        if (!province || !province->GetController().IsRebelTag())
            continue;
        CControllerChange* found = nullptr;
        for (const auto* node = province->GetHistory().GetEntries().GetHead(); node && !found; node = node->next) {
            auto* change = dynamic_cast<CControllerChange*>(node->value);
            if (change && change->GetNewValue() == province->GetController())
                found = change;
        }
        if (found) {
            found->SetDate(state.GetDate());
            continue;
        }
        auto* entry = new CControllerChange(province);
        entry->SetNewValue(province->GetController());
        province->AddHistoryEntry(entry, state.GetDate());
    }
}

void StartGameModel(CCurrentGameState& state, CKovIdler& idler, TTimer& timer)
{
    CLoadSteps steps(timer);
    steps.TakeTimingPoint();
    const bool newGame = !state.IsLoadedFromSave();
    if (!newGame)
        state.ResumeCommandsInFlight();
    GetHistoryDataBase().MoveToGameState(state.GetDate());
    BuildAllOwnerAreas();
    RebuildAreaGroups();
    steps.LogTiming("Moving History to Gamestate<");
    state.StartProvinceTime();
    if (newGame) {
        DateRebelControlFromTheStart(state);
        LoadOrdersOfBattle(state);
    }
    ResolveParentLinks(state);
    state.PrepareCountriesForNewGame();
    PrimeSliders(state);
    if (newGame)
        AssignNearestBases(state);
    state.RefreshModifierTotals();
    if (newGame)
        GiveEveryStartExperience(state);
    // After the sliders' priming, which builds the relation lists that
    // intel shares with friends.
    state.RecomputeIntel();
    if (!newGame)
        state.ApplySavedIntel();
    state.CheckConsistency();
    steps.LogTiming("Knowledge refreshment<");
    state.BuildSupplyNetwork();
    state.RebuildConvoyLinks();
    if (newGame)
        RunFirstDay(state, idler);
    steps.LogTiming(" processed supplies <");
    if (newGame && !state.IsTutorial())
        state.WarmUpWeather();
    steps.LogTiming(" processed weather <");
    state.SetHasInterface(true);
    state.SetInPlay(true);
    state.StartAI();
    steps.LogTiming("AI Started<");
}

void RunGameModelFrame(CCurrentGameState& state, float seconds, const std::function<void()>& updateSession)
{
    if (seconds > 0.0f)
        state.AdvanceClock(seconds);
    updateSession();
    state.RunAllAIJobs();
    updateSession();
}
