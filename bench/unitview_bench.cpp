#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/views/leaderassignment.h"
#include "source/views/unitview.h"
#include "tests/source/views/recordingunitpanelowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;
constexpr int kBoxes = 50;
constexpr int kLeaders = 500;
constexpr int kDivisionLevel = 4;

CRecordingUnitPanelOwner MakeOwner(const CViewScreen& screen)
{
    CRecordingUnitPanelOwner owner;
    owner.gui = screen.gui.get();
    owner.player = LookupCountryTag("GER");
    return owner;
}

CArmy& AddDivision()
{
    CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade"});
    unit.SetLevel(kDivisionLevel);
    return unit;
}

// A frame of a multiple selection: 50 German divisions' boxes refreshed.
void BM_UnitBoxesRefresh(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CViewScreen screen;
    CRecordingUnitPanelOwner owner = MakeOwner(screen);
    std::vector<std::unique_ptr<CUnitView>> boxes;
    for (int index = 0; index < kBoxes; ++index) {
        CArmy& unit = AddDivision();
        owner.selection.push_back(&unit);
        boxes.push_back(std::make_unique<CUnitView>(unit, owner, false));
    }
    for (auto _ : state) {
        for (const std::unique_ptr<CUnitView>& box : boxes)
            box->Refresh();
    }
}
BENCHMARK(BM_UnitBoxesRefresh)->Unit(benchmark::kMicrosecond);

// Germany's 500 more land leaders while it lives.
class CManyLeaders
{
public:
    CManyLeaders() : m_germany(*LookupCountryTag("GER").GetCountry())
    {
        for (int index = 0; index < kLeaders; ++index) {
            auto leader = std::make_unique<CLeader>();
            leader->AssignNewId();
            leader->SetCountryTag(m_germany.GetCountryTag());
            leader->SetName(CString("Leader ") + CString::FromInt(kLeaders - index));
            leader->SetType(CLeader::kLand);
            leader->SetRank(1 + index % 4);
            leader->SetSkill(index % 6);
            m_germany.AddActiveLeader(leader.get());
            m_leaders.push_back(std::move(leader));
        }
    }
    ~CManyLeaders()
    {
        for (const std::unique_ptr<CLeader>& leader : m_leaders)
            m_germany.RemoveActiveLeader(leader.get());
    }
    CManyLeaders(const CManyLeaders&) = delete;
    CManyLeaders& operator=(const CManyLeaders&) = delete;

private:
    CCountry& m_germany;
    std::vector<std::unique_ptr<CLeader>> m_leaders;
};

// The leader list of a division filled again with 500 more land leaders of
// Germany to choose from, sorted by name and by skill in turn, so that every
// row shows another leader.
void BM_FillLeaderList(benchmark::State& state)
{
    CLoadedSampleWorld world;
    // The game's graphics, which know the portraits' masked shields.
    CViewScreen screen(true);
    CRecordingUnitPanelOwner owner = MakeOwner(screen);
    const CManyLeaders leaders;
    CLeaderAssignmentPanel panel(AddDivision(), owner);
    CInputEventList events;
    bool bySkill = false;
    for (auto _ : state) {
        if (bySkill)
            panel.OnSortSkill();
        else
            panel.OnSortName();
        bySkill = !bySkill;
        benchmark::ClobberMemory();
        state.PauseTiming();
        // The next frame frees the released rows of the old list.
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillLeaderList)->Unit(benchmark::kMillisecond);

// The panel opened on a division with 500 more leaders to choose from: its
// first fill makes every row.
void BM_OpenLeaderPanel(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CViewScreen screen(true);
    CRecordingUnitPanelOwner owner = MakeOwner(screen);
    const CManyLeaders leaders;
    CArmy& unit = AddDivision();
    CInputEventList events;
    for (auto _ : state) {
        auto panel = std::make_unique<CLeaderAssignmentPanel>(unit, owner);
        benchmark::ClobberMemory();
        state.PauseTiming();
        panel.reset();
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLeaderPanel)->Unit(benchmark::kMillisecond);

} // namespace
