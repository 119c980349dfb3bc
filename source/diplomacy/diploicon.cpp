/*
 * Keeps one waiting offer alive from arrival to answer. The constructor builds the widget, hides
 * the answer dialog and stamps the expiry; from then on Tick drives the blinking and the timeout.
 * Ownership of the dialog carries the state: while the icon holds it a decline reaches it, and
 * after a left click it belongs to the idler and the icon has nothing left to answer. Clicks only
 * set m_done, and the next Tick reports it to the caller. Code that touches the window or button
 * copes with their absence.
 */
#include "source/diplomacy/diploicon.h"

#include <array>
#include <cmath>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/diplomacy/tradeaction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacydialog.h"

namespace
{

// These names must match the widgets in the GUI definition of the entry window, as the lookups go
// by name.
const char* const kButtonName = "diplomessageicon_button";
const char* const kFlagName = "flag";
const char* const kOverlayName = "messageicon_bg_overlay";

// The TYPE text of each kind, from kind 1.
const char* const kKindKeys[CDiploIcon::kKindCount] = {
    "ICON_PEACE", "ICON_ALLIANCE", "ICON_TRADE",         "ICON_ASKMIL",   "ICON_OFFACC",   "ICON_CALLALLY",
    "ICON_NAP",   "INVITEFACTIONTITLE", "ICON_EXPEDITION", "ICON_LICENCE", "ALLOWDEBTTITLE"};

// The button dims for a tenth of every half second.
constexpr double kBlinkSteps = 10.0;
// Five steps of a tenth of a second make the half-second cycle, and one of the five is dimmed.
constexpr int kBlinkCycle = 5;
constexpr float kDimmed = 0.1f;
constexpr float kLit = 1.0f;

CString Tooltips(const CString& key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation("tooltips", __LINE__), key, variables);
}

// The amounts are indexed by goods number, in the form FormatTradeGoods takes.
std::array<CFixedPoint, CTradeRoute::kGoodsKinds> GoodsSentBy(const CTradeAction& trade, const CCountryTag& side)
{
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> amounts{};
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods)
        amounts[goods] = trade.GetTrading(goods, side);
    return amounts;
}

} // namespace

CDiploIcon::CDiploIcon(std::unique_ptr<CDiplomacyDialog> dialog, int kind, CDiploMessageHandler& handler,
                       const CCountryTag& tag)
    : m_dialog(std::move(dialog)), m_kind(kind), m_tag(tag), m_handler(handler),
      m_glue(this, &CDiploIcon::OnClick, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             &CDiploIcon::OnRightClick)
{
    // Needs m_kind, m_tag, m_handler and m_glue, which are all initialised by now.
    CreateWindow();
    if (m_dialog)
        m_dialog->Hide();
    m_created = GetCurrentGameState().GetDate();
    m_expiry = m_created;
    m_expiry.AddHours(kLifetimeHours);
    CLogStream(__FILE__, __LINE__, LOG_GAME)
        << "Offer of " << m_tag.GetLetters() << " waits: kind " << m_kind << " until " << m_expiry.ToString() << "\n";
}

// The observer goes first, so that the button no longer points at m_glue when the icon's members
// are destroyed.
CDiploIcon::~CDiploIcon()
{
    if (CButton* button = GetButton())
        button->RemoveObserver(&m_glue);
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
}

void CDiploIcon::CreateWindow()
{
    CKovGui* gui = m_handler.GetGui();
    CFixedWindow* container = m_handler.GetContainer();
    // Leaves m_window null, which the other methods test for before they use it.
    if (gui == nullptr || container == nullptr)
        return;
    m_window = gui->CreateChildWindow("diplomessageicon_entry_window", container->GetGraphicalObject());
    if (m_window == nullptr)
        return;
    if (CButton* button = GetButton()) {
        // The kind number itself selects the picture, so the button's frames must follow the order
        // of the kinds.
        button->SetFrameOverride(m_kind);
        button->AddObserver(&m_glue);
    }
    if (CInstantTextBox* flag = m_window->GetInstantTextBox(kFlagName))
        flag->SetText(CString("@") + m_tag.GetLetters());
    CIcon* overlay = m_window->GetIcon(kOverlayName);
    if (CGraphicalObject* object = overlay != nullptr ? overlay->GetGraphicalObject() : nullptr)
        object->SetAnimationTime(0.0f);
    // Starts hidden; nothing in this class shows it again, so that is left to the code that places
    // the icon.
    m_window->Hide();
}

CButton* CDiploIcon::GetButton() const
{
    return m_window != nullptr ? dynamic_cast<CButton*>(m_window->GetButton(kButtonName)) : nullptr;
}

// Both expiry comparisons are strict: at the exact expiry hour the icon neither blinks nor
// expires, and it declines on the first later date. An icon that is not placed skips the blinking
// but still reaches the expiry check.
bool CDiploIcon::Tick(double elapsed)
{
    if (m_done)
        return false;
    const CKovDate& now = GetCurrentGameState().GetDate();
    if (m_placed && m_created < now && now < m_expiry) {
        Blink(elapsed);
        return true;
    }
    if (m_expiry < now) {
        CLogStream(__FILE__, __LINE__, LOG_GAME)
            << "Offer of " << m_tag.GetLetters() << " expired unanswered on " << now.ToString() << ", "
            << now.GetHourCount() - m_created.GetHourCount() << " hours after it came\n";
        // m_done stays false on this path, so the false result is the only sign; the caller must
        // drop the icon, as another Tick would decline again.
        Decline();
        return false;
    }
    return true;
}

void CDiploIcon::Blink(double elapsed)
{
    // Works on a running time in seconds, not on the time since the last frame. At 1.5 the step is
    // 15, a multiple of 5, so the button dims; at 1.73 it is 17 and the button is lit.
    const auto step = static_cast<long long>(std::trunc(elapsed * kBlinkSteps));
    if (CButton* button = GetButton())
        button->SetEffectValue(step % kBlinkCycle == 0 ? kDimmed : kLit);
}

void CDiploIcon::Decline()
{
    if (m_dialog)
        m_dialog->OnDecline();
}

void CDiploIcon::OnClick()
{
    if (!m_dialog)
        return;
    m_dialog->Show();
    m_dialog->BringToFront();
    // The move empties m_dialog, so showing and raising the dialog must come before it. Afterwards
    // the icon can be destroyed without taking the open dialog along.
    m_handler.GetIdler().AddUpdateable(std::move(m_dialog));
    m_done = true;
}

void CDiploIcon::OnRightClick(CButton*)
{
    Decline();
    m_done = true;
}

bool CDiploIcon::HoldsWidget(const CGuiObject* widget) const
{
    // Without the null test a null widget would equal a button or flag that was not found, and
    // count as a hit.
    if (m_window == nullptr || widget == nullptr)
        return false;
    return widget == m_window->GetButton(kButtonName) || widget == m_window->GetInstantTextBox(kFlagName);
}

CTextLine CDiploIcon::GetTooltip() const
{
    CTextLine line;
    // Kinds count from 1 and the table from 0: kind 3 reads entry 2, ICON_TRADE. A kind outside 1
    // to 11 gets an empty tooltip instead of a read past the table.
    if (m_kind < 1 || m_kind > kKindCount)
        return line;
    const CSourceLocation here("tooltips", __LINE__);
    line.text = Tooltips("DIPLOICON_TIP", {{"TYPE", GetLocalisedText(here, kKindKeys[m_kind - 1])},
                                           {"NATION", m_tag.GetName()},
                                           {"DATE", m_expiry.ToDisplayText()}});
    // The goods come from the dialog, so the second line is left out once the dialog has been
    // handed over.
    const CTradeAction* trade = m_kind == kTradeKind && m_dialog ? m_dialog->GetTradeAction() : nullptr;
    if (trade != nullptr) {
        const CCountryTag& actor = trade->GetActor();
        line.second = Tooltips("TRADE_TOOL_REQDESC",
                               {{"COUNTRY", actor.GetName()},
                                {"FROM", CTradeAction::FormatTradeGoods(GoodsSentBy(*trade, actor))},
                                {"TO", CTradeAction::FormatTradeGoods(GoodsSentBy(*trade, trade->GetRecipient()))}});
    }
    return line;
}
