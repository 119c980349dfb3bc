#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/cid.h"
#include "source/diplomacy/relation.h"

class CConvoy;

// A standing trade agreement: each side sends fixed daily amounts of the
// seven goods, and money, itself a goods kind, balances the deal. The from
// country is the relation's first, the to country its second.
class CTradeRoute : public CRelation
{
public:
    static constexpr int kGoodsKinds = 7;

    CTradeRoute();
    CTradeRoute(const CCountryTag& from, const CCountryTag& to);
    // Copies the agreement, its amounts and its inactivity; not the convoy
    // nor the last-inactive date.
    CTradeRoute(const CTradeRoute& other);

    bool ShouldEnd() const override { return false; }
    int GetTypeToken() const override;
    void Register() override;
    void Unregister() override;
    // The amounts and the convoy, then the relation's keys; the inactivity
    // only while the route is inactive, so that a loaded game goes on alike.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetFrom() const { return GetFirst(); }
    CCountryTag GetTo() const { return GetSecond(); }
    CFixedPoint GetTradedFromOf(int goods) const { return m_fromAmounts.at(goods); }
    CFixedPoint GetTradedToOf(int goods) const { return m_toAmounts.at(goods); }
    const std::array<CFixedPoint, kGoodsKinds>& GetTradedGoods() const { return m_toAmounts; }

    // A one-way sale of goods for money, or a gift between countries whose
    // rules both allow free gifts.
    bool IsValid() const;
    // The text that names the rule a two-way exchange of goods needs; empty
    // when the route is no such exchange.
    CString GetRuleText() const;

    bool IsInactive() const { return m_inactive; }
    // Going inactive stamps the date; staying inactive keeps the first one.
    void SetInactive(bool inactive);
    const CKovDate& GetLastInactive() const { return m_lastInactive; }
    void SetInactiveCause(const CCountryTag& tag) { m_inactiveCause = tag; }
    const CCountryTag& GetInactiveCause() const { return m_inactiveCause; }
    // The reason is kept as its text key, so that it is saved in no
    // language and shown in the player's.
    void SetInactiveText(const CString& key) { m_inactiveKey = key; }
    // The goods that one side could not pay, -1 for none; the reason names it.
    void SetInactiveGoods(int goods) { m_inactiveGoods = goods; }
    int GetInactiveGoods() const { return m_inactiveGoods; }
    // The reason with the blamed country's name and the goods' name.
    CString GetInactiveText() const;
    // The side that pays money arranges the convoy.
    CCountryTag GetConvoyResponsible() const;
    // Null while no convoy of that identity exists.
    CConvoy* GetConvoy() const;
    // The convoy that serves the route, marked as serving one.
    void SetConvoy(CConvoy& convoy);

    // Sets the amount of a goods kind that the side sends (the to country
    // when the tag is it, else the from country); a positive amount stops
    // the other side's flow of that kind. Answers the money value of the
    // change; with recompute the money amounts are priced anew.
    CFixedPoint SetTrading(int goods, CFixedPoint amount, const CCountryTag& side, bool recomputeMoney);
    bool IsEqual(const CTradeRoute& other) const;

    // Whether the country's rules allow gifts of goods for nothing.
    static bool AllowsFreeGifts(const CCountryTag& tag);

    // The price that the second country pays the first for an amount of a
    // goods kind: from the full price at relation -200 to half at +200.
    static CFixedPoint GetCost(int goods, CFixedPoint amount, const CCountryTag& first, const CCountryTag& second);

private:
    using CAmounts = std::array<CFixedPoint, kGoodsKinds>;

    void RecomputeMoney();
    // Whether each side sends any goods but money.
    bool SendsGoods(const CAmounts& amounts) const;
    void MarkConvoy(bool forTradeRoute) const;

    CAmounts m_toAmounts{};
    CAmounts m_fromAmounts{};
    bool m_inactive = false;
    CCountryTag m_inactiveCause;
    CString m_inactiveKey;
    int m_inactiveGoods = -1;
    CID m_convoy;
    CKovDate m_lastInactive;
};
