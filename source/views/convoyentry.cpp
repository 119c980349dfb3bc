/*
 * Draws one row of a convoy list and hands its convoy to the shared details window when clicked.
 * The row stores only the convoy's identity, and the click, the refresh and the tooltip each start
 * with FindConvoy and do nothing with a convoy that is gone. Refresh redraws the coloured texts
 * and the goods icons, while the tooltip is put together anew at each call.
 */
#include "source/views/convoyentry.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/id.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/map/province.h"
#include "source/views/convoydetails.h"
#include "source/views/ingameviewowner.h"
#include "source/views/percenttext.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kRowType = "convoy_entry";

struct CGoodsIcon
{
    const char* name;
    int goods;
};

// Money has no icon.
const CGoodsIcon kGoodsIcons[] = {
    {"icon_oil_mini", kGoodsCrudeOil}, {"icon_metal_mini", kGoodsMetal}, {"icon_energy_mini", kGoodsEnergy},
    {"icon_raremat_mini", kGoodsRareMaterials}, {"icon_fuel_mini", kGoodsFuel}, {"icon_supplies_mini", kGoodsSupplies},
};

} // namespace

// An invalid route is red whatever its efficiency. Otherwise a raw value of 1000 is full
// efficiency: 1000 gives green, 999 yellow.
const char* GetConvoyRouteColour(bool validRoute, const CFixedPoint& efficiency)
{
    if (!validRoute)
        return "\xA7R";
    return efficiency.GetRaw() >= 1000 ? "\xA7G" : "\xA7Y";
}

CConvoyEntry::CConvoyEntry(TInGameViewOwner& owner, CConvoyDetails& details, const CConvoy& convoy)
    : CButtonRow(owner.GetViewGui(), kRowType, "select"), m_details(details), m_convoy(convoy.GetID())
{
    // Fills the row at once, so that it is not blank until the first refresh of the list.
    Refresh();
}

// The cast gives null both when nothing has this identity any more and when the object found is
// not a convoy.
CConvoy* CConvoyEntry::FindConvoy() const
{
    return dynamic_cast<CConvoy*>(LookupPersistentObject(m_convoy));
}

void CConvoyEntry::Select()
{
    if (CConvoy* convoy = FindConvoy()) {
        // The convoy is set before Show, because Show reads the goods boxes from the convoy the
        // window holds.
        m_details.SetConvoy(*convoy);
        m_details.Show();
    }
}

void CConvoyEntry::Refresh()
{
    const CConvoy* convoy = FindConvoy();
    if (convoy == nullptr || GetWindow() == nullptr)
        return;
    RefreshTexts(*convoy);
    RefreshGoods(*convoy);
}

void CConvoyEntry::RefreshTexts(const CConvoy& convoy)
{
    // The mark colours the text after it, so both texts begin with it.
    const CString colour = GetConvoyRouteColour(convoy.IsValidRoute(), convoy.GetEfficiency());
    SetText("convoy_name", colour + NameOrEmpty(convoy.GetStartProvince()) + " - " +
                               NameOrEmpty(convoy.GetEndProvince()));
    SetText("num_convoys", colour + CString::FromInt(convoy.GetTransports()) + "/" +
                               CString::FromInt(convoy.GetCapacity()));
}

void CConvoyEntry::RefreshGoods(const CConvoy& convoy)
{
    // An icon follows the order to ship the goods, not the amount moved. It can show while the
    // tooltip, which goes by the daily amounts, has no line for the same goods.
    for (const CGoodsIcon& icon : kGoodsIcons)
        SetWidgetVisible(GetWindow()->GetIcon(icon.name), convoy.IsShipped(icon.goods));
}

CTextLine CConvoyEntry::GetTooltipText(const CGuiObject*) const
{
    CTextLine line;
    const CConvoy* convoy = FindConvoy();
    if (convoy == nullptr)
        return line;
    const CGoodsPool& daily = convoy->GetDaily();
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        // Goods with a daily amount of zero or less get no line.
        if (daily.Get(goods) > CFixedPoint())
            line.text += GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONV_SHIP_IRO",
                                          {{"NAME", GetGoodsKey(goods)},
                                           {"VALUE", CString::FromFixedPointDecimals(daily.Get(goods), 1)}});
    }
    // This test has to come before the efficiency is added, since after that the text is no longer
    // empty and an idle convoy would not be named as such.
    if (line.text.IsEmpty())
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_CONVOY_SHIP");
    line.text += GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONV_EFF_IRO", "EFF",
                                  GetPercentText(convoy->GetEfficiency(), 1));
    return line;
}
