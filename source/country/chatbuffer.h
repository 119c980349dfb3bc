#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/game/ref.h"

class CChatMessageObserver;
class CTextBufferObserver;
class CTextLayout;

// The fixed identity of the in-game chat and of the game set-up screen's
// chat, the same on every machine.
inline constexpr CID kInGameChatBufferId{22, 26};

// The longest chat line, user name and text together, that a machine takes.
inline constexpr int kChatLineMaxBytes = 512;
// The longest text of a chat entry from another machine, as long as an edit
// box takes, and the most players it may be addressed to.
inline constexpr int kChatEntryMaxText = 250;
inline constexpr int kChatEntryMaxUsers = 32;

// The model behind a chat view: the chat entries it has received, its
// observers and the text layout its lines are written into. Registered under
// a fixed id so that the chat commands of every machine find it.
class CChatBuffer : public CReferenceObject
{
public:
    // Without a text output the lines go nowhere.
    CChatBuffer(std::unique_ptr<CTextLayout> textOutput, const CID& id);
    ~CChatBuffer() override;
    CChatBuffer(const CChatBuffer&) = delete;
    CChatBuffer& operator=(const CChatBuffer&) = delete;

    void AddObserver(CChatMessageObserver* observer) { m_observers.AddTail(observer); }
    void RemoveObserver(CChatMessageObserver* observer) { m_observers.Remove(observer); }
    // Binds the observer to the text output; nothing without one.
    void AddOutputObserver(CTextBufferObserver* observer);
    // Keeps a clone of the entry and tells each observer of it, in order.
    void AddChatLine(const CChatLine& entry);
    // A line break at the output's caret first, unless the at-start flag is
    // set; nothing without a text output.
    void AppendLine(const CString& text);
    // The next line is written without a line break before it.
    void SetAtStart(bool atStart) { m_atStart = atStart; }

    // The chat views drop their oldest lines beyond it.
    int GetLineLimit() const { return m_lineLimit; }
    void SetLineLimit(int limit) { m_lineLimit = limit; }
    const std::vector<std::unique_ptr<CChatLine>>& GetChatLines() const { return m_entries; }
    CTextLayout* GetTextOutput() const { return m_textOutput.get(); }

    // Writes "user> text" into the buffer; a session command, so machines
    // that join later see the chat so far.
    class CWriteToChatBuffer;

private:
    int m_lineLimit = 5;
    std::unique_ptr<CTextLayout> m_textOutput;
    bool m_atStart = true;
    std::vector<std::unique_ptr<CChatLine>> m_entries;
    CList<CChatMessageObserver*> m_observers;
};

// The process-wide chat buffer: the one made last by MakeChatBuffer while
// anything holds it; null otherwise.
std::shared_ptr<CChatBuffer> GetChatBuffer();
std::shared_ptr<CChatBuffer> MakeChatBuffer(std::unique_ptr<CTextLayout> textOutput, const CID& id);

class CChatBuffer::CWriteToChatBuffer : public CCommand
{
public:
    static constexpr int kType = 329;

    CWriteToChatBuffer() : CCommand(kType) {}
    // The line of a player of this machine.
    CWriteToChatBuffer(CChatBuffer* buffer, const CString& user, const CString& text);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // The buffer exists and the line is not too long.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    // The copy takes the name as its sender's.
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // Only a player of the sender's machine speaks under its own name.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CString& GetUser() const { return m_user; }
    const CString& GetText() const { return m_text; }

private:
    CRef m_buffer;
    CString m_text;
    CString m_user;
};

// Delivers one chat entry to a chat buffer and its observers.
class CChatMessageCommand : public CCommand
{
public:
    static constexpr int kType = 331;

    CChatMessageCommand() : CCommand(kType) {}
    CChatMessageCommand(std::unique_ptr<CChatLine> entry, CChatBuffer* buffer);
    CChatMessageCommand(const CChatMessageCommand& other);

    void WriteFields(CTokenWriter& writer) override;
    // An entry's keyword makes the entry; a second entry replaces the first.
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A chat buffer lives under the id, the entry's texts are not too long,
    // it is addressed to few enough players and a country entry names a
    // country of the game.
    bool IsValid() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // An entry that names a user comes only from a machine with a player of
    // that name, a country entry only with that player's country; one
    // without a user (a system line) only from the host.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CChatLine* GetEntry() const { return m_entry.get(); }

private:
    CRef m_buffer;
    std::unique_ptr<CChatLine> m_entry;
};
