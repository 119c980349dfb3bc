/*
 * Lets the player choose a new parent for a unit from a list of its owner's units. The panel's
 * constructor collects the units that CanAttach accepts, orders them by insertion and adds one row
 * for each. A click on a row resolves both units again, posts the attach command through the
 * panel's owner and hides the panel. The list is not refilled afterwards, so a fresh choice needs
 * a new panel.
 */
#include "source/views/attachmentpanel.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/units/hierarchycommands.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

// Frames of the size icon count from 1.
constexpr int kFrameBase = 1;

// A unit without a province gives a distance of zero, so in the ordering it counts as being right
// beside the other unit.
CFixedPoint DistanceBetween(const CUnit& from, const CUnit& to)
{
    const CProvince* start = from.GetLocationProvince();
    const CProvince* end = to.GetLocationProvince();
    return start != nullptr && end != nullptr ? start->GetDistanceTo(*end) : CFixedPoint();
}

// Without a province the name stays empty and only the zero distance in brackets is shown.
CString LocationText(const CUnit& candidate, const CUnit& unit)
{
    const CProvince* location = candidate.GetLocationProvince();
    return (location != nullptr ? location->GetName() : CString()) + " (" +
           CString::FromFixedPointDecimals(DistanceBetween(candidate, unit), 0) + "km)";
}

// The sprite is looked up before it is set, so a counter type without its own sprite leaves the
// icon as the layout made it.
void ShowCounter(CGui* gui, const CFixedWindow* window, const CUnit& candidate)
{
    CIcon* counter = FindIcon(window, "counter_type");
    const CString sprite = CString("GFX_counter_") + candidate.GetCounterTypeKey();
    if (counter != nullptr && gui != nullptr && gui->GetGraphics() != nullptr &&
        gui->GetGraphics()->FindSpriteType(sprite) != nullptr)
        counter->SetSprite(sprite);
    // Echelon sizes count from 0 and frames from 1, so size 0 shows frame 1.
    SetIconValue(FindIcon(window, "counter_size"), candidate.GetEchelonSize() + kFrameBase);
}

} // namespace

// True means that the new candidate goes ahead of the entry. Either test is enough alone: a better
// level, which is the larger number for an army and the smaller for other units, or a shorter
// distance. Equal level and distance give false.
bool CompareAttachmentCandidates(const CUnit& entry, const CUnit& candidate, const CUnit& unit)
{
    const bool levelFirst =
        unit.IsArmy() ? entry.GetLevel() < candidate.GetLevel() : entry.GetLevel() > candidate.GetLevel();
    return levelFirst || DistanceBetween(entry, unit).GetRaw() > DistanceBetween(candidate, unit).GetRaw();
}

// The walk stops at the first entry that stays ahead, so equal candidates keep the order they came
// in. For an army, a level 3 candidate passes a level 2 entry at the tail whatever their
// distances, as 2 < 3.
void InsertAttachmentCandidate(std::vector<CUnit*>& list, CUnit& candidate, const CUnit& unit)
{
    auto place = list.end();
    while (place != list.begin() && CompareAttachmentCandidates(**(place - 1), candidate, unit))
        --place;
    list.insert(place, &candidate);
}

// An owner without a country gives an empty list. CanAttach is the only filter here, so keeping
// the unit itself out of the list rests on it too.
std::vector<CUnit*> ListAttachmentCandidates(const CUnit& unit)
{
    std::vector<CUnit*> candidates;
    const CCountry* owner = unit.GetOwner().GetCountry();
    for (const auto* node = owner != nullptr ? owner->GetUnits().GetHead() : nullptr; node; node = node->next) {
        if (unit.CanAttach(*node->value))
            InsertAttachmentCandidate(candidates, *node->value, unit);
    }
    return candidates;
}

CUnitAttachmentEntry::CUnitAttachmentEntry(CUnitAttachmentPanel& panel, TUnitPanelOwner& owner, CUnit& candidate,
                                           CUnit& unit)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("unit_assignment_entry")),
      m_candidate(&candidate, candidate.GetName()), m_unit(&unit, unit.GetName()), m_panel(&panel), m_owner(&owner),
      m_assignGlue(this, &CUnitAttachmentEntry::OnAssign)
{
    BindButton(GetWindow(), "assign", m_assignGlue);
    if (GetWindow() == nullptr)
        return;
    SetInstantText(GetWindow(), "name", candidate.GetName());
    SetInstantText(GetWindow(), "location", LocationText(candidate, unit));
    ShowCounter(owner.GetViewGui(), GetWindow(), candidate);
}

// The glue is a member and dies with the row, so it has to come off the button first.
CUnitAttachmentEntry::~CUnitAttachmentEntry()
{
    UnbindButton(GetWindow(), "assign", m_assignGlue);
}

// If either unit no longer resolves, nothing is posted but the panel still closes. It is hidden,
// not destroyed, because destroying it would empty the list that holds this row while the row's
// own handler runs.
void CUnitAttachmentEntry::OnAssign()
{
    CUnit* candidate = m_candidate.ResolveUnit();
    CUnit* unit = m_unit.ResolveUnit();
    // The unit being attached comes first, its new parent second.
    if (candidate != nullptr && unit != nullptr)
        m_owner->PostViewCommand(new CAttachUnitCommand(*unit, *candidate));
    m_panel->Hide();
}

CUnitAttachmentPanel::CUnitAttachmentPanel(CUnit& unit, TUnitPanelOwner& owner)
    : m_backGlue(this, &CUnitAttachmentPanel::Hide)
{
    CKovGui* gui = owner.GetViewGui();
    // Without the GUI or the window type m_window stays null, which Hide and the destructor test
    // for.
    if (gui == nullptr || gui->FindType("attachment_selection_panel") == nullptr)
        return;
    m_window = gui->CreateWindow("attachment_selection_panel");
    BindButton(m_window, "back_button", m_backGlue);
    CGuiListbox* list = m_window->GetListbox("list");
    if (list != nullptr) {
        list->DeleteAll();
        for (CUnit* candidate : ListAttachmentCandidates(unit))
            list->AddItem(new CUnitAttachmentEntry(*this, owner, *candidate, unit), false);
        list->Layout();
    }
    m_window->Show();
}

// The rows and the back button are reached through the window, so it is released last.
CUnitAttachmentPanel::~CUnitAttachmentPanel()
{
    if (m_window == nullptr)
        return;
    if (CGuiListbox* list = m_window->GetListbox("list"))
        list->DeleteAll();
    UnbindButton(m_window, "back_button", m_backGlue);
    m_window->ReleaseWindow();
}

void CUnitAttachmentPanel::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}
