#pragma once

#include <array>
#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/kovdialog.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"

class CGuiObject;
class CIcon;
class CTradeRoute;
class TInGameViewOwner;

// One picture of a goods in a trade row's box, in a small window of its own.
class CTradeGoods : public CStandardlistboxItem
{
public:
    CTradeGoods(CGui* gui, C2dObject* parent, int goods);

    int GetGoods() const { return m_goods; }
    // Whether the widget is this element's picture.
    bool IsPicture(const CGuiObject* widget) const;
    const CIcon* GetPicture() const { return m_picture; }

private:
    int m_goods;
    CIcon* m_picture = nullptr;
};

// A trade agreement of the player's country: the partner, the goods it sends
// (in "purchase_box") and receives (in "sales_box"), and a mark while the
// route is inactive. The row keeps the route's two countries and its place
// among their routes, and finds it again on each use: a route that ended
// leaves an inert row until the list is rebuilt.
class CTradeItem : public CStandardlistboxItem
{
public:
    CTradeItem(TInGameViewOwner& owner, const CTradeRoute& route, int index);
    ~CTradeItem() override;
    CTradeItem(const CTradeItem&) = delete;
    CTradeItem& operator=(const CTradeItem&) = delete;

    // A row scrolled into view is up to date at once.
    void Show() override;
    void Hide() override;
    bool Owns(const CGuiObject* widget) const override;
    void Refresh();
    CTextLine GetTooltipText(const CGuiObject* widget) const;
    void OnCancel();

    // The route while it still joins the two countries.
    const CTradeRoute* FindRoute() const;
    const CCountryTag& GetPartner() const { return m_partner; }
    const std::vector<std::unique_ptr<CTradeGoods>>& GetSentByFirst() const { return m_sentByFirst; }
    const std::vector<std::unique_ptr<CTradeGoods>>& GetSentToFirst() const { return m_sentToFirst; }

private:
    void AddGoods(const CTradeRoute& route);
    void PlaceGoods(std::vector<std::unique_ptr<CTradeGoods>>& list, int goods, const char* box);
    CPoint<int> GetBoxPosition(const char* box) const;
    const CTradeGoods* FindGoods(const CGuiObject* widget, bool& sentByFirst) const;

    CCountryTag m_from;
    CCountryTag m_to;
    int m_index;
    CCountryTag m_partner;
    bool m_playerIsFirst;
    CButtonObserverGlue<CTradeItem> m_cancelGlue;
    std::vector<std::unique_ptr<CTradeGoods>> m_sentByFirst;
    std::vector<std::unique_ptr<CTradeGoods>> m_sentToFirst;
    // How many pictures each box holds.
    std::array<int, 2> m_boxCounts{};
};

// Asks whether to end a trade agreement; agreeing posts the cancelling trade
// action. It works on its own copy of the route, so it stays valid when the
// route itself ends.
class CTradeCancelConfirm : public CKovDialog
{
public:
    CTradeCancelConfirm(CKovIdler& idler, const CTradeRoute& route);
    ~CTradeCancelConfirm() override;

    void OnAgree() override;

private:
    std::unique_ptr<CTradeRoute> m_route;
    CCountryTag m_partner;
};

// The other country of the route, seen from the player's.
CCountryTag GetTradePartner(const CTradeRoute& route);
