// Reads arbitrary bytes as one lobby message from another machine, as the
// lobby host's processing and a lobby client read them, in the binary form
// of the wire and in text. A message that reads is written back, copied
// and executed as a client's lobby session would run it, with a screen
// registered for every answer; what a read message holds it frees.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace {

// Every observer at once, touching what it is given.
class CAllObservers : public TChannelHandlerInterface
{
public:
    CAllObservers() : TChannelHandlerInterface(kID) {}
    void OnChannelList(const std::vector<CMetaserverChannel*>& channels) override { m_seen += channels.size(); }
    void OnChannelUserList(const CArray<CString>& users, const CString& channel) override
    {
        m_seen += users.GetSize() + channel.GetLength();
    }
    void OnChatUsersChange(const CString& user, const CString&, bool) override { m_seen += user.GetLength(); }

private:
    std::size_t m_seen = 0;
};

class CGames : public CGameHandlerInterface
{
public:
    CGames() : CGameHandlerInterface(kID) {}
    void OnGameList(const std::vector<CMetaserverGame*>& games) override
    {
        for (const CMetaserverGame* game : games)
            m_seen += game->players.GetSize();
    }

private:
    int m_seen = 0;
};

void Use(std::unique_ptr<CCommand> message)
{
    if (!message)
        return;
    CByteBuffer written = WriteCommandPacket(*message);
    std::unique_ptr<CCommand> copy = message->Clone(kLobbyClientSessionName);
    copy->Execute();
    message->SetSenderName(kLobbyClientSessionName);
    message->Execute();
    if (auto* announce = dynamic_cast<CMetaserverAnnounceGame*>(message.get()))
        announce->TakeGame();
}

std::unique_ptr<CCommand> ReadText(CByteBuffer& bytes)
{
    CTokenReader reader(new CTextLexer(new CMemoryFile(&bytes, false, 1)), kLobbyClientSessionName);
    CPersistent* object = nullptr;
    try {
        reader.ReadNewObject(&object, GetCommandFactory());
    } catch (const CFileException&) {
        delete object;
        return nullptr;
    }
    std::unique_ptr<CCommand> message(static_cast<CCommand*>(object));
    return reader.IsOk() ? std::move(message) : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        InitKeywordTree();
        InitIDSystem(0, 1);
        for (int type : GetLobbyMessageTypes())
            RegisterCommandPrototype(CreateLobbyMessage(type));
        static CAllObservers channels;
        static CGames games;
        return true;
    }();
    (void)registered;
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    Use(ReadCommandPacket(bytes.GetData(), bytes.GetSize(), kLobbyClientSessionName));
    Use(ReadText(bytes));
    return 0;
}
