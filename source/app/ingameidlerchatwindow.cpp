// The in-game idler's chat window of a multiplayer game: one entry per
// player, whose shield check box says whether the player receives the
// local player's lines, the groups of recipients, the sending of a typed
// line and the shields' tooltips.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/positiontype.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/game/playerlist.h"

namespace
{

// More players than this get the short entries, without names.
constexpr int kShortEntryThreshold = 4;
constexpr int kShieldTooltipRise = 40;

CCheckBox* FindShield(const CFixedWindow* entry)
{
    return entry != nullptr ? entry->GetCheckBox("shield") : nullptr;
}

void ShowStrikeout(const CFixedWindow& entry, bool shown)
{
    if (CGuiObject* strikeout = entry.FindChild("minishield_strikeout"))
        shown ? strikeout->Show() : strikeout->Hide();
}

// An unchecked shield stands for a recipient.
void SetShield(const CFixedWindow* entry, bool recipient)
{
    if (CCheckBox* shield = FindShield(entry))
        recipient ? shield->SetUncheckedQuiet() : shield->SetCheckedQuiet();
}

// The own tag passes even when it has no country object. A missing country or relation otherwise
// counts as no alliance.
bool IsAlliedOrOwn(const CCountryTag& own, const CCountryTag& other)
{
    const CCountry* country = own.GetCountry();
    const CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(other) : nullptr;
    return other == own || (relation != nullptr && relation->HasAlliance());
}

bool IsEnemyOrOwn(const CCountryTag& own, const CCountryTag& other)
{
    const CCountry* country = own.GetCountry();
    const CDiplomacyStatus* relation = country != nullptr ? country->GetRelation(other) : nullptr;
    return other == own || (relation != nullptr && relation->HasWar());
}

} // namespace

CFixedWindow* CInGameIdler::GetChatWindow() const
{
    return m_menuBar != nullptr ? dynamic_cast<CFixedWindow*>(m_menuBar->FindChild("chat_window")) : nullptr;
}

bool CInGameIdler::IsChatWindowOpen() const
{
    const CFixedWindow* window = GetChatWindow();
    return window != nullptr && window->IsVisible();
}

// A name that is unknown, or that belongs to a type other than a position, gives a default point
// instead of an error.
CPoint<int> CInGameIdler::FindGuiPosition(const char* name) const
{
    const CKovGui* gui = GetViewGui();
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : CPoint<int>{};
}

// Rebuilds the entries from the player list at each opening. The player list, m_chatEntries and
// m_chatRecipients are matched by index alone, so entries must be added in list order; the other
// chat methods walk them side by side.
void CInGameIdler::OpenChatWindow()
{
    CKovGui* gui = GetViewGui();
    CFixedWindow* window = GetChatWindow();
    if (!IsMultiplayer() || gui == nullptr || window == nullptr)
        return;
    // m_menuBar needs no test of its own here: GetChatWindow returns null without it, and that
    // case has already left.
    if (CGuiObject* log = m_menuBar->FindChild("messagelog_window"))
        log->Hide();
    const CPlayerList& players = GetCurrentGameState().GetPlayers();
    const bool full = players.GetSize() <= kShortEntryThreshold;
    const CPoint<int> step = FindGuiPosition(full ? "chat_shield_offset_long" : "chat_shield_offset");
    CPoint<int> at = FindGuiPosition("chat_shield_start");
    window->ReleaseAddedChildren();
    m_chatEntries.clear();
    // resize keeps the choices of an earlier opening and gives true only to added places. Flags of
    // true, false with three players become true, false, true, so a newly added place starts as a
    // recipient.
    m_chatRecipients.resize(static_cast<std::size_t>(players.GetSize()), true);
    std::size_t index = 0;
    for (const auto* node = players.GetHead(); node; node = node->next, ++index) {
        CFixedWindow* entry =
            gui->CreateChildWindow(full ? "player_entry" : "short_player_entry", window->GetGraphicalObject());
        // The loop ends here instead of skipping the player, since a gap would pair each later
        // entry with the wrong player. m_chatEntries may therefore be shorter than the player
        // list.
        if (entry == nullptr)
            break;
        if (CCheckBox* shield = FindShield(entry))
            shield->AddObserver(m_shieldGlue.get());
        SetShield(entry, m_chatRecipients[index]);
        auto* name = dynamic_cast<CButton*>(entry->FindChild("name"));
        // Only the long entries have their name button filled and observed, so with five or more
        // players the recipients are chosen by shield or by group.
        if (full && name != nullptr) {
            name->SetText(node->value.name, name->GetFont());
            name->AddObserver(m_chatNameGlue.get());
        }
        entry->SetPosition(at);
        window->AddChildWindow("player_" + CString::FromInt(node->value.machineId), entry);
        // Each entry lies one step from the one before: a start of (10, 20) and a step of (0, 30)
        // put the third at (10, 80).
        at = {at.x + step.x, at.y + step.y};
        m_chatEntries.push_back(entry);
    }
    if (CEditBox* edit = window->GetEditBox("chat_message"))
        gui->SetFocus(edit);
    window->Show();
    for (const CFixedWindow* entry : m_chatEntries)
        ShowStrikeout(*entry, FindShield(entry) != nullptr && FindShield(entry)->IsChecked());
}

// The log is closed before the window is looked up, so it closes even when there is no chat
// window. The entries and recipient flags are kept; only the typed text is dropped.
void CInGameIdler::CloseChatWindow()
{
    if (m_logOpen)
        ToggleMessageLog();
    CFixedWindow* window = GetChatWindow();
    if (window == nullptr)
        return;
    if (CEditBox* edit = window->GetEditBox("chat_message"))
        edit->SetText(CString());
    window->Hide();
}

// Asks the test about each player that has an entry and writes the answer to both the flag and the
// shield, which must agree because SyncChatShields later reads the shield back. The strikeout is
// not touched here.
template <typename TTest>
void CInGameIdler::SetChatRecipients(TTest isRecipient)
{
    const CPlayerList& players = GetCurrentGameState().GetPlayers();
    const auto* node = players.GetHead();
    for (std::size_t index = 0; index < m_chatEntries.size() && node != nullptr; ++index, node = node->next) {
        m_chatRecipients[index] = isRecipient(node->value);
        SetShield(m_chatEntries[index], m_chatRecipients[index]);
    }
}

void CInGameIdler::OnChatAll()
{
    SetChatRecipients([](const CPlayer&) { return true; });
}

void CInGameIdler::OnChatNone()
{
    SetChatRecipients([](const CPlayer&) { return false; });
}

void CInGameIdler::OnChatAllies()
{
    const CCountryTag own = GetCurrentGameState().GetLocalPlayer().tag;
    SetChatRecipients([&own](const CPlayer& player) { return IsAlliedOrOwn(own, player.tag); });
}

void CInGameIdler::OnChatEnemies()
{
    const CCountryTag own = GetCurrentGameState().GetLocalPlayer().tag;
    SetChatRecipients([&own](const CPlayer& player) { return IsEnemyOrOwn(own, player.tag); });
}

void CInGameIdler::OnChatPlayerName(CButton* button)
{
    for (std::size_t index = 0; index < m_chatEntries.size(); ++index) {
        // The entry is identified by the address of its name button, not by the text on it, so two
        // players with the same name stay distinct.
        if (m_chatEntries[index]->FindChild("name") != button)
            continue;
        m_chatRecipients[index] = !m_chatRecipients[index];
        SetShield(m_chatEntries[index], m_chatRecipients[index]);
        return;
    }
}

// Works in the opposite direction to SetShield: the check boxes are the source, and the flags and
// strikeouts follow them. An entry without a shield counts as unchecked, so its player becomes a
// recipient.
void CInGameIdler::SyncChatShields()
{
    for (std::size_t index = 0; index < m_chatEntries.size(); ++index) {
        const CCheckBox* shield = FindShield(m_chatEntries[index]);
        const bool checked = shield != nullptr && shield->IsChecked();
        ShowStrikeout(*m_chatEntries[index], checked);
        m_chatRecipients[index] = !checked;
    }
}

// The line goes to the players whose shields are not checked, as a command
// that the other machines admit only from the local player's machine.
void CInGameIdler::OnChatSend()
{
    const CFixedWindow* window = GetChatWindow();
    CEditBox* edit = window != nullptr ? window->GetEditBox("chat_message") : nullptr;
    if (edit == nullptr)
        return;
    // A line of nothing but white space trims to empty and is not sent; the edit box then keeps
    // its content.
    const CString text = edit->GetText().Trim();
    if (text.IsEmpty())
        return;
    const CPlayer sender = GetCurrentGameState().GetLocalPlayer();
    CArray<CString> recipients;
    const auto* node = GetCurrentGameState().GetPlayers().GetHead();
    for (std::size_t index = 0; index < m_chatEntries.size() && node != nullptr; ++index, node = node->next) {
        if (m_chatRecipients[index])
            recipients.Add(node->value.name);
    }
    // With three entries, three set flags mark the line as meant for all, while two leave it to
    // the list of names. IsChatLineShown tests that mark before it looks at the names.
    const bool toAll = recipients.GetSize() >= static_cast<int>(m_chatEntries.size());
    auto entry = std::make_unique<CCountryChat>(text, sender.name, recipients, toAll, sender.tag.GetIndex(),
                                                sender.tag.GetName());
    // The command takes over ownership of the chat entry, so entry is empty after this call and
    // must not be used again.
    PostToSession(new CChatMessageCommand(std::move(entry), m_chatBuffer.get()));
    edit->SetText(CString());
}

CTextLine CInGameIdler::GetShieldTooltipText(const CGuiObject* widget) const
{
    CTextLine tooltip;
    const auto* node = GetCurrentGameState().GetPlayers().GetHead();
    for (std::size_t index = 0; index < m_chatEntries.size() && node != nullptr; ++index, node = node->next) {
        const CCheckBox* shield = FindShield(m_chatEntries[index]);
        // The null test matters for a null widget too, which would otherwise match the first entry
        // that has no shield.
        if (shield == nullptr || shield != widget)
            continue;
        tooltip.text = node->value.name + "(" + node->value.tag.GetName() + ")";
        tooltip.values[0] = static_cast<std::int16_t>(shield->GetPosition().x);
        // The second value lies 40 below the shield's own y: a shield at y 100 gives 60. When no
        // shield matches, the tooltip is returned as it was constructed.
        tooltip.values[1] = static_cast<std::int16_t>(shield->GetPosition().y - kShieldTooltipRise);
        break;
    }
    return tooltip;
}

// Lines of another type, and null, fail the cast and are ignored. Whether the local player sees
// the line is decided in OnChatMessage, not here.
void CInGameIdler::OnChatLine(CChatLine* line)
{
    if (const auto* chat = dynamic_cast<const CCountryChat*>(line))
        OnChatMessage(*chat);
}
