/*
 * Shows one trade agreement of the player's country as a list row and lets the player cancel it
 * through a dialog. The constructor places the goods pictures once from the route it is given;
 * refreshes, tooltips and the cancel button look the route up again through FindRoute and do
 * nothing with it when it is gone. A changed amount therefore reaches the tooltip but adds or
 * removes no picture. Cancelling ends in a posted command, not in a change to the route here.
 */
#include "source/views/tradeitem.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/net/command.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/standardpostconfirm.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kRowType = "production_trade_item";
const char* const kGoodsType = "production_trade_goods";
// PlaceGoods and GetBoxPosition compare box names by address, so callers must pass these constants
// and not an equal string.
const char* const kSalesBox = "sales_box";
const char* const kPurchaseBox = "purchase_box";
// The layout's places of the boxes' first pictures, and the step between two.
const char* const kSalesPosition = "production_trade_sales_box";
const char* const kPurchasePosition = "production_trade_purchase_box";
const char* const kGoodsStep = "production_trade_goods_step";

CString GetPictureName(int goods)
{
    return GetGoodsName(goods) + "_trade_icon";
}

bool IsPlayer(const CCountryTag& tag)
{
    return tag == GetCurrentGameState().GetPlayerCountry();
}

} // namespace

// For a route that does not involve the player this gives its first country.
CCountryTag GetTradePartner(const CTradeRoute& route)
{
    return IsPlayer(route.GetFrom()) ? route.GetTo() : route.GetFrom();
}

CTradeGoods::CTradeGoods(CGui* gui, C2dObject* parent, int goods) : CStandardlistboxItem(gui, parent, kGoodsType), m_goods(goods)
{
    // The picture stays null when the layout lacks the window or the icon, and the element then
    // matches no widget.
    m_picture = GetWindow() != nullptr ? GetWindow()->GetIcon("trade_icon") : nullptr;
    if (m_picture == nullptr)
        return;
    m_picture->SetSprite(GetPictureName(goods));
}

bool CTradeGoods::IsPicture(const CGuiObject* widget) const
{
    // Without the null test, a null widget would match an element that has no picture.
    return widget != nullptr && widget == m_picture;
}

CTradeItem::CTradeItem(TInGameViewOwner& owner, const CTradeRoute& route, int index)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, kRowType), m_from(route.GetFrom()), m_to(route.GetTo()),
      m_index(index), m_partner(GetTradePartner(route)), m_playerIsFirst(IsPlayer(route.GetFrom())),
      m_cancelGlue(this, &CTradeItem::OnCancel)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* cancel = window->GetButton("cancel"))
        cancel->AddObserver(&m_cancelGlue);
    const CCountry* partner = m_partner.GetCountry();
    // A partner tag without a country leaves the name part empty.
    SetWindowText(*window, "name",
                  CString("@") + m_partner.GetLetters() + " " + (partner != nullptr ? partner->GetLocalisedName() : CString()));
    AddGoods(route);
    if (CIcon* inactive = window->GetIcon("inactive_icon"))
        window->AttachChildObject(inactive);
}

// The goods elements go with the row: none is left behind in either box.
CTradeItem::~CTradeItem()
{
    if (GetWindow() != nullptr) {
        // The button holds a pointer to a glue that is a member of this row, so it must let go
        // before the members are destroyed.
        if (TButton* cancel = GetWindow()->GetButton("cancel"))
            cancel->RemoveObserver(&m_cancelGlue);
    }
    m_sentByFirst.clear();
    m_sentToFirst.clear();
}

// The player's own goods always stand in "purchase_box", what it receives
// in "sales_box"; the first country's outgoing flow wins over the other.
void CTradeItem::AddGoods(const CTradeRoute& route)
{
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods) {
        // Raw amounts are thousandths, so 0.001 is already enough for a picture. The box depends
        // on the player's side: with the player as second country, goods sent by the first are
        // received and go to the sales box.
        if (route.GetTradedFromOf(goods).GetRaw() >= 1)
            PlaceGoods(m_sentByFirst, goods, m_playerIsFirst ? kPurchaseBox : kSalesBox);
        else if (route.GetTradedToOf(goods) > CFixedPoint())
            PlaceGoods(m_sentToFirst, goods, m_playerIsFirst ? kSalesBox : kPurchaseBox);
    }
}

// Needs the row's window, which the constructor has checked before it calls AddGoods. Pictures
// line up in the order they are placed: with a first place of 10 and a step of 20, the third one
// in a box stands at 10 + 20 * 2 = 50.
void CTradeItem::PlaceGoods(std::vector<std::unique_ptr<CTradeGoods>>& list, int goods, const char* box)
{
    CFixedWindow& window = *GetWindow();
    auto element = std::make_unique<CTradeGoods>(window.GetGui(), window.GetGraphicalObject(), goods);
    int& count = m_boxCounts[box == kSalesBox ? 0 : 1];
    const CPoint<int> first = GetBoxPosition(box);
    const CPoint<int> step = ReadPosition(window.GetGui(), kGoodsStep);
    element->SetPosition({static_cast<short>(first.x + step.x * count), static_cast<short>(first.y + step.y * count)});
    ++count;
    list.push_back(std::move(element));
}

CPoint<int> CTradeItem::GetBoxPosition(const char* box) const
{
    return ReadPosition(GetWindow()->GetGui(), box == kSalesBox ? kSalesPosition : kPurchasePosition);
}

// Walks m_index nodes along the player's routes with the partner, so index 2 stops at the third.
// The list may have shifted since the row was built, hence the check of both ends in their order:
// a route running the other way is not taken for this one.
const CTradeRoute* CTradeItem::FindRoute() const
{
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CDiplomacyStatus* relation = player != nullptr ? player->GetRelation(m_partner) : nullptr;
    if (relation == nullptr)
        return nullptr;
    const auto* node = relation->GetTradeRoutes().GetHead();
    for (int step = 0; node != nullptr && step < m_index; ++step)
        node = node->next;
    // The node is null when the list has become shorter than the row's index.
    if (node == nullptr || !(node->value->GetFrom() == m_from) || !(node->value->GetTo() == m_to))
        return nullptr;
    return node->value;
}

void CTradeItem::Show()
{
    CStandardlistboxItem::Show();
    for (auto* list : {&m_sentByFirst, &m_sentToFirst}) {
        for (const auto& element : *list)
            element->Show();
    }
    // Comes after the base's Show because Refresh hides the mark while the window is not visible.
    Refresh();
}

void CTradeItem::Hide()
{
    for (auto* list : {&m_sentByFirst, &m_sentToFirst}) {
        for (const auto& element : *list)
            element->Hide();
    }
    CStandardlistboxItem::Hide();
}

bool CTradeItem::Owns(const CGuiObject* widget) const
{
    bool sentByFirst = false;
    // The goods pictures sit in windows of their own, so they are searched for separately.
    return CStandardlistboxItem::Owns(widget) || FindGoods(widget, sentByFirst) != nullptr;
}

void CTradeItem::Refresh()
{
    const CTradeRoute* route = FindRoute();
    CIcon* inactive = GetWindow() != nullptr ? GetWindow()->GetIcon("inactive_icon") : nullptr;
    // With the route gone, the mark is left as it was.
    if (route == nullptr || inactive == nullptr)
        return;
    if (!route->IsInactive() || !GetWindow()->IsVisible()) {
        inactive->Hide();
        return;
    }
    inactive->Show();
    // The mark takes the place of a box's first picture: among the received goods when the player
    // causes the stop, otherwise among the sent ones.
    const CPoint<int> place = GetBoxPosition(IsPlayer(route->GetInactiveCause()) ? kSalesBox : kPurchaseBox);
    inactive->SetPosition(static_cast<short>(place.x), static_cast<short>(place.y));
}

// Writes sentByFirst only on a hit, so callers set it beforehand.
const CTradeGoods* CTradeItem::FindGoods(const CGuiObject* widget, bool& sentByFirst) const
{
    for (const bool first : {true, false}) {
        for (const auto& element : first ? m_sentByFirst : m_sentToFirst) {
            if (element->IsPicture(widget)) {
                sentByFirst = first;
                return element.get();
            }
        }
    }
    return nullptr;
}

CTextLine CTradeItem::GetTooltipText(const CGuiObject* widget) const
{
    CTextLine line;
    const CTradeRoute* route = FindRoute();
    if (route == nullptr)
        return line;
    bool sentByFirst = false;
    const CTradeGoods* goods = FindGoods(widget, sentByFirst);
    if (goods == nullptr) {
        // A null widget is ruled out first, as it would equal the null icon of a layout without
        // the mark.
        if (GetWindow() != nullptr && widget != nullptr && GetWindow()->GetIcon("inactive_icon") == widget) {
            line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TRADE_IS_INACTIVE");
            line.second = route->GetInactiveText();
        }
        return line;
    }
    const int index = goods->GetGoods();
    // Goods are exports when the sender is the player. If the player is second and the picture is
    // in m_sentToFirst, both flags are false and the text says exporting.
    const bool exports = sentByFirst == m_playerIsFirst;
    // Read from the live route, not stored with the picture; a raw 1250 is shown as 1.25.
    const CFixedPoint amount = sentByFirst ? route->GetTradedFromOf(index) : route->GetTradedToOf(index);
    line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), exports ? "PW_EXPORTING" : "PW_IMPORTING",
                                 {{"COUNTRY", m_partner.GetName()},
                                  {"NUM", CString::FromFloatDecimals(static_cast<float>(amount.GetRaw()) / 1000.0f, 2)},
                                  {"TYPE", GetGoodsKey(index)}});
    return line;
}

void CTradeItem::OnCancel()
{
    const CTradeRoute* route = FindRoute();
    CKovIdler* idler = GetCurrentIdler();
    // The idler takes ownership of the dialog, so it does not depend on this row staying alive.
    if (route != nullptr && idler != nullptr)
        idler->AddUpdateable(std::make_unique<CTradeCancelConfirm>(*idler, *route));
}

CTradeCancelConfirm::CTradeCancelConfirm(CKovIdler& idler, const CTradeRoute& route)
    : CKovDialog(idler, CString("DefaultConfirm")), m_route(std::make_unique<CTradeRoute>(route)),
      m_partner(GetTradePartner(route))
{
    const bool playerIsFirst = IsPlayer(route.GetFrom());
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> from{};
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> to{};
    // Both directions are copied in full, so goods flowing both ways appear under SELL and BUY,
    // whereas the row shows one picture for them.
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods) {
        from[goods] = route.GetTradedFromOf(goods);
        to[goods] = route.GetTradedToOf(goods);
    }
    SetTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CANCELTRADETITLE"));
    SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CANCELTRADENEWDESC",
                                    {{"COUNTRY", m_partner.GetName()},
                                     {"SELL", CTradeAction::FormatTradeGoods(playerIsFirst ? from : to)},
                                     {"BUY", CTradeAction::FormatTradeGoods(playerIsFirst ? to : from)}}));
}

// Defined here because the unique_ptr member needs the complete CTradeRoute, which the header only
// declares.
CTradeCancelConfirm::~CTradeCancelConfirm() = default;

void CTradeCancelConfirm::OnAgree()
{
    // A second agreement after MarkFinished must not post the command again.
    if (IsFinished())
        return;
    // The action carries the date of the agreement, not the date on which the dialog was opened.
    CTradeAction action(GetCurrentGameState().GetPlayerCountry(), m_partner, GetCurrentGameState().GetDate());
    action.SetValue(false);
    action.SetRoute(*m_route);
    PostToIdlerSession(GetOwner(), action.CreateCommand());
    MarkFinished();
}
