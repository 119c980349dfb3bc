/*
 * Tests the chat buffer together with the commands that carry chat between machines. A command is
 * built or read from its written form, asked whether it is valid and whether a given sender may
 * issue it, and then executed on the buffer it names by id. Plain lines end up in the text output,
 * while chat entries are stored and passed to observers. The fixture sets up ids, keywords,
 * commands and a game with one player, Ann, whose machine and country the permission checks
 * compare against.
 */
#include "source/country/chatbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "tests/morvanelib/gui/textbufferprobe.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kAnnsMachine = 2;
constexpr int kAnnsCountry = 1;

class CRecordingObserver : public CChatMessageObserver
{
public:
    // Copies the text, so the recorded messages do not depend on how long the line lives.
    void OnChatMessage(CChatLine* line) override { messages.push_back(line->message.GetCharPtr()); }

    std::vector<std::string> messages;
};

class ChatBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ids and commands have to be in place before the buffer is created under its id and
        // before a test reads a command.
        InitIDSystem(0, 1);
        InitKeywordTree();
        RegisterAllCommands();
        m_buffer = std::make_unique<CChatBuffer>(std::make_unique<CTextLayout>(m_clipboard, nullptr),
                                                 kInGameChatBufferId);
        m_world.Install(GetCurrentGameState());
        CPlayer ann("Ann", kAnnsMachine);
        // Ties Ann to her country, which the checks on country entries need.
        ann.tag = m_world.GetCountry(kAnnsCountry).GetCountryTag();
        GetCurrentGameState().AddPlayer(ann);
    }

    void TearDown() override
    {
        // The buffer goes first, while the id system it is registered with still exists.
        m_buffer.reset();
        CCurrentGameState::DestroyInstance();
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }

    // The command as another machine reads it off the wire.
    static std::unique_ptr<CCommand> Received(const std::string& bytes)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(bytes, false);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        // Hands the new object to the caller, and stays null if nothing was read. The cast relies
        // on the factory producing commands.
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }

    std::string Shown() const { return m_buffer->GetTextOutput()->GetText().GetString(); }

    CString m_clipboard;
    CTestWorld m_world{kSampleTags};
    std::unique_ptr<CChatBuffer> m_buffer;
};

TEST_F(ChatBufferTest, LinesAreUserAndTextAndEveryLineButTheFirstStartsWithABreak)
{
    CChatBuffer::CWriteToChatBuffer first(m_buffer.get(), "Ann", "hi");
    ASSERT_TRUE(first.IsValid());
    first.Execute();
    EXPECT_EQ(Shown(), "Ann> hi");
    CChatBuffer::CWriteToChatBuffer second(m_buffer.get(), "Ann", "again");
    second.Execute();
    EXPECT_EQ(Shown(), "Ann> hi\nAnn> again");
}

TEST_F(ChatBufferTest, AWrittenLineReadsBackAsASessionCommandWhoseCloneTakesTheSenderName)
{
    CChatBuffer::CWriteToChatBuffer command(m_buffer.get(), "Ann", "hi");
    const std::string written = WrittenCommand(command, false);
    // The buffer travels as its id and type, not as a pointer, so the receiving side can find its
    // own object.
    EXPECT_NE(written.find("chatbuffer={\n    id=26\n    type=22\n}\n\nchattext=\"hi\"\nuser=\"Ann\"\n"),
              std::string::npos)
        << written;
    std::unique_ptr<CCommand> received = Received(written);
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->IsSessionCommand());
    // Writing the received command again must give the same bytes, so nothing is lost on the way.
    EXPECT_EQ(WrittenCommand(*received, false), written);
    EXPECT_EQ(std::string(received->Clone("SESSION2")->GetSenderName().GetCharPtr()), "SESSION2");
    received->Execute();
    EXPECT_EQ(Shown(), "Ann> hi");
}

TEST_F(ChatBufferTest, OnlyABufferUnderTheIdTakesLinesAndLongLinesAreRefused)
{
    // The shown line begins with "Ann> ", which is five bytes. A text of kChatLineMaxBytes - 5
    // therefore fills the limit exactly and passes, and one byte more is refused.
    const std::string tooLong(kChatLineMaxBytes - 4, 'x');
    EXPECT_TRUE(CChatBuffer::CWriteToChatBuffer(m_buffer.get(), "Ann", tooLong.substr(1).c_str()).IsValid());
    EXPECT_FALSE(CChatBuffer::CWriteToChatBuffer(m_buffer.get(), "Ann", tooLong.c_str()).IsValid());
    CChatBuffer::CWriteToChatBuffer toBuffer(m_buffer.get(), "Ann", "hi");
    // The command looks its buffer up by id, so it can be asked safely after the buffer is gone
    // and answers that it is not valid.
    m_buffer.reset();
    EXPECT_FALSE(toBuffer.IsValid()) << "the buffer is gone";
    CIngameLobby lobby;
    // Finding some object under the id is not enough; it must also be a chat buffer.
    lobby.SetID(kInGameChatBufferId);
    EXPECT_FALSE(toBuffer.IsValid()) << "another object under the buffer's id";
    EXPECT_FALSE(CChatMessageCommand(std::make_unique<CSystemMessage>("x"), nullptr).IsValid());
}

TEST_F(ChatBufferTest, APeerSpeaksOnlyUnderTheNameOfItsOwnPlayer)
{
    const CCommandSender ann{kAnnsMachine, false};
    const CCommandSender other{kAnnsMachine + 1, false};
    const CCommandSender host{1, true};
    CChatBuffer::CWriteToChatBuffer line(m_buffer.get(), "Ann", "hi");
    EXPECT_TRUE(line.IsAllowedFrom(ann));
    EXPECT_FALSE(line.IsAllowedFrom(other));
    // Being host does not give the right to speak as Ann; the machine must be that of the named
    // player.
    EXPECT_FALSE(line.IsAllowedFrom(host));
    CChatMessageCommand message(std::make_unique<CStandardChatMessage>("hi", "Ann"), m_buffer.get());
    EXPECT_TRUE(message.IsAllowedFrom(ann));
    EXPECT_FALSE(message.IsAllowedFrom(other));
    // A system message carries no user, and here the rule is reversed: the host may send it and
    // Ann may not.
    CChatMessageCommand system(std::make_unique<CSystemMessage>("news"), m_buffer.get());
    EXPECT_TRUE(system.IsAllowedFrom(host));
    EXPECT_FALSE(system.IsAllowedFrom(ann));
}

TEST_F(ChatBufferTest, AMessageWithTwoEntriesKeepsTheSecondAndItsObserversHearOfIt)
{
    CRecordingObserver observer;
    m_buffer->AddObserver(&observer);
    // Each entry read replaces the one before it, and the unknown "value" between them is passed
    // over, so "second" is what remains.
    std::unique_ptr<CCommand> received =
        Received("chatmessage={\nchatbuffer={\nid=26\ntype=22\n}\nstandardchatmessage={\nmessage=\"first\"\n}\n"
                 "value=3\nsystemmessage={\nmessage=\"second\"\n}\n}\n");
    ASSERT_TRUE(received);
    ASSERT_TRUE(received->IsValid());
    received->Execute();
    // Executing twice adds two lines, so the command must not give its entry away the first time.
    received->Execute();
    EXPECT_EQ(observer.messages, (std::vector<std::string>{"second", "second"}));
    ASSERT_EQ(m_buffer->GetChatLines().size(), 2u);
    EXPECT_EQ(m_buffer->GetChatLines()[0]->GetType(), kKeywordSystemmessage);
    EXPECT_TRUE(Shown().empty()) << "entries go to the observers, not to the text box";
    EXPECT_EQ(WrittenCommand(*received->Clone(""), false), WrittenCommand(*received, false));
    // The observer is a local, while the buffer lives until TearDown, so it has to be taken off
    // the list here.
    m_buffer->RemoveObserver(&observer);
}

TEST_F(ChatBufferTest, LinesAreAppendedAtTheOutputsCaretAndItsObserversHearEachInsertion)
{
    CTextBufferProbe probe;
    m_buffer->AddOutputObserver(&probe);
    m_buffer->AppendLine("a");
    m_buffer->AppendLine("b");
    m_buffer->AppendLine("c");
    EXPECT_EQ(Shown(), "a\nb\nc");
    // Three texts and two line breaks make five insertions, each reported separately.
    EXPECT_EQ(probe.changed, 5);
    // Without a text output there is nothing to observe or append to; both calls must simply do
    // nothing, and the count stays at 5.
    CChatBuffer silent(nullptr, CID{22, 27});
    silent.AddOutputObserver(&probe);
    silent.AppendLine("x");
    EXPECT_EQ(probe.changed, 5);
}

TEST_F(ChatBufferTest, AnEntryBeyondItsBoundsIsRefusedBeforeUse)
{
    const CString longText(std::string(kChatEntryMaxText + 1, 'x').c_str());
    const CString fullText(std::string(kChatEntryMaxText, 'x').c_str());
    CArray<CString> manyUsers;
    // The loop includes the limit itself and so adds one user too many.
    for (int count = 0; count <= kChatEntryMaxUsers; ++count)
        manyUsers.Add("Ann");
    CArray<CString> users;
    users.Add("Ann");
    struct Case
    {
        const char* name;
        std::unique_ptr<CChatLine> entry;
        bool valid;
    };
    // Each text limit is tried at one character over, and the full line shows that the limit
    // itself is allowed. For country entries, -1, the null country 0 and a number past the sample
    // tags are refused.
    Case cases[] = {
        {"a full line", std::make_unique<CStandardChatMessage>(fullText, "Ann"), true},
        {"a long line", std::make_unique<CStandardChatMessage>(longText, "Ann"), false},
        {"a long user", std::make_unique<CStandardChatMessage>("hi", longText), false},
        {"too many users", std::make_unique<CPersonalMessage>("hi", "Ann", manyUsers, false), false},
        {"a country of the game", std::make_unique<CCountryChat>("hi", "Ann", users, false, kAnnsCountry, "GER"),
         true},
        {"no country", std::make_unique<CCountryChat>("hi", "Ann", users, false, -1, "GER"), false},
        {"the null country", std::make_unique<CCountryChat>("hi", "Ann", users, false, 0, "GER"), false},
        {"a country beyond the table",
         std::make_unique<CCountryChat>("hi", "Ann", users, false, static_cast<int>(kSampleTags.size()) + 1, "GER"),
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is moved into the command, which is why the cases are not const and each is
        // used once.
        CChatMessageCommand command(std::move(c.entry), m_buffer.get());
        EXPECT_EQ(command.IsValid(), c.valid);
    }
}

TEST_F(ChatBufferTest, ACountryEntryComesOnlyFromThePlayerOfThatCountry)
{
    const CCommandSender ann{kAnnsMachine, false};
    const CCommandSender host{1, true};
    const CArray<CString> none;
    CChatMessageCommand own(std::make_unique<CCountryChat>("hi", "Ann", none, true, kAnnsCountry, "GER"),
                            m_buffer.get());
    EXPECT_TRUE(own.IsAllowedFrom(ann));
    EXPECT_FALSE(own.IsAllowedFrom(host));
    // The user name is right but the country is not Ann's, and that alone is enough to refuse it.
    CChatMessageCommand other(std::make_unique<CCountryChat>("hi", "Ann", none, true, kAnnsCountry + 1, "FRA"),
                              m_buffer.get());
    EXPECT_FALSE(other.IsAllowedFrom(ann));
    // An entry with an empty user is treated like a system message: the host may send it, a player
    // may not.
    CChatMessageCommand anonymous(std::make_unique<CStandardChatMessage>("hi", ""), m_buffer.get());
    EXPECT_TRUE(anonymous.IsAllowedFrom(host));
    EXPECT_FALSE(anonymous.IsAllowedFrom(ann));
}

TEST_F(ChatBufferTest, TheProcessWideBufferLivesAsLongAsItsHolders)
{
    // The fixture's own buffer was built directly and not through MakeChatBuffer, so the
    // process-wide one is still null.
    EXPECT_EQ(GetChatBuffer(), nullptr);
    std::shared_ptr<CChatBuffer> held = MakeChatBuffer(nullptr, CID{22, 28});
    EXPECT_EQ(GetChatBuffer(), held);
    // The getter does not keep the buffer alive: dropping the last holder makes it return null
    // again.
    held.reset();
    EXPECT_EQ(GetChatBuffer(), nullptr);
}

} // namespace
