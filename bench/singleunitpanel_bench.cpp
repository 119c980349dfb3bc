/*
 * Times the single-unit panel on one heavily loaded theatre, once for an update in place and once
 * for a full rebuild. Both benchmarks build the same fixture, which sets up the war, the AI, the
 * units and the battles before it creates the panel, so the first refresh falls outside the timed
 * loop. The sample world is declared before the fixture and so outlives it, which the fixture's
 * destructor needs to look up the player's country.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/ai/kovai.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/views/singleunitpanel.h"
#include "tests/source/views/recordingunitpanelowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;
constexpr int kChildren = 30;
constexpr int kBattles = 5;
constexpr int kDivisionLevel = 4;

// An automated German theatre of 30 divisions in 5 battles against France,
// shown in the single-unit panel with its status row and boxes.
class CTheatrePanel
{
public:
    CTheatrePanel() : m_screen(true), m_ai("GER", LookupCountryTag("GER").GetIndex())
    {
        m_owner.gui = m_screen.gui.get();
        m_owner.screen = &m_screen.owner;
        m_owner.player = LookupCountryTag("GER");
        const CCountryTag france = LookupCountryTag("FRA");
        // The same war is entered on both sides, because each country holds its own relation
        // towards the other.
        m_owner.player.GetCountry()->GetRelation(france)->SetWar(&m_war);
        france.GetCountry()->GetRelation(m_owner.player)->SetWar(&m_war);
        m_owner.player.GetCountry()->SetAI(&m_ai);
        CArmy& theatre = AddSampleUnit<CArmy>("GER", kBerlin, {"hq_brigade"});
        theatre.SetLevel(0);
        for (int index = 0; index < kChildren; ++index) {
            CArmy& division = AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade"});
            division.SetLevel(kDivisionLevel);
            division.AttachChild(theatre);
        }
        for (int index = 0; index < kBattles; ++index) {
            std::unique_ptr<CCombat> battle = MakeCombat(kCombatLand);
            battle->CreateCombatants();
            battle->SetProvince(theatre.GetLocationProvince());
            battle->GetAttacker()->AddCountry(m_owner.player);
            battle->GetDefender()->AddCountry(france);
            // Only the theatre itself joins, and the same unit attacks in all five battles; its
            // divisions are attached but not added.
            battle->AddAttackerUnit(theatre);
            m_battles.push_back(std::move(battle));
        }
        m_ai.CreateUnitAgent(&theatre);
        m_owner.selection = {&theatre};
        m_panel = std::make_unique<CSingleUnitPanel>(m_owner);
        m_panel->SetUnit(&theatre);
        m_panel->Refresh();
    }
    ~CTheatrePanel()
    {
        // The panel goes first, while its owner, the theatre and the battles it was built on still
        // exist. The battles are ended here but freed later, with the vector.
        m_panel.reset();
        for (std::unique_ptr<CCombat>& battle : m_battles)
            battle->End();
        // The country was given the address of a member, so it must drop it before the members are
        // destroyed.
        m_owner.player.GetCountry()->SetAI(nullptr);
    }

    CSingleUnitPanel& Panel() { return *m_panel; }
    // The next frame frees the released rows of the old list.
    void Frame() { m_screen.gui->HandleInput(nullptr, nullptr, m_events); }

private:
    // Members are destroyed in reverse order, so the screen must stay ahead of the owner, which
    // keeps pointers into it.
    CViewScreen m_screen;
    CRecordingUnitPanelOwner m_owner;
    CWar m_war;
    CKovAI m_ai;
    std::vector<std::unique_ptr<CCombat>> m_battles;
    std::unique_ptr<CSingleUnitPanel> m_panel;
    CInputEventList m_events;
};

void BM_SingleUnitPanelUpdate(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CTheatrePanel theatre;
    for (auto _ : state)
        theatre.Panel().Update();
}
BENCHMARK(BM_SingleUnitPanelUpdate)->Unit(benchmark::kMicrosecond);

void BM_SingleUnitPanelRebuild(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CTheatrePanel theatre;
    for (auto _ : state) {
        theatre.Panel().Rebuild();
        // The frame runs after each rebuild so that released rows do not pile up, but its cost
        // stays out of the measured time.
        state.PauseTiming();
        theatre.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SingleUnitPanelRebuild)->Unit(benchmark::kMillisecond);

} // namespace
