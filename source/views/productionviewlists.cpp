// The production screen's lists, rebuilt whole when their row count no
// longer matches the model, keeping the scroll position.
#include "source/views/productionview.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/tokens/id.h"
#include "source/ai/kovai.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/convoy.h"
#include "source/views/aineedentry.h"
#include "source/views/buildqueueentry.h"
#include "source/views/convoydetails.h"
#include "source/views/convoyentry.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/tradeitem.h"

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
// country list, with its place among the pair's routes.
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
        int place = 0;
        for (const auto* node = relation->GetTradeRoutes().GetHead(); node; node = node->next)
            visit(*node->value, place++);
    }
}

// The AI's production needs of the country; none without an AI.
const std::vector<CProductionNeed>* GetProductionNeeds(const CCountry& country)
{
    const CKovAI* ai = country.GetAI();
    return ai != nullptr ? &ai->GetProductionNeeds() : nullptr;
}

// Empties the list of the player's country and fills it again, keeping its
// scroll position.
template <class TFill>
void RebuildRows(CGuiListbox* list, TFill fill)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    const float scroll = GetScrollValue(*list);
    list->DeleteAll();
    fill(*list, *country);
    list->Layout();
    SetScrollValue(*list, scroll);
}

} // namespace

CGuiListbox* CProductionView::GetList(const char* name) const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox(name) : nullptr;
}

void CProductionView::RebuildBuildQueue()
{
    RebuildRows(GetList("build_queue"), [this](CGuiListbox& list, const CCountry& country) {
        for (const auto* node = country.GetProductionQueue().GetHead(); node; node = node->next)
            list.AddItem(new CBuildQueueEntry(GetOwner(), *node->value), false);
    });
}

void CProductionView::RebuildTradeList()
{
    RebuildRows(GetList("trade_list"), [this](CGuiListbox& list, const CCountry& country) {
        ForEachTradeRoute(country, [this, &list](const CTradeRoute& route, int place) {
            list.AddItem(new CTradeItem(GetOwner(), route, place), false);
        });
    });
}

int CProductionView::CountTradeRoutes(const CCountry& country) const
{
    int count = 0;
    ForEachTradeRoute(country, [&count](const CTradeRoute&, int) { ++count; });
    return count;
}

int CProductionView::CountAINeeds(const CCountry& country) const
{
    const std::vector<CProductionNeed>* needs = GetProductionNeeds(country);
    return needs != nullptr ? static_cast<int>(needs->size()) : 0;
}

// A need whose unit is gone gets no row; the counts then differ and the
// list is built again each frame until the AI drops it.
void CProductionView::RebuildAINeedList()
{
    RebuildRows(GetList("ai_need_queue"), [this](CGuiListbox& list, const CCountry& country) {
        const std::vector<CProductionNeed>* needs = GetProductionNeeds(country);
        for (std::size_t index = 0; needs != nullptr && index < needs->size(); ++index) {
            if (LookupPersistentObject((*needs)[index].unit) != nullptr)
                list.AddItem(new CAINeedEntry(GetOwner(), (*needs)[index]), false);
        }
    });
}

void CProductionView::RebuildConvoyQueue()
{
    RebuildRows(GetList("convoy_queue"), [this](CGuiListbox& list, const CCountry& country) {
        for (const auto* node = country.GetConvoys().GetHead(); node; node = node->next)
            list.AddItem(new CConvoyEntry(GetOwner(), *m_convoyDetails, *node->value), false);
    });
}

// The rows go before the windows they hang in.
void CProductionView::DeleteListRows()
{
    for (const char* name : {"build_queue", "ai_need_queue", "convoy_queue", "trade_list"}) {
        if (CGuiListbox* list = GetList(name))
            list->DeleteAll();
    }
}
