#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

// Reads a game record's block; a plain value is refused.
void ReadLobbyGame(CTokenReader& reader, CMetaserverGame& game);

// A message that carries one game record of its own under "game".
template <class TDerived, class TBase>
class TGameRecordMessage : public TLobbyMessage<TDerived, TBase>
{
public:
    using TLobbyMessage<TDerived, TBase>::TLobbyMessage;
    template <class... TBaseArguments>
    explicit TGameRecordMessage(const CMetaserverGame& game, TBaseArguments... arguments)
        : TLobbyMessage<TDerived, TBase>(arguments...), game(game)
    {
    }

    void WriteFields(CTokenWriter& writer) override
    {
        TBase::WriteFields(writer);
        writer.WriteObject(kKeywordGame, game);
    }
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordGame)
            ReadLobbyGame(reader, game);
        else
            TBase::ReadField(reader, key);
    }

    CMetaserverGame game;
};

// A request that carries a stored game's data, compressed, and the game's
// identity. The identity key also comes from the command's own fields; both
// occurrences are read into the message's identity, the last one kept.
template <class TDerived>
class TGameDataMessage : public TLobbyMessage<TDerived, CMetaserverCommand>
{
public:
    using TLobbyMessage<TDerived, CMetaserverCommand>::TLobbyMessage;
    TGameDataMessage(const TGameDataMessage& other)
        : TLobbyMessage<TDerived, CMetaserverCommand>(other), identity(other.identity),
          data(other.data ? std::make_unique<CByteBuffer>(*other.data) : nullptr)
    {
    }

    // The data only when there is some.
    void WriteFields(CTokenWriter& writer) override
    {
        CMetaserverCommand::WriteFields(writer);
        if (data)
            writer.WriteByteBuffer(kKeywordGame, *data);
        writer.WriteInt(kKeywordIdentity, identity);
    }
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordGame) {
            data = std::make_unique<CByteBuffer>();
            ReadLobbyBlob(reader, *data);
        } else if (key == kKeywordIdentity) {
            reader.ReadInt(identity);
        } else {
            CMetaserverCommand::ReadField(reader, key);
        }
    }

    int identity = 0;
    std::unique_ptr<CByteBuffer> data;
};

// "gamelist": games for one of a client's lists (see its type). It deletes
// its games only when it owns them, as it does once read.
class CMetaserverGameList final : public TLobbyMessage<CMetaserverGameList, CLobbyAnswer>
{
public:
    static constexpr int kType = 238;
    enum EListType
    {
        kOwnGames = 0,
        kAnnouncedGames = 1,
        kStoredGames = 2,
        // The answer to a join: the game with its host's address, or none.
        kJoinedGame = 3,
    };

    CMetaserverGameList() : TLobbyMessage(kType) {}
    CMetaserverGameList(unsigned int targetAddress, unsigned short targetPort, std::vector<CMetaserverGame*> games,
                        bool owned, int type);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const std::vector<CMetaserverGame*>& GetGames() const { return m_games.Get(); }
    bool OwnsGames() const { return m_games.IsOwned(); }
    char type = kAnnouncedGames;

protected:
    void Dispatch() override;

private:
    TLobbyRecords<CMetaserverGame> m_games;
};

// "announce": a game to create. The game the client names is shared; one
// read is the message's own until the server's handler takes it.
class CMetaserverAnnounceGame final : public TLobbyMessage<CMetaserverAnnounceGame, CMetaserverCommand>
{
public:
    static constexpr int kType = 239;

    // The server's handling.
    void Execute() override;

    CMetaserverAnnounceGame() : TLobbyMessage(kType, CString(), CString()) {}
    CMetaserverAnnounceGame(CMetaserverGame* game, const CString& user, const CString& password, bool type)
        : TLobbyMessage(kType, user, password), type(type), m_game(game)
    {
    }

    // A message without a game writes only its credentials and type.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CMetaserverGame* GetGame() const { return m_game.Get(); }
    std::unique_ptr<CMetaserverGame> TakeGame() { return m_game.Take(); }
    // Whether the server is to confirm the game with "announcedone".
    bool type = true;

private:
    TLobbyRecord<CMetaserverGame> m_game;
};

// "removegame": the game's key on the server is its creator's name.
class CMetaserverRemoveGame final : public TLobbyMessage<CMetaserverRemoveGame, CMetaserverCommand>
{
public:
    static constexpr int kType = 241;

    // The server's handling.
    void Execute() override;

    CMetaserverRemoveGame() : CMetaserverRemoveGame(CString("0"), CString(), CString()) {}
    CMetaserverRemoveGame(const CString& game, const CString& user, const CString& password)
        : TLobbyMessage(kType, user, password), game(game)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString game;
};

// "joingame": join (type yes) or leave the game of that creator.
class CMetaserverJoinGame final : public TLobbyMessage<CMetaserverJoinGame, CMetaserverCommand>
{
public:
    static constexpr int kType = 242;

    // The server's handling.
    void Execute() override;

    CMetaserverJoinGame() : TLobbyMessage(kType, CString(), CString()) {}
    CMetaserverJoinGame(const CString& game, const CString& user, bool join, const CString& gamePassword,
                        const CString& password)
        : TLobbyMessage(kType, user, password), game(game), gamePassword(gamePassword), type(join)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString game;
    CString gamePassword;
    bool type = true;
};

// "announcedone": the game as the server created it.
class CMetaserverAnnounceDone final : public TLobbyMessage<CMetaserverAnnounceDone, CLobbyAnswer>
{
public:
    static constexpr int kType = 244;

    CMetaserverAnnounceDone() : TLobbyMessage(kType) {}
    CMetaserverAnnounceDone(CMetaserverGame* game, unsigned int targetAddress, unsigned short targetPort)
        : TLobbyMessage(kType, targetAddress, targetPort), m_game(game)
    {
    }
    // The server's answer owns its copy of the game.
    CMetaserverAnnounceDone(std::unique_ptr<CMetaserverGame> game, unsigned int targetAddress,
                            unsigned short targetPort)
        : TLobbyMessage(kType, targetAddress, targetPort)
    {
        m_game.SetOwned(std::move(game));
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CMetaserverGame* GetGame() const { return m_game.Get(); }
    std::unique_ptr<CMetaserverGame> TakeGame() { return m_game.Take(); }

protected:
    void Dispatch() override;

private:
    TLobbyRecord<CMetaserverGame> m_game;
};

// "launch": the save a game starts from, bzip2-compressed.
class CMetaserverLaunch final : public TGameDataMessage<CMetaserverLaunch>
{
public:
    static constexpr int kType = 245;

    // The server's handling.
    void Execute() override;

    CMetaserverLaunch() : TGameDataMessage(kType, CString(), CString()) {}
    // Takes the save over and keeps it compressed.
    CMetaserverLaunch(int identity, std::unique_ptr<CByteBuffer> save, const CString& user,
                      const CString& password);
};

// "gamelaunched": the server started the game.
class CMetaserverGameLaunched final : public TLobbyMessage<CMetaserverGameLaunched, CLobbyAnswer>
{
public:
    static constexpr int kType = 246;

    CMetaserverGameLaunched(unsigned int targetAddress = 0, unsigned short targetPort = 0)
        : TLobbyMessage(kType, targetAddress, targetPort)
    {
    }

protected:
    void Dispatch() override;
};

// "updategame": a stored game's new data.
class CMetaserverUpdateGame final : public TGameDataMessage<CMetaserverUpdateGame>
{
public:
    static constexpr int kType = 249;

    // The server's handling.
    void Execute() override;

    CMetaserverUpdateGame() : TGameDataMessage(kType, CString(), CString()) {}
};

// "updategamestatus": a game's new status, its winner and who drew.
class CMetaserverUpdateGameStatus final : public TLobbyMessage<CMetaserverUpdateGameStatus, CMetaserverCommand>
{
public:
    static constexpr int kType = 257;

    // The server's handling.
    void Execute() override;

    CMetaserverUpdateGameStatus() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    char status = 0;
    int identity = 0;
    CString winner;
    CArray<CString> drawers;
};

class CMetaserverRequestStartOwn final : public TGameRecordMessage<CMetaserverRequestStartOwn, CMetaserverCommand>
{
public:
    static constexpr int kType = 281;

    // The server's handling.
    void Execute() override;

    CMetaserverRequestStartOwn() : TGameRecordMessage(kType, CString(), CString()) {}
};

class CMetaserverStartOwn final : public TGameRecordMessage<CMetaserverStartOwn, CLobbyAnswer>
{
public:
    static constexpr int kType = 282;

    CMetaserverStartOwn() : TGameRecordMessage(kType) {}
    CMetaserverStartOwn(const CMetaserverGame& game, unsigned int targetAddress, unsigned short targetPort)
        : TGameRecordMessage(game, kType, targetAddress, targetPort)
    {
    }

protected:
    void Dispatch() override;
};

// "changeowner": a new creator for the game of that identity.
class CMetaserverChangeOwner final : public TLobbyMessage<CMetaserverChangeOwner, CMetaserverCommand>
{
public:
    static constexpr int kType = 283;

    // The server's handling.
    void Execute() override;

    CMetaserverChangeOwner() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString newOwner;
    unsigned int game = 0;
};

class CMetaserverRequestUsersGames final
    : public TLobbyMessage<CMetaserverRequestUsersGames, CMetaserverCommand>
{
public:
    static constexpr int kType = 303;

    // The server's handling.
    void Execute() override;

    CMetaserverRequestUsersGames() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString user;
};

class CMetaserverRequestGame final : public TGameRecordMessage<CMetaserverRequestGame, CMetaserverCommand>
{
public:
    static constexpr int kType = 304;

    // The server's handling.
    void Execute() override;

    CMetaserverRequestGame() : TGameRecordMessage(kType, CString(), CString()) {}
};

class CMetaserverSendGame final : public TGameRecordMessage<CMetaserverSendGame, CLobbyAnswer>
{
public:
    static constexpr int kType = 305;

    CMetaserverSendGame() : TGameRecordMessage(kType) {}
    CMetaserverSendGame(const CMetaserverGame& game, unsigned int targetAddress, unsigned short targetPort)
        : TGameRecordMessage(game, kType, targetAddress, targetPort)
    {
    }

protected:
    void Dispatch() override;
};
