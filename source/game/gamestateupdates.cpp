#include <algorithm>
#include <utility>

#include "morvanelib/core/random.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/events/eventregistry.h"
#include "source/game/gamestate.h"
#include "source/game/provincepass.h"
#include "source/map/building.h"
#include "source/map/climateclock.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/unit.h"
#include "source/units/unitupdate.h"

bool CCurrentGameState::IsTickMaster() const
{
    const CSession* session = GetCurrentSession();
    return session != nullptr && session->IsHost();
}

void CCurrentGameState::Post(std::unique_ptr<CCommand> command)
{
    if (CSession* session = GetCurrentSession())
        session->PostCommand(command.release());
}

void CCurrentGameState::RunProvinceSteps(int firstId, void (CProvince::*step)())
{
    ForEachProvinceFrom(*this, firstId, [step](CProvince& province) { (province.*step)(); });
}

template <typename Step>
void CCurrentGameState::RunCountrySteps(int firstIndex, Step step)
{
    for (int index = firstIndex; index < GetNumCountries(); ++index) {
        if (CCountry* country = GetCountryByIndex(index))
            step(*country);
    }
}

void CCurrentGameState::RecomputeRelationsAndIntel()
{
    RunCountrySteps(0, [](CCountry& country) { country.UpdateRelationLists(); });
    RecomputeIntel();
}

void CCurrentGameState::StartProvinceTime()
{
    RunProvinceSteps(0, &CProvince::UpdateLatitudeFactor);
    RunProvinceSteps(0, &CProvince::UpdateSeason);
    RunProvinceSteps(0, &CProvince::UpdateNight);
    // The totals are not saved: a loaded game rebuilds them as the running
    // one has them.
    RunProvinceSteps(0, &CProvince::RecalculateModifiers);
    if (!IsLoadedFromSave())
        RunProvinceSteps(1, &CProvince::StartHistoricalRevolt);
}

void CCurrentGameState::PrepareCountriesForNewGame()
{
    if (!IsLoadedFromSave())
        RunCountrySteps(0, [](CCountry& country) {
            country.GrantStartingResearch();
            country.PrepareNewGame();
        });
}

void CCurrentGameState::WarmUpWeather()
{
    constexpr int kWarmUpHours = 240;
    for (int round = 0; round < kWarmUpHours; ++round) {
        GetWeather().HourlyUpdate();
        ForEachProvinceFrom(*this, 0, [](CProvince& province) { province.GetWeather().HourlyUpdate(province); });
    }
}

void CCurrentGameState::HourlyUpdate()
{
    SetClimateClock(GetDate());
    if (IsSupplyChanged())
        RecomputeSupplyDistances();
    GetWeather().HourlyUpdate();
    ClearFactionProgress();
    RebuildConvoyLinks();
    RunCountrySteps(0, [](CCountry& country) {
        country.HourlyUpdate();
        RunHourlyUnitUpdates(country.GetUnits());
    });
    RunProvinceSteps(0, &CProvince::HourlyUpdate);
    HourlyCombatUpdate(GetCurrentIdler());
    RebuildConvoyLinks();
    DeleteQueuedUnits();
    // In a tutorial the AI answers its proposals at once instead of working.
    if (IsTutorial())
        AnswerAIProposalsForTutorial();
    else
        QueueHourlyAIWork();
}

void CCurrentGameState::AnswerAIProposalsForTutorial()
{
    RunCountrySteps(0, [this](CCountry& country) {
        if (GetController(country.GetCountryTag().GetIndex()) == kAIController)
            country.AnswerPendingActionsForTutorial();
    });
}

void CCurrentGameState::QueueHourlyAIWork()
{
    SetUnitCreationFlag(true);
    for (const std::unique_ptr<CKovAI>& ai : m_aiObjects) {
        const CCountry* country = GetCountryByIndex(ai->GetCountryIndex());
        if (country != nullptr && country->Exists())
            QueueAIJob(*ai);
    }
    SetUnitCreationFlag(false);
}

void CCurrentGameState::MoveDailyGoods()
{
    if (IsSupplyChanged())
        RecomputeSupplyDistances();
    SortProvinceOrder();
    RegisterSupplyDemand();
    RunCountrySteps(0, [](CCountry& country) { country.ResetDailyUsage(); });
    DailySupplyFlow();
    RunCountrySteps(0, [](CCountry& country) { country.ResetDailyTrade(); });
    RebuildConvoyLinks();
}

// Before the first day, its goods move in passes so that supplies stand
// along the network and the convoys sail from the first day; in the second
// pass the countries set up their convoys whatever their switches. A
// tutorial takes one pass.
void CCurrentGameState::MoveFirstDayGoods()
{
    constexpr int kFirstDayPasses = 5;
    constexpr int kConvoyPass = 2;
    const int passes = IsTutorial() ? 1 : kFirstDayPasses;
    for (int pass = 1; pass <= passes; ++pass) {
        MoveDailyGoods();
        if (pass == kConvoyPass)
            RunCountrySteps(0, [](CCountry& country) { country.StartConvoys(); });
        RunCountrySteps(0, [](CCountry& country) { country.UpdateConvoys(); });
    }
}

// The null province at index 0 takes no daily step.
void CCurrentGameState::DailyUpdate()
{
    MoveDailyGoods();
    RunCountrySteps(0, [this](CCountry& country) {
        country.DailyUpdate(*this);
        RunDailyUnitUpdates(country.GetUnits());
    });
    DeleteQueuedUnits();
    ForEachProvinceFrom<EProvinceReads::kDaily>(*this, 1, [](CProvince& province) { province.DailyUpdate(); });
    RunRebelFactionsDaily();
    if (!IsTutorial())
        DailyEventPulse();
    RecomputeIntel();
    RefreshStaleModifierTotals();
}

// The national modifiers sum the provinces' totals, and the provinces'
// revolt-risk copies read the national revolt risk back. Built first from
// empty province totals, then in rounds until no national revolt risk moves,
// the totals follow from the game's sources alone, never from the totals the
// last rebuild left: a loaded game, which has no last rebuild, builds the
// same. Two rounds settle them unless the revolt-risk modifier itself carries
// a national revolt risk; the bound ends that loop.
void CCurrentGameState::RefreshModifierTotals()
{
    constexpr int kMostProvinceRounds = 4;
    // The rebuild notes the expiries of the modifiers it keeps.
    m_nextTimedExpiry = TimedModifierNeverExpiring();
    RunProvinceSteps(0, &CProvince::ClearModifierTotals);
    RunCountrySteps(0, [](CCountry& country) { country.UpdateGlobalModifier(); });
    for (int round = 0; round < kMostProvinceRounds; ++round) {
        RunProvinceSteps(0, &CProvince::RecalculateModifiers);
        // Marked again by a national revolt risk that moves.
        m_modifierTotalsStale = false;
        RunCountrySteps(0, [](CCountry& country) { country.UpdateGlobalModifier(); });
        if (!m_modifierTotalsStale)
            break;
    }
    m_modifierTotalsStale = false;
    m_staleProvinceTotals.clear();
    m_staleNationalModifiers.clear();
}

void CCurrentGameState::MarkProvinceTotalsStale(int provinceId)
{
    m_staleProvinceTotals.push_back(provinceId);
}

void CCurrentGameState::MarkNationalModifierStale(int countryIndex)
{
    m_staleNationalModifiers.push_back(countryIndex);
}

// A loaded game rebuilds the totals whole; the running game reaches the same
// totals by rebuilding only what changed.
void CCurrentGameState::RefreshStaleModifierTotals()
{
    if (m_modifierTotalsStale || HasExpiryPassed(m_nextTimedExpiry, GetDate()))
        RefreshModifierTotals();
    else if (!m_staleProvinceTotals.empty() || !m_staleNationalModifiers.empty())
        RefreshMarkedModifierTotals();
}

// While no national revolt risk moves and no province's totals hold one, the
// whole rebuild takes one round whose provinces read the revolt risks alone:
// the unmarked provinces and countries come out as they stand. The marked
// countries go first, so that a revolt risk that moves leaves the whole
// rebuild to change the provinces, in its order.
void CCurrentGameState::RefreshMarkedModifierTotals()
{
    // Rebuilt alone, a province that holds a national revolt risk asks for
    // the whole rebuild anyway.
    if (std::any_of(m_staleProvinceTotals.begin(), m_staleProvinceTotals.end(), [this](int id) {
            const CProvince* province = GetProvince(id);
            return province != nullptr && province->GetModifiers().GetValue(kModifierGlobalRevoltRisk) != CFixedPoint();
        })) {
        RefreshModifierTotals();
        return;
    }
    std::vector<int> provinces;
    provinces.swap(m_staleProvinceTotals);
    std::vector<int> countries;
    countries.swap(m_staleNationalModifiers);
    if (!RebuildNationalModifiers(countries)) {
        RefreshModifierTotals();
        return;
    }
    std::sort(provinces.begin(), provinces.end());
    provinces.erase(std::unique(provinces.begin(), provinces.end()), provinces.end());
    for (const int id : provinces) {
        CProvince* province = GetProvince(id);
        if (province == nullptr)
            continue;
        province->RecalculateModifiers();
        if (const CCountry* controller = CountryOf(province->GetController()))
            countries.push_back(controller->GetCountryTag().GetIndex());
    }
    m_staleProvinceTotals.clear();
    if (m_modifierTotalsStale || !RebuildNationalModifiers(countries))
        RefreshModifierTotals();
}

bool CCurrentGameState::RebuildNationalModifiers(std::vector<int> countries)
{
    std::sort(countries.begin(), countries.end());
    countries.erase(std::unique(countries.begin(), countries.end()), countries.end());
    for (const int index : countries) {
        if (CCountry* country = GetCountryByIndex(index))
            country->UpdateGlobalModifier();
    }
    return !m_modifierTotalsStale;
}

void CCurrentGameState::NoteTimedModifierExpiry(const CKovDate& expiry)
{
    m_nextTimedExpiry = EarlierExpiry(m_nextTimedExpiry, expiry);
}

// The null province at index 0 takes no monthly step.
void CCurrentGameState::MonthlyUpdate()
{
    RecountBuildings();
    RunProvinceSteps(1, &CProvince::MonthlyUpdate);
    RunCountrySteps(1, [](CCountry& country) { country.MonthlyUpdate(); });
    // The month's war exhaustion and neutrality change after the national
    // modifiers that read them were rebuilt.
    SetModifierTotalsStale();
    RebuildEventCandidates();
    RunRebelFactionsMonthly();
}

// The null country at index 0 is sampled too.
void CCurrentGameState::YearlyUpdate()
{
    const int year = GetDate().GetYear();
    RunCountrySteps(0, [this, year](CCountry& country) {
        GetNationSizeStatistics().TakeYearlySample(country.GetCountryTag().GetLetters(),
                                                   country.GetOwnedProvinces().GetSize(), year);
    });
    ++m_yearCount;
}

void CCurrentGameState::RecountBuildings()
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 0; index < buildings.GetBuildingCount(); ++index)
        buildings.GetBuilding(index)->ResetProvinceCount();
    for (int id = 0; id < GetNumProvinces(); ++id) {
        const CProvince* province = GetProvince(id);
        for (int index = 0; province && index < buildings.GetBuildingCount(); ++index) {
            CBuilding* building = buildings.GetBuilding(index);
            if (province->HasBuilding(building))
                building->AddProvince();
        }
    }
}
