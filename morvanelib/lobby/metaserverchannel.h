#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/persistent.h"

class CMetaserverUser;

// One chat channel of the lobby: the server keeps one per channel, and the
// clients list the records the server sends them.
class CMetaserverChannel : public CPersistent
{
public:
    CMetaserverChannel() = default;
    // A channel that a join made has no password.
    CMetaserverChannel(const CString& name, int type, bool createdOnJoin);
    ~CMetaserverChannel() override = default;

    // "name", "type", "password".
    void WriteFields(CTokenWriter& writer) override;
    // Other keys are passed over unread and unreported.
    void ReadField(CTokenReader& reader, int key) override;

    CString GetName() const { return name; }

    // The server's side. A wrong password joins nobody; a member joining
    // again changes nothing and is told nothing.
    bool Join(CMetaserverUser& user, const CString& password);
    // Every member, the leaving one too, is told.
    void Leave(CMetaserverUser& user);
    // A chat line from the user to every member; a slash command that came
    // this far is refused to its sender alone.
    void Distribute(CMetaserverUser& user, const CString& text);

    // The users in the channel, not owned. While the list is being walked,
    // one who leaves is only marked.
    CList<CMetaserverUser*> members;
    CString name;
    int type = 1;
    CString password;
    bool createdOnJoin = false;
};

// The record as a client may see it: its password is the server's alone, so
// it is written empty.
class CPublicChannel : public CPersistent
{
public:
    explicit CPublicChannel(const CMetaserverChannel& channel) : m_channel(channel) {}

    void WriteFields(CTokenWriter& writer) override;

private:
    const CMetaserverChannel& m_channel;
};

// Makes a default channel for every entry of a channel list, whatever its key.
class CMetaserverChannelFactory : public CFactory
{
public:
    CPersistent* Create(CTokenReader& reader, int key) override;
};
