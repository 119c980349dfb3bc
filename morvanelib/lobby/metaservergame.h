#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/persistent.h"

// When a lobby game was created, to the minute.
struct CMetaserverDateTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const CMetaserverDateTime&, const CMetaserverDateTime&) = default;
};

// "2009-08-06 14:05": the year as it is, the rest with two digits.
CString FormatDateTime(const CMetaserverDateTime& time);
// "year-month-day hour:minute", seconds after a further ":" dropped; each
// part read as atoi reads it.
CMetaserverDateTime ParseDateTime(const CString& text);

enum EMetaserverGameStatus
{
    kGameStatusNew = 0,
    kGameStatusRunning = 1,
    kGameStatusFinished = 2,
    kGameStatusSaved = 3,
    kGameStatusSavedLobby = 4,
    kGameStatusPublicSavedLobby = 5,
};

// The texts the lobby's database uses; empty for an unknown number, and 0
// for an unknown text.
CString GameStatusText(int status);
int GameStatusFromText(const CString& text);

enum EMetaserverGameKind
{
    kGameKindNormal = 1,
    kGameKindTournament = 3,
};

CString GameKindText(int type);
int GameKindFromText(const CString& text);

// One game of the lobby, as announced, listed, launched and stored.
class CMetaserverGame : public CPersistent
{
public:
    CMetaserverGame() = default;
    CMetaserverGame(int type, unsigned int address, unsigned short port, const CString& name,
                    const CString& creator, bool ladder, const CString& password,
                    const CMetaserverDateTime& creationTime);
    // Copies everything but the players.
    CMetaserverGame(const CMetaserverGame& other);
    CMetaserverGame& operator=(const CMetaserverGame&) = delete;
    ~CMetaserverGame() override = default;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Sets the creator-gone flag when the user is the creator, and takes
    // the user's first entry off the players.
    void RemovePlayer(const CString& user);
    void MarkCreatorGone() { creatorGone = true; }
    void SetCreationTime(const CMetaserverDateTime& time) { creationTime = time; }
    // Takes the save over; null for none.
    void SetSave(std::unique_ptr<CByteBuffer> buffer) { save = std::move(buffer); }

    CArray<CString> players;
    std::unique_ptr<CByteBuffer> save;
    int type = 0;
    int status = kGameStatusNew;
    unsigned int address = 0;
    unsigned short port = 0;
    CString name;
    CString creator;
    bool creatorGone = false;
    // The game's row in the lobby's database; 0 until one is known.
    int identity = 0;
    bool ladder = true;
    CString password;
    CMetaserverDateTime creationTime;
};

// Makes a default game for every entry of a game list, whatever its key.
class CMetaserverGameFactory : public CFactory
{
public:
    CPersistent* Create(CTokenReader& reader, int key) override;
};
