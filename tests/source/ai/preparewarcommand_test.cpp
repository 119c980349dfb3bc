/*
 * Checks that a war preparation command does its work after being written out and read back, which
 * is how another machine receives it. Each valid command is built from country tags, turned into
 * text or binary by Sent, recreated through the command factory and only then executed. The
 * results are read from the strategy of the country that prepares the war. Malformed commands are
 * given as text, and must be read without failing yet be refused by IsValid.
 */
#include "source/ai/preparewarcommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/commandregistry.h"
#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/events/decisiondatabase.h"
#include "source/game/headlessgame.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game under way, with the tags of Germany, France and
// Yugoslavia.
class PrepareWarCommandTest : public CSampleGameTest
{
protected:
    // The tags are looked up after StartNewGame and SetUp, so they are taken from a running game.
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(3);
        m_germany = CCountryDataBase::GetTag("GER");
        m_france = CCountryDataBase::GetTag("FRA");
        m_yugoslavia = CCountryDataBase::GetTag("YUG");
    }

    // The command as another machine reads it.
    static std::unique_ptr<CCommand> Sent(CCommand& command, bool binary)
    {
        // The factory picks the class from the written name, so the copy shares nothing with the
        // command passed in. ReadNewObject hands back a raw pointer that the unique_ptr takes
        // over; if nothing was read it stays null, which callers check before they use it.
        std::unique_ptr<CTokenReader> reader = MakeReader(WrittenCommand(command, binary), binary);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }

    CHeadlessGame m_game;
    CCountryTag m_germany;
    CCountryTag m_france;
    CCountryTag m_yugoslavia;
};

TEST_F(PrepareWarCommandTest, AReadCopySetsAndGivesUpTheWarEverywhereAlike)
{
    CAIStrategy& strategy = m_germany.GetCountry()->GetStrategy();
    ASSERT_FALSE(strategy.IsPreparingWarWith(m_france));
    for (bool binary : {false, true}) {
        // 62.125 is exact both as a float and in thousandths (62125), so the score can be compared
        // for equality after the trip.
        CPrepareWarCommand prepare(m_germany, m_france, CFixedPoint(62.125f), nullptr);
        std::unique_ptr<CCommand> copy = Sent(prepare, binary);
        ASSERT_TRUE(copy && copy->IsValid()) << binary;
        copy->Execute();
        EXPECT_EQ(strategy.GetWarScoreWith(m_france), 62.125f) << binary;

        // The constructor without a value and a decision gives the preparation up. This also
        // resets the strategy, so the binary pass starts from the same state as the text pass.
        CPrepareWarCommand cancel(m_germany, m_france);
        copy = Sent(cancel, binary);
        ASSERT_TRUE(copy && copy->IsValid()) << binary;
        copy->Execute();
        EXPECT_FALSE(strategy.IsPreparingWarWith(m_france)) << binary;
    }
}

TEST_F(PrepareWarCommandTest, ADecisionTravelsByItsKey)
{
    CDecision* decision = GetDecisionDataBase().GetDiplomaticDecision(CString("balkan_entente"));
    ASSERT_NE(decision, nullptr);
    CPrepareWarCommand prepare(m_yugoslavia, m_germany, CFixedPoint(10), decision);
    std::unique_ptr<CCommand> copy = Sent(prepare, false);
    ASSERT_TRUE(copy->IsValid());
    copy->Execute();
    const CCountryWarTargetValue* target = m_yugoslavia.GetCountry()->GetStrategy().GetWarTarget(m_germany);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetDecision(), decision);
}

TEST_F(PrepareWarCommandTest, CommandsNamingNoTwoCountriesOrAnUnknownDecisionAreRefused)
{
    // In order: no target, a country against itself, no preparing country, an unknown tag, and a
    // decision key that the database does not hold.
    const std::string written[] = {
        "war_with = { country = GER target = --- value = 5 }",
        "war_with = { country = GER target = GER value = 5 }",
        "war_with = { country = --- target = FRA value = 5 }",
        "war_with = { country = XYZ target = FRA value = 5 }",
        "war_with = { country = GER target = FRA value = 5 decision = \"no_such_decision\" }",
    };
    for (const std::string& text : written) {
        std::unique_ptr<CTokenReader> reader = MakeReader(text, false);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        std::unique_ptr<CCommand> command(static_cast<CCommand*>(read));
        // Reading must still yield an object for these texts; the refusal comes from IsValid and
        // not from the reader.
        ASSERT_TRUE(command) << text;
        EXPECT_FALSE(command->IsValid()) << text;
    }
}

} // namespace
