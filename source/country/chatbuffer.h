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

// The fixed identity of the in-game chat and of the game set-up screen's
// chat, the same on every machine.
inline constexpr CID kInGameChatBufferId{22, 26};

// The longest chat line, user name and text together, that a machine takes.
inline constexpr int kChatLineMaxBytes = 512;

// Where a chat buffer's lines are shown. Stands for the chat view's text box
// until the text boxes come.
class CChatTextBox
{
public:
    virtual ~CChatTextBox() = default;
    virtual void AppendText(const CString& text) = 0;
};

// The model behind a chat view: the chat entries it has received, its
// observers and the text box its lines go to. Registered under a fixed id so
// that the chat commands of every machine find it.
class CChatBuffer : public CReferenceObject
{
public:
    CChatBuffer(std::unique_ptr<CChatTextBox> textBox, const CID& id);
    ~CChatBuffer() override;
    CChatBuffer(const CChatBuffer&) = delete;
    CChatBuffer& operator=(const CChatBuffer&) = delete;

    void AddObserver(CChatMessageObserver* observer) { m_observers.AddTail(observer); }
    void RemoveObserver(CChatMessageObserver* observer) { m_observers.Remove(observer); }
    // Keeps a clone of the entry and tells each observer of it, in order.
    void AddEntry(const CChatLine& entry);
    // A line break first unless this is the first line; nothing without a
    // text box.
    void AppendLine(const CString& text);

    // The chat views drop their oldest lines beyond it.
    int GetLineLimit() const { return m_lineLimit; }
    void SetLineLimit(int limit) { m_lineLimit = static_cast<unsigned short>(limit); }
    const std::vector<std::unique_ptr<CChatLine>>& GetEntries() const { return m_entries; }

    // Writes "user> text" into the buffer; a session command, so machines
    // that join later see the chat so far.
    class CWriteToChatBuffer;

private:
    CList<CChatMessageObserver*> m_observers;
    std::unique_ptr<CChatTextBox> m_textBox;
    unsigned short m_lineLimit = 5;
    bool m_firstLine = true;
    std::vector<std::unique_ptr<CChatLine>> m_entries;
};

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
    // The buffer exists and the entry's texts are not too long.
    bool IsValid() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // An entry that names a user comes only from a machine with a player of
    // that name; one without a user (a system line) only from the host.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CChatLine* GetEntry() const { return m_entry.get(); }

private:
    CRef m_buffer;
    std::unique_ptr<CChatLine> m_entry;
};
