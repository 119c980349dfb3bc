#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/game/kovdate.h"

class CCountry;
class CProvince;

// A standing sea link of a country between two ports: transports and
// escorts on a route. A supply convoy moves goods every day; a trade convoy
// only lends its route and efficiency to a trade route. The provinces of the
// route and the owner areas of its ends list it, so that raiders and the
// country's automation find it. Whoever deletes a convoy in play unlinks it
// first.
class CConvoy : public CReferenceObject
{
public:
    explicit CConvoy(const CCountryTag& tag);
    CConvoy(const CConvoy&) = delete;
    CConvoy& operator=(const CConvoy&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

    const CCountryTag& GetCountryTag() const { return m_tag; }
    CProvince* GetStartProvince() const;
    CProvince* GetEndProvince() const;
    int GetStartId() const { return m_start; }
    int GetEndId() const { return m_end; }
    void SetEnds(int start, int end);
    const CList<int>& GetPath() const { return m_path; }
    // Fewer than two provinces on the route.
    bool HasNoRoute() const { return m_path.GetSize() < 2; }
    const CKovDate& GetLastAttack() const { return m_lastAttack; }
    void SetLastAttack(const CKovDate& date) { m_lastAttack = date; }
    // Whole days from the last attack to today.
    int GetDaysSinceAttack() const;
    // The province that the end province draws its supplies from.
    CProvince* GetSupplyHub() const;

    int GetTransports() const { return m_transports; }
    void SetTransports(int transports) { m_transports = transports; }
    int GetEscorts() const { return m_escorts; }
    void SetEscorts(int escorts) { m_escorts = escorts; }
    bool IsForTradeRoute() const { return m_trade; }
    void SetForTradeRoute(bool forTradeRoute) { m_trade = forTradeRoute; }
    bool IsShipped(int goods) const { return m_ship.at(goods); }
    void SetShipped(int goods, bool shipped) { m_ship.at(goods) = shipped; }
    // The goods of the last delivery; the trade step books a route's goods.
    const CGoodsPool& GetDaily() const { return m_daily; }
    void SetCargo(int goods, CFixedPoint amount) { m_daily.Set(goods, amount); }

    // A new route from the start to the end; empty when there is none. The
    // provinces of the old route forget the convoy, those of the new one
    // list it, and both ends keep it, found or not.
    void FindRoute();
    // Lists the convoy at its start and end provinces where it is not yet.
    void ListAtEnds();
    bool IsValidRoute() const;
    // A sea province of the route is closed to the owner.
    bool IsRouteBlocked() const;
    // The transports the route needs.
    int GetCapacity() const;
    void UpdateDesiredTransports() { m_desiredTransports = GetCapacity(); }
    int GetDesiredTransports() const { return m_desiredTransports; }
    // Transports over capacity, not capped; 1.0 without a capacity.
    CFixedPoint GetEfficiency() const;
    CFixedPoint GetEscortCover() const;

    // A supply convoy that carries supplies or fuel.
    bool IsActive() const;
    // Carries supplies and fuel only.
    void ResetShipFlags();
    // The current production of the start province's owner area.
    void UpdateSourceOutput();
    const CGoodsPool& GetSourceOutput() const { return m_sourceOutput; }
    // The convoy carries the good and the hub holds at most 30 days of its
    // daily draw.
    bool IsSupplyNeeded() const { return IsNeeded(kGoodsSupplies); }
    bool IsFuelNeeded() const { return IsNeeded(kGoodsFuel); }
    // Escorts only while the owner is at war, more for a short or recently
    // attacked convoy.
    void UpdateDesiredEscorts();
    int GetDesiredEscorts() const { return m_desiredEscorts; }
    // A convoy stripped of its ships wants no escorts back.
    void ClearDesiredEscorts() { m_desiredEscorts = 0; }
    // The worth of the tradeable goods moved, which ranks convoys.
    CFixedPoint GetShipmentValue() const;
    // The day's delivery of a supply convoy along a valid route.
    void Deliver();
    // Ships sunk by the attacker in the province: never more than there are.
    void OnAttacked(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker);

    // Off the lists of its route's and ends' provinces and of every owner
    // area of the countries.
    void Unlink();

private:
    bool IsNeeded(int goods) const;
    bool IsHeldByOwnerSide(const CProvince& province) const;
    CCountry* GetOwner() const;
    void ReadPath(CTokenReader& reader);
    void ReadShipCount(CTokenReader& reader, int& count);
    void ReadShipFlags(CTokenReader& reader);
    void LeavePathProvinces();
    void LimitToHubNeed(CGoodsPool& amounts, int goods) const;
    void BookDelivery(CProvince& start, CProvince& end, CGoodsPool& source, const CGoodsPool& amounts);
    void ShowAttack(int transports, int escorts, const CProvince& province, const CCountryTag& attacker) const;

    CCountryTag m_tag;
    CGoodsPool m_daily;
    std::array<bool, kGoodsCount> m_ship{};
    CGoodsPool m_sourceOutput;
    int m_desiredTransports = 0;
    int m_desiredEscorts = 0;
    int m_transports = 0;
    int m_escorts = 0;
    bool m_trade = false;
    CList<int> m_path;
    int m_start = 0;
    int m_end = 0;
    CKovDate m_lastAttack;
};
