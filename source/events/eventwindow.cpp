/*
 * Shows an event to the local player and sends the answer on as a command. The constructor builds
 * the window, Update then opens the buttons and watches the expiry, and a click or the expiry
 * posts the choice; no effects run here. Two clocks are at work: real time for the button delay,
 * the game date for the expiry. The window keeps a reference to the event, so it has to be gone
 * before the events are deleted. The free functions at the end pack a scope into a button name and
 * unpack it for the tooltip.
 */
#include "source/events/eventwindow.h"

#include <memory>
#include <vector>

#include "morvanelib/io/safepath.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/common/colourmark.h"
#include "source/country/countrytag.h"
#include "source/events/event.h"
#include "source/events/eventtext.h"
#include "source/events/selecteventoptioncommand.h"
#include "source/game/gamestate.h"

namespace
{

// An unanswered window takes the first option after this much game time.
constexpr int kExpiryMonths = 4;
// Real seconds during which a new window's buttons take no click.
constexpr float kButtonDelaySeconds = 1.0f;
// Must match the number of parts GetEventOptionButtonName joins, or every tooltip comes out empty.
constexpr int kButtonNameFields = 5;

CGuiPoint operator+(const CGuiPoint& left, const CGuiPoint& right)
{
    return {left.x + right.x, left.y + right.y};
}

} // namespace

CEventWindow::CEventWindow(CKovIdler& idler, CEvent& event, const CEventScope& scope)
    : m_idler(idler), m_event(event), m_scope(scope), m_expiry(GetCurrentGameState().GetDate()),
      m_openTime(idler.GetRealTimeClock()), m_window(idler.CreateChildWindow("EventWindow"))
{
    // Done first, since the texts, the button names and the posted command all use this copy of
    // the scope.
    m_scope.MakeOwnOrigin();
    ShowTexts();
    AddOptionButtons();
    // Needs the buttons to exist already. It also relies on m_enabled starting as true: were it
    // false, the call would count as no change and the new buttons would take clicks at once.
    EnableButtons(false);
    m_expiry.AddMonths(kExpiryMonths);
    ShowPicture();
    m_idler.ShowWindow(m_window);
    m_idler.PlaySound("message");
    m_idler.AddOpenEvent(m_event);
}

CEventWindow::~CEventWindow()
{
    m_idler.RemoveOpenEvent(m_event);
    m_idler.CloseWindow(m_window);
}

// The description ends with what the immediate effects did, when they say
// anything.
void CEventWindow::ShowTexts()
{
    m_idler.SetWindowText(m_window, "Title", FormatEventText(m_scope, m_event.GetTitle(), kNullCountryTag));
    CString description = FormatEventText(m_scope, m_event.GetDescription(), kNullCountryTag);
    // The option number -1 asks for the immediate effects rather than those of an option.
    const CString immediate = m_event.GetOptionEffectText(m_scope, -1);
    // A text of a single character, such as a lone line break, counts as nothing to say.
    if (immediate.GetLength() > 1)
        description += CString("\n\n") + kColourEnd + immediate;
    m_idler.SetWindowText(m_window, "Description", description);
}

// One button an option, stepped from the layout's start position; more than
// two options lengthen the window by a step each.
void CEventWindow::AddOptionButtons()
{
    const CGuiPoint offset = m_idler.FindPositionType("event_option_offset");
    CGuiPoint position = m_idler.FindPositionType("event_option_start");
    for (int option = 0; option < m_event.GetOptionCount(); ++option) {
        CGuiButton button;
        button.type = "EventOptionButton";
        button.childName = CString("event_option") + CString::FromInt(option);
        button.caption = FormatEventText(m_scope, m_event.GetOption(option).GetName(), kNullCountryTag);
        button.name = GetEventOptionButtonName(m_event, option, m_scope);
        button.position = position;
        // Buttons are added in option order, so an index in m_buttons is the option number;
        // OnButtonClicked depends on it.
        m_buttons.Add(m_idler.AddButton(m_window, button));
        position = position + offset;
    }
    if (m_event.GetOptionCount() > 2) {
        CGuiPoint size = m_idler.GetWindowSize(m_window);
        // The layout has room for two options. With a step of 30, four options add (4 - 2) * 30 =
        // 60 to the height.
        size.y += (m_event.GetOptionCount() - 2) * offset.y;
        m_idler.ResizeWindowBackground(m_window, size);
    }
}

void CEventWindow::ShowPicture()
{
    m_idler.SetWindowPicture(m_window, "event_images", GetEventPicturePath(m_event.GetPicture()),
                             "GFX_event_no_image");
}

void CEventWindow::EnableButtons(bool enabled)
{
    // Update calls this each time, so the idler is only troubled when the state really changes.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    for (int index = 0; index < m_buttons.GetSize(); ++index)
        m_idler.EnableButton(m_buttons.GetAt(index), enabled);
}

// An answered window is finished before the expiry can answer it again.
bool CEventWindow::Update()
{
    if (!m_open)
        return false;
    EnableButtons(m_idler.GetRealTimeClock() - m_openTime >= kButtonDelaySeconds);
    // The expiry day itself still leaves time to answer: a window due on 10 July takes the first
    // option once the date is 11 July. While the game date stands still, nothing expires.
    if (m_expiry < GetCurrentGameState().GetDate()) {
        PostChoice(0);
        return false;
    }
    return true;
}

void CEventWindow::OnButtonClicked(int button)
{
    if (!m_open || !m_enabled)
        return;
    for (int option = 0; option < m_buttons.GetSize(); ++option) {
        if (m_buttons.GetAt(option) == button) {
            PostChoice(option);
            // The window is not closed here. The next Update returns false, and a second click
            // before that posts nothing.
            m_open = false;
            return;
        }
    }
}

void CEventWindow::PostChoice(int option)
{
    // Without a session the choice is dropped. The release hands the command over to the session
    // as a plain pointer.
    if (CSession* session = m_idler.GetSession())
        session->PostCommand(std::make_unique<CSelectEventOptionCommand>(m_event, m_scope, option).release());
}

CString GetEventOptionButtonName(const CEvent& event, int option, const CEventScope& scope)
{
    // Event 1000, option 1, seed 42, no province and no FROM give "1000_1_42_0_---". No part may
    // contain "_" itself, as the tooltip splits there.
    return CString::FromUnsigned(event.GetID().number) + "_" + CString::FromInt(option) + "_" +
           CString::FromInt(scope.GetSeed()) + "_" + CString::FromInt(scope.GetProvince()) + "_" +
           scope.GetFromCountry().GetLetters();
}

CString GetEventOptionTooltip(const CString& buttonName)
{
    const std::vector<CString> fields = buttonName.Split('_');
    if (fields.size() != kButtonNameFields)
        return CString();
    CEvent* event = LookupEvent(fields[0].ToInt());
    const int option = fields[1].ToInt();
    const int province = fields[3].ToInt();
    if (event == nullptr || option < 0 || !IsScopeProvinceId(province))
        return CString();
    CEventScope scope(fields[2].ToInt());
    // The name does not carry the scope's country. A scope without a province is taken to be the
    // player's, whose events the window shows.
    if (province != 0)
        scope.SetProvince(province);
    else
        scope.SetCountry(GetCurrentGameState().GetPlayerCountry());
    scope.SetFromCountry(LookupCountryTag(fields[4]));
    scope.ReseedRandom();
    return event->GetOptionEffectText(scope, option);
}

CString GetEventPicturePath(const CString& picture)
{
    if (!IsPlainName(picture))
        return CString();
    // The name "battle" gives gfx\pictures\events\battle.tga.
    return CString("gfx\\pictures\\events\\") + picture + ".tga";
}
