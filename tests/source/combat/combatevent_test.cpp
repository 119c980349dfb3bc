#include "source/combat/combatevent.h"

#include <gtest/gtest.h>

#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"

namespace {

TEST(CombatEventDataBase, KnowsTheIndexAndNameOfEachEntryAndANullEvent)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "combat_events.txt", "shock = { chance = 1 }\nambush = { }\n");
    LoadCombatEvents(OpenDataFile((directory / "combat_events.txt").c_str()));
    const CCombatEventDataBase& events = GetCombatEventDataBase();
    ASSERT_EQ(GetDataBaseCount(events), 2);
    EXPECT_EQ(events.GetByIndex(0)->GetName(), CString("shock"));
    EXPECT_EQ(events.GetByName("ambush")->GetIndex(), 1);
    EXPECT_TRUE(events.GetByName("ambush")->IsValid());
    EXPECT_EQ(events.GetByName("chance"), GetNullCombatEvent());
    EXPECT_FALSE(GetNullCombatEvent()->IsValid());
    DestroyCombatEventDataBase();
    EXPECT_EQ(GetDataBaseCount(GetCombatEventDataBase()), 0);
}

} // namespace
