#include "source/views/diplomacy/countrylistitem.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"

const char* const kResourceIcons[7] = {"icon_supplies", "icon_fuel",   "icon_money",  "icon_oil",
                                       "icon_metal",    "icon_energy", "icon_raremet"};

namespace
{

CString PlayerThreatText(const CCountryTag& country)
{
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CDiplomacyStatus* status = player != nullptr ? player->GetRelation(country) : nullptr;
    return CString::FromFixedPointDecimals(status != nullptr ? status->GetThreat() : CFixedPoint(), 1);
}

} // namespace

CCountrylistItem::CCountrylistItem(CGui* gui, const CCountryTag& country, CDiplomacyView* view)
    : CStandardlistboxItem(gui, nullptr, "diplomatic_country_entry"), m_country(country), m_view(view),
      m_checkGlue(this, nullptr, &CCountrylistItem::OnClick), m_buttonGlue(this, &CCountrylistItem::OnClick)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* flag = window->GetButton("country_icon"))
        flag->AddObserver(&m_buttonGlue);
    if (CCheckBox* box = window->GetCheckBox("country_button"))
        box->AddObserver(&m_checkGlue);
    ShowCountryWidgets();
}

CCountrylistItem::~CCountrylistItem()
{
    if (CFixedWindow* window = GetWindow()) {
        if (TButton* flag = window->GetButton("country_icon"))
            flag->RemoveObserver(&m_buttonGlue);
        if (CCheckBox* box = window->GetCheckBox("country_button"))
            box->RemoveObserver(&m_checkGlue);
    }
}

void CCountrylistItem::ShowCountry(const CCountryTag& country)
{
    m_country = country;
    SetSelected(false);
    ShowCountryWidgets();
}

void CCountrylistItem::ShowCountryWidgets()
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* flag = window->GetButton("country_icon")) {
        if (CGraphicalObject* object = flag->GetGraphicalObject())
            object->SetCountry(m_country.GetIndex());
    }
    if (CInstantTextBox* name = window->GetInstantTextBox("name"))
        name->SetText(m_country.GetName());
    if (CInstantTextBox* threat = window->GetInstantTextBox("threat"))
        threat->SetText(PlayerThreatText(m_country));
    UpdateResourceIcons();
}

void CCountrylistItem::UpdateResourceIcons()
{
    CFixedWindow* window = GetWindow();
    const CCountry* country = m_country.GetCountry();
    if (window == nullptr || country == nullptr)
        return;
    for (int goods = 0; goods < 7; ++goods) {
        CIcon* icon = window->GetIcon(kResourceIcons[goods]);
        if (icon == nullptr)
            continue;
        icon->Show();
        if (CGraphicalObject* object = icon->GetGraphicalObject())
            ApplyBalanceColour(*object, country->GetDailyBalance(goods));
    }
}

void CCountrylistItem::SetSelected(bool selected)
{
    COption::SetSelected(selected);
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("country_button") : nullptr)
        box->SetUncheckedQuiet();
}

bool CCountrylistItem::OwnsWidget(const CGuiObject* widget) const
{
    const CFixedWindow* window = GetWindow();
    if (window == nullptr || widget == nullptr)
        return false;
    for (const char* name : {"icon_energy", "icon_raremet", "icon_metal", "icon_oil", "icon_supplies", "icon_fuel",
                             "icon_money"}) {
        if (window->GetIcon(name) == widget)
            return true;
    }
    return false;
}

CTextLine& CCountrylistItem::GetResourceTooltip(CTextLine& line, const CGuiObject* widget) const
{
    line = CTextLine();
    const CFixedWindow* window = GetWindow();
    const CCountry* country = m_country.GetCountry();
    if (window == nullptr || country == nullptr || widget == nullptr)
        return line;
    for (int goods = 0; goods < 7; ++goods) {
        if (window->GetIcon(kResourceIcons[goods]) != widget)
            continue;
        const CBalanceText balance = DescribeDailyBalance(country->GetDailyIncome(goods) - country->GetDailyExpense(goods));
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), balance.key,
                                     {{"NAME", m_country.GetName()}, {"RES", GetGoodsKey(goods)}, {"VAL", balance.amount}});
        break;
    }
    return line;
}

void CCountrylistItem::OnClick()
{
    m_view->MarkCountryRow(this);
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("country_button") : nullptr)
        box->SetCheckedQuiet();
    m_view->SelectCountry(m_country);
}

CBalanceText DescribeDailyBalance(CFixedPoint balance)
{
    const bool deficit = balance < CFixedPoint();
    const float amount = static_cast<float>(balance.GetRaw()) / 1000.0f;
    return {deficit ? "DIP_NO_SURPLUS" : "DIP_SURPLUS", CString::FromFloatDecimals(deficit ? -amount : amount, 2)};
}

void ApplyBalanceColour(CGraphicalObject& object, CFixedPoint balance)
{
    if (balance > CFixedPoint())
        object.SetColor(CColor(1.0f, 1.0f, 1.0f, 1.0f), 0);
    else
        object.SetColor(CColor(1.0f, 0.5f, 0.5f, 1.0f), 1);
}
