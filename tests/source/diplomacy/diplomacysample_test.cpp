#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/config/defineindex.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

class DiplomacySampleTest : public CSampleGameTest
{
protected:
    static CDiplomacyStatus& Status(const char* from, const char* to)
    {
        return *LookupCountryTag(from).GetCountry()->GetRelation(LookupCountryTag(to));
    }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

// As the scenario history leaves them at the start, dated as it dates them.
TEST_F(DiplomacySampleTest, TheStartRelationsAndWarAreRegisteredAndSurviveASave)
{
    StartHandedOverGame(m_game);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_TRUE(Status("FRA", "ENG").HasAlliance());
    EXPECT_TRUE(Status("POL", "FRA").IsGuaranteed());
    EXPECT_TRUE(Status("IRE", "ENG").IsVassal());
    EXPECT_TRUE(LookupCountryTag("IRE").GetCountry()->IsSubject());
    EXPECT_EQ(Status("GER", "SWE").GetTradeRoutes().GetSize(), 1);
    ASSERT_EQ(m_game.GetState().GetActiveWars().GetSize(), 1);
    EXPECT_EQ(Status("ALB", "ITA").GetWar(), m_game.GetState().GetActiveWars().GetHeadData());
    EXPECT_EQ(m_game.GetState().GetActiveWars().GetHeadData()->GetDate(), CKovDate(1935, 12, 1));
    EXPECT_TRUE(LookupCountryTag("ITA").GetCountry()->IsAtWar());
    EXPECT_TRUE(Status("GER", "CZE").HasCasusBelli());

    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/start.brel"));
    EXPECT_EQ(m_game.GetState().GetActiveWars().GetSize(), 1);
    EXPECT_TRUE(Status("FRA", "ENG").HasAlliance());
    EXPECT_TRUE(Status("FRA", "POL").HasAlliance());
    EXPECT_EQ(m_game.GetState().GetActiveWars().GetHeadData()->GetDate(), CKovDate(1935, 12, 1));
}

// The first game holds the wars it was handed; the second reads its own.
TEST_F(DiplomacySampleTest, ASecondNewGameAfterAHandOverStartsWithTheScenarioWarOnce)
{
    StartHandedOverGame(m_game);
    StartHandedOverGame(m_game);
    ASSERT_EQ(m_game.GetState().GetActiveWars().GetSize(), 1);
    EXPECT_EQ(Status("ALB", "ITA").GetWar(), m_game.GetState().GetActiveWars().GetHeadData());
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// Poland has France as ally and guarantor; Luxembourg has neither. The
// limit is told only for a limited war.
TEST_F(DiplomacySampleTest, ADeclarationDescribesItsLimitTheVictimsFriendsAndItsCost)
{
    StartHandedOverGame(m_game);
    // The lists of allies and guarantors are rebuilt each day.
    LookupCountryTag("POL").GetCountry()->UpdateRelationLists();
    const CKovDate today = m_game.GetState().GetDate();
    CDeclareWarAction limited(LookupCountryTag("GER"), LookupCountryTag("POL"), today);
    limited.SetValue(false);
    const std::string text = limited.GetDescription().GetString();
    const std::string france = LookupCountryTag("FRA").GetName().GetString();
    EXPECT_THAT(text, HasSubstr("We declare war on "));
    EXPECT_THAT(text, HasSubstr("A limited war"));
    EXPECT_THAT(text, HasSubstr("They have allies: "));
    EXPECT_THAT(text, HasSubstr("They are guaranteed by " + france));
    EXPECT_THAT(text, HasSubstr("It costs " +
                                std::string(TwoDecimals(GetDiplomacyDefine(kDiplomacyWardecInfluenceCost)).GetString())));
    const std::string capital = LookupCountryTag("POL").GetCountry()->GetActingCapitalLocation()->GetName().GetString();
    EXPECT_THAT(text, HasSubstr(capital));

    const std::string full =
        CDeclareWarAction(LookupCountryTag("GER"), LookupCountryTag("LUX"), today).GetDescription().GetString();
    EXPECT_THAT(full, Not(HasSubstr("A limited war")));
    EXPECT_THAT(full, Not(HasSubstr("They have allies")));
    EXPECT_THAT(full, Not(HasSubstr("They are guaranteed")));
}

// The declaration goes through the session like a player's and calls the
// allies at once; the AI of each answers its call within two days, which
// clears the mark.
TEST_F(DiplomacySampleTest, ADeclarationStartsAWarWhoseCallsTheAIAnswers)
{
    m_game.StartNewGame();
    m_game.SetUp(7);
    CCurrentGameState& state = m_game.GetState();
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), state.GetDate());
    m_game.GetGameSession().PostCommand(action.CreateCommand().release());
    CKovDate date = state.GetDate();
    m_game.GetGameSession().Update();
    CWar* war = Status("HUN", "CZE").GetWar();
    ASSERT_NE(war, nullptr);
    EXPECT_FALSE(war->IsLimited());
    for (const char* ally : {"FRA", "SOV", "ROM", "YUG"})
        EXPECT_TRUE(war->IsCalledToArms(LookupCountryTag(ally))) << ally;
    date.AddDays(2);
    ASSERT_TRUE(m_game.RunUntil(date));
    for (const char* ally : {"FRA", "SOV", "ROM", "YUG"})
        EXPECT_FALSE(war->IsCalledToArms(LookupCountryTag(ally))) << ally;
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// Its start gave the influenced country a timed modifier, saved with that
// country: loading the influence must not give it a second.
TEST_F(DiplomacySampleTest, AnInfluenceReadFromASaveGivesItsModifierOnlyOnce)
{
    StartHandedOverGame(m_game);
    auto* influence = new CInfluence();
    influence->Init(LookupCountryTag("ITA"), LookupCountryTag("BUL"), m_game.GetState().GetDate());
    m_game.GetState().GetDiplomacy().AddRelation(influence);
    influence->Register();
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    ASSERT_THAT(ReadGameFile("save games/start.brel"), HasSubstr("align_towards_axis"));

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/start.brel"));
}

TEST_F(DiplomacySampleTest, ARefusedSaveRegistersNoneOfItsRelationsAndWars)
{
    StartHandedOverGame(m_game);
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    std::string bad = ReadGameFile("save games/start.brel");
    bad.replace(bad.find("diplomacy={"), 11, "diplomacy={ alliance={ first=\"GER\" second=\"SOV\" }");
    bad.replace(bad.find("active_war={"), 12, "active_war={ attacker=\"GER\" defender=\"POL\" }\nactive_war={");
    bad.replace(bad.find("\n3={"), 4, "\n3={ core=GER name=\"Nowhere\" ");
    WriteGameFile("save games/bad.brel", bad + "GER={ capital=1 }\r\n");

    EXPECT_FALSE(m_game.GetState().LoadSaveFile("save games/bad.brel"));
    EXPECT_FALSE(Status("GER", "SOV").HasAlliance());
    EXPECT_FALSE(Status("POL", "GER").HasWar());
    EXPECT_TRUE(Status("FRA", "ENG").HasAlliance());
    EXPECT_EQ(Status("ALB", "ITA").GetWar(), m_game.GetState().GetActiveWars().GetHeadData());
}

// Only relations towards countries with land are checked each day.
TEST_F(DiplomacySampleTest, AGameYearEndsTheClaimInfluenceAndAlignmentAndKeepsTheRest)
{
    m_game.StartNewGame();
    int province = 1;
    for (const char* tag : {"GER", "CZE", "HUN", "AUS", "ITA", "ENG", "FRA", "POL", "IRE", "SOV", "FIN", "SWE", "ALB"})
        LookupCountryTag(tag).GetCountry()->AddOwnedProvince(province++);
    m_game.SetUp(5);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1, 1)));
    WriteSaveGame(m_game.GetState(), "save games/year.brel");
    const std::string save = ReadGameFile("save games/year.brel");
    // The claim of 1935 has ended; one an event of the year made stays. The
    // AI's influences and alignments that remain are within their period.
    const CList<CRelation*>& relations = m_game.GetState().GetDiplomacy().GetRelations();
    for (const auto* node = relations.GetHead(); node; node = node->next) {
        if (node->value->GetTypeToken() == kKeywordCasusBelli) {
            EXPECT_GE(node->value->GetStartDate(), CKovDate(1936, 1, 1));
        }
        if (const auto* draw = dynamic_cast<const CFactionDraw*>(node->value)) {
            EXPECT_GE(draw->GetEndDate(), CKovDate(1937, 1, 1)) << draw->GetFirst().GetString();
        }
    }
    for (const char* kept : {"alliance={", "guarantee={", "nap={", "vassal={", "embargo={", "warning={", "trade={",
                             "active_war={"})
        EXPECT_THAT(save, HasSubstr(kept));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// The sample's war as the driver runs it: HUN declares on CZE on 1936.2.1
// and takes Kosice and Uzhhorod, its claims; holding them it offers peace,
// which CZE takes within the year: the claims pass to HUN and all else is
// CZE's again, Ostrava, which HUN does not claim, with it. ITA offers AUS an
// alliance, GER SOV a pact meanwhile.
TEST_F(DiplomacySampleTest, TheSampleWarEndsInAPeaceThatCedesHungarysClaims)
{
    constexpr int kKosice = 222;
    constexpr int kUzhhorod = 223;
    constexpr int kOstrava = 220;
    m_game.StartNewGame();
    m_game.SetUp(4);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    CCurrentGameState& state = m_game.GetState();
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), state.GetDate());
    m_game.GetGameSession().PostCommand(action.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1, 1)));
    for (int province : {kKosice, kUzhhorod}) {
        EXPECT_EQ(state.GetProvince(province)->GetOwner(), LookupCountryTag("HUN")) << province;
        EXPECT_EQ(state.GetProvince(province)->GetController(), LookupCountryTag("HUN")) << province;
    }
    EXPECT_EQ(state.GetProvince(kOstrava)->GetOwner(), LookupCountryTag("CZE"));
    EXPECT_EQ(state.GetProvince(kOstrava)->GetController(), LookupCountryTag("CZE"));
    EXPECT_FALSE(Status("HUN", "CZE").HasWar());
    for (const auto* node = state.GetActiveWars().GetHead(); node; node = node->next) {
        for (const char* ally : {"FRA", "SOV", "ROM", "YUG"})
            EXPECT_FALSE(node->value->IsCalledToArms(LookupCountryTag(ally))) << ally;
    }
    const std::vector<std::string> news = m_log.GetLines(LOG_GAME);
    const auto answered = [&news](const std::string& answer) {
        return std::find_if(news.begin(), news.end(), [&answer](const std::string& line) {
                   return line.find(answer) != std::string::npos;
               }) != news.end();
    };
    EXPECT_TRUE(answered("CZE accepts PEACE of HUN"));
    EXPECT_TRUE(answered("AUS accepts ALLIANCE of ITA") || answered("AUS declines ALLIANCE of ITA"));
    EXPECT_TRUE(answered("SOV accepts NAP of GER") || answered("SOV declines NAP of GER"));
    // The one-sided steps of the sample's AI: a guarantee that lasts, and
    // alignments and influences that end after their month.
    EXPECT_TRUE(Status("FRA", "BEL").IsGuaranting());
    for (const char* news : {"Guarantee between other countries", "Another country aligns",
                             "Another country influences"})
        EXPECT_TRUE(answered(news)) << news;
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

} // namespace
