#include "source/views/diplomacy/standarddiplomacydialogue.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/standardpostconfirm.h"

namespace
{

const char* const kLayoutType = "DefaultDiplomacyDialog";

struct CChanceStep
{
    int lowest;
    const char* key;
};

// From the highest bound down; below the last is impossible.
constexpr CChanceStep kChanceSteps[] = {{75, "DIPCHANCE_VLIKELY"}, {50, "DIPCHANCE_LIKELY"}, {20, "DIPCHANCE_MAYBE"},
                                        {10, "DIPCHANCE_UNLIKELY"}, {1, "DIPCHANCE_VUNLIKELY"}};

void LogMissing(const char* widget)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The dialog layout " << kLayoutType << " has no " << widget << "\n";
}

} // namespace

const char* GetAcceptanceChanceKey(int score)
{
    for (const CChanceStep& step : kChanceSteps) {
        if (score >= step.lowest)
            return step.key;
    }
    return "DIPCHANCE_IMPOSSIBLE";
}

CString GetAcceptanceChanceText(const CDiplomaticAction& action)
{
    if (!action.RequiresAnswer())
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__),
                            GetAcceptanceChanceKey(GetLocalAcceptanceScore(action)));
}

CStandadDiplomacyDialogue::CStandadDiplomacyDialogue(CKovIdler& idler, const CDiplomaticAction& action,
                                                     CDiplomacyView& view)
    : CKovDialog(idler, CString(kLayoutType)), m_action(action.Clone()), m_view(&view)
{
    SetLeftShield(m_action->GetActor());
    SetRightShield(m_action->GetRecipient());
    SetTitle(m_action->GetTitle());
    SetDescription(m_action->GetDescription());
    ShowChance();
    SetAgreeText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ACCEPT"));
    SetDeclineText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DECLINE"));
    if (GetWindow() != nullptr)
        GetWindow()->SetMoveable(false);
}

CStandadDiplomacyDialogue::~CStandadDiplomacyDialogue() = default;

void CStandadDiplomacyDialogue::ShowChance()
{
    if (GetWindow() == nullptr)
        return;
    const CString chance = GetAcceptanceChanceText(*m_action);
    CTextBox* text = GetWindow()->GetTextBox("chance_string");
    CIcon* background = GetWindow()->GetIcon("diplo_popup_chance_bg");
    if (text == nullptr)
        LogMissing("chance_string");
    if (background == nullptr)
        LogMissing("diplo_popup_chance_bg");
    if (text != nullptr)
        text->SetText(chance);
    if (!chance.IsEmpty())
        return;
    if (background != nullptr)
        background->ForceHide();
    if (text != nullptr)
        text->Hide();
}

void CStandadDiplomacyDialogue::OnAgree()
{
    if (IsFinished())
        return;
    m_action->SetDate(GetCurrentGameState().GetDate());
    PostToIdlerSession(GetOwner(), m_action->CreateCommand());
    m_view->FillActionList(m_action->GetRecipient());
    MarkFinished();
}

void CStandadDiplomacyDialogue::OnDecline()
{
    if (IsFinished())
        return;
    m_view->FillActionList(m_action->GetRecipient());
    MarkFinished();
}

bool CStandadDiplomacyDialogue::IsStillValid() const
{
    if (m_view->IsVisible() && m_action->IsValid())
        return true;
    m_view->FillActionList(m_action->GetRecipient());
    return false;
}
