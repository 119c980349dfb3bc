#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/id.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/idcounters.h"
#include "source/game/savegamefile.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

class NavalCombatSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(77);
    }

    // The first sea zone of the sample map.
    static CProvince& FirstSea()
    {
        CCurrentGameState& state = GetCurrentGameState();
        for (int id = 1;; ++id) {
            CProvince* province = state.GetProvince(id);
            if (province && !province->IsLand())
                return *province;
        }
    }

    // A fleet of the country in the sea of a battleship and two destroyers.
    static CNavy& Fleet(const char* tag, CProvince& sea)
    {
        auto* fleet = new CNavy();
        fleet->SetOwner(LookupCountryTag(tag));
        fleet->SetName(CString(tag) + " Fleet");
        for (const char* type : {"battleship", "destroyer", "destroyer"})
            RegisterUnitIdentity(AddSubUnitOf(*fleet, *GetSubUnitDataBase().FindByKey(type)));
        RegisterUnitIdentity(*fleet);
        fleet->SetLocation(&sea);
        fleet->SetSupplies(CFixedPoint(1));
        LookupCountryTag(tag).GetCountry()->AddUnit(fleet);
        return *fleet;
    }

    static void FightHours(int hours)
    {
        for (int hour = 0; hour < hours; ++hour)
            GetCurrentGameState().GetCombatManager().HourlyCombatUpdate();
    }

    CHeadlessGame m_game;
};

// Ships made here take their names and saved form from the first load on;
// the game, with a sunk ship, reads back as written from then on.
TEST_F(NavalCombatSampleTest, ANavalBattleWithASunkShipSurvivesSavingAndLoading)
{
    CProvince& sea = FirstSea();
    CNavy& german = Fleet("GER", sea);
    CNavy& rebels = Fleet("REB", sea);
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    CCombat& battle = *manager.CreateCombat(sea, kCombatNaval, german, &rebels);
    manager.HourlyCombatUpdate();
    rebels.GetSubUnitList().GetTailData()->SetStrength(CFixedPoint());
    CUnitList(battle.GetDefender()->GetUnits()).RemoveDestroyedSubUnits(true);
    ASSERT_EQ(battle.GetDefender()->GetSunkShips().GetSize(), 1);
    WriteSaveGame(m_game.GetState(), "save games/naval.brel");
    EXPECT_THAT(ReadGameFile("save games/naval.brel"), ::testing::HasSubstr("naval_combat"));

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/naval.brel"));
    m_game.Launch();
    ASSERT_EQ(manager.GetCombats().GetSize(), 1);
    const CCombat& read = *manager.GetCombats().GetHeadData();
    EXPECT_EQ(read.GetKind(), kCombatNaval);
    EXPECT_EQ(read.GetAttacker()->GetUnits().GetSize(), 1);
    EXPECT_EQ(read.GetDefender()->GetUnits().GetSize(), 1);
    EXPECT_EQ(read.GetDefender()->GetSunkShips().GetSize(), 1) << "the sunk ship is kept by the game";
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/loaded.brel"));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/reloaded.brel");
    EXPECT_EQ(ReadGameFile("save games/reloaded.brel"), ReadGameFile("save games/loaded.brel"));
}

// Once the fleets' ships have their saved form (a first load), a game
// loaded in mid-fight draws as the unbroken game does: the ships keep the
// targets they had.
TEST_F(NavalCombatSampleTest, ANavalBattleLoadedInMidFightGoesOnAsTheUnbrokenGame)
{
    CProvince& sea = FirstSea();
    CNavy& german = Fleet("GER", sea);
    CNavy& rebels = Fleet("REB", sea);
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    manager.CreateCombat(sea, kCombatNaval, german, &rebels);
    WriteSaveGame(m_game.GetState(), "save games/first.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/first.brel"));
    m_game.Launch();
    // Saved once the ships have closed in and taken their targets.
    for (int hour = 0; hour < 24; ++hour) {
        FightHours(1);
        WriteSaveGame(m_game.GetState(), "save games/middle.brel");
        if (ReadGameFile("save games/middle.brel").find("target=") != std::string::npos)
            break;
    }
    EXPECT_THAT(ReadGameFile("save games/middle.brel"), ::testing::HasSubstr("target="));
    FightHours(6);
    WriteSaveGame(m_game.GetState(), "save games/ran.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/middle.brel"));
    m_game.Launch();
    FightHours(6);
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_TRUE(ReadGameFile("save games/loaded.brel") == ReadGameFile("save games/ran.brel"));
}

// A destroyer hit in the hour its fleet sailed out of a battle takes the
// hits in the fleet's next battle: saved at sea in between, the game fights
// that battle as the unbroken one.
TEST_F(NavalCombatSampleTest, AFleetSavedAtSeaWithHitsPendingTakesThemInItsNextBattle)
{
    CProvince& sea = FirstSea();
    const CID german = Fleet("GER", sea).GetID();
    const CID rebels = Fleet("REB", sea).GetID();
    WriteSaveGame(m_game.GetState(), "save games/first.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/first.brel"));
    m_game.Launch();
    const auto fleet = [](const CID& id) { return dynamic_cast<CUnit*>(LookupPersistentObject(id)); };
    ASSERT_NE(fleet(german), nullptr);
    fleet(german)->GetSubUnitList().GetTailData()->AddCounters(CFixedPoint(2), CFixedPoint(3));
    WriteSaveGame(m_game.GetState(), "save games/at sea.brel");
    const auto fightTheNextBattle = [&](const char* save) {
        GetCurrentGameState().GetCombatManager().CreateCombat(sea, kCombatNaval, *fleet(german), fleet(rebels));
        FightHours(2);
        WriteSaveGame(m_game.GetState(), save);
        return ReadGameFile(save);
    };
    const std::string unbroken = fightTheNextBattle("save games/unbroken.brel");
    EXPECT_EQ(unbroken.find("pending_strength"), std::string::npos) << "the battle took the hits";

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/at sea.brel"));
    m_game.Launch();
    EXPECT_TRUE(SameSaves(fightTheNextBattle("save games/loaded.brel"), unbroken));
}

// A fleet off a port blockades it until the next check, wherever the fleet
// sails meanwhile: a game saved after it sailed on loads the port blockaded,
// the owner's share of blockaded ports with it, and a save from before the
// blockade loads the port free.
TEST_F(NavalCombatSampleTest, APortBlockadedAtItsLastCheckLoadsBlockaded)
{
    CCurrentGameState& state = GetCurrentGameState();
    WriteSaveGame(m_game.GetState(), "save games/free.brel");
    CProvince* port = nullptr;
    for (int id = 1; id < state.GetNumProvinces() && port == nullptr; ++id) {
        CProvince* province = state.GetProvince(id);
        if (province && province->IsNavalBase() && province->GetOwner() == LookupCountryTag("GER"))
            port = province;
    }
    ASSERT_NE(port, nullptr);
    CProvince& offshore = *state.GetProvince(port->GetPort()->GetSeaZone());
    CNavy& rebels = Fleet("REB", offshore);
    port->UpdateBlockade();
    ASSERT_TRUE(port->IsBlockaded());
    const CFixedPoint share = LookupCountryTag("GER").GetCountry()->GetBlockadeRatio();
    ASSERT_GT(share, CFixedPoint());
    ASSERT_NE(&FirstSea(), &offshore);
    rebels.SetLocation(&FirstSea());
    WriteSaveGame(m_game.GetState(), "save games/blockaded.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/blockaded.brel"));
    EXPECT_TRUE(port->IsBlockaded());
    EXPECT_EQ(LookupCountryTag("GER").GetCountry()->GetBlockadeRatio(), share);

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/free.brel"));
    EXPECT_FALSE(port->IsBlockaded());
    EXPECT_EQ(LookupCountryTag("GER").GetCountry()->GetBlockadeRatio(), CFixedPoint());
}

} // namespace
