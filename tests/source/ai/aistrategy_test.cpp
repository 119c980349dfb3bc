/*
 * Tests how a strategy scores other countries, saves itself, prepares wars and chooses whom it may
 * attack. The score tests feed the adders and read the lists from head to tail, and one of them
 * sends the same random calls to a plain model and compares the outcome. Most tests build a
 * strategy of their own for Germany; the faction tests instead use the one belonging to a sample
 * country and change factions, land and overlords around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/ai/aistrategy.h"
#include "source/country/countrydatabase.h"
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
    // The scores run from 10 for FRA to 80 for HOL. The eighth add overfills a list of seven, and
    // FRA with 10 is the one that goes.
    for (const char* country : countries) {
        strategy.AddAntagonize(Tag(country), value);
        value += 10;
    }
    EXPECT_EQ(Letters(strategy.GetAntagonizeList()),
              (std::vector<std::string>{"HOL", "AUS", "CZE", "POL", "SOV", "ITA", "ENG"}));
    // BEL ties with ENG at 20 and ranks behind it, which makes it the eighth entry and so the one
    // dropped.
    strategy.AddAntagonize(Tag("BEL"), 20);
    EXPECT_EQ(strategy.GetAntagonism(Tag("BEL")), 0);
    EXPECT_EQ(strategy.GetAntagonism(Tag("ENG")), 20);
    strategy.AddAntagonize(Tag("GER"), 500);
    EXPECT_EQ(strategy.GetAntagonism(Tag("GER")), 0);

    strategy.AddThreat(Tag("FRA"), 5);
    // Adds accumulate: FRA reaches 10 with this call, and SOV, arriving later with 10, has to
    // stand behind it.
    strategy.AddThreat(Tag("FRA"), 5);
    strategy.AddThreat(Tag("SOV"), 10);
    EXPECT_EQ(Letters(strategy.GetThreats()), (std::vector<std::string>{"FRA", "SOV"}));
    // Brings FRA from 10 to 0, and a score below 1 takes the entry out instead of leaving it at
    // zero.
    strategy.AddThreat(Tag("FRA"), -10);
    EXPECT_EQ(strategy.GetThreat(Tag("FRA")), 0);
    EXPECT_EQ(Letters(strategy.GetThreats()), (std::vector<std::string>{"SOV"}));
    strategy.AddThreat(Tag("ITA"), -3);
    EXPECT_EQ(strategy.GetThreats().GetSize(), 1);
}

// The score lists as first written: take the entry out, change it, put it
// back after every entry of a greater or equal score, drop the tail beyond
// the bound.
class CScoreListModel
{
public:
    // A changed entry ends behind others of the same score, because it is taken out before its new
    // place is sought: with A at 5 and B at 8, adding 3 to A leaves B first.
    void Add(int country, int amount, int bound)
    {
        // Has to come before the erase, or an add of 0 would move the entry behind its equals. The
        // random test also relies on it for calls that must not touch the model.
        if (amount == 0)
            return;
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](auto& entry) { return entry.first == country; });
        int value = amount;
        if (found != m_entries.end()) {
            value += found->second;
            m_entries.erase(found);
        }
        // The old entry is already gone here, so a sum of 0 or less removes the country. Nothing
        // is trimmed on this path.
        if (value < 1)
            return;
        auto position = m_entries.end();
        // Walks up from the tail past strictly smaller scores and stops at the first equal one,
        // which puts the newcomer last among equals.
        while (position != m_entries.begin() && std::prev(position)->second < value)
            --position;
        m_entries.insert(position, {country, value});
        // A loop rather than a single pop: once the bound falls from 14 to 7, one add may have to
        // drop eight entries.
        while (static_cast<int>(m_entries.size()) > bound)
            m_entries.pop_back();
    }

    std::vector<std::pair<int, int>> m_entries;
};

std::vector<std::pair<int, int>> Entries(const CList<CCountryValue*>& list)
{
    std::vector<std::pair<int, int>> entries;
    for (const auto* node = list.GetHead(); node; node = node->next)
        entries.emplace_back(node->value->GetTag().GetIndex(), node->value->GetValue());
    return entries;
}

// Random adds of both signs, with the befriend bound halved half-way, keep
// every list as the first way of adding kept it.
TEST_F(AIStrategyTest, TheAddersKeepTheListsInTheirOrder)
{
    const int own = Tag("GER").GetIndex();
    const int countries = GetCountryDataBase().GetCount();
    CAIStrategy strategy(Tag("GER"));
    strategy.SetPersonality(CAIStrategy::kDiplomat);
    CScoreListModel threat, antagonize, befriend, rival;
    CSimpleRandom random;
    random.Seed(11);
    for (int call = 0; call < 20000; ++call) {
        // The switch comes before call 10000 adds anything, in step with the model's befriend
        // bound, which is 14 up to call 9999 and 7 from here on.
        if (call == 10000)
            strategy.SetPersonality(CAIStrategy::kBalanced);
        const int country = 1 + static_cast<int>(random.GetInteger() % static_cast<unsigned>(countries - 1));
        const int amount = static_cast<int>(random.GetInteger() % 21) - 6;
        const CCountryTag tag = GetCountryDataBase().GetTagOfIndex(country);
        // The adders ignore the strategy's own country; giving the model 0 makes its Add return at
        // once and do the same.
        const int modelled = country == own ? 0 : amount;
        switch (random.GetInteger() % 4) {
        case 0:
            strategy.AddThreat(tag, amount);
            threat.Add(country, modelled, 0x7fffffff);
            break;
        case 1:
            strategy.AddAntagonize(tag, amount);
            antagonize.Add(country, modelled, 7);
            break;
        case 2:
            strategy.AddBefriend(tag, amount);
            befriend.Add(country, modelled, call < 10000 ? 14 : 7);
            break;
        default:
            strategy.AddRival(tag, amount);
            rival.Add(country, modelled, 4);
            break;
        }
    }
    EXPECT_EQ(Entries(strategy.GetThreats()), threat.m_entries);
    EXPECT_EQ(Entries(strategy.GetAntagonizeList()), antagonize.m_entries);
    EXPECT_EQ(Entries(strategy.GetRivals()), rival.m_entries);
    // Later adds have brought the model down to the halved bound. The befriended countries are
    // looked up one by one, so their scores are compared but not their order.
    EXPECT_EQ(static_cast<int>(befriend.m_entries.size()), 7);
    for (const auto& [country, value] : befriend.m_entries)
        EXPECT_EQ(strategy.GetFriendliness(GetCountryDataBase().GetTagOfIndex(country)), value) << country;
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
        // Fifteen equal scores overfill both lists in either case, so the number kept is the bound
        // itself, and the latest countries are the ones refused.
        for (const char* country : countries) {
            strategy.AddBefriend(Tag(country), 5);
            strategy.AddProtect(Tag(country), 5);
        }
        CAIStrategy merged(Tag("GER"));
        // Set before merging, so that the entries are taken in under the same bounds as in the
        // source.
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
                      "war_with = { id = \"POL\" value = 2.0 } rival = 7\n"
                      "threat = { id = \"POL\" value = 0 } threat = { id = \"ITA\" value = -4 }\n"
                      "threat = { id = \"ENG\" value = 2 } building_prov = { key = fort id = 10 value = 0 }\n");
    // FRA is given twice but listed once, GER is the strategy's own country and XYZ is none. ITA,
    // ENG and SOV fill the remaining three of four places, and POL with 0 is refused.
    EXPECT_EQ(Letters(bad.GetRivals()), (std::vector<std::string>{"FRA", "ITA", "ENG", "SOV"}));
    EXPECT_EQ(Letters(bad.GetThreats()), (std::vector<std::string>{"ENG"})) << "scores below 1 are refused";
    EXPECT_EQ(bad.GetConquerProvinces().GetSize(), 0);
    EXPECT_EQ(bad.GetBuildingProvinces().GetSize(), 0);
    EXPECT_EQ(bad.GetWarTargets().GetSize(), 1);
    // When reading, the first of two entries for a country stands, 1.0 and not 2.0, whereas a
    // second PrepareWar replaces the score.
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
    // A null tag has to be ignored: were it entered, IsPreparingWar would still be true after
    // Denmark's war is cancelled.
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

// France guards Belgium and Luxembourg against a Germany outside its
// faction, but not its own subjects, nor once Germany shares its faction.
TEST_F(AIStrategyTest, FranceMayAimAtTheLowCountriesWhileGermanyStandsApart)
{
    CFaction* allies = GetIdeologyDataBase().GetFactionByName("allies");
    CCountry& france = *Tag("FRA").GetCountry();
    france.JoinFaction(allies);
    const CAIStrategy& strategy = france.GetStrategy();
    CCountry& germany = *Tag("GER").GetCountry();
    // The loop walks a list of its own, because RemoveOwnedProvince takes entries out of the
    // country's while node->next is still needed.
    const CList<int> land = germany.GetOwnedProvinces();
    for (const auto* node = land.GetHead(); node; node = node->next)
        germany.RemoveOwnedProvince(node->value);
    EXPECT_FALSE(strategy.MayTarget(Tag("BEL"))) << "Germany holds no land";
    germany.AddOwnedProvince(1);
    EXPECT_TRUE(strategy.MayTarget(Tag("BEL")));
    EXPECT_TRUE(strategy.MayTarget(Tag("LUX")));
    EXPECT_FALSE(strategy.MayTarget(Tag("HOL")));
    // As a subject of France, Luxembourg is no longer a target, though Germany still stands apart.
    Tag("LUX").GetCountry()->SetOverlord(Tag("FRA"));
    EXPECT_FALSE(strategy.MayTarget(Tag("LUX")));
    germany.JoinFaction(allies);
    EXPECT_FALSE(strategy.MayTarget(Tag("BEL")));
}

} // namespace
