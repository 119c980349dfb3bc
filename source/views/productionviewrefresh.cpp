// The production screen's per-frame refresh: the goods, the ships, the
// buttons, the sliders, then the open child window or the lists.
#include "source/views/productionview.h"

#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/country/country.h"
#include "source/country/slidercommands.h"
#include "source/economy/construction.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/views/airbuilder.h"
#include "source/views/brigadebuilder.h"
#include "source/views/capitalbuttons.h"
#include "source/views/confirmbuild.h"
#include "source/views/convoydetails.h"
#include "source/views/convoysettings.h"
#include "source/views/divisiondesigner.h"
#include "source/views/economyslider.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/aineedentry.h"
#include "source/views/buildqueueentry.h"
#include "source/views/convoyentry.h"
#include "source/views/tradeitem.h"
#include "source/views/shipbuilder.h"
#include "source/views/widgetstate.h"

namespace
{

// Ties the name of a text box in the main window to the goods index whose figures it shows;
// RefreshResources walks the table once per refresh.
struct CResourceWidget
{
    const char* name;
    int goods;
};

const CResourceWidget kResources[] = {
    {"energy_value", kGoodsEnergy}, {"metal_value", kGoodsMetal},   {"rm_value", kGoodsRareMaterials},
    {"oil_value", kGoodsCrudeOil},  {"fuel_value", kGoodsFuel},     {"supplies_value", kGoodsSupplies},
    {"money_value", kGoodsMoney},
};

// A name the window doesn't hold is skipped, so a layout may leave out a box without stopping the
// refresh of the others.
void SetInstantText(const CFixedWindow& window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window.GetInstantTextBox(name))
        box->SetText(text);
}

// "12 (+3)" while more are being built, else "12".
CString GetShipsText(int owned, int building)
{
    // With 12 owned and 3 in the queue the result is "12 (+3)"; a zero count leaves out the
    // brackets altogether.
    CString text = CString::FromInt(owned);
    if (building != 0)
        text += CString(" (+") + CString::FromInt(building) + ")";
    return text;
}

// Each row of the list, of the row class, refreshed.
template <class TRow>
void RefreshRows(const CGuiListbox& list)
{
    // The cast passes over rows of another class, so a mixed list is harmless here. Rows are
    // refreshed in place, which keeps the scroll position without further work.
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next) {
        if (auto* row = dynamic_cast<TRow*>(node->value))
            row->Refresh();
    }
}

} // namespace

CString GetResourceText(CFixedPoint stock, CFixedPoint income, CFixedPoint expense)
{
    // The hex escape ends at the colour letter only because Y, R, G and W are not hex digits. A
    // letter from A to F, or a digit, would be read as part of the escape, so such a code needs
    // its string split.
    CString colour("\xA7Y");
    // Only a surplus needs its sign written out: a deficit gets its minus from the subtraction,
    // and an even balance stays yellow without a sign.
    if (expense > income)
        colour = "\xA7R";
    else if (expense < income)
        colour = "\xA7G+";
    return CString::FromFixedPointDecimals(stock, 0) + "(" + colour +
           CString::FromFixedPointDecimals(income - expense, 1) + "\xA7W)";
}

// The checks here cover the helpers below, which use the country and the main window without
// testing them again. The lists are touched only when no child window has taken their place.
void CProductionView::Refresh()
{
    CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || GetMainWindow() == nullptr)
        return;
    RefreshResources(*country);
    RefreshShips(*country);
    RefreshButtons(*country);
    RefreshSliders(*country);
    if (!RefreshChildWindows())
        RefreshLists(*country);
}

void CProductionView::RefreshResources(CCountry& country)
{
    // A country without a pool shows a stock of zero, while income and expense are still asked of
    // the country.
    const CGoodsPool* pool = country.GetPool();
    for (const CResourceWidget& resource : kResources) {
        const CFixedPoint stock = pool != nullptr ? pool->Get(resource.goods) : CFixedPoint();
        SetInstantText(*GetMainWindow(), resource.name,
                       GetResourceText(stock, country.GetDailyIncome(resource.goods),
                                       country.GetDailyExpense(resource.goods)));
    }
    SetInstantText(*GetMainWindow(), "nukes_value", CString::FromFixedPointDecimals(country.GetNukes(), 2));
    if (CTextBox* ic = GetMainWindow()->GetTextBox("ic_value"))
        ic->SetText(CString::FromInt(country.GetTotalIC()));
}

// Counts ships still in production by walking the queue; entries of other kinds fail the cast and
// are skipped. An order of size 3, at 2 ships per piece, adds 6 to its own kind.
void CProductionView::RefreshShips(const CCountry& country)
{
    const int batch = CConvoyConstruction::GetShipsPerPiece();
    int transports = 0;
    int escorts = 0;
    for (const auto* node = country.GetProductionQueue().GetHead(); node; node = node->next) {
        const auto* item = dynamic_cast<const CConvoyConstruction*>(node->value);
        // The conditional yields the counter itself, not a copy, so the addition lands in either
        // escorts or transports.
        if (item == nullptr)
            continue;
        (item->IsEscort() ? escorts : transports) += batch * item->GetSize();
    }
    SetInstantText(*GetMainWindow(), "transports_value", GetShipsText(country.GetTransports(), transports));
    SetInstantText(*GetMainWindow(), "escorts_value", GetShipsText(country.GetEscorts(), escorts));
}

// Buttons follow the technology status on each refresh, so a newly available building or escort
// unlocks without the screen being reopened.
void CProductionView::RefreshButtons(const CCountry& country)
{
    const CTechnologyStatus& technology = country.GetTechnologyStatus();
    SetWidgetEnabled(GetMainWindow()->FindChild("escort"), technology.AllowsEscorts());
    ForEachCapitalButton(*GetMainWindow(), [&technology](const CBuilding& building, TButton& button) {
        SetWidgetEnabled(&button, technology.IsBuildingAvailable(building));
    });
}

void CProductionView::RefreshSliders(const CCountry& country)
{
    const auto total = static_cast<float>(country.GetTotalIC());
    // The maximum is pushed to the sliders only when the total has changed. The float comparison
    // is dependable because both sides come from the same integer conversion.
    if (total != m_totalIc) {
        m_totalIc = total;
        for (auto* node = m_sliders.GetHead(); node; node = node->next)
            node->value->SetMaxValue(total);
    }
    // BalanceSliders takes a vector, so the list is copied in head order as plain pointers;
    // m_sliders keeps the sliders. Balancing comes after the new maximum is set, so that it works
    // with the current limits.
    std::vector<CEconomySlider*> headFirst;
    for (auto* node = m_sliders.GetHead(); node; node = node->next)
        headFirst.push_back(node->value);
    BalanceSliders(headFirst);
    StoreLocks(country);
}

// The locks reach the country through commands; each change goes once.
void CProductionView::StoreLocks(const CCountry& country)
{
    // The position in the slider list is also the index into m_storedLocks and the number sent in
    // the command, so the order of the sliders must match on all three sides.
    int position = 0;
    for (auto* node = m_sliders.GetHead(); node; node = node->next, ++position) {
        const bool locked = node->value->IsLocked();
        // A slider without a stored entry is passed over, which also keeps the index within the
        // vector.
        if (position >= static_cast<int>(m_storedLocks.size()) || m_storedLocks[position] == locked)
            continue;
        // The new state is remembered before the command is posted, so the next refresh sees no
        // difference and does not post it again.
        m_storedLocks[position] = locked;
        GetOwner().PostViewCommand(new CSetSliderLockCommand(country.GetCountryTag(), position, locked));
    }
}

// An open builder or confirmation takes the place of the lists.
bool CProductionView::RefreshChildWindows()
{
    // The confirmation comes before the builders, so it is the one refreshed if both are open.
    // When its Refresh returns true it is destroyed, yet the method still returns true: the lists
    // come back on the next refresh.
    if (m_confirm != nullptr) {
        SetListsVisible(false);
        if (m_confirm->Refresh())
            m_confirm.reset();
        return true;
    }
    if (m_shipBuilder->IsVisible()) {
        SetListsVisible(false);
        m_shipBuilder->Refresh();
        return true;
    }
    // Both builders are handled through their common base, the air builder first; the first
    // visible one ends the search.
    CUnitTypeBuilder* builders[] = {m_airBuilder.get(), m_brigadeBuilder.get()};
    for (CUnitTypeBuilder* builder : builders) {
        if (builder->IsVisible()) {
            SetListsVisible(false);
            builder->Refresh();
            return true;
        }
    }
    if (!m_divisionDesigner->IsVisible())
        return false;
    SetListsVisible(false);
    m_divisionDesigner->Refresh();
    return true;
}

// Only these two lists give way to a child window; the trade and convoy lists keep their
// visibility. Show and Hide are called only on a real change.
void CProductionView::SetListsVisible(bool visible)
{
    for (const char* name : {"build_queue", "ai_need_queue"}) {
        CGuiListbox* list = GetList(name);
        if (list == nullptr || list->IsVisible() == visible)
            continue;
        visible ? list->Show() : list->Hide();
    }
}

// Equal counts mean the rows can be refreshed in place; otherwise the list is rebuilt. Three rows
// against a queue of four, for example, lead to RebuildBuildQueue.
void CProductionView::RefreshLists(const CCountry& country)
{
    SetListsVisible(true);
    if (CGuiListbox* needs = GetList("ai_need_queue")) {
        if (needs->GetRowCount() == CountAINeeds(country))
            RefreshRows<CAINeedEntry>(*needs);
        else
            RebuildAINeedList();
    }
    if (CGuiListbox* queue = GetList("build_queue")) {
        if (queue->GetRowCount() == country.GetProductionQueue().GetSize())
            RefreshRows<CBuildQueueEntry>(*queue);
        else
            RebuildBuildQueue();
    }
    if (CGuiListbox* trade = GetList("trade_list")) {
        RefreshRows<CTradeItem>(*trade);
        if (CountTradeRoutes(country) != trade->GetRowCount())
            RebuildTradeList();
    }
    CGuiListbox* convoys = GetList("convoy_queue");
    if (convoys != nullptr && convoys->GetRowCount() != country.GetConvoys().GetSize())
        RebuildConvoyQueue();
    if (m_convoySettings->IsVisible())
        m_convoySettings->Refresh();
    if (m_convoyDetails->IsVisible())
        m_convoyDetails->Refresh();
    // The pointer still holds after a rebuild, which empties and refills the same list box. Rows
    // whose window is hidden are left out of the refresh.
    if (convoys != nullptr) {
        for (const auto* node = convoys->GetRows().GetHead(); node; node = node->next) {
            auto* row = dynamic_cast<CConvoyEntry*>(node->value);
            if (row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->IsVisible())
                row->Refresh();
        }
    }
}
