/*
 * Checks how the kill_leader effect describes itself and whom it affects. The fixture gives
 * Germany two leaders but lists only leader 5 as active and puts him in command of an army, so the
 * same effect can be run for another country, for a leader out of service and for the serving one.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Leader 5 serves Germany and commands one of its units; leader 6 is
// Germany's but out of service.
class UnitEffectsTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        m_serving = AddLeader(5, "Erwin Rommel");
        AddLeader(6, "Heinz Guderian");
        ReadFromText(Country(kGer), "active_leaders = { 5 = { } }");
        m_unit = new CArmy();
        m_unit->SetOwner(Tag(kGer));
        m_unit->SetLeader(m_serving);
        Country(kGer).AddUnit(m_unit);
    }

    static CLeader* AddLeader(unsigned int id, const char* name)
    {
        auto* leader = new CLeader();
        leader->SetID(CID{CLeader::kIdType, id});
        leader->SetName(name);
        Country(kGer).AddLeader(leader);
        return leader;
    }

    CLeader* m_serving = nullptr;
    CUnit* m_unit = nullptr;
};

TEST_F(UnitEffectsTest, KillLeaderTakesOnlyAServingLeaderOutOfHisCommand)
{
    CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), "KILL_LEADER_EFFECT");
    line.AddString("NAME", CString(kColourNeutral) + "Erwin Rommel" + kColourEnd);
    CEffect block;
    ReadFromText(block, "kill_leader = 5");
    EXPECT_EQ(std::string(DescribeEffects(block, CountryScope(kGer)).GetCharPtr()),
              line.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
    // Run for France, none of the ids has an effect: 5 serves another country, and 99 belongs to
    // no leader set up here. None of them counts as a script error.
    EXPECT_EQ(Run("kill_leader = 5 kill_leader = 6 kill_leader = 99", CountryScope(kFra)), "");
    EXPECT_TRUE(m_unit->HasLeader());
    EXPECT_EQ(Run("kill_leader = 6 kill_leader = 5", CountryScope(kGer)), "");
    EXPECT_FALSE(m_unit->HasLeader());
    EXPECT_TRUE(Country(kGer).GetActiveLeaders().IsEmpty());
    // The dead leader leaves his unit and the active list but stays in the country's full list, so
    // both are still counted.
    EXPECT_EQ(Country(kGer).GetLeaders().GetSize(), 2);
}

} // namespace
