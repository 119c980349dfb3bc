/*
 * Shows one unit in the unit panel, with its counter, activity, strength, organisation and leader,
 * and lets the player rename it, change the selection or open leader assignment. The constructor
 * binds the buttons and fills in what is set once, such as the name box, expedition flag and
 * counter, then calls Refresh for the values that change. The unit is held through a reference
 * that is resolved again on each use, so the handlers and Refresh do nothing once it is gone.
 * Changes to the selection go through the owner, and a typed name is posted as a command when the
 * view is destroyed.
 */
#include "source/views/unitview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/animatedshieldobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/organisationcommands.h"
#include "source/units/unit.h"
#include "source/units/unitstrengthtext.h"
#include "source/views/barpercent.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/leaderassignment.h"
#include "source/views/ministeritem.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kWindowType[] = "unitpanel";
constexpr char kPortraitType[] = "GFX_empty_position";
constexpr int kDoubleQuote = 34;
// Frames of the multi-frame icons count from 1.
constexpr int kFrameBase = 1;
// Indexed by the EUnitActivity value, so the order here must follow that enum, and a new activity
// needs an entry. Two activities share frame 6.
constexpr int kActivityFrames[] = {4, 3, 2, 6, 5, 1, 6};

// A unit without a location counts as not at sea.
bool IsInSea(const CUnit& unit)
{
    const CProvince* location = unit.GetLocationProvince();
    return location != nullptr && !location->IsLand();
}

// A missing location or a controller without a country record counts as not hostile, so neither
// blocks the leader button.
bool IsInEnemyHands(const CUnit& unit, const CCountryTag& player)
{
    const CProvince* location = unit.GetLocationProvince();
    const CCountry* controller = location != nullptr ? location->GetController().GetCountry() : nullptr;
    return controller != nullptr && controller->IsEnemy(player);
}

// Only armies can be carried; for another kind of unit the cast gives null and the answer is
// false.
bool IsCarried(const CUnit& unit)
{
    const auto* army = dynamic_cast<const CArmy*>(&unit);
    return army != nullptr && (army->IsOnTransport() || army->IsOnPlane());
}


} // namespace

// The first match wins, so the order of the tests is the priority. A unit in combat that also has
// an attack delay shows as attacking or defending, and a moving unit with a delay left shows as
// delayed.
EUnitActivity ClassifyUnitActivity(const CUnit& unit)
{
    if (unit.IsInCombat())
        return unit.IsAttackerInCombat() ? kActivityAttacking : kActivityDefending;
    if (unit.IsRetreating())
        return kActivityRetreating;
    if (unit.GetAttackDelay() > CFixedPoint())
        return kActivityDelayed;
    if (unit.IsMoving())
        return kActivityMoving;
    return unit.IsEngaged() ? kActivityEngaged : kActivityIdle;
}

int GetActivityFrame(EUnitActivity activity)
{
    return kActivityFrames[activity];
}

// Needs the icon's graphics and a placeholder sprite of the masked kind; if either is missing, the
// icon keeps what it had. The portrait is a new object built from the leader's picture file in the
// shape of that sprite. The icon is shown only if its window is visible, so a refresh of a hidden
// panel does not bring up the photo alone.
void ShowLeaderPortrait(CIcon* photo, const CLeader& leader, bool windowVisible)
{
    CGraphics* graphics = photo != nullptr && photo->GetGui() != nullptr ? photo->GetGui()->GetGraphics() : nullptr;
    auto* type =
        graphics != nullptr ? dynamic_cast<CMaskedSpriteType*>(graphics->FindSpriteType(kPortraitType)) : nullptr;
    if (type == nullptr)
        return;
    auto* object =
        new CAnimatedShieldObject(graphics->GetScreenSize(), GetPortraitFile(leader.GetPicture()), *type, *graphics);
    photo->SetGraphicalObject(object);
    if (windowVisible)
        photo->Show();
}

CUnitView::CUnitView(CUnit& unit, TUnitPanelOwner& owner, bool inList)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString(kWindowType)), m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_inList(inList), m_removeGlue(this, &CUnitView::OnRemoveFromSelection),
      m_onlyGlue(this, &CUnitView::OnOnlyThisUnit), m_leaderGlue(this, &CUnitView::OnLeaderButton)
{
    BindButton(GetWindow(), "remove_unit_from_selection_button", m_removeGlue);
    BindButton(GetWindow(), "only_unit_from_selection_button", m_onlyGlue);
    BindButton(GetWindow(), "leader_button", m_leaderGlue);
    const CFixedWindow* window = GetWindow();
    // GetLeader is dereferenced unchecked here and in Refresh, which asks HasLeader only
    // afterwards, so it has to return an object even for a unit without a leader.
    SetIconValue(FindIcon(window, "leader_types"), unit.GetLeader()->GetType() + kFrameBase);
    PrepareNameBox(unit);
    ShowExpeditionFlag(unit);
    if (window != nullptr)
        GetWindow()->Show();
    ShowCounter(unit);
    // Sizes count from 0 and frames from 1, so echelon size 0 shows frame 1.
    SetIconValue(FindIcon(window, "counter_size"), unit.GetEchelonSize() + kFrameBase);
    // Comes last, since it needs the window, the owner and the unit reference in place.
    Refresh();
}

// Closing the view is what saves an edited name, so the text is read here while the name box still
// exists. If the unit is gone there is nothing to rename and the text is dropped. The leader panel
// goes first, before the window and glues of this view.
CUnitView::~CUnitView()
{
    m_leaderPanel.reset();
    if (CUnit* unit = ResolveUnit())
        CommitName(*unit);
    UnbindButton(GetWindow(), "remove_unit_from_selection_button", m_removeGlue);
    UnbindButton(GetWindow(), "only_unit_from_selection_button", m_onlyGlue);
    UnbindButton(GetWindow(), "leader_button", m_leaderGlue);
}

// Only the box heading the panel of one of the player's own units takes the
// keyboard; a double quote would break the saved name.
void CUnitView::PrepareNameBox(const CUnit& unit) const
{
    CEditBox* name = GetWindow() != nullptr ? GetWindow()->GetEditBox("unitname") : nullptr;
    if (name == nullptr)
        return;
    name->SetMaxLines(1);
    name->AddForbiddenCharacter(kDoubleQuote);
    name->AddRejectedCharacter(kDoubleQuote);
    name->SetText(unit.GetName());
    name->RefreshText();
    name->SetDisabled(!m_inList || !IsPlayersUnit(unit));
}

// Called from the constructor alone, so the flag shows the state at the time the view was made.
// ForceHide and ReleaseForceHide work as a pair, and the country is set before the flag is
// released.
void CUnitView::ShowExpeditionFlag(const CUnit& unit) const
{
    CIcon* flag = FindIcon(GetWindow(), "exp_force");
    if (flag == nullptr)
        return;
    if (!unit.IsExpeditionary()) {
        flag->ForceHide();
        return;
    }
    if (CGraphicalObject* object = flag->GetGraphicalObject())
        object->SetCountry(unit.GetExpeditionaryOwner().GetIndex());
    flag->ReleaseForceHide();
}

void CUnitView::ShowCounter(const CUnit& unit) const
{
    CFixedWindow* window = GetWindow();
    CIcon* counter = FindIcon(window, "counter_type");
    CGraphics* graphics = m_owner->GetViewGui() != nullptr ? m_owner->GetViewGui()->GetGraphics() : nullptr;
    // The sprite name is put together from the unit's key. A key without a registered sprite
    // leaves the counter icon as the window defined it.
    const CString sprite = CString("GFX_counter_") + unit.GetCounterTypeKey();
    if (counter == nullptr || graphics == nullptr || graphics->FindSpriteType(sprite) == nullptr)
        return;
    counter->SetSprite(sprite);
    if (CIcon* activity = FindIcon(window, "unit_activity"))
        window->AttachChildObject(activity);
}

void CUnitView::Show()
{
    CUnitViewBaseEntry::Show();
    Update();
}

void CUnitView::Refresh()
{
    CUnit* unit = ResolveUnit();
    const CFixedWindow* window = GetWindow();
    if (unit == nullptr || window == nullptr)
        return;
    // With exactly one unit selected there is nothing to narrow down, so the button is both
    // disabled and hidden.
    const bool several = m_owner->GetSelectionCount() != 1;
    TButton* only = window->GetButton("only_unit_from_selection_button");
    SetWidgetEnabled(only, several);
    SetWidgetVisible(only, several);
    SetIconValue(FindIcon(window, "unit_activity"), GetActivityFrame(ClassifyUnitActivity(*unit)));
    if (m_leaderPanel)
        m_leaderPanel->Refresh();
    SetBoxText(window, "unitstrength", GetUnitBoxStrengthText(*unit));
    const CLeader& leader = *unit->GetLeader();
    SetBoxText(window, "unitleader",
               unit->HasLeader() ? leader.GetName()
                                 : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_LEADER"));
    RefreshPortrait(*unit);
    SetIconValue(FindIcon(window, "org_bar"), GetBarPercent(unit->GetAverageOrganisation(), unit->GetMaxOrganisation()));
    SetIconValue(FindIcon(window, "str_bar"), GetBarPercent(unit->GetStrength(), unit->GetMaxStrength()));
    SetWidgetEnabled(window->GetButton("leader_button"), IsLeaderButtonEnabled(*unit));
    // Set again here because the leader may have changed since the constructor ran.
    SetIconValue(FindIcon(window, "leader_types"), leader.GetType() + kFrameBase);
}

// Builds a new portrait only when the leader's ID changes, which spares creating an object on each
// Refresh. m_hasPortrait covers the first call, when m_portraitLeader does not yet hold the ID of
// a drawn leader. The window is used unchecked, so callers must have tested it as Refresh does.
void CUnitView::RefreshPortrait(const CUnit& unit)
{
    const CLeader& leader = *unit.GetLeader();
    if (m_hasPortrait && leader.GetID() == m_portraitLeader)
        return;
    ShowLeaderPortrait(FindIcon(GetWindow(), "leader_photo"), leader, GetWindow()->IsVisible());
    m_hasPortrait = true;
    m_portraitLeader = leader.GetID();
}

bool CUnitView::IsPlayersUnit(const CUnit& unit) const
{
    return unit.GetOwner() == m_owner->GetPlayerTag();
}

// Every condition must hold. A fleet is refused only while its province is not land, so one lying
// in a land province passes. An army at sea is caught by IsCarried instead, which also covers
// transport by air.
bool CUnitView::IsLeaderButtonEnabled(const CUnit& unit) const
{
    return IsPlayersUnit(unit) && !unit.IsExpeditionary() && !unit.IsRetreating() && !unit.IsInCombat() &&
           !(unit.IsNavy() && IsInSea(unit)) && !IsInEnemyHands(unit, m_owner->GetPlayerTag()) && !IsCarried(unit);
}

// The name changes only through the command, so that every machine renames
// the unit on the same step.
void CUnitView::CommitName(CUnit& unit) const
{
    const CEditBox* name = GetWindow() != nullptr ? GetWindow()->GetEditBox("unitname") : nullptr;
    if (name == nullptr || !m_inList)
        return;
    // Trimming comes before both tests, so a box of blanks keeps the old name, and blanks added
    // around an unchanged name post no command.
    const CString typed = name->GetText().Trim();
    if (!typed.IsEmpty() && typed != unit.GetName())
        m_owner->PostViewCommand(new CRenameUnitCommand(unit, typed));
}

void CUnitView::OnRemoveFromSelection()
{
    if (CUnit* unit = ResolveUnit())
        m_owner->QueueDeselect(unit);
}

void CUnitView::OnOnlyThisUnit()
{
    CUnit* unit = ResolveUnit();
    if (unit == nullptr)
        return;
    // The loop walks the owner's selection while asking for removals, so it relies on
    // QueueDeselect leaving that list unchanged until later.
    for (CSelectable* object : m_owner->GetSelectedObjects()) {
        if (object != unit)
            m_owner->QueueDeselect(object);
    }
}

void CUnitView::OnLeaderButton()
{
    CUnit* unit = ResolveUnit();
    if (unit == nullptr)
        return;
    // The old panel is destroyed before the new one is built. With the assignment alone, the new
    // panel would be constructed first and both would exist for a moment.
    m_leaderPanel.reset();
    m_leaderPanel = std::make_unique<CLeaderAssignmentPanel>(*unit, *m_owner);
}
