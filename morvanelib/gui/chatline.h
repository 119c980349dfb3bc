#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// One line of a chat window, carried between machines by the chat commands
// and the lobby's messages; each kind is filed under its type keyword.
// Holds the lines' fields until the chat window comes, which turns them
// into display text.
class CChatLine : public CPersistent
{
public:
    CChatLine() = default;
    explicit CChatLine(const CString& message) : message(message) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    virtual int GetType() const = 0;
    virtual std::unique_ptr<CChatLine> Clone() const = 0;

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

    CString user;
};

class CPersonalMessage : public CChatLine
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CPersonalMessage>(*this); }

    bool allUsers = false;
    CString user;
    CArray<CString> users;
};

class CCountryChat : public CPersonalMessage
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    int GetType() const override;
    std::unique_ptr<CChatLine> Clone() const override { return std::make_unique<CCountryChat>(*this); }

    int identity = -1;
    CString name;
};

// A default line of the kind filed under the type keyword; null for a
// keyword that names no kind.
std::unique_ptr<CChatLine> CreateChatLine(int type);
