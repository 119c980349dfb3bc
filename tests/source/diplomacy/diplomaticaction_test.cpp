/*
 * Follows a diplomatic action from its making to its effects on the game. An action names an
 * actor, a recipient and a date, and CreateCommand wraps it for sending. IsAllowedFrom then judges
 * the machine it came from, IsValid judges it against the current game state, and Execute carries
 * it out, which can leave a proposal pending with the recipient or start a war. Further tests
 * cover the AI's answers, the requirement texts and the script scores. The last group declares war
 * in a world of ten countries and checks who joins at once and who is merely called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/kovai.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/game/player.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"
#include "tests/source/diplomacy/testaction.h"

namespace
{

// The client's machine id is the one given to CZE's player, which is how a command about CZE is
// tied to a sender.
constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};
// Serves both as the current date and as the date on the actions. An answer must carry the date of
// its proposal, so the tests share this one value.
const CKovDate kDay(1936, 3, 7);

// The commands of a declaration of GER on CZE, as a peer writes them.
class DiplomaticActionCommandTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        // This define is the influence a declaration costs. With 100 given to each side below, GER
        // can pay for one and keeps 50.
        SetDefines({{2, "50"}});
        SetDate(kDay);
        for (int index : {kGer, kCze})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(100));
    }

    // CZE is led by a player of the client machine.
    static void GiveCzechoslovakiaToTheClient()
    {
        CPlayer player("Bert", kClient.machineId);
        player.tag = Tag(kCze);
        GetCurrentGameState().AddPlayer(player);
        GetCurrentGameState().SetController(player.tag, CGameState::kRemoteController);
    }

    // With full set the declaration is for a full war, without it for a limited one. The action is
    // a local, so the command must stay usable after it is gone.
    static std::unique_ptr<CCommand> Declaration(bool full = true)
    {
        CDeclareWarAction action(Tag(kGer), Tag(kCze), kDay);
        action.SetValue(full);
        return action.CreateCommand();
    }

    // Parses into a command that starts without an action. If the text names no known kind, the
    // command keeps the null action and is not valid.
    static std::unique_ptr<CDiplomaticActionCommand> Read(const std::string& text)
    {
        auto command = std::make_unique<CDiplomaticActionCommand>();
        ReadFromText(*command, text);
        return command;
    }
};

TEST_F(DiplomaticActionCommandTest, TheCommandSurvivesTextAndBinaryWithTheBaseKeysInOrder)
{
    std::unique_ptr<CCommand> command = Declaration(false);
    const std::string text = WriteToText(*command);
    // Each search starts where the previous key was found, so the loop passes only if the keys
    // stand in this order after the block name.
    std::size_t last = text.find("declarewar");
    ASSERT_NE(last, std::string::npos);
    for (const char* key : {"type", "actor", "recipient", "date", "value", "last_command_date"}) {
        const std::size_t at = text.find(key, last);
        ASSERT_NE(at, std::string::npos) << key;
        last = at;
    }
    for (bool binary : {false, true}) {
        CDiplomaticActionCommand read;
        // Both forms are compared through their text, so the binary pass also shows that it
        // carries the same keys and values.
        ReadBlockBytes(read, WriteNamedBlock("c", *command, binary), binary);
        EXPECT_EQ(WriteToText(read), text) << binary;
        EXPECT_EQ(read.GetAction().GetTypeToken(), kKeywordDeclarewar);
        EXPECT_FALSE(read.GetAction().GetValue());
    }
}

TEST_F(DiplomaticActionCommandTest, ALimitedWarTokenGivesAClearedDeclarationAndAnUnknownOneNothing)
{
    // limited_war is accepted on reading as another spelling: it gives a declaration with its
    // value cleared and the type token of declarewar. The difference remains visible in the
    // message key, which begins with LIMWAR.
    const auto limited = Read("limited_war = { actor = \"GER\" recipient = \"CZE\" }");
    const CDiplomaticAction& action = limited->GetAction();
    ASSERT_NE(dynamic_cast<const CDeclareWarAction*>(&action), nullptr);
    EXPECT_FALSE(action.GetValue());
    EXPECT_EQ(action.GetTypeToken(), kKeywordDeclarewar);
    EXPECT_EQ(action.GetMessageKey() + "TITLE", "LIMWARTITLE");
    EXPECT_TRUE(limited->IsValid());

    // An unknown block is skipped without spoiling the rest: tickstamp is still read, and the
    // action stays the shared null action, compared here by address.
    const auto unknown = Read("tickstamp = 3 option = { actor = \"GER\" }");
    EXPECT_EQ(&unknown->GetAction(), GetNullDiplomaticAction());
    EXPECT_EQ(unknown->GetTickstamp(), 3);
    EXPECT_FALSE(unknown->IsValid());
    // No expectation follows because the call just has to return: executing the null action must
    // do no harm.
    unknown->Execute();
}

TEST_F(DiplomaticActionCommandTest, ASecondActionOrATagOfNoCountryIsRefused)
{
    // In order: two actions in one command, a tag missing from the database, the tag of no
    // country, an actor declaring war on itself, a type that a declaration does not take, and a
    // plain number where a block belongs.
    const char* cases[] = {
        "declarewar = { actor = \"GER\" recipient = \"CZE\" } callaction = { actor = \"GER\" recipient = \"HUN\" }",
        "declarewar = { actor = \"XYZ\" recipient = \"CZE\" }",
        "declarewar = { actor = \"GER\" recipient = \"---\" }",
        "declarewar = { actor = \"GER\" recipient = \"GER\" }",
        "declarewar = { type = 3 actor = \"GER\" recipient = \"CZE\" }",
        "declarewar = 5",
    };
    CLogRecorder log;
    for (const char* text : cases) {
        const auto command = Read(text);
        EXPECT_FALSE(command->IsValid()) << text;
        EXPECT_FALSE(command->IsAllowedFrom(kHost)) << text;
    }
    // The same form with two proper tags is accepted, so the refusals above come from what each
    // text contains.
    EXPECT_TRUE(Read("declarewar = { actor = \"GER\" recipient = \"CZE\" }")->IsValid());
}

TEST_F(DiplomaticActionCommandTest, AProposalComesFromTheActorsMachineAndAnAnswerFromTheRecipients)
{
    // Without this CZE would have no player on the client, and the two senders could not be told
    // apart by the country they act for.
    GiveCzechoslovakiaToTheClient();
    std::unique_ptr<CCommand> fromGermany = Declaration();
    EXPECT_TRUE(fromGermany->IsAllowedFrom(kHost));
    EXPECT_FALSE(fromGermany->IsAllowedFrom(kClient));
    CDeclareWarAction onGermany(Tag(kCze), Tag(kGer), kDay);
    EXPECT_FALSE(onGermany.CreateCommand()->IsAllowedFrom(kHost));
    EXPECT_TRUE(onGermany.CreateCommand()->IsAllowedFrom(kClient));

    // An answer keeps the tags of the proposal it replies to: GER is still the actor and CZE the
    // recipient. Its type alone moves the right to send it to the recipient's machine.
    CTestAction answer(Tag(kGer), Tag(kCze), kDay, CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(answer.CreateCommand()->IsAllowedFrom(kClient));
    EXPECT_FALSE(answer.CreateCommand()->IsAllowedFrom(kHost));
}

TEST_F(DiplomaticActionCommandTest, AnAnswerIsValidOnlyWhileItsProposalIsOpen)
{
    CTestAction proposal(Tag(kGer), Tag(kCze), kDay);
    CTestAction answer(Tag(kGer), Tag(kCze), kDay, CDiplomaticAction::DECLINE);
    EXPECT_FALSE(answer.CreateCommand()->IsValid()) << "nothing was proposed";
    std::unique_ptr<CCommand> sent = proposal.CreateCommand();
    ASSERT_TRUE(sent->IsValid());
    // Executing the proposal leaves it open with CZE, and that is what makes the same answer valid
    // on the next line.
    sent->Execute();
    EXPECT_TRUE(answer.CreateCommand()->IsValid());
    // Tags and kind match the open proposal, but the date is a day earlier. The date is part of
    // what identifies a proposal, so this answer finds none.
    CTestAction older(Tag(kGer), Tag(kCze), CKovDate(1936, 3, 6), CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(older.CreateCommand()->IsValid()) << "another proposal's diplomat";
}

// A declaration awaits no answer: an "accepted" one from the recipient's
// machine would make the actor declare war again.
TEST_F(DiplomaticActionCommandTest, ADeclarationTakesNoAnswer)
{
    std::unique_ptr<CCommand> declaration = Declaration();
    ASSERT_TRUE(declaration->IsValid());
    declaration->Execute();
    CDeclareWarAction accepted(Tag(kGer), Tag(kCze), kDay);
    accepted.SetType(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(accepted.CreateCommand()->IsAllowedFrom(kClient));
    EXPECT_FALSE(accepted.CreateCommand()->IsValid());
}

TEST_F(DiplomaticActionCommandTest, ADeclarationSendsADiplomatForAWeekAndItsCallsSendNone)
{
    // The alliance makes HUN a country that CZE calls to arms when GER declares war, which is the
    // call examined below.
    Add<CAlliance>(kCze, kHun);
    CKovAI hungary("HUN", kHun);
    Country(kHun).SetAI(&hungary);
    std::unique_ptr<CCommand> command = Declaration();
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    // A week is 7 * 24 = 168 hours, counted from the date of the action.
    EXPECT_EQ(Country(kGer).GetDiplomatDate(kCze), HoursAfter(kDay, 168));
    EXPECT_EQ(Country(kCze).GetDiplomatDate(kHun), CKovDate()) << "the call to arms";
    ASSERT_EQ(Country(kHun).GetPendingDiplomaticActions().GetSize(), 1);
    EXPECT_EQ(Country(kHun).GetPendingDiplomaticActions().GetHeadData()->GetTypeToken(), kKeywordCallaction);
    // The flag of a call runs opposite to that of a declaration: set means full war there, while
    // here a cleared value stands for a full war.
    EXPECT_FALSE(Country(kHun).GetPendingDiplomaticActions().GetHeadData()->GetValue()) << "a full war";

    // Diplomats are tracked for each recipient, so the one on its way to CZE does not hold back a
    // proposal to SWE.
    CTestAction next(Tag(kGer), Tag(kSwe), kDay);
    CTestAction again(Tag(kGer), Tag(kCze), kDay);
    EXPECT_TRUE(next.CreateCommand()->IsValid()) << "another recipient";
    // The arrival hour still counts as travelling: at 168 hours a new proposal to CZE is refused,
    // at 169 it is accepted.
    SetDate(HoursAfter(kDay, 168));
    EXPECT_FALSE(again.CreateCommand()->IsValid()) << "the diplomat arrives in this hour";
    SetDate(HoursAfter(kDay, 169));
    EXPECT_TRUE(again.CreateCommand()->IsValid());
    Country(kHun).ClearPendingDiplomaticActions();
}

TEST_F(DiplomaticActionCommandTest, ACallIsAnsweredOnceWhileTheWarMarksIt)
{
    Add<CAlliance>(kCze, kHun);
    Declaration()->Execute();
    const CWar* war = Status(kGer, kCze).GetWar();
    ASSERT_NE(war, nullptr);
    EXPECT_TRUE(war->IsCalledToArms(Tag(kHun)));
    // Actor, recipient and enemy: CZE asks HUN to join against GER. While the war marks HUN as
    // called, a second call is refused.
    CCallAllyAction again(Tag(kCze), Tag(kHun), Tag(kGer), kDay);
    EXPECT_FALSE(again.CreateCommand()->IsValid()) << "a call waits";
    CCallAllyAction answer(Tag(kCze), Tag(kHun), Tag(kGer), kDay);
    answer.SetType(CDiplomaticAction::DECLINE);
    EXPECT_FALSE(answer.CreateCommand()->IsValid()) << "the call of a full war has its value flag clear";
    // The answer's flag has to match the pending call. For a full war that means clear, so the
    // answer becomes valid without any other change.
    answer.SetValue(false);
    std::unique_ptr<CCommand> command = answer.CreateCommand();
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    // Answering removes the mark from the war. That refuses a second answer and at the same time
    // allows CZE to call again, as the last two checks show.
    EXPECT_FALSE(war->IsCalledToArms(Tag(kHun)));
    EXPECT_FALSE(answer.CreateCommand()->IsValid()) << "answered already";
    EXPECT_TRUE(again.CreateCommand()->IsValid());
}

TEST_F(DiplomaticActionCommandTest, TheAIAnswersByItsScoresAndTakesOneTradeADay)
{
    CKovAI hungary("HUN", kHun);
    CCountry& country = Country(kHun);
    country.SetAI(&hungary);
    // Queues a proposal from GER to HUN with a chosen score and kind. The pointer is returned so
    // that a test can recognise the action while it is still in the list.
    const auto propose = [&country](int score, int token, bool answered = true) {
        auto* action = new CTestAction(Tag(kGer), Tag(kHun), kDay, CDiplomaticAction::PROPOSE, answered);
        action->score = score;
        action->token = token;
        country.AddPendingDiplomaticAction(action);
        return action;
    };
    // On the first pass the first trade is accepted, the pact with score 0 is answered as well,
    // the second trade is held back, and the last entry, which wants no answer, is removed. One of
    // the four remains.
    propose(100, kKeywordTradeAction);
    propose(0, kKeywordNap);
    const CTestAction* secondTrade = propose(100, kKeywordTradeAction);
    propose(100, kKeywordNap, false);
    country.AnswerPendingProposals(GetCurrentGameState());
    ASSERT_EQ(country.GetPendingDiplomaticActions().GetSize(), 1);
    EXPECT_EQ(country.GetPendingDiplomaticActions().GetHeadData(), secondTrade);
    EXPECT_EQ(secondTrade->GetType(), CDiplomaticAction::PROPOSE) << "held back, not declined";
    // The date has not moved, yet the second trade is now answered: the limit of one trade applies
    // to each pass. Afterwards secondTrade must not be read, since the list no longer holds it.
    country.AnswerPendingProposals(GetCurrentGameState());
    EXPECT_TRUE(country.GetPendingDiplomaticActions().IsEmpty());
}

// Each situation adds a requirement that is tested before the ones already
// failing, so the text moves up the list.
TEST_F(DiplomaticActionCommandTest, TheRequirementTextNamesTheFirstRequirementThatFails)
{
    CreateTextDatabase(MakeBuffer("CZE;Czechoslovakia;x\nACT_NO_SELF;self;x\nDECLWAR_GUARANTEE;guarantor;x\n"
                                  "ENROUTE;until $DATE$;x\nNO_WAR_NAP;pact;x\nNO_WAR_ALLIED;allied;x\n"
                                  "DIP_NO_INFL;need $INF$;x\nACT_WARDESC;possible;x\n"
                                  "DIP_WAR_NEUTR;$NEUT$ against $THEM$ at most $THREAT$;x\nCALLDESC;call;x\n"),
                       1);
    // Both actions are built once and asked again after each change, so the text must be worked
    // out from the current state and not kept from construction.
    const CDeclareWarAction war(Tag(kGer), Tag(kCze), kDay);
    const CCallAllyAction call(Tag(kGer), Tag(kHun), Tag(kCze), kDay);
    const std::string until = "until " + std::string(HoursAfter(kDay, 168).ToDisplayText().GetString());
    const struct
    {
        // The changes pile up and none is undone. Neutrality first drops to 0, no more than CZE's
        // threat of 0.00, so war is possible; raising it to 50 blocks it. Influence of 100 - 60 =
        // 40 then falls short of 50, and the alliance, the pact, the travelling diplomat and CZE's
        // guarantee each take precedence over what came before.
        std::function<void()> change;
        std::string text;
    } steps[] = {
        {[] { Country(kGer).ChangeNeutrality(CFixedPoint(-100)); }, "possible"},
        {[] { Country(kGer).ChangeNeutrality(CFixedPoint(50)); }, "50.00 against Czechoslovakia at most 0.00"},
        {[] { Country(kGer).ChangeDiplomaticInfluence(CFixedPoint(-60)); }, "need 50.00"},
        {[] { Add<CAlliance>(kGer, kCze); }, "allied"},
        {[] { Add<CNap>(kGer, kCze); }, "pact"},
        {[] { Country(kGer).SendDiplomat(kCze, kDay); }, until},
        {[] { Add<CGuarantee>(kCze, kGer); }, "guarantor"},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(std::string(war.GetRequirementText().GetString()), step.text);
    }
    EXPECT_EQ(CDeclareWarAction(Tag(kGer), Tag(kGer), kDay).GetRequirementText(), "self");
    // GER's diplomat to CZE is still under way here, but the call goes to HUN and is not blocked
    // until a diplomat is sent there too.
    EXPECT_EQ(call.GetRequirementText(), "call");
    Country(kGer).SendDiplomat(kHun, kDay);
    EXPECT_EQ(std::string(call.GetRequirementText().GetString()), until);
}

TEST_F(DiplomaticActionCommandTest, TheInsultOfTheNewsFollowsTheActorsIndex)
{
    const struct
    {
        // The three keys go round with the index: the remainders of 3, 4 and 5 by three are 0, 1
        // and 2 and pick the first, second and third. The letters XXX belong to no country and
        // play no part.
        int index;
        const char* key;
    } cases[] = {{3, "MESS_BADWORDS1"}, {4, "MESS_BADWORDS2"}, {5, "MESS_BADWORDS3"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CDeclareWarAction::GetBadWordKey(CCountryTag("XXX", c.index)), c.key) << c.index;
}

TEST_F(DiplomaticActionCommandTest, TheScriptsScoreIsCutTowardZeroAndAFailureScoresNothing)
{
    // DiploScore_Args returns 42 only if the tags arrive in the order GER, CZE, HUN and both ai
    // and action are nil. Its other result is 1, so a wrong argument can be told from a failed
    // call, which scores 0.
    GetLuaState(0)->RunString("function DiploScore_High() return 99.99 end\n"
                              "function DiploScore_Low() return -0.5 end\n"
                              "function DiploScore_Text() return 'yes' end\n"
                              "function DiploScore_Broken() error('no') end\n"
                              "function DiploScore_Args(ai, a, b, c, action)\n"
                              "  if ai == nil and a:GetTag() == 'GER' and b:GetTag() == 'CZE' and c:GetTag() == 'HUN'\n"
                              "    and action == nil then return 42 end\n"
                              "  return 1 end\n");
    const struct
    {
        // 99.99 becomes 99 and -0.5 becomes 0, not -1, because the fraction is dropped. A text
        // result also scores 0 but logs nothing, whereas a script error and a missing function
        // both log an error.
        const char* function;
        int score;
        bool error;
    } cases[] = {{"DiploScore_High", 99, false}, {"DiploScore_Low", 0, false},   {"DiploScore_Text", 0, false},
                 {"DiploScore_Broken", 0, true}, {"DiploScore_Missing", 0, true}, {"DiploScore_Args", 42, false}};
    for (const auto& c : cases) {
        // A new recorder for each case keeps the error lines of one function from counting for the
        // next.
        CLogRecorder log;
        EXPECT_EQ(CallDiploScore(Tag(kCze), c.function, Tag(kGer), Tag(kCze), Tag(kHun)), c.score) << c.function;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        // rfind with position 0 tests whether the line starts with the prefix. The empty check
        // must come first, because front() on an empty vector is undefined.
        EXPECT_EQ(!lines.empty() && lines.front().rfind("LUA Error: ", 0) == 0, c.error) << c.function;
    }
}

// GER (1) declares war on CZE (2). GER leads a faction with ITA (5) and is
// allied with HUN (3); AUS (9) is its subject. FRA (6) leads CZE's faction
// with ENG (7) and guarantees CZE through it; POL (8) is CZE's ally, SWE (4)
// its subject, ROM (10) its guarantor.
class DeclareWarTest : public DiplomaticActionCommandTest
{
protected:
    // These numbers follow the order of the definitions below, which come after the four of the
    // base. Loops over all countries end at kRom, so a country added after it needs that bound
    // moved.
    static constexpr int kIta = 5;
    static constexpr int kFra = 6;
    static constexpr int kEng = 7;
    static constexpr int kPol = 8;
    static constexpr int kAus = 9;
    static constexpr int kRom = 10;

    std::string CountryDefinitions() const override
    {
        return CDiplomacyWorldTest::CountryDefinitions() +
               "ITA = { color = { 1 1 1 } }\nFRA = { color = { 2 2 2 } }\nENG = { color = { 3 3 3 } }\n"
               "POL = { color = { 4 4 4 } }\nAUS = { color = { 5 5 5 } }\nROM = { color = { 6 6 6 } }\n";
    }

    void SetUp() override
    {
        DiplomaticActionCommandTest::SetUp();
        // Reading the defines again sets positions left out to 0, so the 50 from the base SetUp
        // has to be repeated. The 10 is what a declaration takes off the relation value on both
        // sides.
        SetDefines({{1, "10"}, {2, "50"}});
        for (int index : {kGer, kIta})
            Country(index).JoinFaction(&m_axis);
        for (int index : {kFra, kCze, kEng})
            Country(index).JoinFaction(&m_allies);
        Add<CAlliance>(kGer, kHun);
        Add<CAlliance>(kCze, kPol);
        Add<CVassal>(kGer, kAus);
        Add<CVassal>(kCze, kSwe);
        Add<CGuarantee>(kRom, kCze);
        // The flag sets this guarantee apart from ROM's: FRA enters the war at once with the
        // faction, while ROM is just called to arms.
        Add<CGuarantee>(kFra, kCze)->SetFactionGuarantee(true);
    }

    void TearDown() override
    {
        // The countries point to the two factions held by this fixture, so they leave while the
        // game state and the factions still exist. The base TearDown must come afterwards.
        for (int index = 1; index <= kRom; ++index)
            Country(index).LeaveFaction();
        DiplomaticActionCommandTest::TearDown();
    }

    // Keeps the order of the list, so the expected strings also fix the order in which countries
    // joined.
    static std::string Names(const CList<CCountryTag>& tags)
    {
        std::string names;
        for (const auto* node = tags.GetHead(); node; node = node->next)
            names += std::string(names.empty() ? "" : " ") + node->value.GetLetters();
        return names;
    }

    // Asks the war about each country in turn, so the result follows the database index and says
    // nothing about the order of the calls.
    static std::string Called(const CWar& war)
    {
        std::string names;
        for (int index = 1; index <= kRom; ++index) {
            if (war.IsCalledToArms(Tag(index)))
                names += std::string(names.empty() ? "" : " ") + Tag(index).GetLetters();
        }
        return names;
    }

    // Sides in joining order and the countries called to arms, in index order.
    void ExpectWar(bool full, const char* attackers, const char* defenders, const char* called)
    {
        // The command is kept rather than executed as a temporary, because its validity is asked
        // once more after the war has begun.
        std::unique_ptr<CCommand> command = Declaration(full);
        ASSERT_TRUE(command->IsValid());
        command->Execute();
        const CWar* war = Status(kGer, kCze).GetWar();
        ASSERT_NE(war, nullptr);
        EXPECT_EQ(Names(war->GetAttackers()), attackers);
        EXPECT_EQ(Names(war->GetDefenders()), defenders);
        EXPECT_EQ(Called(*war), called);
        EXPECT_EQ(war->IsLimited(), !full);
        EXPECT_EQ(war->GetDate(), kDay);
        // 100 given in SetUp less the price of 50. The relation value falls from 0 to -10 in both
        // directions, although GER alone acted.
        EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(50));
        EXPECT_EQ(Status(kGer, kCze).GetValue(), CFixedPoint(-10));
        EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(-10));
        EXPECT_FALSE(command->IsValid()) << "at war now";
    }

    CFaction m_axis{nullptr};
    CFaction m_allies{nullptr};
};

TEST_F(DeclareWarTest, AFullWarBringsInBothSidesWithTheirFactionsAndAllies)
{
    // Subjects follow their overlord at once and faction members come in after them. Allies and
    // plain guarantors outside the faction, HUN, POL and ROM, are called and have to answer.
    ExpectWar(true, "GER AUS ITA", "CZE SWE FRA ENG", "HUN POL ROM");
}

TEST_F(DeclareWarTest, ALimitedWarLeavesOutTheActorsAlliesAndFactionButNotTheRecipients)
{
    // Compared with the full war, ITA and HUN are missing on GER's side while CZE's side is the
    // same. AUS still joins, since a subject follows its overlord in either kind of war.
    ExpectWar(false, "GER AUS", "CZE SWE FRA ENG", "POL ROM");
}

TEST_F(DeclareWarTest, ADeclarationWhileFightingAFactionLeaderDrawsTheRecipientIntoThatWar)
{
    // CZE starts outside the faction, so its membership at the end can come only from being drawn
    // into FRA's war.
    Country(kCze).LeaveFaction();
    CDeclareWarAction(Tag(kFra), Tag(kGer), CKovDate(1936, 1, 2)).CreateCommand()->Execute();
    CWar* war = Status(kGer, kFra).GetWar();
    ASSERT_NE(war, nullptr);
    // Size and name are taken before the second declaration, to show that it extends the existing
    // war instead of opening or renaming one.
    const int wars = GetCurrentGameState().GetActiveWars().GetSize();
    const CString name = war->GetName();
    Declaration()->Execute();
    EXPECT_EQ(Status(kGer, kCze).GetWar(), war);
    EXPECT_EQ(GetCurrentGameState().GetActiveWars().GetSize(), wars);
    EXPECT_EQ(war->GetName(), name);
    // The two declarations carry different dates, and the war ends up with that of the later one.
    EXPECT_EQ(war->GetDate(), kDay);
    EXPECT_EQ(Country(kCze).GetFaction(), &m_allies);
    EXPECT_TRUE(war->IsAttacker(Tag(kCze))) << "GER defends in FRA's war";
    EXPECT_TRUE(war->IsAttacker(Tag(kSwe))) << "its subject follows";
}

// England's player, drawn in on the victim's side by its faction, reads who
// attacked whom and for which faction.
TEST_F(DeclareWarTest, APlayerDrawnInByItsFactionReadsTheNewsWithItsVariables)
{
    // FACTIONWAROFF is the one message type loaded here, with logging on, so that its news reaches
    // the log read below.
    ASSERT_TRUE(CMessageHandler::GetInstance().ReadMessageTypes(
        std::make_unique<CTokenReader>(new CTextLexer(MakeTextSource("FACTIONWAROFF = { log = yes }\n")), "types")));
    GetCurrentGameState().SetPlayerCountry(Tag(kEng));
    CPlayerIdler idler(Tag(kEng));
    SetCurrentIdler(&idler);
    Declaration(true)->Execute();
    // The idler is a local, so it is taken out of use before the test can return. The player
    // country is reset for the same reason of leaving no trace.
    SetCurrentIdler(nullptr);
    GetCurrentGameState().SetPlayerCountry(CCountryTag());
    // The declaration's own news has no type in this world.
    std::vector<const CMessage*> faction;
    for (const auto& message : idler.GetMessageLog()) {
        if (message->GetType()->GetName() == CString("FACTIONWAROFF"))
            faction.push_back(message.get());
    }
    // Must stop the test on failure, since front() below needs an element. Exactly one also means
    // that ENG's player is not told twice.
    ASSERT_EQ(faction.size(), 1u);
    const CMessage& news = *faction.front();
    std::map<std::string, std::string> variables;
    // Looking up a missing name in the map gives an empty string, which then fails the comparison.
    // For MESSENGER and BADWORD just the presence is tested, through count.
    for (const CMessageVariable& variable : news.GetVariables())
        variables[variable.name.GetCharPtr()] = variable.value.GetCharPtr();
    EXPECT_EQ(variables["ACTOR"], Tag(kGer).GetName().GetCharPtr());
    EXPECT_EQ(variables["VICTIM"], Tag(kCze).GetName().GetCharPtr());
    EXPECT_EQ(variables["COUNTRY"], Country(kEng).GetLocalisedName().GetCharPtr());
    EXPECT_EQ(variables["FACTION"], m_allies.GetName().GetCharPtr());
    EXPECT_EQ(variables.count("MESSENGER"), 1u);
    EXPECT_EQ(variables.count("BADWORD"), 1u);
    EXPECT_EQ(news.GetProvince(), Country(kCze).GetActingCapitalLocation());
    // The handler is shared between tests, so it is dropped to keep the loaded type from reaching
    // later ones. This comes last, after the message and its type have been read.
    CMessageHandler::DestroyInstance();
}

} // namespace
