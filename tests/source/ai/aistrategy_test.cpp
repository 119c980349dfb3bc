#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/economy/ideology.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

class AIStrategyTest : public CSampleGameTest
{
protected:
    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }

    static int Occurrences(const std::string& text, const std::string& word)
    {
        int count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }

    static std::vector<std::string> Letters(const CList<CCountryValue*>& list)
    {
        std::vector<std::string> letters;
        for (const auto* node = list.GetHead(); node; node = node->next)
            letters.emplace_back(node->value->GetTag().GetLetters());
        return letters;
    }
};

TEST_F(AIStrategyTest, BoundedListsKeepTheHighestAndDropTheNewestOfTheLowest)
{
    CAIStrategy strategy(Tag("GER"));
    const char* countries[] = {"FRA", "ENG", "ITA", "SOV", "POL", "CZE", "AUS", "HOL"};
    int value = 10;
    for (const char* country : countries) {
        strategy.AddAntagonize(Tag(country), value);
        value += 10;
    }
    EXPECT_EQ(Letters(strategy.GetAntagonizeList()),
              (std::vector<std::string>{"HOL", "AUS", "CZE", "POL", "SOV", "ITA", "ENG"}));
    strategy.AddAntagonize(Tag("BEL"), 20);
    EXPECT_EQ(strategy.GetAntagonism(Tag("BEL")), 0);
    EXPECT_EQ(strategy.GetAntagonism(Tag("ENG")), 20);
    strategy.AddAntagonize(Tag("GER"), 500);
    EXPECT_EQ(strategy.GetAntagonism(Tag("GER")), 0);

    strategy.AddThreat(Tag("FRA"), 5);
    strategy.AddThreat(Tag("FRA"), 5);
    strategy.AddThreat(Tag("SOV"), 10);
    EXPECT_EQ(Letters(strategy.GetThreats()), (std::vector<std::string>{"FRA", "SOV"}));
    strategy.AddThreat(Tag("FRA"), -10);
    EXPECT_EQ(strategy.GetThreat(Tag("FRA")), 0);
    EXPECT_EQ(Letters(strategy.GetThreats()), (std::vector<std::string>{"SOV"}));
    strategy.AddThreat(Tag("ITA"), -3);
    EXPECT_EQ(strategy.GetThreats().GetSize(), 1);
}

TEST_F(AIStrategyTest, ThePersonalitySetsTheBounds)
{
    const char* countries[] = {"FRA", "ENG", "ITA", "SOV", "POL", "CZE", "AUS", "HOL",
                               "BEL", "LUX", "DAN", "NOR", "SWE", "FIN", "EST"};
    struct Case
    {
        CAIStrategy::AIPersonality personality;
        int befriend;
        int protect;
    };
    for (const Case& c : {Case{CAIStrategy::kDiplomat, 14, 12}, Case{CAIStrategy::kBalanced, 7, 6}}) {
        CAIStrategy strategy(Tag("GER"));
        strategy.SetPersonality(c.personality);
        for (const char* country : countries) {
            strategy.AddBefriend(Tag(country), 5);
            strategy.AddProtect(Tag(country), 5);
        }
        CAIStrategy merged(Tag("GER"));
        merged.SetPersonality(c.personality);
        merged.Merge(strategy);
        const std::string written = WriteToText(strategy);
        EXPECT_EQ(WriteToText(merged), written);
        EXPECT_EQ(Occurrences(written, "befriend"), c.befriend);
        EXPECT_EQ(Occurrences(written, "protect"), c.protect);
    }
}

TEST_F(AIStrategyTest, ASaveReadsBackAlikeAndBadEntriesAreDropped)
{
    CAIStrategy strategy(Tag("GER"));
    strategy.AddRival(Tag("FRA"), 3);
    strategy.AddRival(Tag("SOV"), 3);
    strategy.AddVassal(Tag("AUS"), 40);
    strategy.AddBuildingProvince("fort", 10, 4);
    strategy.PrepareWar(Tag("POL"), 2.5f);
    const std::string written = WriteToText(strategy);
    EXPECT_NE(written.find("balanced"), std::string::npos) << written;
    CAIStrategy read(Tag("GER"));
    ReadFromText(read, written);
    EXPECT_EQ(read.GetPersonality(), CAIStrategy::kBalanced);
    EXPECT_EQ(WriteToText(read), written);

    CAIStrategy bad(Tag("GER"));
    ReadFromText(bad, "rival = { id = \"FRA\" value = 3 } rival = { id = \"FRA\" value = 9 }\n"
                      "rival = { id = \"GER\" value = 9 } rival = { id = \"XYZ\" value = 9 }\n"
                      "rival = { id = \"ITA\" value = 1 } rival = { id = \"ENG\" value = 1 }\n"
                      "rival = { id = \"SOV\" value = 1 } rival = { id = \"POL\" value = 0 }\n"
                      "conquer_prov = { id = 999999 value = 4 } building_prov = { key = fort id = -1 value = 2 }\n"
                      "war_with = { id = \"GER\" value = 1.0 } war_with = { id = \"POL\" value = 1.0 }\n"
                      "war_with = { id = \"POL\" value = 2.0 } rival = 7\n");
    EXPECT_EQ(Letters(bad.GetRivals()), (std::vector<std::string>{"FRA", "ITA", "ENG", "SOV"}));
    EXPECT_EQ(bad.GetConquerProvinces().GetSize(), 0);
    EXPECT_EQ(bad.GetBuildingProvinces().GetSize(), 0);
    EXPECT_EQ(bad.GetWarTargets().GetSize(), 1);
    EXPECT_EQ(bad.GetWarScoreWith(Tag("POL")), 1.0f);
}

TEST_F(AIStrategyTest, AWarIsPreparedOncePerCountryUntilCancelled)
{
    CAIStrategy strategy(Tag("GER"));
    strategy.PrepareWar(Tag("DAN"), 5.0f);
    strategy.PrepareWar(Tag("DAN"), 9.0f);
    EXPECT_EQ(strategy.GetWarTargets().GetSize(), 1);
    EXPECT_EQ(strategy.GetWarScoreWith(Tag("DAN")), 9.0f);
    EXPECT_TRUE(strategy.IsPreparingWarWith(Tag("DAN")));
    strategy.PrepareWar(kNullCountryTag, 1.0f);
    strategy.CancelPrepareWar(Tag("DAN"));
    EXPECT_EQ(strategy.GetWarScoreWith(Tag("DAN")), -1.0f);
    EXPECT_FALSE(strategy.IsPreparingWar());
    // Without a common border the armies always match.
    EXPECT_TRUE(strategy.IsReadyForWar(Tag("POR")));
}

TEST_F(AIStrategyTest, InAFactionOnlyTheFixedRulesDecideAgainstTheUnaligned)
{
    CCountry& germany = *Tag("GER").GetCountry();
    germany.JoinFaction(GetIdeologyDataBase().GetFactionByName("axis"));
    const CAIStrategy& strategy = germany.GetStrategy();
    EXPECT_TRUE(strategy.MayTarget(Tag("DAN")));
    EXPECT_FALSE(strategy.MayTarget(Tag("NOR")));
    EXPECT_FALSE(strategy.MayTarget(Tag("GER")));
    germany.GetStrategy().PrepareWar(Tag("NOR"), 1.0f);
    EXPECT_TRUE(strategy.IsHostile(Tag("NOR")));
    EXPECT_TRUE(strategy.MayTarget(Tag("NOR")));
}

} // namespace
