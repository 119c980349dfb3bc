/*
 * Turns a lobby game into keyed fields and back, and converts its date, status and kind between
 * numbers and text. WriteFields emits the whole record, while ReadField takes in one field per
 * call, so both must agree on each key and its form. The date travels as text through
 * FormatDateTime and ParseDateTime; status and kind travel as plain numbers, and their texts serve
 * other callers.
 */
#include "morvanelib/lobby/metaservergame.h"

#include <cstdio>

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// A status number is the index of its text, so the order must follow the enum. Changing a spelling
// makes text stored under the old one read as NEW.
const char* const kStatusTexts[] = {"NEW", "RUNNING", "FINNISHED", "SAVED", "SAVED_LOBBY", "PUBL_SAVED_LOBBY"};
constexpr int kStatusCount = 6;
// The status "NEW" is also what any unknown text reads as.
constexpr int kFirstNamedStatus = 1;

const char kTournamentText[] = "VELLARY_TOURNY";
const char kNormalText[] = "VELLARY_NORMAL";

// The number from start up to the separator, or to the end when there is
// none; start moves past the separator.
int TakeNumber(const CString& text, int& start, char separator)
{
    int end = separator != '\0' ? text.Find(separator, start) : -1;
    if (end < 0)
        end = text.GetLength();
    const int value = text.Mid(start, end).ToInt();
    // At the end of the text start stays on the length, so each later part is empty and reads as
    // 0.
    start = end < text.GetLength() ? end + 1 : end;
    return value;
}

} // namespace

CString FormatDateTime(const CMetaserverDateTime& time)
{
    // Five ints of at most 11 characters, four separators and the terminator make 60, so even wild
    // values fit.
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return CString(text);
}

// For "2009-08-06 14:05" start moves 0, 5, 8, 11, 14; the minute finds no further colon and runs
// to the end, 16. A bare "2009-08-06" gives hour and minute 0.
CMetaserverDateTime ParseDateTime(const CString& text)
{
    CMetaserverDateTime time;
    int start = 0;
    time.year = TakeNumber(text, start, '-');
    time.month = TakeNumber(text, start, '-');
    time.day = TakeNumber(text, start, ' ');
    time.hour = TakeNumber(text, start, ':');
    time.minute = TakeNumber(text, start, ':');
    return time;
}

CString GameStatusText(int status)
{
    return status >= 0 && status < kStatusCount ? CString(kStatusTexts[status]) : CString();
}

int GameStatusFromText(const CString& text)
{
    for (int status = kFirstNamedStatus; status < kStatusCount; ++status) {
        if (text == kStatusTexts[status])
            return status;
    }
    return kGameStatusNew;
}

// Any type other than tournament becomes the normal text, so a type of 0 comes back from
// GameKindFromText as 1.
CString GameKindText(int type)
{
    return type == kGameKindTournament ? CString(kTournamentText) : CString(kNormalText);
}

int GameKindFromText(const CString& text)
{
    return text == kTournamentText ? kGameKindTournament : kGameKindNormal;
}

// The game starts as new, with no players, no save and identity 0.
CMetaserverGame::CMetaserverGame(int type, unsigned int address, unsigned short port, const CString& name,
                                 const CString& creator, bool ladder, const CString& password,
                                 const CMetaserverDateTime& creationTime)
    : type(type), address(address), port(port), name(name), creator(creator), ladder(ladder),
      password(password), creationTime(creationTime)
{
}

// The save is cloned, so each game owns its own buffer. Fields are listed by hand: one added to
// the class must be added here too, or copies get its default.
CMetaserverGame::CMetaserverGame(const CMetaserverGame& other)
    : CPersistent(other), save(other.save ? std::make_unique<CByteBuffer>(*other.save) : nullptr),
      type(other.type), status(other.status), address(other.address), port(other.port), name(other.name),
      creator(other.creator), creatorGone(other.creatorGone), identity(other.identity), ladder(other.ladder),
      password(other.password), creationTime(other.creationTime)
{
}

// The creator-gone flag is not written, so a game read elsewhere starts with it false. Without a
// save its key is left out altogether.
void CMetaserverGame::WriteFields(CTokenWriter& writer)
{
    writer.WriteStringVector(kKeywordUserslist, players);
    if (save)
        writer.WriteByteBuffer(kKeywordGame, *save);
    writer.WriteInt(kKeywordStatus, status);
    writer.WriteInt(kKeywordType, type);
    writer.WriteUnsigned(kKeywordAddress, address);
    writer.WriteInt(kKeywordPort, port);
    writer.WriteString(kKeywordName, name);
    writer.WriteString(kKeywordCreator, creator);
    writer.WriteInt(kKeywordIdentity, identity);
    writer.WriteBool(kKeywordLadder, ladder);
    writer.WriteString(kKeywordPassword, password);
    writer.WriteString(kKeywordDatetime, FormatDateTime(creationTime));
}

// A field missing from the input keeps the value it had, which in a fresh game is the default,
// such as ladder true.
void CMetaserverGame::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUserslist:
        ReadLobbyStringList(reader, players);
        break;
    case kKeywordGame:
        // A new buffer replaces any earlier save, and save is non-null from here on, even if the
        // blob is empty.
        save = std::make_unique<CByteBuffer>();
        ReadLobbyBlob(reader, *save);
        break;
    case kKeywordStatus:
        reader.ReadInt(status);
        break;
    case kKeywordType:
        reader.ReadInt(type);
        break;
    case kKeywordAddress:
        reader.ReadUnsigned(address);
        break;
    case kKeywordPort:
        ReadLobbyPort(reader, port);
        break;
    case kKeywordName:
        reader.ReadString(name);
        break;
    case kKeywordCreator:
        reader.ReadString(creator);
        break;
    case kKeywordIdentity:
        reader.ReadInt(identity);
        break;
    case kKeywordLadder:
        reader.ReadBool(ladder);
        break;
    case kKeywordPassword:
        reader.ReadString(password);
        break;
    case kKeywordDatetime: {
        CString text;
        reader.ReadString(text);
        creationTime = ParseDateTime(text);
        break;
    }
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

void CMetaserverGame::RemovePlayer(const CString& user)
{
    // This does not depend on the list: a creator who is not among the players still sets the
    // flag.
    if (user == creator)
        creatorGone = true;
    for (int index = 0; index < players.GetSize(); ++index) {
        if (players.GetAt(index) == user) {
            players.RemoveAt(index);
            return;
        }
    }
}

// Neither the reader nor the key is touched, so the entry's fields are still unread on return.
CPersistent* CMetaserverGameFactory::Create(CTokenReader&, int)
{
    return new CMetaserverGame;
}
