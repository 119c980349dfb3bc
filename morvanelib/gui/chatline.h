#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// One line of a chat window, carried between machines by the chat commands
// and the lobby's messages; each kind is filed under its type keyword and
// knows the text the chat window shows for it, colour codes included.
class CChatLine : public CPersistent
{
public:
    CChatLine() = default;
    explicit CChatLine(const CString& message) : message(message) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    virtual int GetType() const = 0;
    virtual std::unique_ptr<CChatLine> Clone() const = 0;
    // The message.
    virtual CString GetDisplayText() const { return message; }

    CString message;
};

class CSystemMessage : public CChatLine
{
public:
    using CChatLine::CChatLine;

    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CSystemMessage>(*this); }
};

class CStandardChatMessage : public CChatLine
{
public:
    CStandardChatMessage() = default;
    CStandardChatMessage(const CString& message, const CString& user) : CChatLine(message), user(user) {}

    // "user" only when it is not empty.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CStandardChatMessage>(*this); }
    // The user in yellow, the message in white; the message alone without a
    // user.
    CString GetDisplayText() const override;

    CString user;
};

class CPersonalMessage : public CChatLine
{
public:
    CPersonalMessage() = default;
    CPersonalMessage(const CString& message, const CString& user, const CArray<CString>& users, bool allUsers)
        : CChatLine(message), allUsers(allUsers), user(user), users(users)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CPersonalMessage>(*this); }
    // "user> message", "user*> message" to all users; the message alone
    // without a user.
    CString GetDisplayText() const override;

    bool allUsers = false;
    CString user;
    CArray<CString> users;
};

class CCountryChat : public CPersonalMessage
{
public:
    CCountryChat() = default;
    CCountryChat(const CString& message, const CString& user, const CArray<CString>& users, bool allUsers,
                 int identity, const CString& name)
        : CPersonalMessage(message, user, users, allUsers), identity(identity), name(name)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CCountryChat>(*this); }
    // "user(name)*: message", "user(name): message" to all users; the
    // message alone without a country name.
    CString GetDisplayText() const override;

    int identity = -1;
    CString name;
};

// A default line of the kind filed under the type keyword; null for a
// keyword that names no kind.
std::unique_ptr<CChatLine> CreateChatLine(int type);
