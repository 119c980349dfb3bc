/*
 * Checks that lobby messages survive being written and read again, in the text form and in the
 * binary one. A message is built with its fields filled, turned into a string by WrittenCommand
 * and re-created by ReadBack or RoundTrip, which find its class among the prototypes that the base
 * fixture registers before each test. The tests then compare the written forms or look at single
 * fields, at the ownership of the game records and at what must not appear in the written text.
 * Texts and packets outside the lobby's bounds have to give null instead of a partly read message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/usermessages.h"
#include "morvanelib/net/sessionpayload.h"
#include "tests/morvanelib/lobby/lobbytesting.h"

namespace {

// The loopback address with its first byte lowest. No test here opens a socket with it; it only
// fills the address fields of the server's messages.
constexpr unsigned int kAddress = 0x0100007F;
constexpr unsigned short kPort = 4321;

// The first part of the identity is fixed and only the number varies, so Handler(7) refers to
// CID{28, 7} and two calls with the same number refer to the same identity.
CMetaserverHandlerRef Handler(unsigned int number)
{
    return CMetaserverHandlerRef::Of(CID{28, number});
}

// A game with two players, a status, an identity and a save, so that the nested parts of the
// record are written too. Several tests rely on its values: creator "alice" and exactly two
// players.
CMetaserverGame FilledGame()
{
    CMetaserverGame game(3, 0x0A000001, 1638, "Game", "alice", false, "pw", {2009, 8, 6, 14, 5});
    game.players.Add("alice");
    game.players.Add("bob");
    game.status = kGameStatusSavedLobby;
    game.identity = 42;
    auto save = std::make_unique<CByteBuffer>();
    // The length 11 covers the characters of the text and leaves out its terminating zero.
    save->Append("saved bytes", 11);
    // The buffer is moved into the game, which owns it from here on; save is null afterwards.
    game.SetSave(std::move(save));
    return game;
}

// The third argument is the password that the login test looks for in the written request and must
// not find.
CLobbyCredentials BobsCredentials()
{
    return CLobbyCredentials("metaserver", "bob", "secret", CLobbyCredentials::kMinCost);
}

// Bytes that can be rebuilt from the count alone, so a test compares a blob it read with a second
// call. The value wraps at 256: index 19 gives 247, index 20 gives 260 and is stored as 4. Because
// 13 is odd, the first 256 bytes all differ, and a lost or swapped piece shows.
CByteBuffer Pattern(int count)
{
    CByteBuffer bytes;
    for (int index = 0; index < count; ++index)
        bytes.AppendByte(static_cast<unsigned char>(index * 13));
    return bytes;
}

class LobbyMessagesTest : public CLobbyMessageTest
{
protected:
    // Every message class with each of its fields set away from its default.
    std::vector<std::function<std::unique_ptr<CCommand>()>> FilledMessages()
    {
        // These are factories instead of finished messages because the round trip needs a fresh
        // message for each form. Those that capture this hand out pointers to m_channels and
        // m_game, so they may run only while the fixture lives. A class added to
        // GetLobbyMessageTypes needs an entry here too, or the size check in the round trip test
        // fails.
        return {
            [] {
                // The challenge is left at its initial value; the round trip needs some proof to
                // write, not one that belongs to a particular challenge.
                return std::make_unique<CMetaserverRequestLogin>("bob", BobsCredentials(), CLobbyCredentials::CChallenge{},
                                                                 Handler(7));
            },
            [] { return std::make_unique<CMetaserverLoginResponse>(3, Handler(7), kAddress, kPort, 99, 2); },
            [] { return std::make_unique<CMetaserverLogout>("bob", "secret"); },
            [this] {
                return std::make_unique<CMetaserverChannelListReply>(
                    std::vector<CMetaserverChannel*>{&m_channels[0], &m_channels[1]}, kAddress, kPort);
            },
            [] { return std::make_unique<CMetaserverListRequest>(4, "bob", "secret"); },
            [] { return std::make_unique<CMetaserverJoinChannel>("Main", 5, "door", "bob", "secret", Handler(29)); },
            [] { return std::make_unique<CMetaserverChatMessage>("hello all", 5, "bob", "secret"); },
            [] { return std::make_unique<CMetaserverDistributeChat>("hi", kAddress, kPort, true); },
            [] {
                CArray<CString> users;
                users.Add("alice");
                users.Add("bob");
                return std::make_unique<CMetaserverChannelUserList>("Main", kAddress, kPort, users, Handler(29));
            },
            [] { return std::make_unique<CMetaserverChatUsersChange>(true, "bob", "Main", kAddress, kPort); },
            [this] {
                // The list gets a pointer to the fixture's game and does not own it; only a list
                // that was read back owns its games.
                return std::make_unique<CMetaserverGameList>(kAddress, kPort, std::vector<CMetaserverGame*>{&m_game},
                                                             false, 2);
            },
            [this] { return std::make_unique<CMetaserverAnnounceGame>(&m_game, "bob", "secret", false); },
            [] { return std::make_unique<CMetaserverRemoveGame>("alice", "bob", "secret"); },
            [] { return std::make_unique<CMetaserverJoinGame>("alice", "bob", false, "pw", "secret"); },
            [this] { return std::make_unique<CMetaserverAnnounceDone>(&m_game, kAddress, kPort); },
            [] {
                // 300 bytes become 400 characters in base64, more than the 254 that one blob piece
                // holds.
                auto save = std::make_unique<CByteBuffer>(Pattern(300));
                return std::make_unique<CMetaserverLaunch>(7, std::move(save), "bob", "secret");
            },
            [] { return std::make_unique<CMetaserverGameLaunched>(kAddress, kPort); },
            [] {
                auto message = std::make_unique<CMetaserverInGameLogin>();
                message->name = "bob";
                // The field is set directly to 32 hex digits; no plain password is handed over
                // here.
                message->password = "5eb65d433a752f20d1da4eb86c784c8a";
                return message;
            },
            [] { return std::make_unique<CMetaserverKeepAlive>("bob", "secret"); },
            [] {
                auto message = std::make_unique<CMetaserverUpdateGame>();
                message->identity = 8;
                message->data = std::make_unique<CByteBuffer>(Pattern(10));
                return message;
            },
            [] {
                // The two users complement each other: one has score, rank and wins set, the other
                // the login flag and the type, so each of these fields is written once filled and
                // once at its default.
                CMetaserverUserInfo ranked;
                ranked.name = "alice";
                ranked.score = 1200;
                ranked.rank = 1;
                ranked.wins = 3;
                CMetaserverUserInfo unranked;
                unranked.name = "bob";
                unranked.loggedIn = true;
                unranked.type = 2;
                return std::make_unique<CMetaserverAllUserList>(
                    kAddress, kPort, std::vector<CMetaserverUserInfo>{ranked, unranked}, 1);
            },
            [] {
                auto message = std::make_unique<CMetaserverFindUser>();
                message->user = "alice";
                message->type = 1;
                return message;
            },
            [] {
                CMetaserverUserInfo user;
                user.name = "alice";
                user.status = 3;
                return std::make_unique<CMetaserverFindUserResponse>(user, kAddress, kPort, 1);
            },
            [] {
                auto message = std::make_unique<CMetaserverBanUser>();
                message->user = "mallory";
                message->type = true;
                return message;
            },
            [] { return std::make_unique<CMetaserverNotConnected>(kAddress, kPort); },
            [] { return std::make_unique<CMetaserverMotd>("Welcome\nto the lobby", kAddress, kPort); },
            [] {
                auto message = std::make_unique<CMetaserverUpdateGameStatus>();
                message->status = 2;
                message->identity = 9;
                // A winner and a drawer are set together so that both the single name and the list
                // of names have something to write.
                message->winner = "alice";
                message->drawers.Add("carol");
                return message;
            },
            [] {
                auto message = std::make_unique<CMetaserverRequestStartOwn>();
                message->game.identity = 11;
                return message;
            },
            [this] { return std::make_unique<CMetaserverStartOwn>(m_game, kAddress, kPort); },
            [] {
                auto message = std::make_unique<CMetaserverChangeOwner>();
                message->newOwner = "carol";
                message->game = 12;
                return message;
            },
            [] {
                auto message = std::make_unique<CMetaserverRequestUsersGames>();
                message->user = "alice";
                return message;
            },
            [] {
                auto message = std::make_unique<CMetaserverRequestGame>();
                message->game.identity = 13;
                return message;
            },
            [this] { return std::make_unique<CMetaserverSendGame>(m_game, kAddress, kPort); },
        };
    }

    // Members and not locals of a factory, since the messages keep pointing at them after the
    // factory has returned. The two channels differ in every constructor argument, so both values
    // of the flag get written.
    CMetaserverChannel m_channels[2] = {CMetaserverChannel("Main", 1, false), CMetaserverChannel("Side", 0, true)};
    CMetaserverGame m_game = FilledGame();
};

// Compares the second writing with the first instead of comparing fields: a value that is written
// but lost or changed in reading makes the two strings differ. A new field is therefore covered as
// soon as its factory sets it away from its default.
TEST_F(LobbyMessagesTest, EveryMessageRoundTripsByteIdenticalInBothForms)
{
    const auto messages = FilledMessages();
    ASSERT_EQ(messages.size(), GetLobbyMessageTypes().size());
    // Gathers the types over both passes; a type inserted again in the second pass changes
    // nothing. Together with the size check above, the count at the end shows that no two
    // factories make the same type, which would leave another one untested.
    std::set<int> types;
    for (bool binary : {false, true}) {
        for (const auto& make : messages) {
            std::unique_ptr<CCommand> message = make();
            types.insert(message->GetType());
            message->StampTick(17);
            const std::string written = WrittenCommand(*message, binary);
            std::unique_ptr<CCommand> read = ReadBack(written, binary);
            // An assertion and not an expectation, because the lines below dereference the
            // message.
            ASSERT_TRUE(read) << message->GetType() << " binary " << binary;
            EXPECT_EQ(read->GetType(), message->GetType());
            EXPECT_EQ(WrittenCommand(*read, binary), written) << message->GetType() << " binary " << binary;
            EXPECT_TRUE(read->IsTargetAsynchronous());
            EXPECT_TRUE(read->IsValid());
            EXPECT_FALSE(read->IsSessionCommand());
            EXPECT_FALSE(read->IsAllowedFrom({2, false}));
            EXPECT_FALSE(read->IsAllowedFrom({1, true}));
        }
    }
    EXPECT_EQ(types.size(), messages.size());
}

// Neither the password nor its digest travels: a sniffed digest would
// serve every later login.
TEST_F(LobbyMessagesTest, LoginRequestCarriesTheChallengesProofOnly)
{
    const CLobbyCredentials credentials = BobsCredentials();
    const CLobbyCredentials::CChallenge challenge{1, 2, 3};
    CMetaserverRequestLogin login("bob", credentials, challenge, Handler(7));
    // Before the login there is no verified user, so the request carries a fixed word in that
    // place and the player's name in its name field, checked below.
    EXPECT_EQ(login.GetVerifiedUser(), "UNLOGGED");
    EXPECT_EQ(login.GetVerifiedPassword(), "7c2ae4d0db769bd71961b85dadf462fa");
    // The proof is a function of the credentials and the challenge: the same pair gives it again,
    // and the next line shows that another challenge gives a different one. A server can thus
    // recompute it from what it sent.
    EXPECT_EQ(login.password, credentials.GetLoginPassword(challenge));
    EXPECT_NE(login.password, CMetaserverRequestLogin("bob", credentials, {}, Handler(7)).password);
    EXPECT_EQ(login.name, "bob");
    for (bool binary : {false, true}) {
        const std::string written = WrittenCommand(login, binary);
        // The search works on the binary form as well, because strings are written there with
        // their plain characters and std::string::find does not stop at zero bytes.
        EXPECT_EQ(written.find("secret"), std::string::npos);
        EXPECT_EQ(written.find("5eb65d433a752f20d1da4eb86c784c8a"), std::string::npos);
    }

    // A keep-alive, unlike the login request, writes the digest of its password. An empty password
    // is digested like any other instead of leaving the key out.
    CMetaserverKeepAlive empty("bob", "");
    EXPECT_EQ(empty.GetVerifiedPassword(), "d47674ac2c7e54972b55dccb0338e717");
    const std::string written = WrittenCommand(empty, false);
    EXPECT_NE(written.find("verifiedpass=\"d47674ac2c7e54972b55dccb0338e717\""), std::string::npos) << written;
}

// On the wire each piece is a string token of its own: its code, its
// length and its characters.
TEST_F(LobbyMessagesTest, BlobsAreWrittenInPiecesOf254Characters)
{
    auto message = std::make_unique<CMetaserverUpdateGame>();
    message->data = std::make_unique<CByteBuffer>(Pattern(600));
    const std::string written = WrittenCommand(*message, true);
    const std::string text = message->data->EncodeBase64().GetCharPtr();
    // 600 bytes are 200 groups of three, each giving four characters, so the text has 800
    // characters without padding. The loop below cuts it into pieces of 254, 254, 254 and 38.
    ASSERT_EQ(text.size(), 800u);
    std::string pieces;
    for (size_t start = 0; start < text.size(); start += 254) {
        const std::string piece = text.substr(start, 254);
        // The token code is given with its length of 2, since its second byte is zero and would
        // otherwise end the literal. The length follows with its low byte first: 254 is FE 00 and
        // 38 is 26 00.
        pieces += std::string("\x0f\x00", 2) + char(piece.size() & 0xFF) + char(piece.size() >> 8) + piece;
    }
    // The pieces are searched for as one run, so they must stand in order with nothing between
    // them. The round trip below then shows that the reader joins them into the same 600 bytes.
    EXPECT_NE(written.find(pieces), std::string::npos);
    auto read = RoundTrip<CMetaserverUpdateGame>(*message, true);
    ASSERT_TRUE(read && read->data);
    EXPECT_EQ(Bytes(*read->data), Bytes(Pattern(600)));
}

// Covers two peculiarities of reading. A login result of 12 is written in full but comes back as
// 1, its first digit. And three classes have an identity field of their own, whose value is the
// one that arrives, not the identity set on the base command.
TEST_F(LobbyMessagesTest, DigitFieldsKeepTheFirstDigitAndOwnIdentitiesWin)
{
    CMetaserverLoginResponse response(12, Handler(7), kAddress, kPort, 1, 0);
    const std::string written = WrittenCommand(response, false);
    EXPECT_NE(written.find("loginresult=12"), std::string::npos) << written;
    auto read = RoundTrip<CMetaserverLoginResponse>(response, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->loginResult, 1);

    CMetaserverLaunch launch(7, std::make_unique<CByteBuffer>(Pattern(20)), "bob", "secret");
    CMetaserverUpdateGame update;
    update.identity = 7;
    CMetaserverUpdateGameStatus status;
    status.identity = 7;
    // Reads the identity field of the derived class, which is separate from what GetIdentity
    // returns. The last cast is to a reference and throws for a class not handled here, so an
    // unexpected message fails the test instead of giving a number.
    const auto ownIdentity = [](CCommand& message) {
        if (auto* data = dynamic_cast<CMetaserverLaunch*>(&message))
            return data->identity;
        if (auto* data = dynamic_cast<CMetaserverUpdateGame*>(&message))
            return data->identity;
        return dynamic_cast<CMetaserverUpdateGameStatus&>(message).identity;
    };
    for (CCommand* message : std::vector<CCommand*>{&launch, &update, &status}) {
        // Gives the base command another identity than the message's own 7. After reading, the own
        // field still holds 7 and GetIdentity returns 0, so the 3 does not come through in either
        // form.
        message->SetIdentity(3);
        for (bool binary : {false, true}) {
            std::unique_ptr<CCommand> copy = ReadBack(WrittenCommand(*message, binary), binary);
            ASSERT_TRUE(copy);
            EXPECT_EQ(ownIdentity(*copy), 7) << message->GetType();
            EXPECT_EQ(copy->GetIdentity(), 0u) << message->GetType();
        }
    }
}

TEST_F(LobbyMessagesTest, ReadMessagesOwnTheirRecordsAndHandThemOver)
{
    CMetaserverGame game = FilledGame();
    CMetaserverAnnounceGame announce(&game, "bob", "secret", true);
    // An announcement built from a pointer only borrows the game: TakeGame has nothing to hand
    // over, returns null and leaves the pointer in place.
    EXPECT_EQ(announce.TakeGame(), nullptr);
    EXPECT_EQ(announce.GetGame(), &game);
    // The message that was read has built a record of its own, so it can give it away. TakeGame
    // passes the ownership to the caller, and GetGame returns null from then on.
    auto read = RoundTrip<CMetaserverAnnounceGame>(announce, true);
    ASSERT_TRUE(read && read->GetGame());
    EXPECT_EQ(read->GetGame()->creator, "alice");
    std::unique_ptr<CMetaserverGame> taken = read->TakeGame();
    ASSERT_TRUE(taken);
    EXPECT_EQ(read->GetGame(), nullptr);
    EXPECT_EQ(taken->players.GetSize(), 2);

    // The same rule for lists: built from pointers it does not own the games, read back it does,
    // and its game is another object than the one it was written from.
    CMetaserverGameList shared(kAddress, kPort, {&game}, false, 1);
    EXPECT_FALSE(shared.OwnsGames());
    auto list = RoundTrip<CMetaserverGameList>(shared, true);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->OwnsGames());
    ASSERT_EQ(list->GetGames().size(), 1u);
    EXPECT_NE(list->GetGames()[0], &game);
    // A clone of a list that owns its games must copy the records. Sharing the pointers would have
    // two lists owning one game.
    std::unique_ptr<CCommand> copy = list->Clone("SESSION");
    EXPECT_NE(dynamic_cast<CMetaserverGameList&>(*copy).GetGames()[0], list->GetGames()[0]);
}

TEST_F(LobbyMessagesTest, EmptyListsWriteNoKeyAndReadBackEmpty)
{
    CMetaserverGameList empty(kAddress, kPort, {}, false, 1);
    const std::string written = WrittenCommand(empty, false);
    // The message's own key is gamelist too, as the texts in the next test show. The leading
    // newline limits the search to a key further inside, which has to be missing when there are no
    // games.
    EXPECT_EQ(written.find("\ngamelist="), std::string::npos) << written;
    auto read = RoundTrip<CMetaserverGameList>(empty, false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetGames().empty());
}

// Texts as another machine could send them, each outside a bound.
TEST_F(LobbyMessagesTest, MessagesOutsideTheBoundsAreDroppedWhole)
{
    std::string manyNames;
    // The comparison with <= makes one entry more than kLobbyMaxListEntries, the smallest list
    // that is too long. The games and the names below are counted the same way.
    for (int index = 0; index <= kLobbyMaxListEntries; ++index)
        manyNames += "n ";
    std::string manyGames;
    for (int index = 0; index <= kLobbyMaxListEntries; ++index)
        manyGames += "game={ } ";
    // In order: two lists one entry too long, ports just above and just below the range 0 to
    // 65535, a line break in a chat line, and values of the wrong kind where a list, a record or a
    // number is expected.
    const std::string cases[] = {
        "channeluserlist={ userslist={ " + manyNames + "} }",
        "gamelist={ gamelist={ " + manyGames + "} }",
        "announce={ game={ port=65536 } }",
        "announce={ game={ port=-1 } }",
        "message={ chattext=\"two\nlines\" }",
        "gamelist={ gamelist=5 type=1 }",
        "announce={ game=7 type=yes }",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ReadBack(text, false), nullptr) << text.substr(0, 60);
    // The nearest inputs that are still accepted: 65535 is the highest port, and the message of
    // the day may contain the line break that a chat line may not.
    EXPECT_NE(ReadBack("announce={ game={ port=65535 } }", false), nullptr);
    EXPECT_NE(ReadBack("motd={ chattext=\"two\nlines\" }", false), nullptr);

    // The same on the wire: the packet reader refuses the message.
    CArray<CString> names;
    for (int index = 0; index <= kLobbyMaxListEntries; ++index)
        names.Add("n");
    CMetaserverChannelUserList list("Main", 0, 0, names, Handler(29));
    const CByteBuffer packet = WriteCommandPacket(list);
    EXPECT_EQ(ReadCommandPacket(packet.GetData(), packet.GetSize(), "SESSION"), nullptr);
    // Brings the array from one entry too many down to exactly kLobbyMaxListEntries, which the
    // packet reader accepts. The bound itself is thus allowed.
    names.RemoveAt(0);
    CMetaserverChannelUserList fitting("Main", 0, 0, names, Handler(29));
    const CByteBuffer fits = WriteCommandPacket(fitting);
    EXPECT_NE(ReadCommandPacket(fits.GetData(), fits.GetSize(), "SESSION"), nullptr);
}

TEST_F(LobbyMessagesTest, ChannelRecordsReachClientsWithoutTheirPassword)
{
    // The word is set on the fixture's own record, to which the reply only points, so the test can
    // tell what is written from what the server keeps.
    m_channels[0].password = "door";
    CMetaserverChannelListReply reply({&m_channels[0]}, kAddress, kPort);
    const std::string written = WrittenCommand(reply, false);
    EXPECT_EQ(written.find("door"), std::string::npos) << written;
    auto read = RoundTrip<CMetaserverChannelListReply>(reply, false);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetChannels().size(), 1u);
    EXPECT_EQ(read->GetChannels()[0]->name, "Main");
    EXPECT_EQ(read->GetChannels()[0]->password, "");
    // Leaving the password out must not be done by clearing it in the record: the server still
    // needs it there to check who joins.
    EXPECT_EQ(m_channels[0].password, "door");
}

} // namespace
