/*
 * Shows a proposal with its description and, for actions that need an answer, the recipient's
 * chance of accepting. The base class sets up the window and the action copy; the constructor then
 * adds the description and calls ShowChance once. The chance goes from score to text key to
 * localised text, and an empty text is the signal to hide the chance widgets.
 */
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

// One band of scores: it reaches from its lowest score up to the bound of the entry before it in
// the table.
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
    // The first bound reached wins, which is why the table has to run downward: 49 misses 75 and
    // 50 and stops at 20, MAYBE. In rising order every score from 1 up would stop at the first
    // entry.
    for (const CChanceStep& step : kChanceSteps) {
        if (score >= step.lowest)
            return step.key;
    }
    return "DIPCHANCE_IMPOSSIBLE";
}

CString GetAcceptanceChanceText(const CDiplomaticAction& action)
{
    // Returns before a score is asked for, as there is no answer to rate.
    if (!action.RequiresAnswer())
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__),
                            GetAcceptanceChanceKey(GetLocalAcceptanceScore(action)));
}

CStandadDiplomacyDialogue::CStandadDiplomacyDialogue(CKovIdler& idler, const CDiplomaticAction& action,
                                                     CDiplomacyView& view)
    : CProposalDialog(idler, CString(kLayoutType), action, view)
{
    SetDescription(GetAction().GetDescription());
    ShowChance();
}

void CStandadDiplomacyDialogue::ShowChance()
{
    if (GetWindow() == nullptr)
        return;
    const CString chance = GetAcceptanceChanceText(GetAction());
    CTextBox* text = GetWindow()->GetTextBox("chance_string");
    CIcon* background = GetWindow()->GetIcon("diplo_popup_chance_bg");
    // A missing widget is logged and the rest carries on, so each one is tested again before use.
    if (text == nullptr)
        LogMissing("chance_string");
    if (background == nullptr)
        LogMissing("diplo_popup_chance_bg");
    if (text != nullptr)
        text->SetText(chance);
    // Empty means that no answer is needed, so both the text and its background go.
    if (!chance.IsEmpty())
        return;
    if (background != nullptr)
        background->ForceHide();
    if (text != nullptr)
        text->Hide();
}
