/*
 * Fills the two mission lists, one for the player's own country and one for the target, and turns
 * choices in them into game commands. Each list has a radio group, and a choice is read back by
 * finding the row that owns the group's selected widget. A change at home is posted at once, while
 * one abroad goes into a confirm dialog handed to the idler. The refreshes run the other way and
 * set the check boxes from the player's spy record.
 */
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/country/spycommands.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/missionchangeconfirm.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/espionage/spymissionentry.h"

namespace
{

const char kOwnWindow[] = "own_country_info";
const char kTargetWindow[] = "country_info";

template <typename TVisit>
void ForEachMissionRow(CGuiListbox* list, TVisit visit)
{
    // A missing list has no rows to visit, and rows of another type or without a check box are
    // passed over. The visitor must not remove rows, since the next node is read after it returns.
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        auto* row = dynamic_cast<CSpyMissionEntry*>(node->value);
        if (row != nullptr && row->GetCheckBox() != nullptr)
            visit(*row, *row->GetCheckBox());
    }
}

void CheckCurrent(CCheckBox& box)
{
    if (!box.IsChecked())
        box.SetChecked();
}

} // namespace

CGuiListbox* CEspionageView::GetMissionListbox(const char* window) const
{
    const CFixedWindow* found = GetSubwindow(window);
    // The CString makes this a comparison of text and not of addresses; a name other than the own
    // window's gets the target's listbox.
    return found != nullptr
               ? found->GetListbox(window == CString(kOwnWindow) ? "our_spy_missions" : "spy_missions")
               : nullptr;
}

// --- Building --------------------------------------------------------------

void CEspionageView::BuildMissionList(const char* window, const CCountryTag& target, CRadioButtonGroup& group)
{
    CGuiListbox* list = GetMissionListbox(window);
    if (list == nullptr)
        return;
    // The groups observe the check boxes of the old rows, so ClearMissionGroups has to run before
    // this; BuildWidgets keeps that order.
    list->DeleteAll();
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission) {
        // Missions that are not allowed get no row, so a row's place does not give its mission: if
        // only 1 is refused, the second row carries 2. Ask the row's GetMission instead.
        if (CSpyPresence::MissionAllowed(mission, player, target))
            list->AddItem(new CSpyMissionEntry(GetOwner().GetViewGui(), mission, group), false);
    }
    list->Layout();
}

// Every country but the player's allows the same missions, so the list fits
// every target.
void CEspionageView::BuildTargetMissionList()
{
    BuildMissionList(kTargetWindow, m_target, *m_targetMissions);
}

void CEspionageView::BuildOwnMissionList()
{
    BuildMissionList(kOwnWindow, GetCurrentGameState().GetPlayerCountry(), *m_ownMissions);
}

// The rows' check boxes go with their windows: the groups forget them first.
void CEspionageView::ClearMissionGroups()
{
    const std::pair<const char*, CRadioButtonGroup*> lists[] = {{kOwnWindow, m_ownMissions.get()},
                                                                {kTargetWindow, m_targetMissions.get()}};
    for (const auto& [window, listGroup] : lists) {
        // A copy for the lambda: the fuzz build's clang++ cannot capture a structured binding.
        CRadioButtonGroup* group = listGroup;
        ForEachMissionRow(GetMissionListbox(window), [group](CSpyMissionEntry&, CCheckBox& box) {
            box.RemoveObserver(group);
        });
        group->Clear();
    }
}

void CEspionageView::BindOwnPriority()
{
    if (CFixedWindow* own = GetOwnWindow())
        Bind(own->GetButton("own_priority"), &CEspionageView::OnOwnPriorityUp, &CEspionageView::OnOwnPriorityDown);
    RefreshOwnCountryHeader();
    RefreshOwnCountryValues();
}

// --- Keeping the lists in step ---------------------------------------------

void CEspionageView::RefreshTargetMissionList()
{
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    if (spies == nullptr)
        return;
    const CKovDate& today = GetCurrentGameState().GetDate();
    ForEachMissionRow(GetMissionListbox(kTargetWindow), [spies, &today](CSpyMissionEntry& row, CCheckBox& box) {
        if (row.GetMission() == spies->GetMission()) {
            CheckCurrent(box);
            return;
        }
        box.SetUncheckedQuiet();
        // The answer depends on the date, so a box shut today can open on a later refresh.
        if (spies->CanChangeMission(row.GetMission(), today))
            box.Enable();
        else
            box.Disable();
    });
}

void CEspionageView::RefreshOwnMissionList()
{
    const CSpyPresence* spies = GetPlayerSpies(GetCurrentGameState().GetPlayerCountry());
    if (spies == nullptr)
        return;
    ForEachMissionRow(GetMissionListbox(kOwnWindow), [spies](CSpyMissionEntry& row, CCheckBox& box) {
        if (row.GetMission() == spies->GetMission())
            CheckCurrent(box);
        else
            box.SetUncheckedQuiet();
        // At home no date is asked about, in line with OnOwnMissionSelected, which posts the
        // change without a dialog.
        box.Enable();
    });
}

// --- Choosing missions -----------------------------------------------------

int CEspionageView::FindSelectedMission(const CRadioButtonGroup& group, const char* window) const
{
    int mission = -1;
    ForEachMissionRow(GetMissionListbox(window), [&group, &mission](CSpyMissionEntry& row, CCheckBox&) {
        // The visit cannot be stopped early, so the test for a negative mission keeps the first
        // match. No match leaves -1, which becomes SPYMISSION_NONE.
        if (mission < 0 && row.OwnsWidgetOfWindow(group.GetSelected()))
            mission = row.GetMission();
    });
    return mission < 0 ? SPYMISSION_NONE : mission;
}

void CEspionageView::OnOwnMissionSelected()
{
    if (IsAutomated())
        return;
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    GetOwner().PostViewCommand(new CChangeSpyMission(player, player, FindSelectedMission(*m_ownMissions, kOwnWindow)));
}

// A newer choice replaces the open dialog, so that one delay never admits
// two changes.
void CEspionageView::OnTargetMissionSelected()
{
    CKovIdler* idler = GetCurrentIdler();
    // An automated view ignores the choice. Without an idler nothing could take the new dialog, so
    // one already open is left alone too.
    if (IsAutomated() || idler == nullptr)
        return;
    if (CMissionChangeConfirm* open = GetOpenConfirm())
        open->Withdraw();
    auto command = std::make_unique<CChangeSpyMission>(GetCurrentGameState().GetPlayerCountry(), m_target,
                                                       FindSelectedMission(*m_targetMissions, kTargetWindow));
    auto dialog = std::make_unique<CMissionChangeConfirm>(*idler, m_target, std::move(command));
    // Taken before the move, after which dialog is null. The handle does not keep the dialog
    // alive; GetOpenConfirm learns from it whether one is still there.
    m_openConfirm = dialog->GetHandle();
    idler->AddUpdateable(std::move(dialog));
}

CMissionChangeConfirm* CEspionageView::GetOpenConfirm() const
{
    const auto open = m_openConfirm.lock();
    return open != nullptr ? *open : nullptr;
}

// --- Priorities ------------------------------------------------------------

int CEspionageView::StepPriority(TButton* button, const CCountryTag& country, bool up)
{
    // 0 tells the caller that neither the button nor the game was touched.
    if (button == nullptr || IsAutomated())
        return 0;
    const int frame = StepPriorityFrame(GetPriorityFrame(button), up);
    SetPriorityFrame(button, frame);
    // Frames count from 1 and priorities from 0: a step that ends on frame 3 sends priority 2. The
    // button shows the new frame before the command is posted.
    GetOwner().PostViewCommand(new CChangeSpyPriority(GetCurrentGameState().GetPlayerCountry(), country, frame - 1));
    return frame;
}

void CEspionageView::OnOwnPriorityUp()
{
    // A missing window or button becomes a null button, which StepPriority refuses.
    CFixedWindow* own = GetOwnWindow();
    StepPriority(own != nullptr ? own->GetButton("own_priority") : nullptr, GetCurrentGameState().GetPlayerCountry(),
                 true);
}

void CEspionageView::OnOwnPriorityDown(CButton*)
{
    CFixedWindow* own = GetOwnWindow();
    StepPriority(own != nullptr ? own->GetButton("own_priority") : nullptr, GetCurrentGameState().GetPlayerCountry(),
                 false);
}

void CEspionageView::OnTargetPriorityUp()
{
    CFixedWindow* target = GetTargetWindow();
    StepPriority(target != nullptr ? target->GetButton("target_priority") : nullptr, m_target, true);
}

void CEspionageView::OnTargetPriorityDown(CButton*)
{
    CFixedWindow* target = GetTargetWindow();
    StepPriority(target != nullptr ? target->GetButton("target_priority") : nullptr, m_target, false);
}

void CEspionageView::SyncTargetPriority(const CCountryTag& country, int frame)
{
    CFixedWindow* target = GetTargetWindow();
    // Only the picture is set, because the row's step has already posted the command. A row of
    // another country leaves the panel as it is.
    if (target != nullptr && country.GetIndex() == m_target.GetIndex())
        SetPriorityFrame(target->GetButton("target_priority"), frame);
}
