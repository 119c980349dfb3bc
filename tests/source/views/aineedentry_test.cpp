/*
 * Checks how a production need of Germany's AI becomes a row of the production lists and how
 * building that row turns it into orders. Need makes a fresh army, registers the wanted counts
 * with the AI and returns the new row; OnBuild then posts commands to the owner, and ExecutePosted
 * runs them against Germany's production queue. The AI is swapped in the shared game state, so the
 * old one is put back after each case. The last test covers the group size arithmetic without the
 * fixture.
 */
#include "source/views/aineedentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "source/ai/kovai.h"
#include "source/common/localisedtext.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/views/productionliststest.h"
#include "tests/source/views/sampleunits.h"

namespace
{

// Germany's AI wants one of its units built up by the counts the case sets.
class AINeedEntryTest : public ProductionListsTest
{
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        // Read before SetAI replaces it, so that TearDown can hand it back.
        m_previousAI = Germany().GetAI();
        m_ai = std::make_unique<CKovAI>(Germany().GetCountryTag().GetLetters(), Germany().GetCountryTag().GetIndex());
        Germany().SetAI(m_ai.get());
        Germany().SetManpower(CFixedPoint(100000));
    }

    void TearDown() override
    {
        // The country holds only a raw pointer to m_ai, so it is turned away from it before the
        // fixture's members are destroyed.
        Germany().SetAI(m_previousAI);
        ProductionListsTest::TearDown();
    }

    // The first buildable type of the kind Germany may build.
    static const CSubUnitDefinition& TypeOf(bool (CSubUnitDefinition::*kind)() const, int skip = 0)
    {
        const CSubUnitDataBase& types = GetSubUnitDataBase();
        for (int index = 0; index < types.GetCount(); ++index) {
            const CSubUnitDefinition& type = *types.GetByIndex(index);
            // The countdown stands last, so it runs only for types that pass the other tests. With
            // skip 1 the first match compares 1 with 0 and is passed over, and the second compares
            // 0 and is returned.
            if ((type.*kind)() && type.IsBuildable() && Germany().GetTechnologyStatus().IsUnitAvailable(type) &&
                skip-- == 0)
                return type;
        }
        throw std::runtime_error("no such type");
    }

    // Each need names a new army of Germany in its capital.
    CAINeedEntry& Need(const std::vector<std::pair<const CSubUnitDefinition*, int>>& counts)
    {
        m_unit = &AddSampleUnit<CArmy>("GER", Germany().GetCapital(), {});
        // The counts are addressed by the type's index in the database, so a type that is not
        // named stays at 0.
        CProductionNeed need{m_unit->GetID(), std::vector<int>(GetSubUnitDataBase().GetCount(), 0)};
        for (const auto& [type, count] : counts)
            need.wanted[type->GetIndex()] = count;
        m_ai->AddProductionNeed(need);
        Germany().SetManpower(CFixedPoint(100000));
        ShowAndRefresh();
        // Rows of earlier needs stay in the list, so the counter picks the newest: the first call
        // reads row 0, the second row 1.
        return Row<CAINeedEntry>("ai_need_queue", m_needs++);
    }

    // The runs of the posted orders, executed in turn, and the brigades of
    // the first.
    std::vector<int> ExecutePosted()
    {
        std::vector<int> runs;
        for (CConstructUnitCommand* command : Posted<CConstructUnitCommand>()) {
            command->Execute();
            // The tail is read right after each Execute, while the item just queued is still the
            // last one.
            const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTail()->value);
            EXPECT_EQ(item->GetTarget(), m_unit->GetID());
            runs.push_back(item->GetSize());
        }
        // Emptied so that a later call in the same test sees only its own orders.
        Owner().posted.clear();
        return runs;
    }

    CKovAI* m_previousAI = nullptr;
    std::unique_ptr<CKovAI> m_ai;
    CUnit* m_unit = nullptr;
    int m_needs = 0;
};

TEST_F(AINeedEntryTest, WingsAreBuiltInGroupsOfTheRootOfTheirCount)
{
    struct Case
    {
        int wings;
        std::vector<int> runs;
    };
    // The last run takes what the full groups leave: 10 has the integer root 3 and gives 3 + 3 + 3
    // + 1, while 17 has the root 4 and gives four runs of 4 and one of 1.
    const Case cases[] = {{10, {3, 3, 3, 1}}, {17, {4, 4, 4, 4, 1}}, {1, {1}}};
    const CSubUnitDefinition& air = TypeOf(&CSubUnitDefinition::IsAir);
    for (const Case& c : cases) {
        CAINeedEntry& row = Need({{&air, c.wings}});
        row.OnBuild();
        EXPECT_EQ(ExecutePosted(), c.runs) << c.wings;
    }
}

TEST_F(AINeedEntryTest, FewBrigadesGoOneByOneAndManyAsADivisionFirst)
{
    const CSubUnitDefinition& land = TypeOf(&CSubUnitDefinition::IsRegiment);
    const CSubUnitDefinition& air = TypeOf(&CSubUnitDefinition::IsAir);
    CAINeedEntry& two = Need({{&land, 2}});
    two.OnBuild();
    EXPECT_EQ(ExecutePosted(), (std::vector<int>{1, 1}));

    CAINeedEntry& mixed = Need({{&air, 1}, {&land, 4}});
    mixed.OnBuild();
    // ExecutePosted has emptied the list, so the front is the first order of the mixed need.
    const std::vector<CConstructUnitCommand*> posted = Posted<CConstructUnitCommand>();
    ASSERT_FALSE(posted.empty());
    EXPECT_GT(posted.front()->GetBrigades().GetSize(), 1) << "a division comes first";
}

TEST_F(AINeedEntryTest, WithoutManpowerNothingIsOrdered)
{
    CAINeedEntry& row = Need({{&TypeOf(&CSubUnitDefinition::IsAir), 10}});
    // Cleared only now because Need sets the manpower to 100000.
    Germany().SetManpower(CFixedPoint());
    row.OnBuild();
    EXPECT_TRUE(Owner().posted.empty());
    EXPECT_FALSE(row.GetWindow()->GetButton("build")->IsDisabled());
}

TEST_F(AINeedEntryTest, TheNeedsReadAsAListAndABuiltRowWaitsForTheQueue)
{
    const CSubUnitDefinition& first = TypeOf(&CSubUnitDefinition::IsRegiment);
    const CSubUnitDefinition& second = TypeOf(&CSubUnitDefinition::IsRegiment, 1);
    const CSubUnitDefinition& air = TypeOf(&CSubUnitDefinition::IsAir);
    // The row names the types by rising database index, so the expected text is built in that
    // order.
    const CSubUnitDefinition* ordered[] = {&first, &second, &air};
    std::sort(std::begin(ordered), std::end(ordered),
              [](const CSubUnitDefinition* a, const CSubUnitDefinition* b) { return a->GetIndex() < b->GetIndex(); });
    CAINeedEntry& row = Need({{&first, 1}, {&second, 1}, {&air, 1}});
    // The last literal is split because b is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    auto piece = [](const CSubUnitDefinition* type) { return CString("1 \xA7W\xA3") + type->GetKey() + "\xA7" "b"; };
    const CString needs = piece(ordered[0]) + ", " + piece(ordered[1]) + " " +
                          GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AND") + " " + piece(ordered[2]);
    EXPECT_EQ(RowText(row, "needs"), needs);

    row.OnBuild();
    ASSERT_FALSE(Owner().posted.empty());
    const std::size_t orders = Owner().posted.size();
    m_view->Refresh();
    row.OnBuild();
    EXPECT_EQ(Owner().posted.size(), orders) << "a second click before the orders arrive orders nothing";
    EXPECT_TRUE(row.GetWindow()->GetButton("build")->IsDisabled());
    EXPECT_EQ(RowText(row, "needs"), needs);
    // Once the orders are in the queue they cover the need, but the row shows this only after a
    // refresh.
    ExecutePosted();
    m_view->Refresh();
    EXPECT_EQ(RowText(row, "needs"), GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_NEEDS_FOR_BUILDS"));
    EXPECT_TRUE(row.GetWindow()->GetButton("build")->IsDisabled());
}

TEST(GroupSizeTest, TheGroupIsTheIntegerRootAtLeastOne)
{
    // The root is rounded down, so 3 gives 1 and 99 gives 9, while a count of 0 is raised to 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {10, 3}, {17, 4}, {99, 9}, {100, 10}};
    for (const auto& [wanted, size] : cases)
        EXPECT_EQ(GetGroupSize(wanted), size) << wanted;
}

} // namespace
