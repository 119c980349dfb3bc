/*
 * Asks the sample world which moves between sea provinces are open to a country, and how wars and
 * the control of a strait's shore change the answer. SetUp starts a new game for each test; a test
 * then enters a war or changes a controller directly in the game state and queries the provinces
 * again, with no game time passing in between.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Sea provinces, blockers and land of the sample world (game/map).
constexpr int kAlboranSea = 386;
constexpr int kGulfOfCadiz = 362;
constexpr int kAegeanSea = 397;
constexpr int kWesternBlackSea = 402;
constexpr int kWesternBaltic = 371;
constexpr int kSouthernBaltic = 372;
constexpr int kKattegat = 370;
constexpr int kSeville = 71;
constexpr int kMadrid = 76;

class StraitsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    CProvince& Province(int id) const { return *m_game.GetState().GetProvince(id); }
    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }

    // Each country keeps its own relation to the other, so the war is entered on both sides. The
    // relations receive the address of the fixture's one war object.
    void DeclareWar(const char* a, const char* b)
    {
        Tag(a).GetCountry()->GetRelation(Tag(b))->SetWar(&m_war);
        Tag(b).GetCountry()->GetRelation(Tag(a))->SetWar(&m_war);
    }

    bool Open(const char* country, int from, int to) const
    {
        return Province(from).IsSeaConnectionOpen(Tag(country), Province(to));
    }

    CHeadlessGame m_game;
    CWar m_war;
};

TEST_F(StraitsTest, TheBlackSeaIsClosedToTheEnemiesOfItsBlocker)
{
    EXPECT_TRUE(Open("SOV", kAegeanSea, kWesternBlackSea));
    DeclareWar("SOV", "TUR");
    EXPECT_FALSE(Open("SOV", kAegeanSea, kWesternBlackSea));
    // The same strait asked about from the Black Sea side: the closure holds in both directions.
    EXPECT_FALSE(Province(kWesternBlackSea).CheckStraits(Tag("SOV"), Province(kAegeanSea)));
    EXPECT_TRUE(Open("ITA", kAegeanSea, kWesternBlackSea));
}

TEST_F(StraitsTest, LeavingTheMediterraneanNeedsGibraltarWhileSuezIsUnnamed)
{
    EXPECT_TRUE(Open("ITA", kAlboranSea, kGulfOfCadiz));
    DeclareWar("ITA", "SPA");
    EXPECT_FALSE(Open("ITA", kAlboranSea, kGulfOfCadiz));
    EXPECT_TRUE(Province(kAlboranSea).IsPassageBlockedFor(Tag("ITA")));
    // The block belongs to the sea at the passage. A war with SPA does not touch the Aegean.
    EXPECT_FALSE(Province(kAegeanSea).IsPassageBlockedFor(Tag("ITA")));
    EXPECT_TRUE(Open("FRA", kAlboranSea, kGulfOfCadiz));
}

TEST_F(StraitsTest, RebelsHoldingABlockerCloseItsPassageToEveryone)
{
    m_game.GetState().SetInPlay(true);
    Province(kSeville).SetController(Tag("REB"), m_game.GetState().GetDate(), false, false);
    // No war is declared here. Control by the rebels is enough, and SPA itself is shut out too.
    for (const char* country : {"FRA", "SPA", "ENG"})
        EXPECT_FALSE(Open(country, kAlboranSea, kGulfOfCadiz)) << country;
}

TEST_F(StraitsTest, WithinOneSeaAndOutsideTheInnerSeasEveryMoveIsOpen)
{
    DeclareWar("GER", "DAN");
    EXPECT_TRUE(Open("GER", kWesternBaltic, kSouthernBaltic));
    EXPECT_FALSE(Open("GER", kWesternBaltic, kKattegat));
    EXPECT_TRUE(Open("SWE", kWesternBaltic, kKattegat));
    // Both ends lie outside the inner seas, so the war with DAN does not matter.
    EXPECT_TRUE(Open("GER", kGulfOfCadiz, kKattegat));
    // Madrid is on land, so no sea connection starts there, although SPA is at war with nobody
    // here.
    EXPECT_FALSE(Open("SPA", kMadrid, kGulfOfCadiz));
}

} // namespace
