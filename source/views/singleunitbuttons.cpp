/*
 * Drives the button window of one unit: Update reads the unit's state and shows, hides or enables
 * each widget, and a click runs a handler that posts a command through the panel owner. The unit
 * is held as a CRef and resolved again at each use, so handlers do nothing once it is gone. Two
 * actions take longer than a click: disbanding goes through a confirmation dialog, and splitting
 * off a unit leaves a pending id that later Updates look up until the new unit exists. Glues are
 * registered by Bind in the constructor and must be removed before the object dies.
 */
#include "source/views/singleunitbuttons.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/createunitcommand.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/hierarchycommands.h"
#include "source/units/organisationcommands.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/transportcommands.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommands.h"
#include "source/views/attachmentpanel.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kWindowType[] = "sup_buttons_window";
constexpr const char* kCreateButtons[] = {"create_corps", "create_army", "create_armygroup", "create_theathre"};
// The order is shared with the glues in Bind and the flags in UpdateFlags, which pair up with
// these names by index; change all three together.
constexpr const char* kCheckBoxes[] = {"prio_checkbox", "upgrade_checkbox", "reinf_checkbox"};
constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;

// The caller passes its own __LINE__, so the source location names the place of use and not this
// helper.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

const CArmy* AsArmy(const CUnit& unit)
{
    return dynamic_cast<const CArmy*>(&unit);
}

// True for an army aboard a fleet or an air group; units of other kinds are never carried.
bool IsCarried(const CUnit& unit)
{
    const CArmy* army = AsArmy(unit);
    return army != nullptr && (army->IsOnTransport() || army->IsOnPlane());
}

bool IsCarrying(const CUnit& unit)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&unit);
    return carrier != nullptr && carrier->HasLoadedUnits();
}

bool IsInLandProvince(const CUnit& unit)
{
    return unit.GetLocationProvince() != nullptr && unit.GetLocationProvince()->IsLand();
}

// The building must exist and its level must be above zero; a level of exactly zero does not
// count.
bool HasBuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr && building->GetLevel() > CFixedPoint();
}

// An army that may board something in its province.
const CProvince* BoardingProvince(const CUnit& unit)
{
    // A non-null result also promises that the unit is an army, and both transport searches rely
    // on that when they dereference AsArmy.
    if (AsArmy(unit) == nullptr || !IsInLandProvince(unit) || unit.IsInCombat())
        return nullptr;
    return unit.GetLocationProvince();
}

// Only manpower is compared, and an exact match is enough. A missing hq_brigade definition or
// owner country counts as not affordable.
bool CanPayHeadquarters(const CUnit& unit)
{
    const CSubUnitDefinition* hq = GetSubUnitDataBase().FindByKey("hq_brigade");
    const CCountry* owner = unit.GetOwner().GetCountry();
    return hq != nullptr && owner != nullptr && owner->GetManpower() >= hq->GetBuildCostMP();
}

// Picks the button for the headquarters one step above the unit: a division gets create_corps,
// level 3 gets create_army and level 2 gets create_armygroup. Any other level gives null, and then
// no create button is shown.
const char* CreateButtonOfLevel(int level)
{
    if (level == kDivisionLevel)
        return "create_corps";
    if (level == kCorpsLevel)
        return "create_army";
    return level == kArmyLevel ? "create_armygroup" : nullptr;
}

bool HasPossibleParent(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return false;
    // Stops at the first unit that would do, as only the existence of a parent matters here; the
    // choice is left to the attachment panel.
    for (const auto* node = owner->GetUnits().GetHead(); node; node = node->next) {
        if (unit.CanAttach(*node->value))
            return true;
    }
    return false;
}

bool IsNamed(const CGuiObject* widget, const char* name)
{
    return widget != nullptr && widget->GetName() == name;
}

} // namespace

// The dialog can outlive the unit it asks about, so it keeps a CRef and not a pointer. The name is
// put into the description once, at construction.
CConfirmDisband::CConfirmDisband(CKovIdler& idler, TUnitPanelOwner& owner, CUnit& unit)
    : CKovDialog(idler, CString("DefaultConfirm")), m_owner(&owner), m_unit(&unit, unit.GetName())
{
    SetTitle(Text(__LINE__, "CONFIRM_DISBAND_TITLE"));
    SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONFIRM_DISBAND_DESC", "NAME", unit.GetName()));
}

bool CConfirmDisband::IsStillValid() const
{
    return m_unit.ResolveUnit() != nullptr;
}

void CConfirmDisband::OnAgree()
{
    // Resolved again at the moment of agreement: if the unit has gone meanwhile no command is
    // posted, but the dialog still finishes and the panel is still rebuilt.
    if (CUnit* unit = m_unit.ResolveUnit())
        m_owner->PostViewCommand(new CDisbandCommand(*unit));
    MarkFinished();
    m_owner->RequestPanelRebuild();
}

CSingleUnitButtons::CSingleUnitButtons(TUnitPanelOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString(kWindowType)), m_unit(&unit, unit.GetName()),
      m_owner(&owner),
      m_prioGlue(this, nullptr, &CSingleUnitButtons::OnTogglePrioritize, &CSingleUnitButtons::OnTogglePrioritize),
      m_upgradeGlue(this, nullptr, &CSingleUnitButtons::OnToggleUpgrade, &CSingleUnitButtons::OnToggleUpgrade),
      m_reinfGlue(this, nullptr, &CSingleUnitButtons::OnToggleReinforce, &CSingleUnitButtons::OnToggleReinforce),
      m_detachGlue(this, &CSingleUnitButtons::OnDetach), m_attachGlue(this, &CSingleUnitButtons::OnAttach),
      m_createHigherGlue(this, &CSingleUnitButtons::OnCreateHigher), m_loadGlue(this, &CSingleUnitButtons::OnLoad),
      m_unloadGlue(this, &CSingleUnitButtons::OnUnload), m_loadPlaneGlue(this, &CSingleUnitButtons::OnLoadOnPlane),
      m_unloadPlaneGlue(this, &CSingleUnitButtons::OnUnloadFromPlane),
      m_disbandGlue(this, &CSingleUnitButtons::OnDisband), m_newUnitGlue(this, &CSingleUnitButtons::OnNewUnit)
{
    // Observers are bound once for the object's lifetime; the first Update then gives the widgets
    // their state before anything is shown.
    Bind(true);
    Update();
}

CSingleUnitButtons::~CSingleUnitButtons()
{
    // The attachment panel goes first, then the glues are taken off the widgets, because they are
    // members and would leave dangling observers behind.
    m_attachmentPanel.reset();
    Bind(false);
}

// One list of names serves both directions, so whatever is attached in the constructor is detached
// in the destructor. A new button needs one line here.
void CSingleUnitButtons::Bind(bool attach)
{
    CFixedWindow* window = GetWindow();
    const auto observe = attach ? &BindButton : &UnbindButton;
    observe(window, "attach_button", m_attachGlue);
    observe(window, "detach_button", m_detachGlue);
    observe(window, "disbandbutton", m_disbandGlue);
    observe(window, "newunitbutton", m_newUnitGlue);
    observe(window, "unload_button", m_unloadGlue);
    observe(window, "load_button", m_loadGlue);
    observe(window, "load_plane_button", m_loadPlaneGlue);
    observe(window, "unload_plane_button", m_unloadPlaneGlue);
    // The three buttons share a glue because the command takes just the unit; which button was
    // pressed makes no difference.
    for (const char* name : {"create_corps", "create_army", "create_armygroup"})
        observe(window, name, m_createHigherGlue);
    CCheckBoxObserverGlue<CSingleUnitButtons>* glues[] = {&m_prioGlue, &m_upgradeGlue, &m_reinfGlue};
    for (int index = 0; index < 3; ++index) {
        // A window without one of the boxes is accepted, and that box is skipped.
        CCheckBox* box = window != nullptr ? window->GetCheckBox(kCheckBoxes[index]) : nullptr;
        if (box != nullptr && attach)
            box->AddObserver(glues[index]);
        else if (box != nullptr)
            box->RemoveObserver(glues[index]);
    }
}

void CSingleUnitButtons::Show()
{
    // Updated again here, since the unit may have changed while the window was hidden.
    CUnitViewBaseEntry::Show();
    Update();
}

void CSingleUnitButtons::Update()
{
    CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    // Passed to each helper, which uses it to disable the actions on another country's unit while
    // visibility still follows the unit's state.
    const bool players = unit->GetOwner() == m_owner->GetPlayerTag();
    UpdateHierarchy(*unit, players);
    UpdateFlags(*unit, players);
    UpdateTransport(*unit, players);
    UpdateDisband(*unit, players);
    SetWidgetEnabled(GetWindow()->GetButton("newunitbutton"), players && IsNewUnitPossible(*unit));
    // Comes last because it can change the selection and open another panel; it does nothing
    // unless a new unit is pending.
    FollowNewUnit(*unit);
}

void CSingleUnitButtons::UpdateHierarchy(const CUnit& unit, bool players)
{
    const CFixedWindow* window = GetWindow();
    // All create buttons are hidden first, so that at most the one matching the unit's level is
    // shown again below.
    for (const char* name : kCreateButtons)
        SetWidgetVisible(window->GetButton(name), false);
    TButton* attach = window->GetButton("attach_button");
    TButton* detach = window->GetButton("detach_button");
    // A unit with a parent can only be detached, so attach and the create buttons stay hidden. A
    // carrier air group does not get the detach button either.
    if (unit.GetParent() != nullptr) {
        SetWidgetVisible(attach, false);
        SetWidgetVisible(detach, !unit.IsCarrierAirGroup());
        SetWidgetEnabled(detach, players);
        return;
    }
    SetWidgetVisible(attach, true);
    SetWidgetVisible(detach, false);
    // The search through the country's units stands last, so it runs only for the player's own
    // units that pass the cheaper tests.
    SetWidgetEnabled(attach, players && !unit.IsCarrierAirGroup() && HasPossibleParent(unit));
    // A parentless unit of level 3 shows create_army beside the attach button, enabled when the
    // player owns the unit and has the manpower.
    if (const char* create = CreateButtonOfLevel(unit.GetLevel()))
        SetWidgetVisible(window->GetButton(create), true);
    const bool affordable = players && CanPayHeadquarters(unit);
    for (const char* name : kCreateButtons)
        SetWidgetEnabled(window->GetButton(name), affordable);
}

// Set quietly: only the player's click is a toggle. A box that may not be
// switched keeps its tick and takes no clicks.
void CSingleUnitButtons::UpdateFlags(const CUnit& unit, bool players)
{
    // Same order as kCheckBoxes: prioritise, upgrade, reinforce.
    const bool flags[] = {unit.IsPrioritized(), unit.CanUpgrade(), unit.CanReinforce()};
    for (int index = 0; index < 3; ++index) {
        CCheckBox* box = GetWindow()->GetCheckBox(kCheckBoxes[index]);
        if (box == nullptr)
            continue;
        flags[index] ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
        box->SetClickable(players);
    }
}

void CSingleUnitButtons::UpdateTransport(const CUnit& unit, bool players)
{
    const CFixedWindow* window = GetWindow();
    const CArmy* army = AsArmy(unit);
    TButton* load = window->GetButton("load_button");
    TButton* unload = window->GetButton("unload_button");
    TButton* loadPlane = window->GetButton("load_plane_button");
    TButton* unloadPlane = window->GetButton("unload_plane_button");
    // An army is aboard a fleet, aboard an air group or free, and the buttons follow from that.
    // For a fleet or air unit army is null, all three flags are false and the four buttons are
    // hidden.
    const bool onFleet = army != nullptr && army->IsOnTransport();
    const bool onPlane = army != nullptr && army->IsOnPlane();
    const bool free = army != nullptr && !onFleet && !onPlane;
    SetWidgetVisible(unload, onFleet);
    SetWidgetVisible(load, free);
    SetWidgetVisible(unloadPlane, onPlane);
    SetWidgetVisible(loadPlane, free);
    if (onFleet)
        SetWidgetEnabled(unload, players && IsInLandProvince(unit));
    // The transport plane is dereferenced only under onPlane. The army can leave it only while it
    // is at its base.
    if (onPlane)
        SetWidgetEnabled(unloadPlane, players && army->GetTransportPlane()->IsAtBase());
    if (free) {
        // The same searches run again in OnLoad and OnLoadOnPlane, so an enabled button and its
        // click apply the same conditions.
        SetWidgetEnabled(load, players && FindTransportFleet(unit) != nullptr);
        SetWidgetEnabled(loadPlane, players && FindTransportPlane(unit) != nullptr);
    }
}

void CSingleUnitButtons::UpdateDisband(const CUnit& unit, bool players)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    // The owner is checked for null before it is asked, and its CanDisbandUnit has the last word
    // after the cheaper tests.
    const bool possible = players && !IsCarried(unit) && unit.GetControllingAIUnit() == nullptr &&
                          !unit.IsExpeditionary() && owner != nullptr && owner->CanDisbandUnit(unit);
    SetWidgetEnabled(GetWindow()->GetButton("disbandbutton"), possible);
}

bool CSingleUnitButtons::IsNewUnitPossible(const CUnit& unit) const
{
    // An army must keep something behind: with a leader it needs at least three subunits, without
    // one at least two. An army of 2 with a leader fails as 2 <= 2, while without a leader 2 <= 1
    // is false and the other tests decide.
    const int limit = unit.HasLeader() ? 2 : 1;
    if ((AsArmy(unit) != nullptr && unit.GetSubUnitCount() <= limit) || unit.IsInCombat() ||
        unit.GetControllingAIUnit() != nullptr || unit.IsExpeditionary() || IsCarrying(unit) || IsCarried(unit) ||
        unit.GetAttackDelay() > CFixedPoint())
        return false;
    // Units of every kind need more than one subunit, and the unit must be the only thing
    // selected.
    return m_owner->GetSelectionCount() == 1 && unit.GetSubUnitCount() > 1;
}

// Finishes what OnNewUnit began. The lookup gives null until the command has created the unit, so
// each Update tries again and returns early until then.
void CSingleUnitButtons::FollowNewUnit(CUnit& unit)
{
    if (!HasPendingNewUnit())
        return;
    auto* created = dynamic_cast<CUnit*>(LookupPersistentObject(m_pendingNewUnit));
    if (created == nullptr)
        return;
    // Cleared before the selection changes, so an Update set off by it would find nothing pending,
    // and OnNewUnit may ask again.
    m_pendingNewUnit = CID();
    m_owner->SelectObject(created);
    m_owner->OpenReorgPanel();
    // The new unit joins the parent of the unit it was split from; if that unit has no parent, no
    // attach command is posted.
    CUnit* parent = unit.GetParent();
    if (parent != nullptr && unit.CanAttach(*parent))
        Post(new CAttachUnitCommand(*created, *parent));
}

// Takes the first fleet in the port's list that can load the army, not the best one. The province
// needs a port and a naval base above level zero.
CNavy* CSingleUnitButtons::FindTransportFleet(const CUnit& unit)
{
    const CProvince* province = BoardingProvince(unit);
    if (province == nullptr || !HasBuildingLevel(province->GetNavalBaseBuilding()) || province->GetPort() == nullptr)
        return nullptr;
    for (const auto* node = province->GetPort()->GetUnits().GetHead(); node; node = node->next) {
        auto* fleet = dynamic_cast<CNavy*>(node->value);
        if (fleet != nullptr && fleet->CanLoadUnit(*AsArmy(unit)))
            return fleet;
    }
    return nullptr;
}

CAir* CSingleUnitButtons::FindTransportPlane(const CUnit& unit)
{
    const CProvince* province = BoardingProvince(unit);
    if (province == nullptr || !HasBuildingLevel(province->GetAirBaseBuilding()))
        return nullptr;
    // Air groups are searched among the province's own units, not in a port, and must be at their
    // base as well as able to load the army.
    for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
        auto* air = dynamic_cast<CAir*>(node->value);
        if (air != nullptr && air->IsAtBase() && air->CanLoadUnit(*AsArmy(unit)))
            return air;
    }
    return nullptr;
}

void CSingleUnitButtons::Post(CCommand* command)
{
    // Commands are made with new at the call and handed on here; nothing in this class keeps or
    // deletes them afterwards.
    m_owner->PostViewCommand(command);
}

void CSingleUnitButtons::OnDetach()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CDetachUnitCommand(*unit));
}

void CSingleUnitButtons::OnAttach()
{
    // The old panel is destroyed before a new one is made, so two never exist together, and if the
    // unit is gone none remains.
    m_attachmentPanel.reset();
    if (CUnit* unit = m_unit.ResolveUnit())
        m_attachmentPanel = std::make_unique<CUnitAttachmentPanel>(*unit, *m_owner);
}

void CSingleUnitButtons::OnCreateHigher()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CCreateHigherCommand(*unit));
}

void CSingleUnitButtons::OnTogglePrioritize()
{
    // The command carries no target value, so the same handler serves ticking and unticking.
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CTogglePrioritizeCommand(*unit));
}

void CSingleUnitButtons::OnToggleUpgrade()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CToggleUpgradeCommand(*unit));
}

void CSingleUnitButtons::OnToggleReinforce()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CToggleReinforceCommand(*unit));
}

void CSingleUnitButtons::OnLoad()
{
    CUnit* unit = m_unit.ResolveUnit();
    // Searched again at the click, since the fleet seen by the last Update may have left or filled
    // up. If none is found, no command is posted.
    CNavy* fleet = unit != nullptr ? FindTransportFleet(*unit) : nullptr;
    if (fleet != nullptr)
        Post(new CLoadArmyCommand(*unit, *fleet));
}

void CSingleUnitButtons::OnUnload()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CUnloadArmyCommand(*unit));
}

void CSingleUnitButtons::OnLoadOnPlane()
{
    CUnit* unit = m_unit.ResolveUnit();
    // The air group too is looked up afresh, and without one the click has no effect.
    CAir* air = unit != nullptr ? FindTransportPlane(*unit) : nullptr;
    if (air != nullptr)
        Post(new CLoadOnPlaneCommand(*unit, *air));
}

void CSingleUnitButtons::OnUnloadFromPlane()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        Post(new CUnloadFromPlaneCommand(*unit));
}

void CSingleUnitButtons::OnDisband()
{
    CUnit* unit = m_unit.ResolveUnit();
    CKovIdler* idler = m_owner->GetDialogOwner();
    // The dialog is handed over to the idler as a unique_ptr, and the disband command is posted
    // only when the player agrees. Without an idler nothing happens.
    if (unit != nullptr && idler != nullptr)
        idler->AddUpdateable(std::make_unique<CConfirmDisband>(*idler, *m_owner, *unit));
}

void CSingleUnitButtons::OnNewUnit()
{
    CUnit* unit = m_unit.ResolveUnit();
    // A request still pending blocks a second one, because there is room for a single id. The
    // location is needed for the command below.
    if (HasPendingNewUnit() || unit == nullptr || unit->GetLocationProvince() == nullptr)
        return;
    // The id is chosen here and sent with the command, which lets FollowNewUnit recognise the unit
    // once it has been created.
    m_pendingNewUnit = CID::New();
    const int kind = unit->IsNavy() ? CCreateUnitCommand::kFleet
                     : unit->IsAir() ? CCreateUnitCommand::kAir
                                     : CCreateUnitCommand::kArmy;
    const CUnitBase* base = unit->GetBase();
    // A unit without a base, or whose base has no province, sends -1 as the base province.
    const int baseProvince = base != nullptr && base->GetProvince() != nullptr ? base->GetProvince()->GetId() : -1;
    Post(new CCreateUnitCommand(unit->GetOwner(), m_pendingNewUnit, unit->GetLocationProvince()->GetId(), kind, false,
                                baseProvince));
}

// Finds the text by the widget's name and state. A null widget, an unknown name or a unit that is
// gone gives an empty line.
CTextLine CSingleUnitButtons::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    const CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr || widget == nullptr)
        return line;
    struct CKeyed
    {
        const char* widget;
        const char* first;
        const char* second;
    };
    const CArmy* army = AsArmy(*unit);
    // Only the attach button explains why it is greyed out by its own disabled state; the other
    // texts are worked out from the unit.
    const bool disabledAttach = widget->GetName() == "attach_button" && dynamic_cast<const TButton*>(widget) != nullptr &&
                                static_cast<const TButton*>(widget)->IsDisabled();
    // The table is filled at each call, so both transport searches run whichever widget is asked
    // about. Texts for the check boxes name what a click would do: a prioritised unit gets
    // UW_TURN_OFF_PRIO.
    const CKeyed keys[] = {
        {"attach_button", disabledAttach ? "UW_NOT_POSSIBLE_TO_ATTACH" : "UW_ATTACH", nullptr},
        {"detach_button", "UW_DETACH", nullptr},
        {"disbandbutton", "DISBAND_UNIT", "DISBAND_UNIT_DRO"},
        {"newunitbutton", "NEW_UNIT", "NEW_UNIT_DRO"},
        {"prio_checkbox", unit->IsPrioritized() ? "UW_TURN_OFF_PRIO" : "UW_TURN_ON_PRIO", nullptr},
        {"reinf_checkbox", unit->CanReinforce() ? "UW_TURN_OFF_REINF" : "UW_TURN_ON_REINF", nullptr},
        {"upgrade_checkbox", unit->CanUpgrade() ? "UW_TURN_OFF_UPGRADE" : "UW_TURN_ON_UPGRADE", nullptr},
        {"create_corps", "UW_CREATE_CORPS", "UW_CREATE_ABOVE_DRO"},
        {"create_army", "UW_CREATE_ARMY", "UW_CREATE_ABOVE_DRO"},
        {"create_armygroup", "UW_CREATE_ARMYGROUP", "UW_CREATE_ABOVE_DRO"},
        {"create_theathre", "UW_CREATE_THEATHRE", "UW_CREATE_ABOVE_DRO"},
        {"unload_button", IsInLandProvince(*unit) ? "UW_UNLOAD_VALID" : "UW_UNLOAD_NOT_VALID", nullptr},
        {"load_button", FindTransportFleet(*unit) != nullptr ? "UW_LOAD_IS_VALID" : "UW_LOAD_NO_FLEET_FOUND", nullptr},
        {"unload_plane_button",
         army != nullptr && army->IsOnPlane() && army->GetTransportPlane()->IsAtBase() ? "UW_UNLOAD_PLANE_BASE_OK"
                                                                                       : "UW_UNLOAD_PLANE_BASE_ONLY",
         nullptr},
        {"load_plane_button", FindTransportPlane(*unit) != nullptr ? "UW_LOAD_PLANE" : "UW_LOAD_PLANE_FAIL", nullptr},
    };
    for (const CKeyed& keyed : keys) {
        if (!IsNamed(widget, keyed.widget))
            continue;
        line.text = Text(__LINE__, keyed.first);
        // The second text is set only for entries that have one, such as disbanding, a new unit
        // and the create buttons.
        if (keyed.second != nullptr)
            line.second = Text(__LINE__, keyed.second);
        break;
    }
    return line;
}
