/*
 * Runs the window in which a unit gets its leader, and the rows listed in it. Opening the panel
 * binds the buttons, shows the present leader, sets the check box and fills the list from the
 * eligible leaders; a change of sort order refills it. Clicks post commands and leave the shown
 * ranks alone, which Refresh later brings up to date. Leaders and units are held as references and
 * resolved at each use, so a click whose leader or unit no longer resolves posts nothing.
 */
#include "source/views/leaderassignment.h"

#include <algorithm>
#include <cstddef>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/refillrows.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/unitpanelowner.h"
#include "source/views/unitview.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kTraitSpritePrefix[] = "icon_";

// The comparisons are strict, as std::stable_sort requires: with >= two leaders of equal skill
// would each come before the other. Name order is reached by leaving the switch, and is the only
// one that rises.
bool SortsBefore(const CLeader& a, const CLeader& b, ELeaderSort sort)
{
    switch (sort) {
    case kLeaderSortSkill:
        return a.GetSkill() > b.GetSkill();
    case kLeaderSortTraits:
        return a.GetTraits().GetSize() > b.GetTraits().GetSize();
    case kLeaderSortRank:
        return a.GetRank() > b.GetRank();
    case kLeaderSortName:
        break;
    }
    return b.GetName() > a.GetName();
}

CLeader* ResolveLeaderOrNull(CRef& reference)
{
    CLeader* leader = reference.ResolveAs<CLeader>();
    return leader != nullptr ? leader : GetNullLeader();
}

void SetRankValue(const CFixedWindow* window, const char* name, int rank)
{
    SetIconValue(FindIcon(window, name), rank);
}

} // namespace

std::vector<CLeader*> ListEligibleLeaders(const CUnit& unit, ELeaderSort sort)
{
    std::vector<CLeader*> leaders;
    const CCountry* owner = unit.GetOwnerCountry();
    if (owner == nullptr)
        return leaders;
    for (const auto* node = owner->GetActiveLeaders().GetHead(); node; node = node->next) {
        if (node->value->GetRank() != 0 && unit.CanTakeLeader(*node->value, true))
            leaders.push_back(node->value);
    }
    // With skills 3, 5, 3 the result is 5 and then both threes in the order the country lists
    // them.
    std::stable_sort(leaders.begin(), leaders.end(),
                     [sort](const CLeader* a, const CLeader* b) { return SortsBefore(*a, *b, sort); });
    return leaders;
}

CLeaderTraitEntry::CLeaderTraitEntry(TUnitPanelOwner& owner, C2dObject* parent, const CTrait& trait)
    : CStandardlistboxItem(owner.GetViewGui(), parent, CString("trait_entry"))
{
    CIcon* icon = FindIcon(GetWindow(), "trait_icon");
    CGraphics* graphics = owner.GetViewGui() != nullptr ? owner.GetViewGui()->GetGraphics() : nullptr;
    const CString sprite = kTraitSpritePrefix + trait.GetKey();
    if (icon != nullptr && graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr) {
        // The icon's frame is read before the sprite is replaced and set again afterwards, so the
        // layout's choice of frame survives the change. Without a matching sprite the icon stays
        // as the layout made it.
        const int frame = GetIconValue(icon);
        icon->SetSprite(sprite);
        SetIconValue(icon, frame);
    }
    SetName(trait.GetKey());
}

// Compares by address and in order, and both lengths must agree. With A, B shown, a leader with A,
// B, C fails when index reaches 2 and C is still left; one with only A ends the loop at 1 and
// fails the last test.
bool CLeaderTraitRow::IsShowing(const CLeader& leader) const
{
    std::size_t index = 0;
    for (const auto* node = leader.GetTraits().GetHead(); node; node = node->next, ++index) {
        if (index == m_shown.size() || m_shown[index] != node->value)
            return false;
    }
    return index == m_shown.size();
}

void CLeaderTraitRow::Fill(TUnitPanelOwner& owner, CFixedWindow* window, const char* start, const CLeader& leader)
{
    if (window != nullptr && IsShowing(leader))
        return;
    // Both vectors are cleared and filled together, as IsShowing takes m_shown for what m_entries
    // displays. Without a window the row ends up empty.
    m_entries.clear();
    m_shown.clear();
    if (window == nullptr)
        return;
    CPoint<int> at = ReadPosition(owner.GetViewGui(), start);
    for (const auto* node = leader.GetTraits().GetHead(); node; node = node->next) {
        auto entry = std::make_unique<CLeaderTraitEntry>(owner, window->GetGraphicalObject(), *node->value);
        entry->SetPosition({static_cast<short>(at.x), static_cast<short>(at.y)});
        entry->Show();
        // Each entry starts where the one before it ends: from x 10 with widths of 20 they stand
        // at 10, 30 and 50.
        at.x += entry->GetSize().x;
        m_entries.push_back(std::move(entry));
        m_shown.push_back(node->value);
    }
}

CLeaderAssignmentEntry::CLeaderAssignmentEntry(CLeaderAssignmentPanel& panel, TUnitPanelOwner& owner,
                                               CLeader& leader, CUnit& unit)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("leader_entry")), m_panel(&panel),
      m_owner(&owner), m_leader(&leader, leader.GetName()), m_unit(&unit, unit.GetName()),
      m_shownRank(leader.GetRank()), m_promoteGlue(this, &CLeaderAssignmentEntry::OnPromote),
      m_demoteGlue(this, &CLeaderAssignmentEntry::OnDemote), m_assignGlue(this, &CLeaderAssignmentEntry::OnAssign)
{
    BindButton(GetWindow(), "promote", m_promoteGlue);
    BindButton(GetWindow(), "demote", m_demoteGlue);
    BindButton(GetWindow(), "leader_button", m_assignGlue);
    ShowLeader(leader);
}

// The glues are members and are destroyed before the base class, so the buttons have to let go of
// them here.
CLeaderAssignmentEntry::~CLeaderAssignmentEntry()
{
    UnbindButton(GetWindow(), "promote", m_promoteGlue);
    UnbindButton(GetWindow(), "demote", m_demoteGlue);
    UnbindButton(GetWindow(), "leader_button", m_assignGlue);
}

// Needs a leader and a unit that still resolve, a unit of the player's own, and the unit's
// consent. The list is chosen with CanTakeLeader but this asks CanAssignLeader, so a listed leader
// may still have a disabled button.
void CLeaderAssignmentEntry::EnableAssignment()
{
    const CLeader* leader = ResolveLeader();
    const CUnit* unit = m_unit.ResolveUnit();
    const bool allowed = leader != nullptr && unit != nullptr && unit->GetOwner() == m_owner->GetPlayerTag() &&
                         unit->CanAssignLeader(*leader, true);
    SetWidgetEnabled(GetWindow() != nullptr ? GetWindow()->GetButton("leader_button") : nullptr, allowed);
}

// Serves both a new row and a kept one that gets another leader. The reference must be replaced
// first, because EnableAssignment resolves it again and would otherwise judge the previous leader.
void CLeaderAssignmentEntry::ShowLeader(CLeader& leader)
{
    m_leader = CRef(&leader, leader.GetName());
    m_shownRank = leader.GetRank();
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    SetInstantText(window, "leader_name", leader.GetName());
    SetInstantText(window, "leader_skill", CString::FromInt(leader.GetSkill()));
    SetRankValue(window, "leader_rank", m_shownRank);
    EnableAssignment();
    m_traits.Fill(*m_owner, window, "leader_traits_start", leader);
    // m_hasPortrait makes the first call draw the portrait whatever the picture's name; after that
    // only a different name does.
    if (!m_hasPortrait || leader.GetPicture() != m_portraitPicture) {
        ShowLeaderPortrait(FindIcon(window, "photo"), leader, window->IsVisible());
        m_hasPortrait = true;
        m_portraitPicture = leader.GetPicture();
    }
}

// Does nothing while the rank is unchanged. A new rank also has the assignment tested again; a
// change of skill or traits shows only at the next ShowLeader.
void CLeaderAssignmentEntry::Refresh()
{
    const CLeader* leader = ResolveLeader();
    if (leader == nullptr || leader->GetRank() == m_shownRank)
        return;
    m_shownRank = leader->GetRank();
    SetRankValue(GetWindow(), "leader_rank", m_shownRank);
    EnableAssignment();
}

// The command's flag turns the rank towards 1: a demotion.
void CLeaderAssignmentEntry::OnPromote()
{
    // The row is not touched here: Refresh shows the new rank once the leader has it.
    if (CLeader* leader = ResolveLeader())
        m_owner->PostViewCommand(new CPromoteLeaderCommand(*leader, false));
}

void CLeaderAssignmentEntry::OnDemote()
{
    if (CLeader* leader = ResolveLeader())
        m_owner->PostViewCommand(new CPromoteLeaderCommand(*leader, true));
}

// The panel closes only when a command was posted; if the leader or unit is gone it stays open.
void CLeaderAssignmentEntry::OnAssign()
{
    CLeader* leader = ResolveLeader();
    CUnit* unit = m_unit.ResolveUnit();
    if (leader == nullptr || unit == nullptr)
        return;
    m_owner->PostViewCommand(new CAssignLeaderCommand(*unit, *leader));
    m_panel->Hide();
}

// The reference to the selected leader is empty when the unit has none, yet its name is still read
// through GetLeader, which therefore must return an object in that case too. If the layout has no
// such window, m_window stays null and the panel shows nothing.
CLeaderAssignmentPanel::CLeaderAssignmentPanel(CUnit& unit, TUnitPanelOwner& owner)
    : m_owner(&owner), m_unit(&unit, unit.GetName()),
      m_selected(unit.HasLeader() ? unit.GetLeader() : nullptr, unit.GetLeader()->GetName()),
      m_backGlue(this, &CLeaderAssignmentPanel::OnBack), m_noLeaderGlue(this, &CLeaderAssignmentPanel::OnNoLeader),
      m_promoteGlue(this, &CLeaderAssignmentPanel::OnPromote), m_demoteGlue(this, &CLeaderAssignmentPanel::OnDemote),
      m_sortNameGlue(this, &CLeaderAssignmentPanel::OnSortName),
      m_sortSkillGlue(this, &CLeaderAssignmentPanel::OnSortSkill),
      m_sortTraitsGlue(this, &CLeaderAssignmentPanel::OnSortTraits),
      m_sortRankGlue(this, &CLeaderAssignmentPanel::OnSortRank),
      m_autoAssignGlue(this, nullptr, &CLeaderAssignmentPanel::OnAutoAssign, &CLeaderAssignmentPanel::OnAutoAssign)
{
    CKovGui* gui = owner.GetViewGui();
    if (gui == nullptr || gui->FindType("leader_selection_panel") == nullptr)
        return;
    m_window = gui->CreateWindow("leader_selection_panel");
    // The check box's observer is attached from here on, so a notifying change below would post a
    // command that flips the very setting being shown.
    BindAll(true);
    ShowSelectedLeader();
    if (CCheckBox* automatic = m_window->GetCheckBox("auto_assign")) {
        const CCountry* player = owner.GetPlayerTag().GetCountry();
        // Quietly: ticking it here is no toggle of the player's.
        if (player != nullptr && player->IsAutoAssigningLeaders())
            automatic->SetCheckedQuiet();
        else
            automatic->SetUncheckedQuiet();
    }
    FillLeaderList();
    m_window->Show();
}

// The rows go first, while the list that holds them still exists, then the panel's own observers,
// and the window last, since BindAll looks up its widgets.
CLeaderAssignmentPanel::~CLeaderAssignmentPanel()
{
    if (m_window == nullptr)
        return;
    if (CGuiListbox* list = m_window->GetListbox("leaderlist"))
        list->DeleteAll();
    BindAll(false);
    m_window->ReleaseWindow();
}

// One list of names serves attaching and detaching, so a button added here is also released in the
// destructor. m_window must not be null.
void CLeaderAssignmentPanel::BindAll(bool attach)
{
    const auto observe = attach ? &BindButton : &UnbindButton;
    observe(m_window, "back_button", m_backGlue);
    observe(m_window, "noleader_button", m_noLeaderGlue);
    observe(m_window, "promote", m_promoteGlue);
    observe(m_window, "demote", m_demoteGlue);
    observe(m_window, "sort_name", m_sortNameGlue);
    observe(m_window, "sort_skill", m_sortSkillGlue);
    observe(m_window, "sort_traits", m_sortTraitsGlue);
    observe(m_window, "sort_rank", m_sortRankGlue);
    CCheckBox* automatic = m_window->GetCheckBox("auto_assign");
    if (automatic != nullptr && attach)
        automatic->AddObserver(&m_autoAssignGlue);
    else if (automatic != nullptr)
        automatic->RemoveObserver(&m_autoAssignGlue);
}

// Runs once, from the constructor, and needs the window. Without a leader it shows the null
// leader's name and skill, keeps the layout's picture and disables both rank buttons. The rank
// itself is left to Refresh.
void CLeaderAssignmentPanel::ShowSelectedLeader()
{
    const CLeader& leader = *ResolveLeaderOrNull(m_selected);
    SetInstantText(m_window, "selected_leader_name", leader.GetName());
    SetInstantText(m_window, "selected_leader_skill", CString::FromInt(leader.GetSkill()));
    m_traits.Fill(*m_owner, m_window, "selected_leader_traits_start", leader);
    if (leader.IsValid())
        ShowLeaderPortrait(FindIcon(m_window, "selected_photo"), leader, true);
    SetWidgetEnabled(m_window->GetButton("promote"), leader.IsValid());
    SetWidgetEnabled(m_window->GetButton("demote"), leader.IsValid());
}

// If the unit no longer resolves, the old rows stay as they are.
void CLeaderAssignmentPanel::FillLeaderList()
{
    CGuiListbox* list = m_window != nullptr ? m_window->GetListbox("leaderlist") : nullptr;
    CUnit* unit = m_unit.ResolveUnit();
    if (list == nullptr || unit == nullptr)
        return;
    const std::vector<CLeader*> leaders = ListEligibleLeaders(*unit, m_sort);
    // The first callback makes a row, the second gives a kept row another leader; its unit needs
    // no change, as the panel serves one unit. Both capture locals by reference and so must have
    // run before this method returns.
    RefillRows<CLeaderAssignmentEntry>(
        *list, leaders.size(),
        [&](std::size_t index) { return new CLeaderAssignmentEntry(*this, *m_owner, *leaders[index], *unit); },
        [&](CLeaderAssignmentEntry& row, std::size_t index) { row.ShowLeader(*leaders[index]); });
    if (m_window->IsVisible())
        list->Show();
}

// Updates ranks only. A leader who becomes eligible meanwhile appears at the next FillLeaderList.
void CLeaderAssignmentPanel::Refresh()
{
    if (m_window == nullptr)
        return;
    SetRankValue(m_window, "selected_leader_rank", ResolveLeaderOrNull(m_selected)->GetRank());
    const CGuiListbox* list = m_window->GetListbox("leaderlist");
    if (list == nullptr)
        return;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        if (auto* row = dynamic_cast<CLeaderAssignmentEntry*>(node->value))
            row->Refresh();
    }
}

// The window is only hidden; its rows and observers stay until the destructor.
void CLeaderAssignmentPanel::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

void CLeaderAssignmentPanel::Sort(ELeaderSort sort)
{
    // Stored first, because FillLeaderList reads the order from m_sort.
    m_sort = sort;
    FillLeaderList();
}

// Removing a leader is posted as assigning the null leader. Unlike OnAssign, this closes the panel
// even when the unit is gone.
void CLeaderAssignmentPanel::OnNoLeader()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        m_owner->PostViewCommand(new CAssignLeaderCommand(*unit, *GetNullLeader()));
    Hide();
}

void CLeaderAssignmentPanel::PostPromotion(bool demote)
{
    // Resolved directly and not through ResolveLeaderOrNull, so that no command is posted for the
    // null leader.
    if (CLeader* leader = m_selected.ResolveAs<CLeader>())
        m_owner->PostViewCommand(new CPromoteLeaderCommand(*leader, demote));
}

void CLeaderAssignmentPanel::OnPromote()
{
    PostPromotion(false);
}

void CLeaderAssignmentPanel::OnDemote()
{
    PostPromotion(true);
}

// Posts a toggle, not a value, so it must run once for each change the player makes.
void CLeaderAssignmentPanel::OnAutoAssign()
{
    m_owner->PostViewCommand(new CToggleAutoAssignLeadersCommand(m_owner->GetPlayerTag()));
}
