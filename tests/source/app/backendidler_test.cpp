/*
 * Checks how factions are ranked at the end of a game, when a lead counts as a win and which music
 * plays. The factions are built on a null pointer and given nothing but a progress value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/app/backendidler.h"
#include "source/economy/faction.h"

namespace
{

std::unique_ptr<CFaction> MakeFaction(int progress)
{
    auto faction = std::make_unique<CFaction>(nullptr);
    faction->SetProgress(CFixedPoint(progress));
    return faction;
}

TEST(BackEndRankingTest, FactionsRankByValueAndEqualOnesKeepTheirOrder)
{
    const auto first = MakeFaction(10);
    const auto second = MakeFaction(30);
    const auto third = MakeFaction(10);
    const auto fourth = MakeFaction(30);
    const std::vector<CFaction*> ranked = RankFactions({first.get(), second.get(), third.get(), fourth.get()});
    // Progress 10, 30, 10, 30 comes out as second, fourth, first, third, so a tie must not be
    // reordered by the sort.
    EXPECT_EQ(ranked, (std::vector<CFaction*>{second.get(), fourth.get(), first.get(), third.get()}));
    EXPECT_TRUE(RankFactions({}).empty());
}

TEST(BackEndRankingTest, OnlyALeadAboveHalfIsWon)
{
    struct CCase
    {
        int raw;
        bool won;
    };
    // Raw 50000 is exactly half and does not win; one raw step more does, so the comparison is
    // strict.
    for (const CCase& test : {CCase{50000, false}, CCase{50001, true}, CCase{49999, false}, CCase{100000, true}})
        EXPECT_EQ(HasFactionWon(CFixedPoint::FromRawSaturated(test.raw)), test.won) << test.raw;
}

TEST(BackEndRankingTest, TheLeadersPlayerHearsTheMarchOthersTheLamentAndNoneAtVolumeZero)
{
    const auto leader = MakeFaction(60);
    const auto other = MakeFaction(20);
    EXPECT_EQ(ChooseEndMusic(leader.get(), *leader, 100.0f), CString("music\\victorymarchverdi.mp3"));
    EXPECT_EQ(ChooseEndMusic(other.get(), *leader, 100.0f), CString("music\\diesiraeintro.mp3"));
    // A null faction counts as not leading.
    EXPECT_EQ(ChooseEndMusic(nullptr, *leader, 100.0f), CString("music\\diesiraeintro.mp3"));
    EXPECT_TRUE(ChooseEndMusic(leader.get(), *leader, 0.0f).IsEmpty());
}

} // namespace
