// The in-game idler's chat rows: who sees a line, and one row of the chat
// list per line of its text.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/app/messagehandler.h"
#include "source/country/chatbuffer.h"
#include "source/game/gamestate.h"

namespace
{

// The colour codes around the shadow line: the shadow colour, then the
// colour reset.
const char kColourCode = static_cast<char>(0xA7);

void SetRowText(CFixedWindow& row, const char* name, const CString& text)
{
    if (auto* box = dynamic_cast<CInstantTextBox*>(row.FindChild(name)))
        box->SetText(text);
}

// A row of one chat line and its shadow. The shield shows the sender's flag;
// for a country outside the game's table it shows none, and stays hidden
// however often the list shows the row again.
class CChatRow : public CStandardlistboxItem
{
public:
    CChatRow(CKovGui& gui, const CString& line, int country) : CStandardlistboxItem(&gui, nullptr, "chat_entry")
    {
        CFixedWindow* window = GetWindow();
        if (window == nullptr)
            return;
        SetRowText(*window, "text", line);
        SetRowText(*window, "text_shadow", MakeChatShadow(line));
        auto* shield = dynamic_cast<CIcon*>(window->FindChild("shield"));
        if (shield == nullptr)
            return;
        if (country >= 0 && country < GetCurrentGameState().GetNumCountries()) {
            shield->SetState(country);
        } else {
            m_hiddenShield = shield;
            shield->Hide();
        }
    }

    void Show() override
    {
        CStandardlistboxItem::Show();
        if (m_hiddenShield != nullptr)
            m_hiddenShield->Hide();
    }

private:
    CIcon* m_hiddenShield = nullptr;
};

} // namespace

bool IsChatLineShown(const CCountryChat& chat, const CString& localPlayer)
{
    if (chat.allUsers || chat.user == localPlayer)
        return true;
    for (int index = 0; index < chat.users.GetSize(); ++index) {
        if (chat.users.GetAt(index) == localPlayer)
            return true;
    }
    return false;
}

std::vector<CString> MakeChatRows(const CString& text)
{
    std::vector<CString> rows;
    for (const CString& line : text.Split('\n'))
        rows.push_back(line);
    return rows;
}

CString MakeChatShadow(const CString& line)
{
    return CString::FromChar(kColourCode) + "b" + line + CString::FromChar(kColourCode) + "W";
}

void CInGameIdler::OnChatMessage(const CCountryChat& chat)
{
    if (!IsChatLineShown(chat, GetCurrentGameState().GetLocalPlayer().name))
        return;
    CKovGui* gui = m_application != nullptr ? m_application->GetGui() : nullptr;
    if (gui != nullptr && m_chatList != nullptr) {
        for (const CString& line : MakeChatRows(chat.message))
            AddChatRow(*gui, line, chat.identity);
    }
    // The text stays a literal: another machine wrote it.
    CMessageHandler::GetInstance().ShowMessageOfType("CHATMESSAGE", GetCurrentGameState().GetPlayerCountry(),
                                                     CCountryTag(), {{"TEXT", chat.message}});
    m_chatAge = ReadFrameClock();
    if (m_chatList != nullptr) {
        m_chatList->Show();
        m_chatList->BringToFront();
    }
}

void CInGameIdler::AddChatRow(CKovGui& gui, const CString& line, int country)
{
    m_chatList->AddItem(new CChatRow(gui, line, country), true);
}

// The oldest row goes when the list holds more than the chat's line limit or
// no line came for the rows' lifetime; the age restarts with each removal
// and while the list is empty.
void CInGameIdler::ExpireChatLines()
{
    constexpr int kLifetimeSeconds = 10;
    const double now = ReadFrameClock();
    if (m_chatList == nullptr || m_chatList->GetRowCount() == 0) {
        m_chatAge = now;
        return;
    }
    const int lineLimit = m_chatBuffer ? m_chatBuffer->GetLineLimit() : 0;
    if (m_chatList->GetRowCount() <= lineLimit && static_cast<int>(now - m_chatAge) <= kLifetimeSeconds)
        return;
    CStandardlistboxItem* oldest = m_chatList->GetRows().GetHead()->value;
    m_chatList->RemoveItem(oldest, true);
    delete oldest;
    m_chatAge = now;
}
