/*
 * Carries the game messages between their fields and keyed tokens, and hands received answers to
 * the client's observers. Each WriteFields lets its base class write first and then adds its own
 * keys. ReadField handles one key at a time and passes those it doesn't know to the base class, so
 * a new field needs the same key and value kind in both. Requests are carried out by their Execute
 * methods on the server; answers end in Dispatch, which does nothing when no matching observer is
 * found.
 */
#include "morvanelib/lobby/gamemessages.h"

#include "morvanelib/io/buffercompression.h"
#include "morvanelib/lobby/lobbyinterfaces.h"

// When the value isn't a block, nothing is read into the game and it keeps the values it had.
void ReadLobbyGame(CTokenReader& reader, CMetaserverGame& game)
{
    if (IsLobbyBlock(reader))
        reader.ReadObject(&game);
}

namespace {

// Never returns null: a game key without a block gives a default game, while a message without the
// key leaves its game unset.
std::unique_ptr<CMetaserverGame> ReadNewGame(CTokenReader& reader)
{
    auto game = std::make_unique<CMetaserverGame>();
    ReadLobbyGame(reader, *game);
    return game;
}

} // namespace

// The owned flag decides whether the message keeps the records as its own or only shares them. The
// type is narrowed to a char, so it must stay a small number; Dispatch picks the observer by it.
CMetaserverGameList::CMetaserverGameList(unsigned int targetAddress, unsigned short targetPort,
                                         std::vector<CMetaserverGame*> games, bool owned, int type)
    : TLobbyMessage(kType, targetAddress, targetPort), type(static_cast<char>(type)),
      m_games(std::move(games), owned)
{
}

void CMetaserverGameList::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // An empty list leaves out the whole key and only the type is sent. The reader then simply has
    // no records, which Dispatch must allow for.
    if (!m_games.Get().empty()) {
        writer.WriteKey(kKeywordGamelist);
        writer.BeginBlock();
        for (CMetaserverGame* game : m_games.Get())
            writer.WriteObject(kKeywordGame, *game);
        writer.EndBlock();
    }
    writer.WriteInt(kKeywordType, type);
}

void CMetaserverGameList::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordType) {
        reader.ReadDigit(type);
        return;
    }
    if (key != kKeywordGamelist) {
        CCommand::ReadField(reader, key);
        return;
    }
    CMetaserverGameFactory games;
    // Each record read is owned by the message, since no one else holds it on the receiving side.
    ReadLobbyRecords<CMetaserverGame>(reader, games, [this](std::unique_ptr<CMetaserverGame> game) {
        m_games.AddOwned(std::move(game));
    });
}

// The type says which question the list answers, and so which observer gets it; an unknown type is
// ignored. The observers get pointers to games that a received message owns, so one that keeps a
// game beyond the message's life needs its own copy.
void CMetaserverGameList::Dispatch()
{
    switch (type) {
    case kOwnGames:
        if (auto* observer = FindLobbyObserver<CLobbyOwnGamesObserver>(CLobbyOwnGamesObserver::kID))
            observer->OnGameList(m_games.Get());
        return;
    case kAnnouncedGames:
        if (auto* observer = FindLobbyObserver<CGameHandlerInterface>(CGameHandlerInterface::kID))
            observer->OnGameList(m_games.Get());
        return;
    case kStoredGames:
        if (auto* observer = FindLobbyObserver<CLobbyStoredGamesObserver>(CLobbyStoredGamesObserver::kID))
            observer->OnGameList(m_games.Get());
        return;
    case kJoinedGame:
        // A joined game comes as a list of one. An empty list is passed on as null, so the
        // observer must handle that.
        if (auto* observer = FindLobbyObserver<CGameLaunchInterface>(CGameLaunchInterface::kID))
            observer->OnGameJoined(m_games.Get().empty() ? nullptr : m_games.Get().front());
        return;
    default:
        return;
    }
}

void CMetaserverAnnounceGame::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    // Without a game the key is left out; the server then finds none to take and drops the
    // request.
    if (m_game.Get() != nullptr)
        writer.WriteObject(kKeywordGame, *m_game.Get());
    writer.WriteBool(kKeywordType, type);
}

void CMetaserverAnnounceGame::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordGame)
        m_game.SetOwned(ReadNewGame(reader));
    else if (key == kKeywordType)
        reader.ReadBool(type);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverRemoveGame::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    // The game key holds a string here, but a whole object when announcing and an unsigned number
    // when changing owner. The value's kind depends on the message, so the read method must match
    // its own writer.
    writer.WriteString(kKeywordGame, game);
}

void CMetaserverRemoveGame::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordGame)
        reader.ReadString(game);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverJoinGame::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordGame, game);
    writer.WriteString(kKeywordPassword, gamePassword);
    writer.WriteBool(kKeywordType, type);
}

void CMetaserverJoinGame::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordGame:
        reader.ReadString(game);
        break;
    // Caught before the base class sees the key, so in this message the password key fills
    // gamePassword.
    case kKeywordPassword:
        reader.ReadString(gamePassword);
        break;
    case kKeywordType:
        reader.ReadBool(type);
        break;
    default:
        CMetaserverCommand::ReadField(reader, key);
        break;
    }
}

void CMetaserverAnnounceDone::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    if (m_game.Get() != nullptr)
        writer.WriteObject(kKeywordGame, *m_game.Get());
}

void CMetaserverAnnounceDone::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordGame)
        m_game.SetOwned(ReadNewGame(reader));
    else
        CCommand::ReadField(reader, key);
}

void CMetaserverAnnounceDone::Dispatch()
{
    auto* observer = FindLobbyObserver<CGameLaunchInterface>(CGameLaunchInterface::kID);
    // An answer that arrived without a game is dropped, because the observer is given a reference.
    if (observer != nullptr && m_game.Get() != nullptr)
        observer->OnAnnounceDone(*m_game.Get());
}

CMetaserverLaunch::CMetaserverLaunch(int identity, std::unique_ptr<CByteBuffer> save, const CString& user,
                                     const CString& password)
    : TGameDataMessage(kType, user, password)
{
    // The parameter hides the member of the same name, so this-> is needed; without it the
    // parameter would be assigned to itself.
    this->identity = identity;
    // The buffer is created even without a save, so data is never null after this constructor,
    // only empty. The save goes in compressed, and the server stores those bytes as they come.
    data = std::make_unique<CByteBuffer>();
    if (save)
        CompressBuffer(*save, *data);
}

void CMetaserverGameLaunched::Dispatch()
{
    if (auto* observer = FindLobbyObserver<CLobbyInterface>(CLobbyInterface::kID))
        observer->OnGameLaunched();
}

void CMetaserverUpdateGameStatus::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteInt(kKeywordStatus, status);
    writer.WriteInt(kKeywordIdentity, identity);
    // The winner is written even when empty, which the server accepts as a game without one. Those
    // who drew travel under the users list key.
    writer.WriteString(kKeywordWinner, winner);
    writer.WriteStringVector(kKeywordUserslist, drawers);
}

void CMetaserverUpdateGameStatus::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordStatus:
        reader.ReadDigit(status);
        break;
    case kKeywordIdentity:
        reader.ReadInt(identity);
        break;
    case kKeywordWinner:
        reader.ReadString(winner);
        break;
    case kKeywordUserslist:
        ReadLobbyStringList(reader, drawers);
        break;
    default:
        CMetaserverCommand::ReadField(reader, key);
        break;
    }
}

// Ends the path that CMetaserverRequestStartOwn begins: AnswerSave put the save into this game on
// the server.
void CMetaserverStartOwn::Dispatch()
{
    if (auto* observer = FindLobbyObserver<CLobbyOwnGamesObserver>(CLobbyOwnGamesObserver::kID))
        observer->OnOwnGameStarted(game);
}

void CMetaserverChangeOwner::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    writer.WriteString(kKeywordNewowner, newOwner);
    // The game is named by number here, so it has to be read with ReadUnsigned.
    writer.WriteUnsigned(kKeywordGame, game);
}

void CMetaserverChangeOwner::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordNewowner)
        reader.ReadString(newOwner);
    else if (key == kKeywordGame)
        reader.ReadUnsigned(game);
    else
        CMetaserverCommand::ReadField(reader, key);
}

void CMetaserverRequestUsersGames::WriteFields(CTokenWriter& writer)
{
    CMetaserverCommand::WriteFields(writer);
    // This name is separate from the sender's in the base class, and the server refuses the
    // request when they differ.
    writer.WriteString(kKeywordUser, user);
}

void CMetaserverRequestUsersGames::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUser)
        reader.ReadString(user);
    else
        CMetaserverCommand::ReadField(reader, key);
}

// The counterpart of CMetaserverStartOwn for a game that was only fetched: the same kind of record
// with its save, but given to the stored games observer.
void CMetaserverSendGame::Dispatch()
{
    if (auto* observer = FindLobbyObserver<CLobbyStoredGamesObserver>(CLobbyStoredGamesObserver::kID))
        observer->OnSentGame(game);
}
