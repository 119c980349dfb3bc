#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/gui.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/config/selection.h"
#include "source/game/commandtable.h"
#include "source/game/idcounters.h"
#include "source/game/player.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/app/unitprojections.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/source/units/orderworld.h"

namespace {

// The screen of Germany's player, keeping the sounds it is asked to play.
class COrdersIdler : public CPlayerIdler
{
public:
    using CPlayerIdler::CPlayerIdler;
    void PlaySound(const CString& name) override { sounds.push_back(name.GetString()); }

    std::vector<std::string> sounds;
};

// Right-clicks on the map with a unit selected, in an offline game that
// hosts itself and runs what is posted: Germany is played here, France on
// another machine. The map knows the units' decals.
class UnitOrdersTest : public TRenderMapTest<COrderWorldTest>
{
protected:
    void SetUp() override
    {
        TRenderMapTest<COrderWorldTest>::SetUp();
        std::ofstream("projections.gfx") << kUnitProjectionTypes;
        ASSERT_TRUE(m_graphics->ReadTypeFile("projections.gfx"));
        InitKeywordTree();
        RegisterAllCommands();
        MakeArea({kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark, kRiverbend, kMidfield,
                  kSandreach});
        m_screen = std::make_unique<COrdersIdler>(Tag(kGer));
        m_screen->SetSession(&m_session);
        AddPlayer("Anna", 1, kGer, CGameState::kLocalController);
        AddPlayer("Bert", 2, kFra, CGameState::kRemoteController);
    }

    static void AddPlayer(const char* name, int machine, int country, int controller)
    {
        CPlayer player(name, machine);
        player.tag = Tag(country);
        GetCurrentGameState().AddPlayer(player);
        GetCurrentGameState().SetController(player.tag, controller);
    }

    void TearDown() override
    {
        m_selection.Clear();
        DestroyCommandRegistry();
        Country(kGer).Reset();
        Country(kFra).Reset();
        TRenderMapTest<COrderWorldTest>::TearDown();
    }

    // A registered unit on the screen, selected when it is Germany's.
    template <typename TUnit>
    TUnit& Selected(int country, int province)
    {
        auto* unit = new TUnit();
        unit->SetIdler(m_screen.get());
        unit->SetOwner(Tag(country));
        AddSubUnitOf(*unit, m_brigade);
        unit->SetLocation(&Province(province));
        Country(country).AddUnit(unit);
        RegisterUnitIdentity(*unit);
        if (unit->CanBeSelected())
            m_selection.Add(unit);
        return *unit;
    }

    // A command as it went out: its type and the pairs it wrote.
    struct CPosted
    {
        int type = 0;
        std::string text;
    };

    // Right-clicks the province; the commands posted, which the game then
    // runs.
    std::vector<CPosted> ClickPosting(CUnit& unit, int province, int modifier = 0)
    {
        unit.ShowOrders(&Province(province), modifier);
        m_session.GetConnection().Update(false);
        std::vector<CPosted> posted;
        for (const auto* node = m_session.GetConnection().GetReceivedCommands().GetHead(); node; node = node->next)
            posted.push_back({node->value->GetType(), WriteToText(*node->value)});
        m_session.Update();
        return posted;
    }

    int Click(CUnit& unit, int province, int modifier = 0)
    {
        return static_cast<int>(ClickPosting(unit, province, modifier).size());
    }

    static void SetPath(CUnit& unit, int province)
    {
        CList<int> path;
        path.AddTail(province);
        unit.SetPath(path);
    }

    // How many decals of the type lie in the province.
    std::size_t Decals(const char* type, int province) const
    {
        return FindProjections(*m_graphicalMap, type, province).size();
    }

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}, {kStatMaximumSpeed, 1}});
    CSession m_session{OfflineSessionParameters("SESSION")};
    std::unique_ptr<COrdersIdler> m_screen;
    CSelection m_selection;
};

TEST_F(UnitOrdersTest, AnArmyIsSentOnAndStoppedWhereItStands)
{
    CArmy& army = Selected<CArmy>(kGer, kRiverbend);
    EXPECT_EQ(m_screen->sounds, std::vector<std::string>{"army_selected"});
    EXPECT_EQ(Click(army, kSandreach), 1);
    ASSERT_FALSE(army.GetPath().IsEmpty());
    EXPECT_EQ(army.GetPath().GetTailData(), kSandreach);
    EXPECT_EQ(m_screen->sounds.back(), "army_move");
    EXPECT_EQ(Decals("legal_selection_projection", kSandreach), 1u);

    EXPECT_EQ(Click(army, kRiverbend), 1);
    EXPECT_TRUE(army.GetPath().IsEmpty()) << "cancelled";
}

// The move names the unit, where it goes and where it stands; a plain click
// replaces the route, the modifier's appends to it, and neither asks for a
// safe or avoiding search.
TEST_F(UnitOrdersTest, TheMoveCommandClearsTheRouteOnlyOnAPlainClick)
{
    CArmy& army = Selected<CArmy>(kGer, kRiverbend);
    const std::string unit = "id=" + std::to_string(army.GetID().number);
    for (const int modifier : {0, 1}) {
        const std::vector<CPosted> posted = ClickPosting(army, kSandreach, modifier);
        ASSERT_EQ(posted.size(), 1u) << modifier;
        EXPECT_EQ(posted[0].type, CMoveCommand::kType) << modifier;
        const std::string& text = posted[0].text;
        EXPECT_NE(text.find(unit, text.find("unit=")), std::string::npos) << text;
        for (const char* pair : {"province=10", "location=8"})
            EXPECT_NE(text.find(pair), std::string::npos) << pair << " in " << text;
        EXPECT_EQ(text.find("clear=yes") != std::string::npos, modifier == 0) << text;
        EXPECT_EQ(text.find("safe="), std::string::npos) << text;
        EXPECT_EQ(text.find("avoid="), std::string::npos) << text;
    }
}

TEST_F(UnitOrdersTest, AFleetIsRefusedLandWithoutAPortAndStoppedOnItsOwnSea)
{
    CNavy& fleet = Selected<CNavy>(kGer, kOpenSea);
    EXPECT_EQ(Click(fleet, kHighcrag, 1), 0);
    EXPECT_EQ(m_screen->sounds.back(), "error");
    EXPECT_EQ(Decals("illegal_selection_projection", kHighcrag), 1u);

    SetPath(fleet, kNarrows);
    const std::vector<CPosted> posted = ClickPosting(fleet, kOpenSea);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, CCancelMovementCommand::kType);
    EXPECT_TRUE(fleet.GetPath().IsEmpty()) << "cancelled";
}

// The fleet's plain click opens the naval orders view; with the modifier it
// is sent at once.
TEST_F(UnitOrdersTest, AFleetIsSentWithTheModifierElseItsViewOpens)
{
    CNavy& fleet = Selected<CNavy>(kGer, kOpenSea);
    EXPECT_EQ(Click(fleet, kNarrows), 0);
    EXPECT_EQ(Decals("legal_selection_projection", kNarrows), 0u) << "the view opens: no projection, no move";
    EXPECT_EQ(Click(fleet, kNarrows, 1), 1);
    EXPECT_EQ(m_screen->sounds.back(), "navy_move");
    EXPECT_EQ(Decals("legal_selection_projection", kNarrows), 1u);
}

// In the GUI's order mode the player's army only opens its orders dialog
// (here there is no in-game screen to show it): no move, no cancel, no
// projection, no sound. Another country's army is still left alone.
TEST_F(UnitOrdersTest, InOrderModeAnArmyIsNeitherSentNorStopped)
{
    CGui gui(nullptr);
    gui.SetOrderMode(true);
    CArmy& army = Selected<CArmy>(kGer, kRiverbend);
    SetPath(army, kSandreach);
    EXPECT_EQ(Click(army, kMidfield), 0);
    EXPECT_EQ(Click(army, kRiverbend), 0);
    EXPECT_EQ(army.GetPath().GetTailData(), kSandreach);
    EXPECT_EQ(Decals("legal_selection_projection", kMidfield) + Decals("illegal_selection_projection", kMidfield), 0u);
    EXPECT_EQ(m_screen->sounds, std::vector<std::string>{"army_selected"});

    CArmy& foreign = Selected<CArmy>(kFra, kMidfield);
    EXPECT_EQ(Click(foreign, kSandreach), 0);
    EXPECT_TRUE(foreign.GetPath().IsEmpty());
}

// Another machine's unit, or one on no screen, is never ordered from here.
TEST_F(UnitOrdersTest, NoOrderGoesOutForAnotherMachinesUnitOrWithoutAScreen)
{
    CArmy& foreign = Selected<CArmy>(kFra, kMidfield);
    EXPECT_EQ(Click(foreign, kSandreach), 0);
    EXPECT_TRUE(foreign.GetPath().IsEmpty());
    EXPECT_EQ(Click(foreign, kMidfield), 0) << "nor a cancel";
    EXPECT_EQ(m_screen->sounds, std::vector<std::string>{}) << "no sound for a unit not the player's";

    CArmy& own = Selected<CArmy>(kGer, kRiverbend);
    own.SetIdler(nullptr);
    EXPECT_EQ(Click(own, kSandreach), 0);
}

} // namespace
