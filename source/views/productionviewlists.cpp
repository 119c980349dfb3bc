// The production screen's lists, rebuilt whole when their row count no
// longer matches the model, keeping the scroll position.
#include "source/views/productionview.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/convoy.h"
#include "source/views/convoydetails.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/productionrows.h"

namespace
{

// The position of the list's scroll bar; -1 without one.
float GetScrollValue(const CGuiListbox& list)
{
    const CScrollbar* bar = list.GetScrollbar();
    return bar != nullptr ? bar->GetValue() : -1.0f;
}

void SetScrollValue(CGuiListbox& list, float value)
{
    if (CScrollbar* bar = list.GetScrollbar(); bar != nullptr && value > -1.0f)
        bar->SetValue(value, true);
}

// Every trade route of the country with another, in the order of the
// country list.
template <class TVisit>
void ForEachTradeRoute(const CCountry& country, TVisit visit)
{
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        const CCountry* other = countries.GetCountry(index);
        if (other == nullptr || other == &country)
            continue;
        const CDiplomacyStatus* relation = country.GetRelation(other->GetCountryTag());
        if (relation == nullptr)
            continue;
        for (const auto* node = relation->GetTradeRoutes().GetHead(); node; node = node->next)
            visit(*node->value);
    }
}

} // namespace

CGuiListbox* CProductionView::GetList(const char* name) const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox(name) : nullptr;
}

void CProductionView::RebuildBuildQueue()
{
    CGuiListbox* list = GetList("build_queue");
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    const float scroll = GetScrollValue(*list);
    list->DeleteAll();
    for (const auto* node = country->GetProductionQueue().GetHead(); node; node = node->next)
        list->AddItem(new CBuildQueueEntry(GetOwner().GetViewGui(), *node->value), false);
    list->Layout();
    SetScrollValue(*list, scroll);
}

void CProductionView::RebuildTradeList()
{
    CGuiListbox* list = GetList("trade_list");
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    const float scroll = GetScrollValue(*list);
    list->DeleteAll();
    ForEachTradeRoute(*country, [this, list](const CTradeRoute& route) {
        list->AddItem(new CTradeItem(GetOwner().GetViewGui(), route), false);
    });
    list->Layout();
    SetScrollValue(*list, scroll);
}

int CProductionView::CountTradeRoutes(const CCountry& country) const
{
    int count = 0;
    ForEachTradeRoute(country, [&count](const CTradeRoute&) { ++count; });
    return count;
}

// Until the AI's production needs come, the country has none.
int CProductionView::CountAINeeds(const CCountry&) const
{
    return 0;
}

void CProductionView::RebuildAINeedList()
{
    if (CGuiListbox* list = GetList("ai_need_queue"))
        list->DeleteAll();
}

void CProductionView::RebuildConvoyQueue()
{
    CGuiListbox* list = GetList("convoy_queue");
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    const float scroll = GetScrollValue(*list);
    list->DeleteAll();
    for (const auto* node = country->GetConvoys().GetHead(); node; node = node->next)
        list->AddItem(new CConvoyEntry(GetOwner().GetViewGui(), *node->value, *m_convoyDetails), false);
    list->Layout();
    SetScrollValue(*list, scroll);
}
