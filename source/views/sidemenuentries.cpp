/*
 * Builds the rows that the side menus' browsers list: one kind for a unit, one for a naval or air
 * base. Base rows are written once when made, while a unit row holds a CRef and resolves it again
 * at each use, so Refresh, Select and OnExpand do nothing once the unit is gone. Clicks reach a
 * unit row through its two glue members, which stay registered with the buttons from the
 * constructor until ReleaseWindow.
 */
#include "source/views/sidemenuentries.h"

#include <cstdint>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/nameorempty.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/widgetstate.h"

namespace
{

// Size frames count from 1.
constexpr int kCounterSizeBase = 1;

} // namespace

void ShowUnitCounter(const CFixedWindow* window, const CString& counterKey, int echelonSize)
{
    if (CIcon* counter = FindIcon(window, "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + counterKey);
    // Echelon 0 shows frame 1 and echelon 3 shows frame 4.
    SetIconValue(FindIcon(window, "counter_size"), echelonSize + kCounterSizeBase);
}

CBrowserRow::CBrowserRow(TInGameViewOwner& owner, const char* windowType)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString(windowType)), m_owner(&owner)
{
}

CUnitBrowserEntry::CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int depth, bool indented)
    : CBrowserRow(owner, "unitbrowse_entry"), m_expandGlue(this, &CUnitBrowserEntry::OnExpand),
      m_selectGlue(this, &CUnitBrowserEntry::Select), m_unit(&unit, unit.GetName()), m_indented(indented)
{
    // Depth 2 with a browser_offset x of 15 gives an indent of 30. Naval and air rows skip this,
    // and Refresh leaves their position alone.
    if (indented)
        m_indent = static_cast<std::int16_t>(depth * ReadPosition(owner.GetViewGui(), "browser_offset").x);
    m_expand = dynamic_cast<TButton*>(GetChild("expand"));
    if (m_expand != nullptr)
        m_expand->AddObserver(&m_expandGlue);
    if (auto* frame = dynamic_cast<TButton*>(GetChild("select_frame")))
        frame->AddObserver(&m_selectGlue);
    SetInstantText(GetWindow(), "name", unit.GetName());
    SetInstantText(GetWindow(), "location", NameOrEmpty(unit.GetLocationProvince()));
    ShowUnitCounter(GetWindow(), unit.GetCounterTypeKey(), unit.GetEchelonSize());
    // Runs last, since it needs m_expand and m_indent already set.
    Refresh();
}

CUnitBrowserEntry::CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit, int depth)
    : CUnitBrowserEntry(owner, unit, depth, true)
{
}

CUnitBrowserEntry::CUnitBrowserEntry(TInGameViewOwner& owner, CUnit& unit) : CUnitBrowserEntry(owner, unit, 0, false)
{
}

CUnitBrowserEntry::~CUnitBrowserEntry()
{
    // The buttons must not keep pointers to glues that die with this entry. After an earlier
    // release m_expand is already null, so its observer is not removed twice.
    ReleaseWindow();
}

// A GUI torn down releases every listbox's rows before it deletes the
// widgets, so the entry lets go of its window's buttons then.
void CUnitBrowserEntry::ReleaseWindow()
{
    if (m_expand != nullptr)
        m_expand->RemoveObserver(&m_expandGlue);
    m_expand = nullptr;
    if (auto* frame = dynamic_cast<TButton*>(GetChild("select_frame")))
        frame->RemoveObserver(&m_selectGlue);
    CBrowserRow::ReleaseWindow();
}

CGuiObject* CUnitBrowserEntry::GetChild(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindChild(name) : nullptr;
}

void CUnitBrowserEntry::Refresh()
{
    const CUnit* unit = m_unit.ResolveUnit();
    CFixedWindow* window = GetWindow();
    if (unit == nullptr || window == nullptr)
        return;
    const bool expandable = !unit->GetChildren().IsEmpty();
    // IsDisabled equal to expandable means the button is in the wrong state: disabled with
    // children, or enabled without. Only then is it switched.
    if (m_expand != nullptr && m_expand->IsDisabled() == expandable)
        SetWidgetEnabled(m_expand, expandable);
    const CPoint<int> at = window->GetPosition();
    // Only x is corrected, and only when it differs; y stays as found.
    if (m_indented && at.x != m_indent)
        window->SetPosition({m_indent, at.y});
}

void CUnitBrowserEntry::Select()
{
    CUnit* unit = m_unit.ResolveUnit();
    if (unit == nullptr)
        return;
    // Cleared first, so that the clicked unit replaces the old selection instead of joining it.
    GetOwner().ClearSelection();
    GetOwner().AddToSelection(unit);
}

void CUnitBrowserEntry::OnExpand()
{
    if (CUnit* unit = m_unit.ResolveUnit())
        unit->ToggleOutlinerExpanded();
}

CString FormatBaseSize(const CProvinceBuilding* building)
{
    if (building == nullptr)
        return CString();
    // A size with the raw value 4000 prints as 4; the integer division drops a fraction, so 4500
    // prints as 4 too.
    return CString::FromFixedPointDecimals(building->GetLevel(), 2) + "/" +
           CString::FromInt(building->GetSize().GetRaw() / 1000);
}

CBaseBrowserEntry::CBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province,
                                     const CProvinceBuilding* building)
    : CBrowserRow(owner, "basebrowse_entry")
{
    SetInstantText(GetWindow(), "name", province.GetName());
    // Without a building the size text is empty.
    SetInstantText(GetWindow(), "size", FormatBaseSize(building));
}

CNavalBaseBrowserEntry::CNavalBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province)
    : CBaseBrowserEntry(owner, province, province.GetNavalBaseBuilding())
{
}

CAirBaseBrowserEntry::CAirBaseBrowserEntry(TInGameViewOwner& owner, const CProvince& province)
    : CBaseBrowserEntry(owner, province, province.GetAirBaseBuilding())
{
}
