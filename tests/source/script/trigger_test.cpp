/*
 * Tests how trigger blocks combine, describe and pass on goals, and how single triggers read their
 * values. Leaves with a fixed answer stand under And, Or and Not, and record how often they were
 * asked and which goal weight reached them. This makes early stops, shared weights and status
 * marks visible without a game situation behind them. The last tests read real conditions from
 * text to follow THIS and FROM through nested scopes and to check that describing a condition uses
 * up no draws.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "source/ai/aistrategy.h"
#include "source/common/colourmark.h"
#include "source/script/countrystandingtriggers.h"
#include "source/script/datetriggers.h"
#include "source/script/scopekey.h"
#include "source/script/valuetriggers.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// A leaf whose answer is fixed, which counts how often it is asked and
// records the goal weights it is given.
class CFixedTrigger final : public CTrigger
{
public:
    explicit CFixedTrigger(bool value) : m_value(value) {}

    bool IsTrue(CEventScope&) override
    {
        ++asked;
        return m_value;
    }
    CString GetDescription(CEventScope&, bool negated, int) override { return negated ? "not leaf\n" : "leaf\n"; }
    void AddAIGoals(CAIStrategy*, CEventScope&, bool negated, int weight) override
    {
        // Overwrites the last values, so a test sees the most recent call.
        goalWeight = weight;
        goalNegated = negated;
    }
    const char* GetClassName() const override { return "CFixedTrigger"; }

    // Still 0 after a run means that the block did not reach this leaf.
    int asked = 0;
    int goalWeight = 0;
    bool goalNegated = false;

private:
    bool m_value;
};

void AddLeaves(CTrigger& block, std::initializer_list<bool> values)
{
    for (bool value : values)
        block.AddTail(new CFixedTrigger(value));
}

// The index counts from zero and must lie within the block. The cast is unchecked, so the children
// have to be CFixedTrigger leaves.
CFixedTrigger& Child(CTrigger& block, int index)
{
    CTrigger::CNode* node = block.GetHead();
    while (index-- > 0)
        node = node->next;
    return static_cast<CFixedTrigger&>(*node->value);
}

// Both marks are the same star and differ just in colour.
const std::string kMet = std::string("(") + kColourGood + "*" + kColourEnd + ")";
const std::string kFailing = std::string("(") + kColourBad + "*" + kColourEnd + ")";

class TriggerTest : public CScriptWorldTest
{
protected:
    CEventScope m_scope{0};
};

TEST_F(TriggerTest, LogicBlocksFollowTheirChildren)
{
    struct Case
    {
        CTrigger* block;
        bool expected;
    };
    CAndTrigger emptyAnd;
    COrTrigger emptyOr;
    CNotTrigger emptyNot;
    CNotTrigger bothFalse;
    AddLeaves(bothFalse, {false, false});
    CNotTrigger oneTrue;
    AddLeaves(oneTrue, {true, false});
    // With no children And and Not hold while Or fails. Not means "none of them", so one true
    // child is enough to fail it.
    const Case cases[] = {{&emptyAnd, true}, {&emptyOr, false}, {&emptyNot, true}, {&bothFalse, true}, {&oneTrue, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.block->IsTrue(m_scope), c.expected) << c.block->GetClassName();
}

TEST_F(TriggerTest, AndAndOrStopAtTheDecidingChild)
{
    CAndTrigger all;
    AddLeaves(all, {true, false, true});
    EXPECT_FALSE(all.IsTrue(m_scope));
    // The second child has already decided the answer, so the third is not asked.
    EXPECT_EQ(Child(all, 2).asked, 0);

    COrTrigger any;
    AddLeaves(any, {false, true, true});
    EXPECT_TRUE(any.IsTrue(m_scope));
    EXPECT_EQ(Child(any, 2).asked, 0);
}

TEST_F(TriggerTest, OrSharesTheGoalWeightAndNotFlipsIt)
{
    CAIStrategy strategy(Tag(kGer));
    struct Case
    {
        int children;
        int weight;
        int share;
    };
    // The weight is divided among the children, rounded down but not below 1: 600 / 3 is 200, 5 /
    // 2 gives 2, and 2 / 3 would be 0 but is raised to 1.
    for (const Case& c : {Case{3, 600, 200}, Case{3, 2, 1}, Case{2, 5, 2}}) {
        COrTrigger any;
        for (int child = 0; child < c.children; ++child)
            any.AddTail(new CFixedTrigger(false));
        any.AddAIGoals(&strategy, m_scope, false, c.weight);
        for (int child = 0; child < c.children; ++child)
            EXPECT_EQ(Child(any, child).goalWeight, c.share) << c.weight;
    }
    CNotTrigger none;
    none.AddTail(new CFixedTrigger(false));
    // Not hands on the full weight and turns the negation round.
    none.AddAIGoals(&strategy, m_scope, false, 600);
    EXPECT_TRUE(Child(none, 0).goalNegated);
    EXPECT_EQ(Child(none, 0).goalWeight, 600);
}

TEST_F(TriggerTest, ValueKindsReadTheirValues)
{
    CIsThreatendTrigger fixed;
    fixed.HandleValue(Word("2.5"));
    // Fixed-point values are held in thousandths, so 2.5 is 2500.
    EXPECT_EQ(fixed.GetValue().GetRaw(), 2500);
    CYearTrigger whole;
    // Text that is not a number reads as 0.
    whole.HandleValue(Word("abc"));
    EXPECT_EQ(whole.GetValue(), 0);
    whole.HandleValue(Number(12));
    EXPECT_EQ(whole.GetValue(), 12);
    // The keyword also replaces the 12 read before, so no old number is left behind it.
    whole.HandleValue(Keyword(kKeywordThis, "this"));
    EXPECT_TRUE(whole.IsThisValue());
    EXPECT_EQ(whole.GetValue(), 0);

    CAlwaysTrigger always;
    always.HandleValue(Keyword(kKeywordYes, "yes"));
    EXPECT_TRUE(always.GetValue());
    always.HandleValue(Keyword(kKeywordNo, "no"));
    EXPECT_FALSE(always.GetValue());

    CTagTrigger tag;
    tag.HandleValue(Word("XYZ"));
    EXPECT_TRUE(tag.GetStoredTag().IsNull());
    tag.HandleValue(Word("FRA"));
    EXPECT_EQ(tag.GetStoredTag(), Tag(kFra));
    tag.HandleValue(Keyword(kKeywordFrom, "from"));
    EXPECT_TRUE(tag.IsFromValue());
}

TEST_F(TriggerTest, StatusMarksShowWhetherTheLineIsMet)
{
    CFixedTrigger yes(true);
    CFixedTrigger no(false);
    EXPECT_EQ(GetStatusMark(yes, m_scope, false).GetCharPtr(), kMet);
    EXPECT_EQ(GetStatusMark(no, m_scope, false).GetCharPtr(), kFailing);
    // A true condition fails a negated line, so the mark is swapped.
    EXPECT_EQ(GetStatusMark(yes, m_scope, true).GetCharPtr(), kFailing);
    EXPECT_EQ(GetIndentText(2).GetCharPtr(), std::string(6, ' '));
    EXPECT_TRUE(GetIndentText(-1).IsEmpty());
}

TEST_F(TriggerTest, ListWalkerWithNegativeIndentMarksEveryLine)
{
    CNotTrigger none;
    AddLeaves(none, {true, false});
    // An indent of -2 gives two levels of three spaces, then the mark. Not describes its children
    // as negated, so the true leaf is the failing line.
    const std::string text = none.GetListDescription(m_scope, false, -2).GetCharPtr();
    EXPECT_EQ(text, "      " + kFailing + "not leaf\n" + "      " + kMet + "not leaf\n");

    CAndTrigger all;
    AddLeaves(all, {true, false});
    EXPECT_EQ(std::string(all.GetListDescription(m_scope, false, 0).GetCharPtr()),
              kMet + "leaf\n" + kFailing + "leaf\n");
    EXPECT_EQ(std::string(all.GetListDescription(m_scope, false, 2).GetCharPtr()).substr(0, 6), std::string(6, ' '));
}

TEST_F(TriggerTest, TagComparesTheScopesOwnCountry)
{
    const auto condition = ReadCondition("tag = this GER = { tag = this } FRA = { tag = FRA tag = from }");
    // THIS is Germany and FROM is France, and both must keep that meaning inside the nested
    // country blocks.
    CEventScope root = CountryScope(kGer);
    root.SetFromCountry(Tag(kFra));
    CTrigger::CNode* node = condition->GetHead();
    EXPECT_TRUE(node->value->IsTrue(root));
    EXPECT_TRUE(node->next->value->IsTrue(root));
    EXPECT_TRUE(node->next->next->value->IsTrue(root));

    // Westmark belongs to Germany, but a scope with just a province supplies no country for THIS,
    // so the comparison fails even inside GER.
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    CEventScope german = CScopeKey(Word("GER")).MakeScope(provinceOnly);
    EXPECT_FALSE(node->value->IsTrue(german));
    // Entering Italy changes the scope's own country while THIS stays Germany, so the two differ.
    CEventScope other = CScopeKey(Word("ITA")).MakeScope(root);
    EXPECT_FALSE(node->value->IsTrue(other));
}

TEST_F(TriggerTest, DescribingLeavesTheScopeAsItWas)
{
    // Gives both ally blocks a country to draw.
    Country(kGer).GetAllies().AddTail(Tag(kIta));
    const auto condition = ReadCondition("ally = { always = yes } ally = { always = no }");
    CEventScope scope = CountryScope(kGer, 9);
    DescribeCondition(*condition, scope, 0);
    EXPECT_EQ(scope.GetDrawCount(), 0);
    condition->IsTrue(scope);
    // One draw per ally block. The block with yes has to come first: a failing first child would
    // end the And before the second draw.
    EXPECT_EQ(scope.GetDrawCount(), 2);
}

} // namespace
