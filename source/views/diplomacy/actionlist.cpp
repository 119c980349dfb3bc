/*
 * Keeps the diplomacy view's action list in step with what the player's country can do towards a
 * target, and opens the dialog for an action. FillActionList fetches the actions, updates or
 * rebuilds the rows and then deletes the actions again. OpenProposalDialog lets
 * CreateProposalDialog choose the dialog by the action's class or kind, places it and hands it to
 * the idler.
 */
#include <algorithm>
#include <iterator>
#include <memory>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/diplomacy/expeditionaryforcedialog.h"
#include "source/views/diplomacy/licencetechnologydialog.h"
#include "source/views/diplomacy/standarddiplomacydialogue.h"
#include "source/views/diplomacy/tradediplomacydialog.h"
#include "source/views/ingameviewowner.h"
#include "source/views/listscroll.h"
#include "source/views/playercountry.h"

namespace
{

// The kinds whose proposal is the standard dialog.
constexpr int kStandardKinds[] = {kKeywordDeclarewar,      kKeywordAllianceaction,    kKeywordEmbargoaction,
                                  kKeywordGuaranteeaction, kKeywordMilaccess,         kKeywordOffermilaccess,
                                  kKeywordCallaction,      kKeywordInfluence,         kKeywordNap,
                                  kKeywordInfluenceLeaders, kKeywordEmbargoAction,    kKeywordFactionAction,
                                  kKeywordDebtactionAction, kKeywordPeaceAction};

bool HasStandardDialog(int kind)
{
    return std::find(std::begin(kStandardKinds), std::end(kStandardKinds), kind) != std::end(kStandardKinds);
}

// One row per action, each at the action's place.
bool RowsMatch(const CGuiListbox& list, const CList<CDiplomaticAction*>& actions)
{
    // Equal sizes are needed before the walk below, which follows both lists but tests only the
    // rows for their end.
    if (list.GetRowCount() != actions.GetSize())
        return false;
    const auto* action = actions.GetHead();
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next, action = action->next) {
        // A row of another class yields null from the cast and counts as a mismatch, so the list
        // is rebuilt.
        const auto* row = dynamic_cast<const CDiplomaticActionItem*>(node->value);
        if (row == nullptr || !row->Matches(*action->value))
            return false;
    }
    return true;
}

} // namespace

CGuiListbox* CDiplomacyView::GetActionListbox() const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("diploaction_list") : nullptr;
}

void CDiplomacyView::FillActionList(const CCountryTag& target)
{
    CGuiListbox* list = GetActionListbox();
    const CCountry* player = GetPlayerCountryRecord();
    if (list == nullptr || player == nullptr)
        return;
    // Fetched only after the checks, so the early return has no actions to delete.
    CList<CDiplomaticAction*> actions = player->GetAvailableDiplomaticActions(target);
    // Matching rows are updated in place, which spares the list a rebuild and the saving of its
    // scroll position.
    if (RowsMatch(*list, actions)) {
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
            node->value->Update();
    } else {
        // DeleteAll removes the rows the scroll position refers to, so it is read before and set
        // again once Layout has run on the new rows.
        const float scroll = GetScrollValue(*list);
        list->DeleteAll();
        for (const auto* node = actions.GetHead(); node; node = node->next)
            list->AddItem(new CDiplomaticActionItem(GetOwner().GetViewGui(), *node->value, *this), false);
        list->Layout();
        SetScrollValue(*list, scroll);
    }
    // The fetched actions are this method's to delete. That comes last because both RowsMatch and
    // the construction of new rows use them.
    for (const auto* node = actions.GetHead(); node; node = node->next)
        delete node->value;
    if (IsVisible())
        list->Show();
    else
        list->Hide();
}

// Trade, licences and expeditionary forces have dialogs of their own, which
// read their own kind's terms; an expedition starts with the unit selected
// when the view was shown.
std::unique_ptr<CKovDialog> CDiplomacyView::CreateProposalDialog(CKovIdler& idler, const CDiplomaticAction& action)
{
    if (dynamic_cast<const CTradeAction*>(&action) != nullptr)
        return std::make_unique<CTradeDiplomacyDialog>(idler, action, *this);
    if (dynamic_cast<const CLicenceTechnologyAction*>(&action) != nullptr)
        return std::make_unique<CLicenceTechnologyDialog>(idler, action, *this);
    if (dynamic_cast<const CSendExpeditionaryForceAction*>(&action) != nullptr) {
        auto dialog = std::make_unique<CExpeditionaryForceDialog>(idler, action, *this);
        dialog->SelectRememberedUnit(m_selectedUnit);
        return dialog;
    }
    // The classes above have been ruled out by their type; what is left is chosen by its token,
    // and a kind not in the table gets no dialog.
    if (!HasStandardDialog(action.GetTypeToken()))
        return nullptr;
    return std::make_unique<CStandadDiplomacyDialogue>(idler, action, *this);
}

void CDiplomacyView::OpenProposalDialog(const CDiplomaticAction& action)
{
    CKovIdler* idler = GetCurrentIdler();
    std::unique_ptr<CKovDialog> dialog = idler != nullptr ? CreateProposalDialog(*idler, action) : nullptr;
    if (dialog == nullptr)
        return;
    // The position is set before the move, since dialog is empty afterwards. The null test above
    // also covers a missing idler, for which no dialog is created.
    dialog->SetPosition(ReadPositionType(GetOwner().GetViewGui(), "diplo_request_pos"));
    idler->AddUpdateable(std::move(dialog));
}
