/*
 * Checks the ledger's page of sunk ships. The test builds an Italian and an Albanian fleet,
 * records who sank which ship, deletes the Albanian fleet and opens the page. A sunk ship gets a
 * row if its sinker is recorded and still exists; the row is found by the ship's id, as names may
 * repeat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/views/ledger/ledgerpagetest.h"
#include "tests/source/views/sampleunits.h"

namespace
{

constexpr int kSunkShipsPage = 5;
constexpr int kSouthernAdriatic = 396;

using SunkShipsPageTest = LedgerPageTest;

// Walks the linked list from its head. The index must be below the number of ships, as the end of
// the list isn't checked.
CSubUnit& ShipAt(CUnit& fleet, int index)
{
    const auto* node = fleet.GetSubUnitList().GetHead();
    for (int step = 0; step < index; ++step)
        node = node->next;
    return *node->value;
}

TEST_F(SunkShipsPageTest, AShipSunkByALiveSubUnitHasARowOfItsOwnAndItsSinker)
{
    CNavy& italian = AddSampleUnit<CNavy>("ITA", kSouthernAdriatic, {"heavy_cruiser"});
    CSubUnit& sinker = ShipAt(italian, 0);
    sinker.SetName(CString("Trento"));
    CNavy& albanian = AddSampleUnit<CNavy>("ALB", kSouthernAdriatic, {"destroyer", "destroyer", "destroyer", "destroyer"});
    // Both ships get the same name, so rows keyed by name would fall together.
    for (int index : {0, 1})
        ShipAt(albanian, index).SetName(CString("Shqipnija"));
    ShipAt(albanian, 0).SetSunkBy(&sinker);
    ShipAt(albanian, 1).SetSunkBy(&sinker);
    // The third sinks without a sinker; the fourth's sinker is gone.
    auto gone = std::make_unique<CShip>();
    // The sinker has an identity when it is recorded and is destroyed before the page opens, so
    // what was stored no longer leads to a live sub-unit.
    RegisterUnitIdentity(*gone);
    ShipAt(albanian, 3).SetSunkBy(gone.get());
    gone.reset();
    // The keys are built now because the ships can't be asked for their ids once the fleet is
    // deleted.
    std::vector<CString> keys;
    for (int index : {0, 1})
        keys.push_back(GetLedgerIdKey(ShipAt(albanian, index).GetID()));
    GetCurrentGameState().DeleteUnit(&albanian);

    Open(kSunkShipsPage);
    // Of the four destroyers, the first two are listed; the one without a sinker and the one whose
    // sinker is gone are left out.
    ASSERT_EQ(Table().GetRows().size(), 2u);
    const std::string albania = LookupCountryTag("ALB").GetName().GetString();
    const std::string italy = LookupCountryTag("ITA").GetName().GetString();
    const std::string destroyer = GetSubUnitDataBase().FindByKey(CString("destroyer"))->GetShortName().GetString();
    const std::string cruiser = GetSubUnitDataBase().FindByKey(CString("heavy_cruiser"))->GetShortName().GetString();
    for (const CString& key : keys) {
        EXPECT_EQ(RowTexts(key), (std::vector<std::string>{albania, "Shqipnija", destroyer, "Trento", cruiser, italy}))
            << key;
    }
    // Either row will do, since both have the same two countries; the first and last cells also
    // carry the country's index.
    const CLedgerTable::CRow& row = Table().GetRows().front();
    EXPECT_EQ(row[0].GetCountry(), LookupCountryTag("ALB").GetIndex());
    EXPECT_EQ(row[5].GetCountry(), LookupCountryTag("ITA").GetIndex());
    EXPECT_EQ(HeaderEdges(), (std::vector<std::pair<int, int>>{{0, 150}, {150, 225}, {235, 300}, {300, 400},
                                                               {400, 500}, {500, 600}}));
}

} // namespace
