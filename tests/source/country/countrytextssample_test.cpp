#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

using testing::HasSubstr;

namespace
{

// The sample game's first weeks, with Hungary's war on Czechoslovakia as
// "make run" declares it.
class CountryTextsSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
        CDeclareWarAction war(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
        m_game.GetGameSession().PostCommand(war.CreateCommand().release());
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 8)));
    }

    // Every text of the country, as the screens ask for them.
    static void RenderAll(CCountry& country)
    {
        CString out;
        country.GetDiplomacyStatusText();
        for (int other = 0; other < GetCurrentGameState().GetNumCountries(); ++other)
            country.GetRelationChangeTooltip(out, CCountryTag::GetTagOfIndex(other));
        for (int goods = 0; goods < 7; ++goods)
            country.GetResourceTooltip(out, goods);
        const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
        for (int index = 0; index < ideologies.GetCount(); ++index)
            country.GetPartyDissentTooltip(out, *ideologies.GetByIndex(index));
        country.GetDissentTooltip(out);
        country.GetSurrenderTooltip(out);
        country.GetSurrenderDetailsTooltip(out);
        CTextLine drift;
        country.GetFactionDriftTooltip(drift);
    }

    CHeadlessGame m_game;
};

TEST_F(CountryTextsSampleTest, EveryCountrysTextsFindTheirKeysAndHungarysSummaryNamesItsWar)
{
    CLogRecorder log;
    // Missing keys are reported while a source file is the last one read.
    SetLastOpenedFileName("countrytexts.cpp");
    CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index))
            RenderAll(*country);
    }
    // A mission's name fills its variables through the event texts, which
    // look their values up as keys; only the country texts' own keys count.
    for (const std::string& line : log.GetLines(LOG_TEXT_WARNINGS)) {
        if (line.find("source/country/") != std::string::npos) {
            EXPECT_THAT(line, testing::Not(HasSubstr("Missing text-key"))) << line;
        }
    }
    const std::vector<CString> summary = LookupCountryTag("HUN").GetCountry()->GetDiplomacyTooltip();
    ASSERT_FALSE(summary.empty());
    EXPECT_THAT(std::string(summary.front().GetCharPtr()), HasSubstr("At war with Czechoslovakia"));
}

} // namespace
