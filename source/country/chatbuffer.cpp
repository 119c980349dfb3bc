/*
 * Holds the chat model and the two commands that bring text to it. One command appends a plain
 * line to the text layout; the other adds a typed entry to the entry list and tells the observers.
 * Both carry a reference to the buffer and resolve it at each check and execution, so once the
 * buffer is gone the command is invalid and executing it does nothing. The process keeps only a
 * weak pointer, so whoever takes the result of MakeChatBuffer must hold it.
 */
#include "source/country/chatbuffer.h"

#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

namespace
{

bool FitsChatLine(const CString& text)
{
    return text.GetLength() <= kChatLineMaxBytes;
}

// The user an entry speaks for; null for an entry that names none.
const CString* GetEntryUser(const CChatLine& entry)
{
    const CString* user = nullptr;
    if (const auto* standard = dynamic_cast<const CStandardChatMessage*>(&entry))
        user = &standard->user;
    else if (const auto* personal = dynamic_cast<const CPersonalMessage*>(&entry))
        user = &personal->user;
    // An empty name counts as no name, so such an entry is treated as a system line and
    // IsAllowedFrom asks for the host.
    return user && !user->IsEmpty() ? user : nullptr;
}

bool FitsChatEntry(const CString& text)
{
    return text.GetLength() <= kChatEntryMaxText;
}

// The addressees and the country of a personal or country entry are within
// bounds.
bool IsPersonalEntryValid(const CPersonalMessage& entry)
{
    if (entry.users.GetSize() > kChatEntryMaxUsers)
        return false;
    for (const CString& addressee : entry.users) {
        if (!FitsChatEntry(addressee))
            return false;
    }
    // A country entry is a personal entry too, so it has already passed the addressee checks
    // above.
    const auto* country = dynamic_cast<const CCountryChat*>(&entry);
    if (!country)
        return true;
    const CCurrentGameState& state = GetCurrentGameState();
    // Index 0 is refused: with 5 countries, 1 to 4 pass. The range tests stand first so that
    // GetCountryByIndex is asked only for an index within the count.
    return FitsChatEntry(country->name) && country->identity > 0 && country->identity < state.GetNumCountries() &&
           state.GetCountryByIndex(country->identity) != nullptr;
}

std::weak_ptr<CChatBuffer>& ProcessChatBuffer()
{
    // Created on first use and returned by reference, so that MakeChatBuffer can assign to it.
    static std::weak_ptr<CChatBuffer> buffer;
    return buffer;
}

} // namespace

CChatBuffer::CChatBuffer(std::unique_ptr<CTextLayout> textOutput, const CID& id)
    : CReferenceObject(id), m_textOutput(std::move(textOutput))
{
}

CChatBuffer::~CChatBuffer() = default;

void CChatBuffer::AddOutputObserver(CTextBufferObserver* observer)
{
    if (m_textOutput)
        m_textOutput->AddObserver(observer);
}

void CChatBuffer::AddChatLine(const CChatLine& entry)
{
    m_entries.push_back(entry.Clone());
    // Observers get the stored clone, not the caller's entry. The vector holds pointers, so the
    // clone stays at its address when the vector grows.
    CChatLine* added = m_entries.back().get();
    for (const auto* node = m_observers.GetHead(); node; node = node->next)
        node->value->OnChatMessage(added);
}

void CChatBuffer::AppendLine(const CString& text)
{
    // The break goes before a line, not after it: "a" and then "b" give "a\nb". The flag is
    // cleared even without a text output.
    if (!m_atStart && m_textOutput)
        m_textOutput->InsertText("\n");
    m_atStart = false;
    if (m_textOutput)
        m_textOutput->InsertText(text);
}

std::shared_ptr<CChatBuffer> GetChatBuffer()
{
    return ProcessChatBuffer().lock();
}

std::shared_ptr<CChatBuffer> MakeChatBuffer(std::unique_ptr<CTextLayout> textOutput, const CID& id)
{
    auto buffer = std::make_shared<CChatBuffer>(std::move(textOutput), id);
    ProcessChatBuffer() = buffer;
    return buffer;
}

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer(CChatBuffer* buffer, const CString& user, const CString& text)
    : CCommand(kType), m_buffer(buffer), m_text(text), m_user(user)
{
}

void CChatBuffer::CWriteToChatBuffer::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    m_buffer.Write(writer, kKeywordChatbuffer);
    writer.WriteString(kKeywordChattext, m_text);
    writer.WriteString(kKeywordUser, m_user);
}

void CChatBuffer::CWriteToChatBuffer::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordChatbuffer)
        m_buffer.Read(reader);
    else if (key == kKeywordChattext)
        reader.ReadString(m_text);
    else if (key == kKeywordUser)
        reader.ReadString(m_user);
    else
        CCommand::ReadField(reader, key);
}

void CChatBuffer::CWriteToChatBuffer::Execute()
{
    if (CChatBuffer* buffer = m_buffer.ResolveAs<CChatBuffer>())
        buffer->AppendLine(m_user + "> " + m_text);
}

bool CChatBuffer::CWriteToChatBuffer::IsValid()
{
    // Measures the same string that Execute appends, separator included: a name of length 10
    // leaves 500 for the text, as 10 + 2 + 500 = 512.
    return m_buffer.ResolveAs<CChatBuffer>() != nullptr && FitsChatLine(m_user + "> " + m_text);
}

std::unique_ptr<CCommand> CChatBuffer::CWriteToChatBuffer::Clone(const CString& name) const
{
    auto copy = std::make_unique<CWriteToChatBuffer>(*this);
    copy->SetSenderName(name);
    return copy;
}

bool CChatBuffer::CWriteToChatBuffer::IsAllowedFrom(const CCommandSender& sender)
{
    return IsPlayerOfSender(sender, m_user);
}

CChatMessageCommand::CChatMessageCommand(std::unique_ptr<CChatLine> entry, CChatBuffer* buffer)
    : CCommand(kType), m_buffer(buffer), m_entry(std::move(entry))
{
}

// The entry has a single owner, so a copied command needs its own clone of it; Clone relies on
// this constructor.
CChatMessageCommand::CChatMessageCommand(const CChatMessageCommand& other)
    : CCommand(other), m_buffer(other.m_buffer), m_entry(other.m_entry ? other.m_entry->Clone() : nullptr)
{
}

void CChatMessageCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    m_buffer.Write(writer, kKeywordChatbuffer);
    // The entry's type serves as its key, from which ReadField has CreateChatLine make the
    // matching object.
    if (m_entry)
        writer.WriteObject(m_entry->GetType(), *m_entry);
}

void CChatMessageCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordChatbuffer) {
        m_buffer.Read(reader);
        return;
    }
    // Any key but the buffer's is tried as an entry type first; the base command gets it only when
    // no entry comes of it.
    std::unique_ptr<CChatLine> entry = CreateChatLine(key);
    if (!entry) {
        CCommand::ReadField(reader, key);
        return;
    }
    // A value that is not a block leaves an entry read earlier in place.
    if (!IsLobbyBlock(reader))
        return;
    reader.ReadObject(entry.get());
    m_entry = std::move(entry);
}

void CChatMessageCommand::Execute()
{
    CChatBuffer* buffer = m_buffer.ResolveAs<CChatBuffer>();
    if (buffer != nullptr && m_entry)
        buffer->AddChatLine(*m_entry);
}

bool CChatMessageCommand::IsValid()
{
    if (m_buffer.ResolveAs<CChatBuffer>() == nullptr)
        return false;
    // A command without an entry is valid because Execute then does nothing; IsAllowedFrom lets it
    // pass likewise.
    if (!m_entry)
        return true;
    const CString* user = GetEntryUser(*m_entry);
    if (!FitsChatEntry(m_entry->message) || (user != nullptr && !FitsChatEntry(*user)))
        return false;
    const auto* personal = dynamic_cast<const CPersonalMessage*>(m_entry.get());
    return personal == nullptr || IsPersonalEntryValid(*personal);
}

std::unique_ptr<CCommand> CChatMessageCommand::Clone(const CString&) const
{
    return std::make_unique<CChatMessageCommand>(*this);
}

bool CChatMessageCommand::IsAllowedFrom(const CCommandSender& sender)
{
    if (!m_entry)
        return true;
    const CString* user = GetEntryUser(*m_entry);
    if (!user)
        return IsHostSender(sender);
    // The country entry is the stricter case, as the player must also hold that country, so it is
    // caught before the plain name test.
    if (const auto* country = dynamic_cast<const CCountryChat*>(m_entry.get()))
        return IsPlayerOfSenderHolding(sender, *user, country->identity);
    return IsPlayerOfSender(sender, *user);
}
