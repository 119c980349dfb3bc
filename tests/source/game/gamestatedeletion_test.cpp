/*
 * Checks what remains after units are deleted: ships move to the game state's sunk list, carried
 * armies vanish with their fleet, and air groups lose their base but live on. The tests build real
 * units in a GER-held province, delete them directly or through the queue, and then look at the
 * country, the province and the sunk list. The sunk list is also written out, read back and
 * compared as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "source/game/idcounters.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

class GameStateDeletionTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // The type file has to exist before the database is loaded, since LoadedFleet looks up its
        // destroyer there.
        WriteGameFile("units/types.txt", "destroyer = { type = naval max_strength = 100 default_organisation = 40 }\n");
        LoadSubUnitDatabase();
    }

    void TearDown() override
    {
        // The state goes first because its sunk ships were built from entries of the sub-unit
        // database, which is reset next.
        State().Reset();
        GetSubUnitDataBase().Reset();
        CProvinceWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }

    template <class T>
    T& Unit()
    {
        auto* unit = new T();
        Country(kGer).AddUnit(unit);
        unit->SetLocation(&Province(kWestmark));
        return *unit;
    }

    // A fleet of two named destroyers carrying an army.
    CNavy& LoadedFleet()
    {
        CNavy& fleet = Unit<CNavy>();
        for (const char* name : {"Z1", "Z2"}) {
            CSubUnit& ship = AddSubUnitOf(fleet, *GetSubUnitDataBase().GetSubUnit("destroyer"));
            ship.SetName(name);
            RegisterUnitIdentity(ship);
        }
        CArmy& army = Unit<CArmy>();
        AddSubUnits(army, 1);
        fleet.LoadUnit(army);
        return fleet;
    }

    // The sunk ships' block of the game state's saved form.
    static std::string SunkShipsText()
    {
        // The block is cut from its own keyword up to the next "weather", so it depends on the
        // order in which the state is written. If "sunk_ships" is absent, substr throws and the
        // test fails.
        const std::string text = WriteToText(State());
        const std::size_t start = text.find("sunk_ships");
        return text.substr(start, text.find("weather", start) - start);
    }
};

TEST_F(GameStateDeletionTest, ADeletedFleetSinksItsShipsAndTakesItsCargo)
{
    CNavy& fleet = LoadedFleet();
    State().DeleteUnit(&fleet);
    EXPECT_TRUE(Country(kGer).GetUnits().IsEmpty()) << "the carried army goes too";
    // The size is asserted, not just expected, because the next lines read through the list's
    // head.
    ASSERT_EQ(State().GetSunkShips().GetSize(), 2);
    EXPECT_EQ(State().GetSunkShips().GetHeadData()->GetName(), CString("Z1"));
    EXPECT_EQ(State().GetSunkShips().GetHeadData()->GetOwnerTag(), Tag(kGer));
    EXPECT_TRUE(Province(kWestmark).GetUnits().IsEmpty());
}

TEST_F(GameStateDeletionTest, AirGroupsOnASunkCarrierStayWithoutBase)
{
    CNavy& fleet = LoadedFleet();
    CAir& air = Unit<CAir>();
    // The first destroyer serves as the carrier; the cast relies on naval sub-units being CShip
    // objects.
    auto& carrier = static_cast<CShip&>(*fleet.GetSubUnitList().GetHeadData());
    air.SetBase(&carrier.GetCarrierBase());
    State().DeleteUnit(&fleet);
    EXPECT_EQ(air.GetBase(), nullptr);
    EXPECT_EQ(air.GetOrderType(), kKeywordNone);
    EXPECT_EQ(air.GetLocation(), kWestmark);
    EXPECT_TRUE(Country(kGer).GetUnits().Contains(&air));
}

TEST_F(GameStateDeletionTest, SunkShipsSurviveASaveByteForByte)
{
    State().DeleteUnit(&LoadedFleet());
    const std::string saved = SunkShipsText();
    EXPECT_NE(saved.find("GER"), std::string::npos);
    // The reset empties the list, so the two ships found later can only come from the saved text.
    State().Reset();
    EXPECT_TRUE(State().GetSunkShips().IsEmpty());
    ReadFromText(State(), saved);
    ASSERT_EQ(State().GetSunkShips().GetSize(), 2);
    EXPECT_EQ(SunkShipsText(), saved);
}

TEST_F(GameStateDeletionTest, OnlyShipsAreKeptAsSunk)
{
    State().AddSunkShip(new CRegiment());
    EXPECT_TRUE(State().GetSunkShips().IsEmpty());
}

TEST_F(GameStateDeletionTest, AQueuedUnitDiesOnceAfterTheUpdates)
{
    CArmy& army = Unit<CArmy>();
    RegisterUnitIdentity(army);
    State().QueueUnitForDeletion(army);
    // Queuing the same army twice must still delete it only once, and not before DeleteQueuedUnits
    // runs.
    State().QueueUnitForDeletion(army);
    EXPECT_EQ(Country(kGer).GetUnits().GetSize(), 1) << "nothing before the queue is run";
    State().DeleteQueuedUnits();
    EXPECT_TRUE(Country(kGer).GetUnits().IsEmpty());
}

} // namespace
