#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverhandlerref.h"

// "channellistreply": the chat channels. Built by the server it shares the
// server's records; read, it owns its own.
class CMetaserverChannelListReply final : public TLobbyMessage<CMetaserverChannelListReply, CLobbyAnswer>
{
public:
    static constexpr int kType = 218;

    CMetaserverChannelListReply() : TLobbyMessage(kType) {}
    CMetaserverChannelListReply(std::vector<CMetaserverChannel*> channels, unsigned int targetAddress,
                                unsigned short targetPort);

    // Each channel with an empty password.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const std::vector<CMetaserverChannel*>& GetChannels() const { return m_channels.Get(); }

protected:
    void Dispatch() override;

private:
    TLobbyRecords<CMetaserverChannel> m_channels;
};

// "request": asks the server for one of its lists (1 to 6).
class CMetaserverListRequest final : public TLobbyMessage<CMetaserverListRequest, CMetaserverCommand>
{
public:
    static constexpr int kType = 219;

    // The server's handling.
    void Execute() override;

    CMetaserverListRequest() : CMetaserverListRequest(0, CString(), CString()) {}
    CMetaserverListRequest(int type, const CString& user, const CString& password)
        : TLobbyMessage(kType, user, password), type(type)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int type = 0;
};

// "joinchannel".
class CMetaserverJoinChannel final : public TLobbyMessage<CMetaserverJoinChannel, CMetaserverCommand>
{
public:
    static constexpr int kType = 222;

    // The server's handling.
    void Execute() override;

    CMetaserverJoinChannel() : TLobbyMessage(kType, CString(), CString()) {}
    CMetaserverJoinChannel(const CString& channel, unsigned int user, const CString& channelPassword,
                           const CString& userName, const CString& password, const CMetaserverHandlerRef& handler);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    unsigned int user = 0;
    CString channel;
    CMetaserverHandlerRef handler;
    // The channel's own password, which the server checks.
    CString channelPassword;
};

// "message": a chat line a user typed.
class CMetaserverChatMessage final : public TLobbyMessage<CMetaserverChatMessage, CMetaserverCommand>
{
public:
    static constexpr int kType = 225;

    // The server's handling.
    void Execute() override;

    CMetaserverChatMessage() : TLobbyMessage(kType, CString(), CString()) {}
    CMetaserverChatMessage(const CString& chatText, unsigned int user, const CString& userName,
                           const CString& password)
        : TLobbyMessage(kType, userName, password), chatText(chatText), user(user)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString chatText;
    unsigned int user = 0;
};

// "distributechat": a chat line for a client's chat window. One without a
// line is only a prototype for reading and writes nothing of its own.
class CMetaserverDistributeChat final : public TLobbyMessage<CMetaserverDistributeChat, CLobbyAnswer>
{
public:
    static constexpr int kType = 227;

    CMetaserverDistributeChat() : TLobbyMessage(kType) {}
    CMetaserverDistributeChat(const CString& text, unsigned int targetAddress, unsigned short targetPort,
                              bool type);
    CMetaserverDistributeChat(const CMetaserverDistributeChat& other);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const CChatLine* GetLine() const { return m_line.get(); }
    bool type = false;

protected:
    void Dispatch() override;

private:
    std::unique_ptr<CChatLine> m_line;
};

// "channeluserlist": who is in a channel, for the object the server names.
class CMetaserverChannelUserList final : public TLobbyMessage<CMetaserverChannelUserList, CLobbyAnswer>
{
public:
    static constexpr int kType = 234;

    CMetaserverChannelUserList() : TLobbyMessage(kType) {}
    CMetaserverChannelUserList(const CString& channel, unsigned int targetAddress, unsigned short targetPort,
                               const CArray<CString>& users, const CMetaserverHandlerRef& handler)
        : TLobbyMessage(kType, targetAddress, targetPort), handler(handler), users(users), channel(channel)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CMetaserverHandlerRef handler;
    CArray<CString> users;
    CString channel;

protected:
    void Dispatch() override;
};

// "chatuserschange": a user joined (type yes) or left a channel.
class CMetaserverChatUsersChange final : public TLobbyMessage<CMetaserverChatUsersChange, CLobbyAnswer>
{
public:
    static constexpr int kType = 236;

    CMetaserverChatUsersChange() : TLobbyMessage(kType) {}
    CMetaserverChatUsersChange(bool joined, const CString& user, const CString& channel,
                               unsigned int targetAddress, unsigned short targetPort)
        : TLobbyMessage(kType, targetAddress, targetPort), user(user), type(joined), channel(channel)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString user;
    bool type = false;
    CString channel;

protected:
    void Dispatch() override;
};
