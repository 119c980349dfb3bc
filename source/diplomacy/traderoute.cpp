/*
 * Holds the terms of one agreement as two arrays of daily amounts, one for each direction, with
 * the money as an entry among the goods. SetTrading writes an amount and, if asked, has
 * RecomputeMoney price all goods again through GetCost. The money in turn decides which country
 * provides the convoy. Register lists the route in the statuses of both countries and Unregister
 * takes it out; the convoy is kept as an id and looked up on each use.
 */
#include "source/diplomacy/traderoute.h"

#include "morvanelib/core/array.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/config/defines.h"
#include "source/config/rule.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kRelationRange = 200;
constexpr int kRelationSpan = 400;
constexpr int kHalfRaw = 500;
constexpr int kSmallestAmountRaw = 1;

CArray<CFixedPoint> ToArray(const std::array<CFixedPoint, CTradeRoute::kGoodsKinds>& amounts)
{
    CArray<CFixedPoint> values;
    for (CFixedPoint amount : amounts)
        values.Add(amount);
    return values;
}

void ReadAmounts(CTokenReader& reader, std::array<CFixedPoint, CTradeRoute::kGoodsKinds>& amounts)
{
    CArray<CFixedPoint> values = ToArray(amounts);
    reader.ReadFixedPointVector(values);
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods)
        amounts[goods] = values.GetAt(goods);
}

CFixedPoint FromRaw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The test is strict: a raw amount of 1 does not count as sending, 2 does.
bool IsAboveSmallest(CFixedPoint amount)
{
    return amount.Abs().GetRaw() > kSmallestAmountRaw;
}

} // namespace

CTradeRoute::CTradeRoute() = default;

bool CTradeRoute::AllowsFreeGifts(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return country && country->GetRules().GetValue(kRuleFreeResourceGifts);
}

CTradeRoute::CTradeRoute(const CCountryTag& from, const CCountryTag& to)
{
    SetFirst(from);
    SetSecond(to);
}

// The convoy and the date of last inactivity are left out, so a copy starts with no convoy of its
// own.
CTradeRoute::CTradeRoute(const CTradeRoute& other)
    : CRelation(other),
      m_toAmounts(other.m_toAmounts),
      m_fromAmounts(other.m_fromAmounts),
      m_inactive(other.m_inactive),
      m_inactiveCause(other.m_inactiveCause),
      m_inactiveKey(other.m_inactiveKey),
      m_inactiveGoods(other.m_inactiveGoods)
{
}

int CTradeRoute::GetTypeToken() const
{
    return kKeywordTrade;
}

void CTradeRoute::Register()
{
    // Each country has its own status towards the other, so the route goes into both; a missing
    // status is passed over.
    for (const auto& [from, to] : {std::pair(GetFrom(), GetTo()), std::pair(GetTo(), GetFrom())}) {
        if (CDiplomacyStatus* status = FindStatus(from, to))
            status->AddTradeRoute(this);
    }
    MarkConvoy(true);
}

void CTradeRoute::Unregister()
{
    for (const auto& [from, to] : {std::pair(GetFrom(), GetTo()), std::pair(GetTo(), GetFrom())}) {
        if (CDiplomacyStatus* status = FindStatus(from, to))
            status->RemoveTradeRoute(this);
    }
    MarkConvoy(false);
}

void CTradeRoute::MarkConvoy(bool forTradeRoute) const
{
    if (CConvoy* convoy = GetConvoy())
        convoy->SetForTradeRoute(forTradeRoute);
}

void CTradeRoute::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordTo, GetTo());
    WriteCountryTag(writer, kKeywordFrom, GetFrom());
    writer.WriteFixedPointVector(kKeywordTradeFrom, ToArray(m_fromAmounts));
    writer.WriteFixedPointVector(kKeywordTradeTo, ToArray(m_toAmounts));
    if (m_convoy.number != 0)
        writer.WriteKeyID(kKeywordConvoy, m_convoy);
    // Only a save of an inactive route holds its inactivity.
    if (m_inactive) {
        writer.WriteKeyword(kKeywordInactive, kKeywordYes);
        writer.WriteString(kKeywordInactiveCause, m_inactiveCause.GetString());
        writer.WriteString(kKeywordInactiveText, m_inactiveKey);
        writer.WriteString(kKeywordLastInactive, m_lastInactive.ToString());
        // A negative index means that no goods is named, and it could not be written as unsigned.
        if (m_inactiveGoods >= 0)
            writer.WriteUnsigned(kKeywordInactiveGoods, static_cast<unsigned int>(m_inactiveGoods));
    }
    CRelation::WriteFields(writer);
}

void CTradeRoute::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordTo:
        SetSecond(ReadCountryTag(reader));
        return;
    case kKeywordFrom:
        SetFirst(ReadCountryTag(reader));
        return;
    case kKeywordTradeFrom:
        ReadAmounts(reader, m_fromAmounts);
        return;
    case kKeywordTradeTo:
        ReadAmounts(reader, m_toAmounts);
        return;
    case kKeywordConvoy:
        if (reader.GetValue().type == kTokenOpenBrace)
            m_convoy = reader.ReadID();
        return;
    case kKeywordInactive:
        m_inactive = ReadFlag(reader);
        return;
    case kKeywordInactiveCause:
        m_inactiveCause = ReadCountryTag(reader);
        return;
    case kKeywordInactiveText:
        reader.ReadString(m_inactiveKey);
        return;
    case kKeywordLastInactive:
        m_lastInactive = ReadDate(reader);
        return;
    case kKeywordInactiveGoods: {
        int goods = -1;
        const bool read = reader.GetValue().GetIntChecked(goods);
        // The index later picks a goods name, so a value that is unreadable or outside 0 to
        // kGoodsKinds - 1 becomes -1.
        m_inactiveGoods = read && goods >= 0 && goods < kGoodsKinds ? goods : -1;
        return;
    }
    default:
        break;
    }
    CRelation::ReadField(reader, key);
}

void CTradeRoute::SetInactive(bool inactive)
{
    // Only the step from active to inactive sets the date; repeated calls keep it, and so does
    // reactivation.
    if (inactive && !m_inactive)
        m_lastInactive = GetCurrentGameState().GetDate();
    m_inactive = inactive;
}

CString CTradeRoute::GetInactiveText() const
{
    if (m_inactiveKey.IsEmpty())
        return CString();
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), m_inactiveKey);
    text.AddString("COUNTRY", m_inactiveCause.GetName());
    text.AddString("RES", GetGoodsKey(m_inactiveGoods));
    return text.GetString(GetSettings()->GetGuiBlock());
}

CCountryTag CTradeRoute::GetConvoyResponsible() const
{
    // The buyer provides the convoy: when from sends goods, RecomputeMoney puts their price in
    // m_toAmounts, which makes to responsible. If to sends no money, the task falls to from.
    return m_toAmounts[kGoodsMoney] != CFixedPoint() ? GetTo() : GetFrom();
}

CConvoy* CTradeRoute::GetConvoy() const
{
    if (m_convoy.number == 0)
        return nullptr;
    return dynamic_cast<CConvoy*>(LookupPersistentObject(m_convoy));
}

void CTradeRoute::SetConvoy(CConvoy& convoy)
{
    m_convoy = convoy.GetID();
    convoy.SetForTradeRoute(true);
}

bool CTradeRoute::SendsGoods(const CAmounts& amounts) const
{
    for (int goods = 0; goods < kGoodsKinds; ++goods) {
        if (goods != kGoodsMoney && IsAboveSmallest(amounts[goods]))
            return true;
    }
    return false;
}

bool CTradeRoute::IsValid() const
{
    // Both countries must allow free gifts to lift the two rules below: goods may flow one way
    // only, and some money must move. Raw 1 of money is enough, though raw 1 of goods counts as
    // none.
    if (AllowsFreeGifts(GetFrom()) && AllowsFreeGifts(GetTo()))
        return true;
    if (SendsGoods(m_fromAmounts) && SendsGoods(m_toAmounts))
        return false;
    const CFixedPoint smallest = FromRaw(kSmallestAmountRaw);
    return m_toAmounts[kGoodsMoney].Abs() >= smallest || m_fromAmounts[kGoodsMoney].Abs() >= smallest;
}

CString CTradeRoute::GetRuleText() const
{
    // Looks at the goods alone and does not ask whether the free gifts rule is on.
    if (!SendsGoods(m_fromAmounts) || !SendsGoods(m_toAmounts))
        return CString();
    const CSourceLocation location(__FILE__, __LINE__);
    return GetLocalisedText(location, "NO_TRADE_RULE", "RULE",
                            GetLocalisedText(location, "RULE_FREE_RESOURCE_GIFTS"));
}

CFixedPoint CTradeRoute::GetCost(int goods, CFixedPoint amount, const CCountryTag& first, const CCountryTag& second)
{
    // The price follows the payer's relation towards the sender, and a missing status counts as 0.
    // Relation -200 gives share 0 and no discount, 0 gives a share of one half and a discount of
    // raw 250, and 200 gives share 1 and the full raw 500.
    const CDiplomacyStatus* payer = FindStatus(second, first);
    const CFixedPoint relation = payer ? payer->GetValue() : CFixedPoint();
    const CFixedPoint share = (relation + CFixedPoint(kRelationRange)) / CFixedPoint(kRelationSpan);
    const CFixedPoint discount = share * FromRaw(kHalfRaw);
    return GetDefines()->GetGoodsCost(goods) * amount * (CFixedPoint(1) - discount);
}

CFixedPoint CTradeRoute::SetTrading(int goods, CFixedPoint amount, const CCountryTag& side, bool recomputeMoney)
{
    const bool toSide = side == GetTo();
    CAmounts& own = toSide ? m_toAmounts : m_fromAmounts;
    CAmounts& other = toSide ? m_fromAmounts : m_toAmounts;
    // Taken before the amount is overwritten, as the return value prices just the change: going
    // from 8 to 5 returns the price of -3.
    const CFixedPoint delta = amount - own.at(goods);
    own.at(goods) = amount;
    // A positive amount stops the same goods coming the other way; 0 leaves the other side alone.
    if (amount > CFixedPoint())
        other.at(goods) = CFixedPoint();
    const CCountryTag sender = toSide ? GetTo() : GetFrom();
    const CCountryTag payer = toSide ? GetFrom() : GetTo();
    const CFixedPoint value = GetCost(goods, delta, sender, payer);
    // Recomputing overwrites both money entries, so money set through this method lasts only when
    // recomputeMoney is false.
    if (recomputeMoney)
        RecomputeMoney();
    return value;
}

// Both prices use the to country's relation towards the from country.
void CTradeRoute::RecomputeMoney()
{
    // Both sums must restart from 0, or earlier prices would pile up.
    m_toAmounts[kGoodsMoney] = m_fromAmounts[kGoodsMoney] = CFixedPoint();
    for (int goods = 0; goods < kGoodsKinds; ++goods) {
        if (goods == kGoodsMoney)
            continue;
        // Goods sent by from are paid by to, and the reverse, so each price lands on the opposite
        // side.
        m_toAmounts[kGoodsMoney] += GetCost(goods, m_fromAmounts[goods], GetFrom(), GetTo());
        m_fromAmounts[kGoodsMoney] += GetCost(goods, m_toAmounts[goods], GetFrom(), GetTo());
    }
}

bool CTradeRoute::IsEqual(const CTradeRoute& other) const
{
    // Direction counts: the same exchange written with from and to swapped is not equal. Convoy
    // and inactivity are ignored, so a route built from the terms alone can match a live one.
    return GetFirst() == other.GetFirst() && GetSecond() == other.GetSecond() && m_toAmounts == other.m_toAmounts &&
           m_fromAmounts == other.m_fromAmounts;
}
