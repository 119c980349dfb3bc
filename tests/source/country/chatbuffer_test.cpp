#include "source/country/chatbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/observers.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "tests/morvanelib/net/commandstream.h"

namespace
{

constexpr int kAnnsMachine = 2;

class CRecordingTextBox : public CChatTextBox
{
public:
    explicit CRecordingTextBox(std::string& text) : m_text(text) {}
    void AppendText(const CString& text) override { m_text += text.GetCharPtr(); }

private:
    std::string& m_text;
};

class CRecordingObserver : public CChatMessageObserver
{
public:
    void OnChatMessage(CChatLine* line) override { messages.push_back(line->message.GetCharPtr()); }

    std::vector<std::string> messages;
};

class ChatBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitIDSystem(0, 1);
        InitKeywordTree();
        RegisterAllCommands();
        m_buffer = std::make_unique<CChatBuffer>(std::make_unique<CRecordingTextBox>(m_shown), kInGameChatBufferId);
        GetCurrentGameState().AddPlayer(CPlayer("Ann", kAnnsMachine));
    }

    void TearDown() override
    {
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
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }

    std::string m_shown;
    std::unique_ptr<CChatBuffer> m_buffer;
};

TEST_F(ChatBufferTest, LinesAreUserAndTextAndEveryLineButTheFirstStartsWithABreak)
{
    CChatBuffer::CWriteToChatBuffer first(m_buffer.get(), "Ann", "hi");
    ASSERT_TRUE(first.IsValid());
    first.Execute();
    EXPECT_EQ(m_shown, "Ann> hi");
    CChatBuffer::CWriteToChatBuffer second(m_buffer.get(), "Ann", "again");
    second.Execute();
    EXPECT_EQ(m_shown, "Ann> hi\nAnn> again");
}

TEST_F(ChatBufferTest, AWrittenLineReadsBackAsASessionCommandWhoseCloneTakesTheSenderName)
{
    CChatBuffer::CWriteToChatBuffer command(m_buffer.get(), "Ann", "hi");
    const std::string written = WrittenCommand(command, false);
    EXPECT_NE(written.find("chatbuffer={\n    id=26\n    type=22\n}\n\nchattext=\"hi\"\nuser=\"Ann\"\n"),
              std::string::npos)
        << written;
    std::unique_ptr<CCommand> received = Received(written);
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->IsSessionCommand());
    EXPECT_EQ(WrittenCommand(*received, false), written);
    EXPECT_EQ(std::string(received->Clone("SESSION2")->GetSenderName().GetCharPtr()), "SESSION2");
    received->Execute();
    EXPECT_EQ(m_shown, "Ann> hi");
}

TEST_F(ChatBufferTest, OnlyABufferUnderTheIdTakesLinesAndLongLinesAreRefused)
{
    const std::string tooLong(kChatLineMaxBytes - 4, 'x');
    EXPECT_TRUE(CChatBuffer::CWriteToChatBuffer(m_buffer.get(), "Ann", tooLong.substr(1).c_str()).IsValid());
    EXPECT_FALSE(CChatBuffer::CWriteToChatBuffer(m_buffer.get(), "Ann", tooLong.c_str()).IsValid());
    CChatBuffer::CWriteToChatBuffer toBuffer(m_buffer.get(), "Ann", "hi");
    m_buffer.reset();
    EXPECT_FALSE(toBuffer.IsValid()) << "the buffer is gone";
    CIngameLobby lobby;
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
    EXPECT_FALSE(line.IsAllowedFrom(host));
    CChatMessageCommand message(std::make_unique<CStandardChatMessage>("hi", "Ann"), m_buffer.get());
    EXPECT_TRUE(message.IsAllowedFrom(ann));
    EXPECT_FALSE(message.IsAllowedFrom(other));
    CChatMessageCommand system(std::make_unique<CSystemMessage>("news"), m_buffer.get());
    EXPECT_TRUE(system.IsAllowedFrom(host));
    EXPECT_FALSE(system.IsAllowedFrom(ann));
}

TEST_F(ChatBufferTest, AMessageWithTwoEntriesKeepsTheSecondAndItsObserversHearOfIt)
{
    CRecordingObserver observer;
    m_buffer->AddObserver(&observer);
    std::unique_ptr<CCommand> received =
        Received("chatmessage={\nchatbuffer={\nid=26\ntype=22\n}\nstandardchatmessage={\nmessage=\"first\"\n}\n"
                 "value=3\nsystemmessage={\nmessage=\"second\"\n}\n}\n");
    ASSERT_TRUE(received);
    ASSERT_TRUE(received->IsValid());
    received->Execute();
    received->Execute();
    EXPECT_EQ(observer.messages, (std::vector<std::string>{"second", "second"}));
    ASSERT_EQ(m_buffer->GetEntries().size(), 2u);
    EXPECT_EQ(m_buffer->GetEntries()[0]->GetType(), kKeywordSystemmessage);
    EXPECT_TRUE(m_shown.empty()) << "entries go to the observers, not to the text box";
    EXPECT_EQ(WrittenCommand(*received->Clone(""), false), WrittenCommand(*received, false));
    m_buffer->RemoveObserver(&observer);
}

} // namespace
