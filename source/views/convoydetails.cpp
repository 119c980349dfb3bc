/*
 * Shows one convoy's route, ships and daily goods, and turns clicks on its widgets into commands.
 * SetConvoy chooses the convoy and Show then loads the goods boxes from it. Refresh renews the
 * figures and the enabled state of the buttons, but leaves the ticks alone. The handlers never
 * change the convoy themselves: each one looks it up again through m_convoy and posts a command to
 * the owner. The table kGoods ties a kind of goods to its check box and its value text for all the
 * methods that go through the goods.
 */
#include "source/views/convoydetails.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/economy/goodspool.h"
#include "source/map/province.h"
#include "source/views/ingameviewowner.h"
#include "source/views/widgetstate.h"

namespace
{

struct CGoodsWidgets
{
    int goods;
    const char* checkBox;
    const char* value;
};

// Money is never shipped by a convoy, so it has no widgets.
const CGoodsWidgets kGoods[] = {
    {kGoodsSupplies, "ship_supplies", "supplies_value"}, {kGoodsFuel, "ship_fuel", "fuel_value"},
    {kGoodsCrudeOil, "ship_oil", "oil_value"},           {kGoodsMetal, "ship_metal", "metal_value"},
    {kGoodsEnergy, "ship_energy", "energy_value"},       {kGoodsRareMaterials, "ship_raremat", "raremat_value"},
};

// A missing province gives an empty name, which clears the text instead of leaving the last
// convoy's.
CString GetProvinceName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : CString();
}

// Counts by the state of the route, not by the ships: a convoy on a valid route counts even with
// no transports.
int CountValidRoutes(const CCountry& country)
{
    int count = 0;
    for (const auto* node = country.GetConvoys().GetHead(); node; node = node->next) {
        if (node->value->IsValidRoute())
            ++count;
    }
    return count;
}

} // namespace

// The window is built in the body, once the glue members are constructed, because BindWidgets
// hands out their addresses. A call from the base constructor could not reach this class's
// BindWidgets either.
CConvoyDetails::CConvoyDetails(TInGameViewOwner& owner, const CString& windowType)
    : CChildWindow(owner, windowType), m_closeGlue(this, &CConvoyDetails::Hide), m_cancelGlue(this, &CConvoyDetails::OnCancel),
      m_escortsPlusGlue(this, &CConvoyDetails::OnEscortsPlus),
      m_escortsMinusGlue(this, &CConvoyDetails::OnEscortsMinus),
      m_transportsPlusGlue(this, &CConvoyDetails::OnTransportsPlus),
      m_transportsMinusGlue(this, &CConvoyDetails::OnTransportsMinus),
      m_goodsGlue(this, nullptr, &CConvoyDetails::OnGoodsChanged, &CConvoyDetails::OnGoodsChanged)
{
    BuildWindow();
}

void CConvoyDetails::BindWidgets(CFixedWindow& window)
{
    const std::pair<const char*, CButtonObserverGlue<CConvoyDetails>*> buttons[] = {
        {"close", &m_closeGlue},
        {"cancel", &m_cancelGlue},
        {"escorts_plus", &m_escortsPlusGlue},
        {"escorts_minus", &m_escortsMinusGlue},
        {"transports_plus", &m_transportsPlusGlue},
        {"transports_minus", &m_transportsMinusGlue},
    };
    // A button the window type lacks is skipped, and the others still work.
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = window.GetButton(name))
            button->AddObserver(glue);
    }
    // One glue watches all six boxes, so its handler cannot tell which of them changed and reads
    // them all.
    for (const CGoodsWidgets& goods : kGoods) {
        if (CCheckBox* box = window.GetCheckBox(goods.checkBox))
            box->AddObserver(&m_goodsGlue);
    }
}

// Only the reference changes here. Show has to follow, or the goods boxes keep the ticks of the
// convoy before.
void CConvoyDetails::SetConvoy(CConvoy& convoy)
{
    m_convoy = CRef(&convoy);
}

CConvoy* CConvoyDetails::ResolveConvoy()
{
    return m_convoy.ResolveAs<CConvoy>();
}

// The check boxes take the convoy's goods quietly: only the player's clicks
// post a change.
void CConvoyDetails::Show()
{
    // Refresh sets m_gone when a convoy is lost and nothing else clears it, so without this line
    // the window would hide again at the first refresh with a new convoy.
    m_gone = false;
    CChildWindow::Show();
    const CConvoy* convoy = ResolveConvoy();
    if (convoy == nullptr || GetWindow() == nullptr)
        return;
    for (const CGoodsWidgets& goods : kGoods) {
        if (CCheckBox* box = GetWindow()->GetCheckBox(goods.checkBox))
            convoy->IsShipped(goods.goods) ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
    }
}

// The window hides even when the convoy is already gone and there is nothing to post.
void CConvoyDetails::OnCancel()
{
    if (CConvoy* convoy = ResolveConvoy())
        GetOwner().PostViewCommand(new CCancelConvoyCommand(*convoy));
    Hide();
}

// The amount is a change and not a new total: the four buttons send 1 or -1. No range is checked
// here; RefreshButtons disables a button at the end of its range.
void CConvoyDetails::PostShips(bool escorts, int amount)
{
    CConvoy* convoy = ResolveConvoy();
    if (convoy == nullptr)
        return;
    if (escorts)
        GetOwner().PostViewCommand(new CChangeEscortsInConvoyCommand(*convoy, amount));
    else
        GetOwner().PostViewCommand(new CChangeTransportsInConvoyCommand(*convoy, amount));
}

void CConvoyDetails::OnGoodsChanged()
{
    CConvoy* convoy = ResolveConvoy();
    if (convoy == nullptr || GetWindow() == nullptr)
        return;
    // The command takes one flag for each kind of goods, indexed by kind. All start at 0, so that
    // SetAt has a slot to write and money, which has no box, stays 0. With only fuel and metal
    // ticked, those two slots hold 1 and the rest 0.
    CArray<int> flags;
    for (int goods = 0; goods < kGoodsCount; ++goods)
        flags.Add(0);
    for (const CGoodsWidgets& goods : kGoods) {
        const CCheckBox* box = GetWindow()->GetCheckBox(goods.checkBox);
        // A box that is missing from the window counts as not ticked.
        flags.SetAt(goods.goods, box != nullptr && box->IsChecked() ? 1 : 0);
    }
    GetOwner().PostViewCommand(new CChangeResourcesInConvoyCommand(*convoy, flags));
}

void CConvoyDetails::Refresh()
{
    const CConvoy* convoy = ResolveConvoy();
    // The loss is remembered until the next Show, so the window goes on hiding at each refresh.
    if (convoy == nullptr)
        m_gone = true;
    if (convoy != nullptr && GetWindow() != nullptr) {
        RefreshFigures(*convoy);
        RefreshButtons(*convoy);
        RefreshGoods(*convoy);
    }
    if (m_gone)
        Hide();
}

void CConvoyDetails::RefreshFigures(const CConvoy& convoy)
{
    const CCountry* owner = convoy.GetCountryTag().GetCountry();
    // Without an owner the two lines about the whole fleet keep their last text; the convoy's own
    // figures below are still renewed.
    if (owner != nullptr) {
        SetText("convoys_running",
                GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONVOYS_RUNNING",
                                 {{"ACTIVE", CString::FromInt(CountValidRoutes(*owner))},
                                  {"TOTAL", CString::FromInt(owner->GetConvoys().GetSize())}}));
        SetText("convoys_available", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONVOYS_AVAIL",
                                                      {{"TRA", CString::FromInt(owner->GetTransports())},
                                                       {"ESC", CString::FromInt(owner->GetEscorts())}}));
    }
    // Ships assigned against ships the route can use: 3 transports on a route with a capacity of 5
    // read "3/5".
    SetText("transports_value",
            CString::FromInt(convoy.GetTransports()) + "/" + CString::FromInt(convoy.GetCapacity()));
    SetText("escorts_value", CString::FromInt(convoy.GetEscorts()));
    SetText("from_name", GetProvinceName(convoy.GetStartProvince()));
    SetText("to_name", GetProvinceName(convoy.GetEndProvince()));
    for (const CGoodsWidgets& goods : kGoods)
        SetText(goods.value, CString::FromFixedPointDecimals(convoy.GetDaily().Get(goods.goods), 0));
}

// Ships are added from the owner's free pool, so without an owner both plus buttons are off while
// the minus buttons still follow the convoy. Transports also stop at the route's capacity: with 5
// of 5 assigned, the plus button is off even if 10 are free. Escorts have no such limit.
void CConvoyDetails::RefreshButtons(const CConvoy& convoy)
{
    const CCountry* owner = convoy.GetCountryTag().GetCountry();
    const int freeTransports = owner != nullptr ? owner->GetTransports() : 0;
    const int freeEscorts = owner != nullptr ? owner->GetEscorts() : 0;
    SetEnabled("transports_minus", convoy.GetTransports() > 0);
    SetEnabled("escorts_minus", convoy.GetEscorts() > 0);
    SetEnabled("escorts_plus", freeEscorts > 0);
    SetEnabled("transports_plus", freeTransports > 0 && convoy.GetTransports() < convoy.GetCapacity());
}

// A trade route's convoy carries what the agreement says, and goes only
// with the agreement.
void CConvoyDetails::RefreshGoods(const CConvoy& convoy)
{
    // This covers the goods and the cancel button only. The ship buttons stay with RefreshButtons,
    // so the player can still change the ships of a trade route's convoy.
    const bool own = !convoy.IsForTradeRoute();
    for (const CGoodsWidgets& goods : kGoods)
        SetEnabled(goods.checkBox, own);
    SetEnabled("cancel", own);
}

// GetWindow is used unchecked here and in SetEnabled; Refresh makes sure there is a window before
// it calls the methods that use them.
void CConvoyDetails::SetText(const char* name, const CString& text) const
{
    if (CInstantTextBox* box = GetWindow()->GetInstantTextBox(name))
        box->SetText(text);
}

void CConvoyDetails::SetEnabled(const char* name, bool enabled) const
{
    // Goods boxes are found as check boxes; the names of buttons find none and fall through to
    // FindChild.
    CGuiObject* box = GetWindow()->GetCheckBox(name);
    SetWidgetEnabled(box != nullptr ? box : GetWindow()->FindChild(name), enabled);
}
