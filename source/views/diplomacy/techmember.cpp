/*
 * Runs one row of the licence dialog's list. The glue passes the tick box's events to the row,
 * which hands them to the dialog together with itself; the dialog holds the choice and the run
 * counts. In the other direction, Update reads those counts and switches the box off or on by the
 * buyer's manpower. The row keeps plain pointers to the dialog and the type, so both must outlive
 * it.
 */
#include "source/views/diplomacy/techmember.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/units/subunitdefinition.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/diplomacy/licencetechnologydialog.h"

CTechMember::CTechMember(const CCountryTag& seller, const CCountryTag& buyer, CKovIdler& idler,
                         CLicenceTechnologyDialog& dialog, const CSubUnitDefinition& type)
    : CStandardlistboxItem(idler.GetGui(), nullptr, "prod_share_entry"), m_type(&type), m_dialog(&dialog),
      m_buyer(buyer), m_glue(this, nullptr, &CTechMember::OnSelect, &CTechMember::OnUntick)
{
    if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + type.GetKey());
    SetInstantText(GetWindow(), "name", GetLicenceDesignName(seller.GetCountry(), type));
    CCheckBox* box = GetSelectBox();
    if (box == nullptr)
        return;
    box->AddObserver(&m_glue);
    const CCountry* country = m_buyer.GetCountry();
    // Tests the cost of a single unit; Update takes the dialog's run counts into account.
    if (country != nullptr && country->GetManpower() < GetUnitCost())
        box->Disable();
}

// The box holds the address of a glue that is a member of this row, so it must let go before the
// row dies.
CTechMember::~CTechMember()
{
    if (CCheckBox* box = GetSelectBox())
        box->RemoveObserver(&m_glue);
}

CCheckBox* CTechMember::GetSelectBox() const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox("select_frame") : nullptr;
}

CFixedPoint CTechMember::GetUnitCost() const
{
    const CCountry* buyer = m_buyer.GetCountry();
    return buyer != nullptr ? buyer->GetBuildCostMP(*m_type, false) : CFixedPoint();
}

// The box's state is the sole record of this; a row without a box counts as not selectable.
bool CTechMember::IsSelectable() const
{
    const CCheckBox* box = GetSelectBox();
    return box != nullptr && box->GetState() != CCheckBox::STATE_DISABLED;
}

void CTechMember::Update()
{
    CCheckBox* box = GetSelectBox();
    const CCountry* buyer = m_buyer.GetCountry();
    if (box == nullptr || buyer == nullptr)
        return;
    // At a unit cost of 2, 3 serial and 4 parallel runs need 24: holding 20 disables the box and
    // holding 30 enables it. Holding exactly 24 leaves 0, which matches neither test below and
    // keeps the box as it is.
    const std::int64_t left = GetManpowerLeftRaw(buyer->GetManpower(), GetUnitCost(), m_dialog->GetSerialRuns(),
                                                 m_dialog->GetParallelRuns());
    if (left < 0 && IsSelectable())
        box->Disable();
    else if (left > 0 && !IsSelectable())
        box->Enable();
}

void CTechMember::OnSelect()
{
    m_dialog->SelectMember(*this);
}

void CTechMember::OnUntick()
{
    m_dialog->UnselectMember(*this);
}

void CTechMember::Deselect()
{
    CCheckBox* box = GetSelectBox();
    // The quiet call keeps the change from coming back through OnUntick, which would make the
    // dialog treat it as the player dropping the type.
    if (box != nullptr && box->IsChecked())
        box->SetUncheckedQuiet();
}

CTextLine CTechMember::GetTooltip() const
{
    CTextLine line;
    // A row that cannot be chosen shows the manpower cost of one unit, not of all the runs, in
    // place of the type's name.
    line.text = IsSelectable() ? m_type->GetName()
                               : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUYLICENCE_MPCOST", "COST",
                                                  CString::FromFixedPointDecimals(GetUnitCost(), 1));
    line.second = m_type->GetStatisticsText(CString(), false);
    return line;
}
