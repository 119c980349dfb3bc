/*
 * Checks which modifier sources a country's national total is built from, in what order and with
 * what values. A sample game is started for each test, a country is put into a known state, the
 * totals are rebuilt, and the list of sources or a single value is read back. The rebuild is a
 * separate step: a changed difficulty, threat, neutrality or date shows in the totals only after
 * UpdateGlobalModifier or one of the game state's refresh calls. A few tests at the end cover
 * timed modifiers, faction history and taken decisions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"
#include "source/modifiers/timedmodifier.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The tag has to name a country of the sample, as the result is dereferenced without a check.
CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// The names of the national modifier's sources, in order; a province's
// totals show as "province".
std::vector<std::string> SourceNames(const CCountry& country)
{
    std::vector<std::string> names;
    // The province question comes first, so a province's totals get the same name whatever their
    // class. A source that is neither a province's nor a static modifier shows as "other".
    for (const CModifier* source : country.GetGlobalModifier().GetSources()) {
        const auto* named = dynamic_cast<const CStaticModifier*>(source);
        if (source->IsProvinceModifier())
            names.emplace_back("province");
        else
            names.emplace_back(named ? named->GetKey().GetString() : "other");
    }
    return names;
}

// The first source of the name; null when none has it.
const CModifier* FindSource(const CCountry& country, const std::string& name)
{
    for (const CModifier* source : country.GetGlobalModifier().GetSources()) {
        const auto* named = dynamic_cast<const CStaticModifier*>(source);
        if (named && named->GetKey().GetString() == name)
            return named;
    }
    return nullptr;
}

class CountryModifiersTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    // Switzerland: no faction, and (read here) no minister, law or spies.
    CCountry& Plain()
    {
        CCountry& country = Country("SWI");
        country.LeaveFaction();
        // Zero values do not remove these two sources: the order test below still finds both in
        // the list.
        ReadFromText(country, "dissent = 0 war_exhaustion = 0");
        return country;
    }

    CCurrentGameState& State() { return GetCurrentGameState(); }

    CHeadlessGame m_game;
};

TEST_F(CountryModifiersTest, APlainCountryHasTheSourcesInOrder)
{
    CCountry& country = Plain();
    // Difficulty 2 adds no difficulty modifier, so attrition_mod stays the last source and the
    // tail has a fixed length.
    State().GetGamePlaySettings().SetDifficulty(2);
    country.UpdateGlobalModifier();
    std::vector<std::string> names = SourceNames(country);
    // Past the government and the laws and ministers it holds in the sample.
    std::vector<std::string> tail(names.end() - 6, names.end());
    // The tail holds six names: the last province and these five. With 20 sources it would be
    // entries 14 to 19, the province at 14, which is why the comparison starts one past the tail's
    // beginning.
    const std::vector<std::string> expected = {"peace", "war_exhaustion", "dissent", "neutrality", "attrition_mod"};
    EXPECT_EQ(names.front(), "base_values");
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
    EXPECT_EQ(tail.front(), "province");
    // Each controlled province adds one source of its own, so the two counts have to agree.
    const int provinces = static_cast<int>(std::count(names.begin(), names.end(), "province"));
    EXPECT_EQ(provinces, country.GetNumberOfControlledProvinces());
}

TEST_F(CountryModifiersTest, TheDifficultyModifierFollowsTheController)
{
    CCountry& country = Plain();
    // Difficulty 2 adds nothing for either controller, which leaves attrition_mod last. At the
    // other levels the added source comes last, and its name depends both on the level and on
    // whether the computer or the local player leads the country.
    const struct
    {
        int difficulty;
        int controller;
        const char* last;
    } cases[] = {{2, CGameState::kAIController, "attrition_mod"},
                 {2, CGameState::kLocalController, "attrition_mod"},
                 {0, CGameState::kAIController, "very_easy_ai"},
                 {4, CGameState::kLocalController, "very_hard_player"},
                 {3, CGameState::kAIController, "hard_ai"},
                 {1, CGameState::kLocalController, "easy_player"}};
    for (const auto& c : cases) {
        State().GetGamePlaySettings().SetDifficulty(c.difficulty);
        State().SetController(country.GetCountryTag(), c.controller);
        country.UpdateGlobalModifier();
        EXPECT_EQ(SourceNames(country).back(), c.last) << c.difficulty << " " << c.controller;
    }
}

// Neutrality 80 and a threat of 20 from the most threatening country give the
// neutrality copy the factor 0.600; below the threat it counts with 0.
TEST_F(CountryModifiersTest, TheNeutralityCopyScalesByTheDistanceToTheThreat)
{
    CCountry& country = Plain();
    // The lists have to be built before GetHighestThreat is asked, as they are what finds the most
    // threatening country.
    country.UpdateRelationLists();
    CDiplomacyStatus* threat = country.GetRelation(country.GetHighestThreat());
    ASSERT_NE(threat, nullptr);
    threat->SetThreat(CFixedPoint(20));
    // The expected values are raw thousandths. Neutrality 80 less threat 20 leaves 60, a factor of
    // 0.600, and 0.600 * 0.01 = 0.006, raw 6. At 20 nothing is left, and at 10 the difference of
    // -10 counts as 0 and does not turn the value negative.
    const struct
    {
        int neutrality;
        int expectedRaw;
    } cases[] = {{80, 6}, {20, 0}, {10, 0}};
    // The sample's "neutrality" modifier has unit_recruitment_time 0.01;
    // below the threat the copy is still listed, with all values 0.
    for (const auto& c : cases) {
        ReadFromText(country, "neutrality = " + std::to_string(c.neutrality));
        country.UpdateGlobalModifier();
        const CModifier* copy = FindSource(country, "neutrality");
        ASSERT_NE(copy, nullptr) << c.neutrality;
        EXPECT_EQ(copy->GetValue(kModifierUnitRecruitmentTime), CFixedPoint::FromRawSaturated(c.expectedRaw))
            << c.neutrality;
    }
}

// A threat that has grown past the most threatening country's moves the
// neutrality copy only once the relation lists find it, as an accepted trade
// or a declared war rebuilds them within the day: the game then rebuilds the
// totals it holds, as a loaded game would build them.
TEST_F(CountryModifiersTest, RelationListsThatFindANewGreatestThreatRebuildTheTotals)
{
    CCountry& country = Plain();
    country.UpdateRelationLists();
    const CCountryTag first = country.GetHighestThreat();
    // The second country has to differ from the first: Italy if Germany is already the greatest
    // threat, otherwise Germany.
    const CCountryTag second = LookupCountryTag(first == LookupCountryTag("GER") ? "ITA" : "GER");
    CDiplomacyStatus* firstThreat = country.GetRelation(first);
    CDiplomacyStatus* secondThreat = country.GetRelation(second);
    ASSERT_NE(firstThreat, nullptr);
    ASSERT_NE(secondThreat, nullptr);
    const CFixedPoint threat = firstThreat->GetThreat();
    // The neutrality is set relative to the threat, so the factor is known whatever the sample
    // holds. With a threat of 20 it is 80, giving 0.6 against the first country; the second one's
    // threat of 50 gives 0.3, so the value falls from 0.006 to 0.003.
    ReadFromText(country, "neutrality = " + std::to_string(threat.GetTruncated() + 60));
    secondThreat->SetThreat(threat + CFixedPoint(30));
    // The second threat is already the greater one, but the lists still name the first country, so
    // even a full refresh gives the old factor here.
    State().RefreshModifierTotals();
    const CFixedPoint before = country.GetGlobalModifier().GetValue(kModifierUnitRecruitmentTime);

    country.UpdateRelationLists();
    ASSERT_EQ(country.GetHighestThreat(), second);
    // This refresh has to notice by itself that the greatest threat changed; nothing here tells it
    // which country is affected.
    State().RefreshStaleModifierTotals();
    const CFixedPoint held = country.GetGlobalModifier().GetValue(kModifierUnitRecruitmentTime);
    // A full rebuild gives the value to compare with: the total held after the smaller refresh has
    // to equal it.
    State().RefreshModifierTotals();
    EXPECT_NE(held, before) << "the sample's neutrality copy has unit_recruitment_time 0.01";
    EXPECT_EQ(held, country.GetGlobalModifier().GetValue(kModifierUnitRecruitmentTime));
}

TEST_F(CountryModifiersTest, TimedModifiersExpireOnlyAfterTheirHourAndNeverInYearOne)
{
    CCountry& country = Plain();
    const CKovDate start = State().GetDate();
    // A duration of -1 gives a modifier without an end: it outlasts both the hour and the twenty
    // years below.
    country.AddTimedModifier("rearmament_programme", -1);
    // Zero days set the expiry to the present hour. The modifier is dropped by the first update
    // after that hour, here one hour later.
    country.AddTimedModifier("harvest_failure", 0);
    EXPECT_EQ(country.GetModifierList().GetSize(), 2);
    CKovDate later = start;
    later.AddHours(1);
    State().SetDate(later);
    country.UpdateGlobalModifier();
    // An assertion, as the next check reads the head of the list, which has to exist.
    ASSERT_EQ(country.GetModifierList().GetSize(), 1);
    EXPECT_EQ(country.GetModifierList().GetHead()->value->GetModifier()->GetKey(), CString("rearmament_programme"));
    later.AddDays(365 * 20);
    State().SetDate(later);
    country.UpdateGlobalModifier();
    EXPECT_EQ(country.GetModifierList().GetSize(), 1);
}

TEST_F(CountryModifiersTest, AHugeDayCountStopsAtTheLastHour)
{
    // 2147483647 is the largest 32-bit int, and the same span in hours, 24 times as many, no
    // longer fits. Wrapped round, it could give an expiry before the start, so the modifier would
    // end at once; the result has to lie after the start.
    const CKovDate expiry = CTimedModifier::ExpiryAfter(CKovDate(1936, 1, 1), 2147483647);
    EXPECT_GT(expiry, CKovDate(1936, 1, 1));
}

TEST_F(CountryModifiersTest, LeavingAFactionTwiceRecordsOnce)
{
    CCountry& germany = Country("GER");
    ASSERT_TRUE(germany.HasFaction());
    const int entries = germany.GetHistory().GetEntryCount();
    germany.LeaveFaction(true);
    EXPECT_FALSE(germany.HasFaction());
    // Germany has no faction any more, so this second call has nothing to leave and must not add a
    // history entry.
    germany.LeaveFaction(true);
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries + 1);
}

TEST_F(CountryModifiersTest, TakenDecisionsLoseOnlyTheFirstEqualEntry)
{
    CCountry& country = Plain();
    for (const char* name : {"a", "b", "a"})
        country.AddTakenDecision(name);
    // The list goes from a, b, a to b, a. Had the last equal entry been removed, or both, the head
    // or the size checked below would differ.
    country.RemoveTakenDecision("a");
    ASSERT_EQ(country.GetTakenDecisions().GetSize(), 2);
    EXPECT_EQ(country.GetTakenDecisions().GetHead()->value, CString("b"));
}

} // namespace
