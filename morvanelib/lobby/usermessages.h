#pragma once

#include <vector>

#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/metaserveruserinfo.h"

// "alluserlist": all users (type 0) or the top of the ladder (type 1).
class CMetaserverAllUserList final : public TLobbyMessage<CMetaserverAllUserList, CLobbyAnswer>
{
public:
    static constexpr int kType = 251;

    CMetaserverAllUserList() : TLobbyMessage(kType) {}
    CMetaserverAllUserList(unsigned int targetAddress, unsigned short targetPort,
                           std::vector<CMetaserverUserInfo> users, int type)
        : TLobbyMessage(kType, targetAddress, targetPort), users(std::move(users)), type(static_cast<char>(type))
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    std::vector<CMetaserverUserInfo> users;
    char type = 0;

protected:
    void Dispatch() override;
};

// "finduser": looks a user up by name.
class CMetaserverFindUser final : public TLobbyMessage<CMetaserverFindUser, CMetaserverCommand>
{
public:
    static constexpr int kType = 252;

    // The server's handling.
    void Execute() override;

    CMetaserverFindUser() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString user;
    char type = 0;
};

// "finduserresponce": the user found, for the observer its type selects.
class CMetaserverFindUserResponse final : public TLobbyMessage<CMetaserverFindUserResponse, CLobbyAnswer>
{
public:
    static constexpr int kType = 253;

    CMetaserverFindUserResponse() : TLobbyMessage(kType) {}
    CMetaserverFindUserResponse(const CMetaserverUserInfo& user, unsigned int targetAddress,
                                unsigned short targetPort, int type)
        : TLobbyMessage(kType, targetAddress, targetPort), user(user), type(static_cast<char>(type))
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CMetaserverUserInfo user;
    char type = 0;

protected:
    void Dispatch() override;
};

// "banuser": bans (type yes) or unbans a user, for a member of the staff.
class CMetaserverBanUser final : public TLobbyMessage<CMetaserverBanUser, CMetaserverCommand>
{
public:
    static constexpr int kType = 254;

    // The server's handling.
    void Execute() override;

    CMetaserverBanUser() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString user;
    bool type = false;
};
