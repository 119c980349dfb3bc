#pragma once

#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/metaserverhandlerref.h"

// "requestlogin": the name and the login proof travel in their own keys;
// the credentials are fixed placeholders, written but not read. The proof
// hides the client's key under the challenge, so no digest of the password
// is ever sent: a sniffed digest would serve any later login.
class CMetaserverRequestLogin final : public TLobbyMessage<CMetaserverRequestLogin, CMetaserverCommand>
{
public:
    static constexpr int kType = 210;

    // The server's handling.
    void Execute() override;
    static constexpr char kPlaceholder[] = "UNLOGGED";

    CMetaserverRequestLogin();
    CMetaserverRequestLogin(const CString& name, const CLobbyCredentials& credentials,
                            const CLobbyCredentials::CChallenge& challenge, const CMetaserverHandlerRef& client);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString name;
    CString password;
    CMetaserverHandlerRef loginClient;
};

// "loginresponce": the outcome of a login, for the object its request named.
class CMetaserverLoginResponse final : public TLobbyMessage<CMetaserverLoginResponse, CLobbyAnswer>
{
public:
    static constexpr int kType = 211;

    CMetaserverLoginResponse() : TLobbyMessage(kType) {}
    CMetaserverLoginResponse(int loginResult, const CMetaserverHandlerRef& client, unsigned int targetAddress,
                             unsigned short targetPort, unsigned int user, int type);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CMetaserverHandlerRef loginClient;
    char loginResult = 0;
    unsigned int user = 0;
    char type = 0;

protected:
    void Dispatch() override;
};

// "logout".
class CMetaserverLogout final : public TLobbyMessage<CMetaserverLogout, CMetaserverCommand>
{
public:
    static constexpr int kType = 215;

    // The server's handling.
    void Execute() override;

    CMetaserverLogout() : CMetaserverLogout(CString(), CString()) {}
    CMetaserverLogout(const CString& user, const CString& password);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString name;
};

// "ingamelogin": a login from a running game, built by no screen here.
class CMetaserverInGameLogin final : public TLobbyMessage<CMetaserverInGameLogin, CMetaserverCommand>
{
public:
    static constexpr int kType = 247;

    // The server's handling.
    void Execute() override;

    CMetaserverInGameLogin() : TLobbyMessage(kType, CString(), CString()) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString name;
    CString password;
};

// "keepalive": the credentials alone.
class CMetaserverKeepAlive final : public TLobbyMessage<CMetaserverKeepAlive, CMetaserverCommand>
{
public:
    static constexpr int kType = 248;

    // The server's handling.
    void Execute() override;

    CMetaserverKeepAlive() : CMetaserverKeepAlive(CString(), CString()) {}
    CMetaserverKeepAlive(const CString& user, const CString& password) : TLobbyMessage(kType, user, password) {}
};

// "notconnected": the server does not know the sender as logged in.
class CMetaserverNotConnected final : public TLobbyMessage<CMetaserverNotConnected, CLobbyAnswer>
{
public:
    static constexpr int kType = 255;

    CMetaserverNotConnected(unsigned int targetAddress = 0, unsigned short targetPort = 0)
        : TLobbyMessage(kType, targetAddress, targetPort)
    {
    }

protected:
    void Dispatch() override;
};

// "motd": the message of the day, the one text that may hold line breaks.
class CMetaserverMotd final : public TLobbyMessage<CMetaserverMotd, CLobbyAnswer>
{
public:
    static constexpr int kType = 256;

    CMetaserverMotd() : TLobbyMessage(kType) {}
    CMetaserverMotd(const CString& text, unsigned int targetAddress, unsigned short targetPort)
        : TLobbyMessage(kType, targetAddress, targetPort), chatText(text)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString chatText;

protected:
    void Dispatch() override;
};
