/*
 * Runs the per-frame work of a game screen and holds what other code posts to it. Update shows
 * waiting diplomatic proposals and then steps a list of owned updateables, such as message
 * dialogs, deleting each one that reports it is done. The same list answers widget tooltips and
 * receives button clicks. Beside it stand the map tooltip window, the message log and the refresh
 * requests, which pile up until they are cleared. One idler at a time is the current one, through
 * which the session is reached.
 */
#include "source/app/kovidler.h"

#include <algorithm>

#include "morvanelib/graphics/font.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/net/session.h"
#include "source/app/frameoverlay.h"
#include "source/app/kovgui.h"
#include "source/app/message.h"
#include "source/app/updateable.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"
#include "source/views/console.h"
#include "source/views/messages/messagedialog.h"

namespace
{

// Not owned, and left alone by the constructor and destructor, so whoever destroys the current
// idler must set another or null.
CKovIdler* g_currentIdler = nullptr;

constexpr int kTooltipWrapHeight = 2000;
constexpr double kTooltipRestSeconds = 1.0;
const char* const kTooltipSeparator = "\n--------------\n";

// The text as the box's font breaks it inside the box's width.
CString WrapTooltip(CKovGui& gui, const CTextBox& box, const CString& text)
{
    const CFontMeasure measure(FindFontOrFallback(gui.GetGraphics(), box.GetFontName()));
    CTextLayout layout(gui.GetClipboard(), &measure);
    // A box 300 wide with a border of 10 leaves 270 for the text.
    layout.SetArea(box.GetMaxWidth() - 3 * box.GetBorderSize().x, kTooltipWrapHeight);
    layout.SetText(text);
    return layout.GetWrappedText();
}

} // namespace

CKovIdler::CKovIdler() : m_mapModeRefresh(kMapModeCount, 0)
{
}

CKovIdler::~CKovIdler()
{
    m_updateables.DeleteAll();
}


void CKovIdler::Update(float frameSeconds)
{
    m_realTime += frameSeconds;
    // Proposals come before the walk, so an updateable they add at the tail is already stepped in
    // this frame.
    ShowPendingProposals();
    auto* node = m_updateables.GetHead();
    while (node) {
        // Read before Update, because the node may be gone afterwards. If the last updateable adds
        // another, next is already null and the new one waits for the next frame.
        auto* next = node->next;
        CUpdateable* updateable = node->value;
        if (!updateable->Update()) {
            m_updateables.RemoveNode(node);
            delete updateable;
        }
        node = next;
    }
}

void CKovIdler::AddUpdateable(std::unique_ptr<CUpdateable> updateable)
{
    // The list holds bare pointers: from here on the idler owns the object until Update or the
    // destructor deletes it.
    m_updateables.AddTail(updateable.release());
}

void CKovIdler::OpenMessageDialog(std::unique_ptr<CMessage> message, const CString& layout)
{
    // Without a GUI no dialog is opened and the message is destroyed on return.
    if (GetGui() != nullptr)
        AddUpdateable(std::make_unique<CMessageDialog>(*this, std::move(message), layout));
}

void CKovIdler::AddMessageLogEntry(std::unique_ptr<CMessage> message)
{
    m_messageLog.push_back(std::move(message));
    // One entry comes in and at most one goes out, the oldest, so the log never stays above the
    // limit.
    if (static_cast<int>(m_messageLog.size()) > kMessageLogLimit)
        m_messageLog.pop_front();
}

void CKovIdler::AddDiplomaticOffer(std::unique_ptr<CUpdateable>, int, const CCountryTag&)
{
}

CTextLine CKovIdler::GetWindowTooltip(const CGuiObject* widget) const
{
    for (const auto* node = m_updateables.GetHead(); node; node = node->next) {
        // The first owner's answer is final, even when it is empty.
        if (node->value->OwnsWidget(widget))
            return node->value->GetTooltip(widget);
    }
    return {};
}

void CKovIdler::CreateTooltipWindow(CKovGui& gui)
{
    // Lets go of an earlier window first, so the idler holds one tooltip window at most.
    ReleaseTooltipWindow();
    m_tooltipWindow = gui.CreateWindow("ToolTip");
    if (m_tooltipWindow == nullptr)
        return;
    m_tooltipGui = &gui;
    // The box is null when the child is missing or is no text box; UpdateTooltip then leaves the
    // window alone.
    m_tooltipBox = dynamic_cast<CTextBox*>(m_tooltipWindow->FindChild("ToolTipText"));
    // The tooltip stands near the pointer: a click must reach what lies under it.
    m_tooltipWindow->SetAcceptsPointer(false);
    if (CSpriteButton* background = m_tooltipWindow->GetBackground())
        background->SetAcceptsPointer(false);
    m_tooltipWindow->BringToFront();
    m_tooltipWindow->Hide();
}

void CKovIdler::ReleaseTooltipWindow()
{
    if (m_tooltipWindow != nullptr) {
        m_tooltipWindow->Hide();
        m_tooltipWindow->Release();
    }
    m_tooltipWindow = nullptr;
    m_tooltipBox = nullptr;
    m_tooltipGui = nullptr;
    m_shownTooltip = CString();
    // An empty source makes the next tooltip with text count as changed, so a new window is given
    // its text.
    m_tooltipSource = CString();
}

void CKovIdler::UpdateTooltip(CPoint<int> mouse, double clockSeconds, CPoint<int> viewport)
{
    const CTextLine record = GetMapTooltip();
    CString text = record.text;
    if (!(mouse == m_tooltipMouse)) {
        // The start is kept in whole seconds. If the pointer stops at 12.25 the start is 12, and
        // the second text is added once the clock passes 13.
        m_tooltipRestStart = static_cast<int>(clockSeconds);
        m_tooltipMouse = mouse;
    }
    if (clockSeconds - m_tooltipRestStart > kTooltipRestSeconds && !record.second.IsEmpty())
        text += kTooltipSeparator + record.second;
    if (m_tooltipWindow == nullptr || m_tooltipBox == nullptr)
        return;
    // Wrapping is done only when the text changes. The comparison uses the text before trimming,
    // as m_tooltipSource stores it.
    if (!(text == m_tooltipSource)) {
        m_tooltipSource = text;
        m_shownTooltip = text.Trim();
        if (m_shownTooltip.IsEmpty()) {
            m_tooltipWindow->Hide();
        } else {
            m_tooltipBox->SetText(WrapTooltip(*m_tooltipGui, *m_tooltipBox, m_shownTooltip));
            m_tooltipWindow->Show();
            m_tooltipWindow->BringToFront();
        }
    }
    if (m_shownTooltip.IsEmpty())
        return;
    // The position is worked out on every call, even for unchanged text, since the record and the
    // viewport may differ.
    const CPoint<int> size = m_tooltipBox->GetSize();
    const CTextLine placed = PlaceTooltip(record, size.x, size.y, viewport.x, viewport.y);
    m_tooltipWindow->SetPosition({placed.values[0], placed.values[1]});
}

void CKovIdler::AddConsoleLine(const CString& text)
{
    if (CConsole* console = GetConsole())
        console->AddLine(text);
}

void CKovIdler::PostRefresh(int mask, int id)
{
    constexpr int kEverything = -1;
    // The mask gathers bits from every call, even when the id is not queued. Positive ids are
    // dropped once the queue is full, while -1 goes to the front whatever its length; 0 and other
    // negative ids add only their mask.
    m_refreshMask |= mask;
    if (id > 0 && static_cast<int>(m_refreshIds.size()) < kRefreshQueueLimit)
        m_refreshIds.push_back(id);
    else if (id == kEverything)
        m_refreshIds.push_front(id);
}

void CKovIdler::ClearPostedRefreshes()
{
    m_refreshMask = 0;
    m_refreshIds.clear();
}

void CKovIdler::RaiseMapModeRefresh(int mapMode)
{
    // A mode out of range is ignored here and reads as not raised in IsMapModeRefreshRaised.
    if (mapMode >= 0 && mapMode < kMapModeCount)
        m_mapModeRefresh[mapMode] = 1;
}

bool CKovIdler::IsMapModeRefreshRaised(int mapMode) const
{
    return mapMode >= 0 && mapMode < kMapModeCount && m_mapModeRefresh[mapMode] != 0;
}

void CKovIdler::ClearMapModeRefreshFlags()
{
    std::fill(m_mapModeRefresh.begin(), m_mapModeRefresh.end(), 0);
}

void CKovIdler::ShowPendingProposals()
{
    constexpr int kDiplomacyAutomation = 0;
    if (CCurrentGameState::GetInstance() == nullptr)
        return;
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    CCountry* country = state.GetPlayerCountry().GetCountry();
    // Returning here leaves the actions pending, so a later Update can still show them.
    if (!state.IsInPlay() || country == nullptr || state.GetPlayerCountry().IsNull() ||
        state.GetLocalPlayer().GetAutomationFlag(kDiplomacyAutomation) == 1)
        return;
    for (const auto* node = country->GetPendingDiplomaticActions().GetHead(); node; node = node->next)
        node->value->ShowProposal(*this);
    // Cleared only after the walk, which still needs the nodes; clearing keeps the next frame from
    // showing the same proposals again.
    country->ClearPendingDiplomaticActions();
}

void CKovIdler::OnButtonClicked(int button)
{
    // Every updateable gets the click and decides for itself. The next node is read after the
    // handler, so a handler must not remove its own node; it ends by returning false from its next
    // Update.
    for (const auto* node = m_updateables.GetHead(); node; node = node->next)
        node->value->OnButtonClicked(button);
}

CKovIdler* GetCurrentIdler()
{
    return g_currentIdler;
}

void SetCurrentIdler(CKovIdler* idler)
{
    g_currentIdler = idler;
}

CSession* GetCurrentSession()
{
    const CKovIdler* idler = GetCurrentIdler();
    // Null both when there is no current idler and when the idler has no session.
    return idler ? idler->GetSession() : nullptr;
}

int GetLocalMachineId()
{
    // Without a session the local machine counts as number 1, so callers need no special case for
    // it.
    constexpr int kMachineAlone = 1;
    const CSession* session = GetCurrentSession();
    return session ? session->GetMachineId() : kMachineAlone;
}
