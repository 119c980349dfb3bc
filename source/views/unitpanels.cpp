/*
 * Turns the current selection into boxes and panels once per frame. Update first runs
 * FollowSelection, which rebuilds m_boxes, and the other steps go by the result. A single box is
 * hidden in favour of the single-unit panel; with any other number that panel is closed and the
 * boxes are placed. The change flag from FollowSelection also closes the reorganisation panel and
 * clears the map's plan marks. Tooltip and unit lookups ask the shown boxes first and the
 * single-unit panel last.
 */
#include "source/views/unitpanels.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/selectable.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/reorgpanel.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitpanelowner.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/unitview.h"

namespace
{

constexpr const char* kMultiPanelType = "multi_unitpanel";

// The heading's word for the kind of the first listed unit.
const char* GetKindKey(const CUnit* unit)
{
    if (unit != nullptr && unit->IsArmy())
        return "ARMIES";
    // A null unit falls through to the air wing word.
    return unit != nullptr && unit->IsNavy() ? "NAVIES" : "AIRWINGS";
}

} // namespace

CUnitPanels::CUnitPanels(TUnitPanelOwner& owner)
    : m_owner(&owner), m_single(std::make_unique<CSingleUnitPanel>(owner)),
      m_reorg(std::make_unique<CReorgPanel>(owner))
{
    CKovGui* gui = owner.GetViewGui();
    // Without the layout the pointer stays null; the destructor and ShowMultiPanel test for that,
    // so the boxes work without a heading.
    if (gui == nullptr || gui->FindType(kMultiPanelType) == nullptr)
        return;
    m_multiPanel = gui->CreateWindow(kMultiPanelType);
    if (m_multiPanel != nullptr)
        m_multiPanel->Hide();
}

// Defined here because the header only forward-declares the types held by the unique_ptr members.
// The heading is a raw pointer and has to be released by hand; the boxes and the two panels go by
// themselves.
CUnitPanels::~CUnitPanels()
{
    if (m_multiPanel != nullptr)
        m_multiPanel->ReleaseWindow();
}

void CUnitPanels::Update()
{
    const bool changed = FollowSelection();
    UpdateReorgPanel(changed);
    if (m_boxes.size() == 1)
        ShowSingleUnit();
    else {
        m_single->Close();
        PlaceBoxes();
        // The map marks the plans of one unit only.
        if (changed)
            m_owner->ShowUnitObjectives(nullptr);
    }
    ShowMultiPanel();
}

// Two and more boxes are headed by their number and their kind.
void CUnitPanels::ShowMultiPanel()
{
    if (m_multiPanel == nullptr)
        return;
    if (m_boxes.size() < 2) {
        m_multiPanel->Hide();
        return;
    }
    // Only the first box decides the word: a fleet followed by two armies is headed with COUNT 3
    // and the text of NAVIES.
    const char* kind = GetKindKey(m_boxes.front()->ResolveUnit());
    SetBoxText(m_multiPanel, "desc",
               GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MULTI_UNITS_DESC",
                                {{"COUNT", CString::FromInt(static_cast<int>(m_boxes.size()))},
                                 {"KIND", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kind)}}));
    m_multiPanel->Show();
}

CUnit* CUnitPanels::FindUnitOfWidget(const CGuiObject& widget) const
{
    // Hidden boxes are passed over. That matters for a lone unit, whose box still exists but is
    // hidden by ShowSingleUnit, so the panel below answers instead.
    for (const std::unique_ptr<CUnitView>& box : m_boxes) {
        if (box->IsShown() && box->IsPointInside(&widget))
            return box->ResolveUnit();
    }
    const CFixedWindow* single = m_single->GetWindow();
    if (single != nullptr && m_single->IsVisible() && (&widget == single || single->Owns(&widget)))
        return m_single->GetUnit();
    return nullptr;
}

// Boxes of units still selected stay, in the selection's order; a unit that
// joined gets a new box, and the box of one that left (or is gone) goes.
bool CUnitPanels::FollowSelection()
{
    bool changed = false;
    std::vector<std::unique_ptr<CUnitView>> kept;
    for (CSelectable* object : m_owner->GetSelectedObjects()) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr)
            continue;
        // Boxes already moved to kept leave null pointers in m_boxes, hence the test of view
        // before it is used. A box whose unit is gone resolves to null and matches nothing.
        auto box = std::find_if(m_boxes.begin(), m_boxes.end(),
                                [unit](const std::unique_ptr<CUnitView>& view) { return view && view->ResolveUnit() == unit; });
        if (box != m_boxes.end())
            kept.push_back(std::move(*box));
        else {
            kept.push_back(std::make_unique<CUnitView>(*unit, *m_owner, false));
            changed = true;
        }
    }
    // What is not null here was not claimed by the selection. Going from A, B to B, C moves B's
    // box, makes one for C and leaves A's, which the assignment below destroys. A mere change of
    // order reports no change.
    changed = changed || std::any_of(m_boxes.begin(), m_boxes.end(), [](const auto& box) { return box != nullptr; });
    m_boxes = std::move(kept);
    return changed;
}

// A change of selection, the units parting or the close button closes the
// panel.
void CUnitPanels::UpdateReorgPanel(bool selectionChanged)
{
    if (!m_reorg->IsOpen())
        return;
    // The order matters: the panel's own Update runs only when the selection stands and no close
    // was asked for, and its false result closes the panel too.
    if (selectionChanged || m_reorg->IsCloseRequested() || !m_reorg->Update())
        m_reorg->Close();
}

// The selection is taken in first, so that the units just selected do not
// close the panel at the next update.
void CUnitPanels::OpenReorgPanel()
{
    FollowSelection();
    const std::vector<CSelectable*> selected = m_owner->GetSelectedObjects();
    // The size counts all selected objects, so two units plus a third object open nothing. It is
    // tested before the indexing, and a selected object that is no unit ends as null.
    auto* left = selected.size() == 2 ? dynamic_cast<CUnit*>(selected[0]) : nullptr;
    auto* right = selected.size() == 2 ? dynamic_cast<CUnit*>(selected[1]) : nullptr;
    if (left == nullptr || right == nullptr)
        return;
    m_reorg->SetUnits(*left, *right);
    m_reorg->Open();
}

void CUnitPanels::PlaceBoxes()
{
    if (m_boxes.empty())
        return;
    const CPoint<int> start = ReadPosition(m_owner->GetViewGui(), "unitlist_start");
    const CPoint<int> step = ReadPosition(m_owner->GetViewGui(), "unitlist_offset");
    CPoint<int> at = start;
    for (const std::unique_ptr<CUnitView>& box : m_boxes) {
        // The sum is kept in int and narrowed only for the call. With a start of (10, 100) and a
        // step of (0, 60) the third box stands at (10, 220).
        box->SetPosition({static_cast<short>(at.x), static_cast<short>(at.y)});
        if (box->IsShown())
            box->Refresh();
        else
            box->Show();
        at = {at.x + step.x, at.y + step.y};
    }
}

void CUnitPanels::ShowSingleUnit()
{
    CUnitView& box = *m_boxes.front();
    box.Hide();
    CUnit* unit = box.ResolveUnit();
    // The panel is pointed at a unit only when it shows another one. This happens even while a
    // battle window is open; only the update below is held back then.
    if (m_single->GetUnit() != unit) {
        m_single->Close();
        m_single->SetUnit(unit);
        m_single->Refresh();
    }
    if (!m_owner->IsBattleWindowOpen())
        m_single->Update();
}

std::optional<CTextLine> CUnitPanels::GetTooltip(const CGuiObject& widget) const
{
    // The first match from the back ends the search, whatever it returns; the single-unit panel is
    // asked only when no shown box holds the widget.
    for (auto box = m_boxes.rbegin(); box != m_boxes.rend(); ++box) {
        if ((*box)->IsShown() && (*box)->IsPointInside(&widget))
            return (*box)->GetTooltip(&widget);
    }
    return m_single->GetTooltip(widget);
}
