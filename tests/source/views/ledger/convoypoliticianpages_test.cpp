/*
 * Checks the ledger's convoy and politician tables by giving the player's country known convoys
 * and ministers, opening the page and comparing whole rows of cell text, the heading edges and a
 * few headings. The game state has to be filled before Open, because the test reads the table of
 * the ledger that Open constructs. The fixture owns the ministers it adds, while the country's
 * list and posts hold plain pointers to them. Teardown therefore undoes both before the ministers
 * are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/views/ledger/ledgerpagetest.h"

namespace
{

constexpr int kConvoysPage = 9;
constexpr int kPoliticiansPage = 10;

class ConvoyPoliticianPagesTest : public LedgerPageTest
{
protected:
    void TearDown() override
    {
        // The ministers are still alive here, since m_ministers is destroyed after TearDown. Left
        // in the list, they would become dangling pointers in the country.
        for (const auto& minister : m_ministers)
            Player().GetMinisters().Remove(minister.get());
        // Holders go back in the order they were saved, so a test appoints each post once: a
        // second Appoint would save the first test minister as the holder to restore.
        for (const auto& [position, holder] : m_holders)
            Player().SetMinister(*position, holder);
        LedgerPageTest::TearDown();
    }

    static CCountry& Player() { return *GetCurrentGameState().GetPlayerCountry().GetCountry(); }
    // Walks index steps from the head of the controlled provinces without checking for the end, so
    // the player must control more than index provinces.
    static CProvince& Province(int index)
    {
        const auto* node = Player().GetControlledProvinces().GetHead();
        for (int step = 0; step < index; ++step)
            node = node->next;
        return *GetCurrentGameState().GetProvince(node->value);
    }
    // The key must exist in the database, as the result is dereferenced unchecked.
    static const CGovernmentPosition& Position(const char* key)
    {
        return *GetGovernmentPositionDataBase().GetByName(CString(key));
    }

    // A minister of the player's list, read from the block.
    CMinister& AddMinister(unsigned int id, const std::string& block)
    {
        // Held by unique_ptr, so a minister keeps its address when the vector grows and the
        // references handed out stay valid.
        m_ministers.push_back(std::make_unique<CMinister>(id));
        MakeTextReader(block)->ReadObject(m_ministers.back().get());
        Player().GetMinisters().AddTail(m_ministers.back().get());
        return *m_ministers.back();
    }
    void Appoint(const char* key, CMinister& minister)
    {
        // The present holder is saved before it is replaced, for TearDown to put back.
        m_holders.emplace_back(&Position(key), Player().GetMinister(Position(key)));
        Player().SetMinister(Position(key), &minister);
    }

    // Expected words are looked up by key instead of spelled out, so the rows do not depend on the
    // wording of the loaded texts.
    std::string Text(const char* key) const { return GetLedgerText(key).GetString(); }

    std::vector<std::unique_ptr<CMinister>> m_ministers;
    std::vector<std::pair<const CGovernmentPosition*, CMinister*>> m_holders;
};

TEST_F(ConvoyPoliticianPagesTest, EveryConvoyHasARowWithItsShipsAndDailyGoods)
{
    // Both convoys run between the same two provinces, so the rows are told apart by their ids,
    // ships and goods.
    CConvoy* first = Player().CreateConvoy(CID::New(), Province(0), Province(1), 0, 0, true);
    CConvoy* second = Player().CreateConvoy(CID::New(), Province(0), Province(1), 0, 0, true);
    first->SetTransports(7);
    first->SetEscorts(0);
    second->SetTransports(3);
    second->SetEscorts(2);
    const int goods[] = {kGoodsMetal, kGoodsEnergy, kGoodsCrudeOil, kGoodsRareMaterials, kGoodsSupplies, kGoodsFuel};
    // Each good gets its own amount, metal 1 up to fuel 6, so a swapped column would show. The
    // expected row ends at supplies with 5.0: fuel is carried but has no column.
    for (int index = 0; index < 6; ++index)
        first->SetCargo(goods[index], CFixedPoint(index + 1));
    Open(kConvoysPage);
    const std::string from = Province(0).GetName().GetString();
    const std::string to = Province(1).GetName().GetString();
    EXPECT_EQ(RowTexts(GetLedgerIdKey(first->GetID())),
              (std::vector<std::string>{from, to, "7", "0", "1.0", "2.0", "3.0", "4.0", "5.0"}));
    EXPECT_EQ(RowTexts(GetLedgerIdKey(second->GetID())),
              (std::vector<std::string>{from, to, "3", "2", "0.0", "0.0", "0.0", "0.0", "0.0"}));
    // The columns touch except after the third, which ends at 230 while the fourth starts at 235.
    EXPECT_EQ(HeaderEdges(), (std::vector<std::pair<int, int>>{{0, 85}, {85, 170}, {170, 230}, {235, 290}, {290, 350},
                                                               {350, 410}, {410, 470}, {470, 540}, {540, 600}}));
    // Two provinces, transports and escorts take columns 0 to 3, so the goods run from 4 to 8.
    EXPECT_EQ(Headings()[4], GetGoodsKey(kGoodsMetal).GetString());
    EXPECT_EQ(Headings()[8], GetGoodsKey(kGoodsSupplies).GetString());
}

TEST_F(ConvoyPoliticianPagesTest, AMinisterHasARowForEachPostOfHisWithTheJobInTheHeldOne)
{
    // Both ministers share one name, so a row can be found by id and post but not by name.
    CMinister& willing = AddMinister(990001, "name = \"Anton Weber\" ideology = national_socialist "
                                             "head_of_state = great_compromiser foreign_minister = ideological_crusader "
                                             "chief_of_staff = silent_workhorse");
    CMinister& barred = AddMinister(990002, "name = \"Anton Weber\" ideology = stalinist "
                                            "head_of_government = great_compromiser armament_minister = great_compromiser");
    Appoint("foreign_minister", willing);
    Appoint("armament_minister", barred);
    Open(kPoliticiansPage);
    // A row's key is the minister's id key, a dot and the post, which gives one minister a row for
    // each post he has a trait for.
    const auto key = [](const CMinister& minister, const char* position) {
        return GetLedgerIdKey(minister.GetID()) + "." + position;
    };
    const std::string nazi = willing.GetIdeology()->GetCountryName(Player().GetCountryTag()).GetString();
    const std::string red = barred.GetIdeology()->GetCountryName(Player().GetCountryTag()).GetString();
    struct Row
    {
        CString key;
        std::vector<std::string> texts;
    };
    // The last cell names the post just in the row of the post actually held: the first minister
    // holds foreign_minister, so his two other rows show LEDGER_NONE.
    const Row rows[] = {
        {key(willing, "head_of_state"), {"Anton Weber", nazi, Text("LEDGER_YES"), Text("great_compromiser"), Text("LEDGER_NONE")}},
        {key(willing, "foreign_minister"),
         {"Anton Weber", nazi, Text("LEDGER_YES"), Text("ideological_crusader"), Text("foreign_minister")}},
        {key(willing, "chief_of_staff"), {"Anton Weber", nazi, Text("LEDGER_YES"), Text("silent_workhorse"), Text("LEDGER_NONE")}},
        {key(barred, "head_of_government"), {"Anton Weber", red, Text("LEDGER_NO"), Text("great_compromiser"), Text("LEDGER_NONE")}},
        {key(barred, "armament_minister"),
         {"Anton Weber", red, Text("LEDGER_NO"), Text("great_compromiser"), Text("armament_minister")}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RowTexts(row.key), row.texts) << row.key;
    // He was given no trait for this post, so there is no row and RowTexts returns an empty
    // vector.
    EXPECT_TRUE(RowTexts(key(willing, "head_of_government")).empty());
    EXPECT_EQ(Table().GetTitle(), CString("Overview_Misc"));
    EXPECT_EQ(HeaderEdges(), (std::vector<std::pair<int, int>>{{0, 150}, {150, 325}, {325, 400}, {400, 600}, {600, 825}}));
}

} // namespace
