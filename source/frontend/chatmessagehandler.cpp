/*
 * Connects the lobby's chat window with the metaserver session. Received lines are cut, coloured
 * and wrapped, then go through AppendRows into a listbox of bounded length; typed lines leave
 * through SendChat as lobby requests. The constructor measures the row type once, and WrapChatText
 * relies on that font and width from then on. Window, entry, button and list may each be missing,
 * so the methods test for them before use.
 */
#include "source/frontend/chatmessagehandler.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/net/session.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/chatbuffer.h"
#include "source/frontend/lobbyrows.h"

namespace
{

constexpr CID kLobbyChatBufferId{44, 40};
constexpr int kChatBufferSetting = 30;
constexpr int kWrapMargin = 10;
constexpr int kWrapHeight = 2000;
const char kEntry[] = "ChatWindowEditBox";
const char kRowType[] = "chat_message";
const char kRowText[] = "ChatMemberText";

} // namespace

// The code is two bytes long; the cast is there because 0xA7 does not fit a signed char.
CString LobbyColourCode(char colour)
{
    return CString::FromChar(static_cast<char>(0xA7)) + CString::FromChar(colour);
}

CChatMessagehandler::CChatMessagehandler(CSession* session, CKovGui& gui, const CMetaserverLoginInfo& login,
                                         CFrontEnd& frontEnd)
    : CMessageHandlerInterface(kID), m_session(session), m_gui(gui), m_login(login), m_frontEnd(frontEnd),
      m_entryGlue(this, nullptr, nullptr, &CChatMessagehandler::SendChat),
      m_sendGlue(this, &CChatMessagehandler::SendChat)
{
    // The window stays null when it cannot be made; the object still works then, but shows
    // nothing.
    m_window = gui.CreateWindow("MetaserverChatWindow");
    CEditBox* entry = m_window ? m_window->GetEditBox(kEntry) : nullptr;
    if (entry != nullptr)
        entry->AddObserver(&m_entryGlue);
    if (TButton* send = m_window ? m_window->GetButton("ChatSendButton") : nullptr)
        send->AddObserver(&m_sendGlue);
    m_chatBuffer = std::make_unique<CChatBuffer>(gui.CreateTextLayout(), kLobbyChatBufferId);
    m_chatBuffer->SetLineLimit(kChatBufferSetting);
    m_chatList = m_window ? m_window->GetListbox("MetaChat") : nullptr;
    // The rows' text box is measured once: every row is made from one type.
    CStandardlistboxItem probe(&gui, nullptr, kRowType);
    if (CInstantTextBox* box = probe.GetWindow() ? probe.GetWindow()->GetInstantTextBox(kRowText) : nullptr) {
        m_rowWidth = box->GetMaxWidth();
        m_rowFont = std::make_unique<CFontMeasure>(FindFontOrFallback(gui.GetGraphics(), box->GetFontName()));
    }
}

CChatMessagehandler::~CChatMessagehandler()
{
    m_chatBuffer.reset();
    if (m_window == nullptr)
        return;
    // Both glues are members of this object, so they must leave the widgets before it goes;
    // otherwise the widgets would keep pointers to dead observers.
    if (CEditBox* entry = m_window->GetEditBox(kEntry))
        entry->RemoveObserver(&m_entryGlue);
    if (TButton* send = m_window->GetButton("ChatSendButton"))
        send->RemoveObserver(&m_sendGlue);
    m_window->Hide();
    m_window->ReleaseWindow();
}

bool CChatMessagehandler::IsDisplayable() const
{
    return IsLobbyListDisplayable(m_frontEnd, m_visible);
}

void CChatMessagehandler::ShowChat()
{
    // The wish to be visible is kept even without a window, because IsDisplayable reads it when
    // rows are added.
    m_visible = true;
    if (m_window == nullptr)
        return;
    m_window->Show();
    if (CEditBox* entry = m_window->GetEditBox(kEntry))
        entry->SetFocus();
}

void CChatMessagehandler::HideChat()
{
    m_visible = false;
    if (m_window != nullptr)
        m_window->Hide();
}

void CChatMessagehandler::SetChannelTitle(const CString& text)
{
    if (CInstantTextBox* title = m_window ? m_window->GetInstantTextBox("MetaChatWindowTextBox") : nullptr)
        title->SetText(text);
}

void CChatMessagehandler::SetUserListTitle(const CString& text)
{
    if (CInstantTextBox* title = m_window ? m_window->GetInstantTextBox("ChatListTextBox") : nullptr)
        title->SetText(text);
}

// A full list's oldest row takes the new text: a busy channel makes no
// windows past its first rows, and the list never holds more than its bound,
// however many rows a wrapped line adds.
void CChatMessagehandler::AppendRows(const std::vector<CString>& texts)
{
    for (const CString& text : texts) {
        CStandardlistboxItem* row = nullptr;
        // At 500 rows the head row is taken off, given the new text and added again at the end, so
        // the count stays at 500. The row is used after its removal, so the list must not delete
        // it there.
        if (m_chatList->GetRowCount() >= kMaxRows) {
            row = m_chatList->GetRows().GetHead()->value;
            m_chatList->RemoveItem(row, false);
        } else {
            row = new CStandardlistboxItem(&m_gui, nullptr, kRowType);
        }
        SetRowText(*row, kRowText, text);
        m_chatList->AddItem(row, false);
    }
    // The layout is done once for the whole batch, not after each row.
    m_chatList->Layout();
    ShowLobbyList(m_chatList, IsDisplayable());
}

void CChatMessagehandler::AddChatLine(const CString& text)
{
    if (m_chatList != nullptr)
        AppendRows({text});
}

// Wraps at the measured width less the margin, so a box 400 wide breaks at 390. At least the text
// itself comes back when no row font was measured.
std::vector<CString> CChatMessagehandler::WrapChatText(const CString& text) const
{
    if (!m_rowFont)
        return {text};
    CTextLayout layout(m_gui.GetClipboard(), m_rowFont.get());
    layout.SetArea(m_rowWidth - kWrapMargin, kWrapHeight);
    std::vector<CString> rows;
    for (const CWrappedLine& line : layout.GetWrappedLines(text)) {
        // A wrapped line may still end in its line feed. It is dropped, since the row already ends
        // the line: "hello\n" becomes "hello", and a lone "\n" becomes an empty row.
        const int length = line.text.GetLength();
        const bool endsInBreak = length > 0 && line.text.GetCharPtr()[length - 1] == '\n';
        rows.push_back(endsInBreak ? line.text.Mid(0, length - 1) : line.text);
    }
    // Every row is a text box of its own and does not take over the colour of the row before it.
    // Rows after the first therefore start with the same 'W' code that SendChat puts before typed
    // text.
    for (size_t index = 1; index < rows.size(); ++index)
        rows[index] = LobbyColourCode('W') + rows[index];
    return rows;
}

void CChatMessagehandler::OnChatMessage(const CChatLine& line, bool flag)
{
    if (m_chatList == nullptr)
        return;
    // The cut comes before the colour code is added, so the code's two bytes do not count towards
    // the limit.
    const CString text = CutLobbyText(line.GetDisplayText(), kLobbyShownChatLength);
    AppendRows(WrapChatText(flag ? text : LobbyColourCode('Y') + text));
}

void CChatMessagehandler::SendChat()
{
    CEditBox* entry = m_window ? m_window->GetEditBox(kEntry) : nullptr;
    if (entry == nullptr)
        return;
    const CString typed = entry->GetText();
    // A text of blanks alone is not sent and stays in the entry. Past this test the text has at
    // least one character, which makes reading its first one below valid.
    if (typed.Trim().IsEmpty())
        return;
    if (m_inChannel) {
        // A text whose very first character is a slash goes out unchanged, so "/abc" stays "/abc"
        // while "abc" gets the 'W' code in front. With a blank before the slash it counts as
        // ordinary text.
        const CString text = typed.GetCharPtr()[0] == '/' ? typed : LobbyColourCode('W') + typed;
        PostLobbyRequest(m_session, m_login,
                         std::make_unique<CMetaserverChatMessage>(text, m_login.userId, m_login.user, CString()));
    } else {
        AddChatLine(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "You are not in a channel."));
    }
    // The entry is emptied in both cases, also when only the local notice was shown.
    entry->SetText(CString());
    entry->RefreshText();
}
