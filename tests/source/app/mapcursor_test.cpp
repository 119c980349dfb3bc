/*
 * Checks which cursor the map shows for a selected unit over a target, and which province the map
 * marks as selected. The fixture builds a small world with one German army and one German fleet,
 * and the tests change holders, access, war and unit places step by step, asking for the cursor
 * after each change. Since the steps build on each other, their order within a test matters. The
 * last test asks for the marked province instead and needs no unit until its end.
 */
#include "source/app/mapcursor.h"

#include <gtest/gtest.h>

#include "source/config/selection.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

namespace
{

// Germany plays; France holds Eastmark, Italy Riverbend, Stonepeak has no
// owner, and the Isle is a German port.
class MapCursorTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        // Long after the last wars' truces.
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
        // The same country is given twice, so owner and controller agree. Zero for both leaves a
        // province without either.
        SetHolders(kEastmark, kFra, kFra);
        SetHolders(kRiverbend, kIta, kIta);
        SetHolders(kStonepeak, 0, 0);
        // One level of naval base is what makes the Isle a port here. No other province gets one,
        // so the land used below has no port.
        Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
        Place(m_army, kGer, kWestmark);
        Place(m_fleet, kGer, kNarrows);
    }

    // The units leave the map before the map goes.
    void TearDown() override
    {
        m_army.SetLocation(nullptr);
        m_fleet.SetLocation(nullptr);
        CUnitWorldTest::TearDown();
    }

    int Cursor(const CUnit& selected, const CSelectable* picked) const
    {
        // The selected unit is also passed as the unit in the panel. The fleet test calls the
        // function directly to pass null there.
        return ChooseTargetCursor(selected, &selected, picked, Tag(kGer));
    }

    // The access is set on Germany's relation with the other country, and it stays for the rest of
    // the test.
    void GiveAccessFrom(int country) { Country(kGer).GetRelation(Tag(country))->SetMilitaryAccess(true); }

    CArmy m_army;
    CNavy m_fleet;
};

TEST_F(MapCursorTest, OverNothingOrOwnUnitsUnitsShowTheSelectedCursor)
{
    EXPECT_EQ(Cursor(m_army, nullptr), kSelectedCursor);
    CArmy other;
    Place(other, kGer, kMidfield);
    EXPECT_EQ(Cursor(m_army, &other), kSelectedCursor);
    // An own unit under the pointer gives the same cursor even when it is of the other kind.
    EXPECT_EQ(Cursor(m_fleet, &other), kSelectedCursor);
}

TEST_F(MapCursorTest, ForeignUnitsAreAttackedByTheirOwnKindAtWarAndPassedWithAccess)
{
    CArmy army;
    CNavy navy;
    Place(army, kFra, kEastmark);
    Place(navy, kFra, kOpenSea);
    EXPECT_EQ(Cursor(m_army, &army), kNoMoveCursor) << "no relation";
    GiveAccessFrom(kFra);
    EXPECT_EQ(Cursor(m_army, &army), kFriendlyMoveCursor);
    EXPECT_EQ(Cursor(m_army, &navy), kNoMoveCursor) << "access passes armies only";
    // The access given above is still in force, so the attack cursor over the same army shows that
    // war comes before access.
    DeclareWar(kGer, kFra);
    EXPECT_EQ(Cursor(m_army, &army), kAttackMoveCursor);
    EXPECT_EQ(Cursor(m_army, &navy), kNoMoveCursor) << "an army cannot fight a navy";
    EXPECT_EQ(Cursor(m_fleet, &navy), kAttackMoveCursor);
    EXPECT_EQ(Cursor(m_fleet, &army), kNoMoveCursor);
}

TEST_F(MapCursorTest, AnArmyMovesByTheLandsControllerAndOwner)
{
    EXPECT_EQ(Cursor(m_army, &Province(kMidfield)), kFriendlyMoveCursor) << "own land";
    EXPECT_EQ(Cursor(m_army, &Province(kStonepeak)), kFriendlyMoveCursor) << "unowned land, no relation";
    EXPECT_EQ(Cursor(m_army, &Province(kRiverbend)), kNoMoveCursor) << "owned land, no relation";
    // Access is the only change between the two checks of Riverbend, so it alone turns the refusal
    // into a move.
    GiveAccessFrom(kIta);
    EXPECT_EQ(Cursor(m_army, &Province(kRiverbend)), kFriendlyMoveCursor);
    DeclareWar(kGer, kFra);
    EXPECT_EQ(Cursor(m_army, &Province(kEastmark)), kAttackMoveCursor);
    // The German fleet lies in the Narrows and not here, so there is nothing for the army to
    // board.
    EXPECT_EQ(Cursor(m_army, &Province(kOpenSea)), kNoMoveCursor) << "no own fleet to board";
}

TEST_F(MapCursorTest, AnArmyAtSeaLandsOnlyInAPortItMayEnter)
{
    m_army.SetLocation(&Province(kNarrows));
    EXPECT_EQ(Cursor(m_army, &Province(kIsle)), kEmbarkCursor);
    EXPECT_EQ(Cursor(m_army, &Province(kMidfield)), kNoMoveCursor) << "no port";
    // The port itself stays and only its holder changes, so the refusal is due to the missing
    // access. The check of Midfield above fails the other way: it is own land, but has no port.
    SetHolders(kIsle, kIta, kIta);
    EXPECT_EQ(Cursor(m_army, &Province(kIsle)), kNoMoveCursor) << "a foreign port without access";
}

TEST_F(MapCursorTest, AFleetNeedsAnOpenSeaRouteAndAttacksAnEnemyNavy)
{
    EXPECT_EQ(Cursor(m_fleet, &Province(kOpenSea)), kFriendlyMoveCursor);
    EXPECT_EQ(Cursor(m_fleet, &Province(kIsle)), kFriendlyMoveCursor) << "own port";
    // Midfield is German, which is enough for an army, but a fleet also needs a port there.
    EXPECT_EQ(Cursor(m_fleet, &Province(kMidfield)), kNoMoveCursor) << "land without a port";
    EXPECT_EQ(ChooseTargetCursor(m_fleet, nullptr, &Province(kOpenSea), Tag(kGer)), kNoMoveCursor)
        << "no unit in the panel to sail from";
    CNavy enemy;
    Place(enemy, kFra, kOpenSea);
    // The same sea gave a friendly move at the start of the test. Only the French navy and the war
    // are new, and together they turn it into an attack.
    DeclareWar(kGer, kFra);
    EXPECT_EQ(Cursor(m_fleet, &Province(kOpenSea)), kAttackMoveCursor);
}

// Only one province alone, still marked, is marked on the map, and not while
// a box is drawn or a drag runs.
TEST_F(MapCursorTest, TheMapMarksOneSelectedProvinceAlone)
{
    CSelection selection;
    EXPECT_EQ(MarkedProvinceOf(selection, false, false), 0) << "nothing selected";
    selection.Add(&Province(kEastmark));
    // The first flag stands for a box being drawn and the second for a running drag. Either of
    // them alone is enough to give 0.
    EXPECT_EQ(MarkedProvinceOf(selection, false, false), kEastmark);
    EXPECT_EQ(MarkedProvinceOf(selection, true, false), 0) << "a box is drawn";
    EXPECT_EQ(MarkedProvinceOf(selection, false, true), 0) << "a drag runs";
    // The province stays in the selection and loses only its mark, so the two are checked
    // separately.
    Province(kEastmark).SetSelected(false);
    EXPECT_EQ(MarkedProvinceOf(selection, false, false), 0) << "its mark cleared";
    // Marked again before the second province is added, so that the next 0 comes from the number
    // of provinces and not from a missing mark.
    Province(kEastmark).SetSelected(true);
    selection.Add(&Province(kRiverbend));
    EXPECT_EQ(MarkedProvinceOf(selection, false, false), 0) << "two provinces";
    selection.Clear();
    selection.Add(&m_army);
    EXPECT_EQ(MarkedProvinceOf(selection, false, false), 0) << "an army";
    selection.Clear();
}
} // namespace
