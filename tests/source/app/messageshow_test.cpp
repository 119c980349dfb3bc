/*
 * Sends messages through CMessageHandler::ShowMessage to an idler that records instead of drawing,
 * and checks where each one ends up: popup, pause, message log, game log or map position. SetUp
 * gives two countries a capital, makes the recording idler current and reads a small set of
 * message types, so a test only picks a type and the countries. Dialogs and log entries are there
 * as soon as Show returns, while pauses are counted after a session update. The handler, the game
 * state, the current idler and the command registry are global, so TearDown clears them for the
 * next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/economy/ideologydata.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/source/game/testworld.h"

namespace {

// Records what a game message asks of the screen.
class CRecordingIdler : public CKovIdler
{
public:
    // Takes over the message, so a test can still inspect the popup's own copy after the call that
    // showed it has returned.
    void OpenMessageDialog(std::unique_ptr<CMessage> message, const CString& layout) override
    {
        dialogs.push_back(layout.GetString());
        dialogMessages.push_back(std::move(message));
    }
    // Notes the request but leaves paused alone, so the pause state a test sets holds until the
    // test changes it.
    bool OnPauseCommand(bool force, const CString& playerName, double) override
    {
        pauses.push_back({playerName.GetString(), force});
        return true;
    }
    bool IsPaused() const override { return paused; }
    void CenterOnProvince(CProvince* province) override { centred = province; }
    void SetMultiplayer(bool multiplayer) { SetMultiplayerFlag(multiplayer); }

    struct CPause
    {
        std::string player;
        bool forced;
    };
    std::vector<std::string> dialogs;
    std::vector<std::unique_ptr<CMessage>> dialogMessages;
    std::vector<CPause> pauses;
    bool paused = false;
    // Stays null until something centres the map, which lets a test tell a move from no move.
    CProvince* centred = nullptr;
};

class MessageShowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAllCommands();
        m_world.Install(GetCurrentGameState());
        // Countries count from 1, and country n gets province n + 2 as owned, capital and acting
        // capital. Country 1 thus sits at province 3 and country 2 at province 4, the ids the
        // location checks expect.
        for (int index = 1; index <= m_world.GetCountryCount(); ++index) {
            m_world.GetCountry(index).AddOwnedProvince(index + 2);
            m_world.GetCountry(index).SetCapital(index + 2);
            m_world.GetCountry(index).SetActingCapitalId(index + 2);
        }
        // The recorded pause carries this name.
        GetCurrentGameState().GetLocalPlayer().name = "Anna";
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        // The types differ in what they ask for: NAVALATTACKUS pauses with popup = no, DECLWAR has
        // a popup and onmap, REINFORCE_AIR both a popup and a pause, and QUIET turns its log off.
        // The tests look types up by name, so a failed read stops them here.
        ASSERT_TRUE(CMessageHandler::GetInstance().ReadMessageTypes(std::make_unique<CTokenReader>(
            new CTextLexer(MakeTextSource("NAVALATTACKUS = { popup = no pausepopup = yes }\n"
                                          "DECLWAR = { popup = yes onmap = yes }\n"
                                          "REINFORCE_AIR = { popup = yes pausepopup = yes }\n"
                                          "QUIET = { log = no }\n")),
            "UNNAMED_SESSION")));
    }
    void TearDown() override
    {
        // The current idler is cleared first, since the pointer would otherwise outlive m_idler, a
        // member of this fixture.
        SetCurrentIdler(nullptr);
        CMessageHandler::DestroyInstance();
        CCurrentGameState::DestroyInstance();
        DestroyCommandRegistry();
    }

    // The province argument is null, so a message's place has to come from its countries.
    static CMessage Message(const char* type, const CCountryTag& from, const CCountryTag& to)
    {
        return CMessage(CMessageHandler::GetInstance().GetMessageType(type), {{"NAME", "Bob", false}}, from,
                        nullptr, to);
    }
    // Passes GoToMessageLocation as the callback, which is what a logged entry runs when it is
    // invoked later.
    static void Show(const CMessage& message)
    {
        CMessageHandler& handler = CMessageHandler::GetInstance();
        handler.ShowMessage(message, &handler, &CMessageHandler::GoToMessageLocation);
    }
    const CCountryTag& Tag(int index) { return m_world.GetCountry(index).GetCountryTag(); }

    CTestWorld m_world{6, {"GER", "FRA"}};
    // Declared before m_idler, which is given its address, so the idler is destroyed first.
    CSession m_session{OfflineSessionParameters("SESSION")};
    CRecordingIdler m_idler;
};

TEST_F(MessageShowTest, ACombatTypeOpensItsPopupThenPausesOnlyARunningSinglePlayerGame)
{
    struct Case
    {
        bool multiplayer;
        bool paused;
        size_t pauses;
    };
    // The popup opens in all three runs. Only the first, single player and running, adds a pause;
    // multiplayer or a pause already in force gives none.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        m_idler.SetMultiplayer(c.multiplayer);
        m_idler.paused = c.paused;
        // The recorder adds up across runs, so both lists must be emptied or the second run would
        // see the first one's entries.
        m_idler.dialogs.clear();
        m_idler.pauses.clear();
        CMessageHandler::GetInstance().GetMessageType("NAVALATTACKUS")->SetPopupLayout(3);
        Show(Message("NAVALATTACKUS", Tag(1), Tag(2)));
        m_session.Update();
        EXPECT_EQ(m_idler.dialogs, std::vector<std::string>({"CombatStartPopup"}));
        ASSERT_EQ(m_idler.pauses.size(), c.pauses) << c.multiplayer << c.paused;
        if (c.pauses) {
            EXPECT_EQ(m_idler.pauses[0].player, "Anna");
            EXPECT_FALSE(m_idler.pauses[0].forced);
        }
    }
}

TEST_F(MessageShowTest, LayoutFourGetsNoDialogButStillPauses)
{
    // REINFORCE_AIR asks for a popup and a pause, so removing its layout shows that the two are
    // decided separately.
    CMessageHandler::GetInstance().GetMessageType("REINFORCE_AIR")->SetPopupLayout(CMessageType::kNoPopupLayout);
    Show(Message("REINFORCE_AIR", Tag(1), CCountryTag()));
    m_session.Update();
    EXPECT_TRUE(m_idler.dialogs.empty());
    EXPECT_EQ(m_idler.pauses.size(), 1u);
}

TEST_F(MessageShowTest, TheLogEntryIsAFreshCallbackMessageWithoutElectionData)
{
    auto votes = std::make_shared<const CIdeologyData>();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType("DECLWAR"), {{"NAME", "Bob", false}}, Tag(1), nullptr, Tag(2), {},
                     CID{7, 9}, votes);
    // A state other than 0, together with the votes, makes the checks below tell a fresh entry
    // from a plain copy.
    message.SetState(2);
    Show(message);
    ASSERT_EQ(m_idler.GetMessageLog().size(), 1u);
    const CMessage& entry = *m_idler.GetMessageLog().back();
    EXPECT_EQ(entry.GetType()->GetName(), "DECLWAR");
    EXPECT_EQ(entry.GetFromCountry(), Tag(1));
    EXPECT_EQ(entry.GetToCountry(), Tag(2));
    // The message was built with a null province, so this one was worked out from country 1: 1 + 2
    // = 3.
    EXPECT_EQ(entry.GetProvince()->GetId(), 3) << "the from country's capital";
    EXPECT_TRUE(entry.GetObjectId() == (CID{7, 9}));
    EXPECT_EQ(entry.GetVariables().size(), 1u);
    EXPECT_EQ(entry.GetElectionData(), nullptr);
    EXPECT_EQ(entry.GetState(), 0);
    ASSERT_EQ(m_idler.dialogMessages.size(), 1u);
    EXPECT_EQ(m_idler.dialogMessages[0]->GetElectionData(), votes) << "the popup keeps its own copy";
    // Invoking the clone runs GoToMessageLocation, which centres the idler on province 3.
    EXPECT_TRUE(m_idler.GetMessageLog().back()->Clone()->Invoke()) << "a clone keeps the callback";
    EXPECT_EQ(m_idler.centred->GetId(), 3);
}

TEST_F(MessageShowTest, AMessageAboutOnlyTheToCountryGoesToItsCapital)
{
    Show(Message("QUIET", CCountryTag(), Tag(2)));
    CMessage located(CMessageHandler::GetInstance().GetMessageType("QUIET"), {}, CCountryTag(), nullptr, Tag(2));
    // The from country is null, so the to country decides: country 2 has its capital at province
    // 4.
    CMessageHandler::GetInstance().GoToMessageLocation(&located);
    ASSERT_NE(m_idler.centred, nullptr);
    EXPECT_EQ(m_idler.centred->GetId(), 4);
    // Cleared so that the last check proves the second message moved nothing, even though its call
    // returns true.
    m_idler.centred = nullptr;
    CMessage nowhere(CMessageHandler::GetInstance().GetMessageType("QUIET"), {}, CCountryTag(), nullptr,
                     CCountryTag());
    EXPECT_TRUE(CMessageHandler::GetInstance().GoToMessageLocation(&nowhere));
    EXPECT_EQ(m_idler.centred, nullptr);
}

TEST_F(MessageShowTest, TheGameLogGetsEveryLineButNothingWhileDisabled)
{
    CLogRecorder log;
    Show(Message("QUIET", Tag(1), CCountryTag()));
    // QUIET has log = no, which keeps it out of the idler's message log but not out of the game
    // log.
    EXPECT_TRUE(m_idler.GetMessageLog().empty()) << "log is off";
    const std::vector<std::string> lines = log.GetLines(LOG_GAME);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("QUIET_LOG"), std::string::npos) << lines[0];
    CMessageHandler::GetInstance().ResetFlag();
    Show(Message("NAVALATTACKUS", Tag(1), CCountryTag()));
    // The count stays at the one line from before ResetFlag, so the second message wrote nothing.
    EXPECT_EQ(log.GetLines(LOG_GAME).size(), 1u);
    EXPECT_TRUE(m_idler.dialogs.empty());
    EXPECT_TRUE(m_idler.GetMessageLog().empty());
}

TEST_F(MessageShowTest, TheMessageLogKeepsTheNewestTwoHundred)
{
    // Five messages past the limit must leave the log exactly at the limit.
    for (int count = 0; count < CKovIdler::kMessageLogLimit + 5; ++count)
        CMessageHandler::GetInstance().ShowMessage(Message("DECLWAR", Tag(1), CCountryTag()));
    EXPECT_EQ(m_idler.GetMessageLog().size(), static_cast<size_t>(CKovIdler::kMessageLogLimit));
}

TEST_F(MessageShowTest, ALiteralVariableNeverPicksAText)
{
    CMessage message(CMessageHandler::GetInstance().GetMessageType("QUIET"), {{"NAME", "PEER TEXT 42", false}},
                     Tag(1), nullptr, CCountryTag());
    // Looked up before and after GetText: the first lookup shows that the value is no key to begin
    // with, the second that composing the text made no entry for it.
    EXPECT_EQ(GetTextDatabase()->FindEntry("PEER TEXT 42"), nullptr);
    message.GetText();
    EXPECT_EQ(GetTextDatabase()->FindEntry("PEER TEXT 42"), nullptr);
}

} // namespace
