#include "source/views/diplomacy/browseritem.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/nameorempty.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/diplomacy/expeditionaryforcedialog.h"
#include "source/views/widgetstate.h"

CBrowserItem::CBrowserItem(CKovIdler& idler, CExpeditionaryForceDialog& dialog, CUnit& unit, int depth)
    : CStandardlistboxItem(idler.GetGui(), nullptr, "expedition_entry"), m_unit(&unit, unit.GetName()),
      m_dialog(&dialog), m_depth(depth), m_indent(depth * ReadPosition(idler.GetGui(), "browser_offset").x),
      m_expandGlue(this, &CBrowserItem::OnExpand),
      m_checkGlue(this, nullptr, &CBrowserItem::OnChecked, &CBrowserItem::OnUnchecked)
{
    m_expand = GetWindow() != nullptr ? GetWindow()->GetButton("expand") : nullptr;
    if (m_expand != nullptr)
        m_expand->AddObserver(&m_expandGlue);
    if (CCheckBox* box = GetSelectBox())
        box->AddObserver(&m_checkGlue);
    SetInstantText(GetWindow(), "name", unit.GetName());
    SetInstantText(GetWindow(), "location", NameOrEmpty(unit.GetLocationProvince()));
    if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + unit.GetCounterTypeKey());
    SetIconValue(FindIcon(GetWindow(), "counter_size"), unit.GetEchelonSize() + 1);
    Update();
}

CBrowserItem::~CBrowserItem()
{
    ReleaseWindow();
}

// A GUI torn down releases every listbox's rows before it deletes the
// widgets, so the row lets go of its window's buttons then.
void CBrowserItem::ReleaseWindow()
{
    if (m_expand != nullptr)
        m_expand->RemoveObserver(&m_expandGlue);
    m_expand = nullptr;
    if (CCheckBox* box = GetSelectBox())
        box->RemoveObserver(&m_checkGlue);
    CStandardlistboxItem::ReleaseWindow();
}

CCheckBox* CBrowserItem::GetSelectBox() const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox("select_frame") : nullptr;
}

CUnit* CBrowserItem::ResolveUnit()
{
    return m_unit.ResolveUnit();
}

bool CBrowserItem::IsChecked() const
{
    const CCheckBox* box = GetSelectBox();
    return box != nullptr && box->IsChecked();
}

void CBrowserItem::Update()
{
    const CUnit* unit = ResolveUnit();
    CFixedWindow* window = GetWindow();
    if (unit == nullptr || !unit->IsArmy() || window == nullptr)
        return;
    const bool expandable = !unit->GetChildren().IsEmpty();
    if (m_expand != nullptr && m_expand->IsDisabled() == expandable)
        SetWidgetEnabled(m_expand, expandable);
    const CPoint<int> at = window->GetPosition();
    if (at.x != m_indent)
        window->SetPosition({m_indent, at.y});
}

void CBrowserItem::OnExpand()
{
    if (CUnit* unit = ResolveUnit())
        unit->ToggleOutlinerExpanded();
}

void CBrowserItem::OnChecked()
{
    if (ResolveUnit() != nullptr)
        m_dialog->SelectUnit(*this, true);
}

void CBrowserItem::OnUnchecked()
{
    if (ResolveUnit() == nullptr)
        return;
    m_dialog->DeselectUnit(*this, true);
    Uncheck();
}

void CBrowserItem::Check()
{
    if (CCheckBox* box = GetSelectBox())
        box->SetCheckedQuiet();
}

void CBrowserItem::Uncheck()
{
    CCheckBox* box = GetSelectBox();
    if (box != nullptr && box->IsChecked())
        box->SetUncheckedQuiet();
}
