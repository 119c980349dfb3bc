/*
 * Turns a country's daily budget into officers, diplomatic influence, spies, money and supplies.
 * Percentages enter as a whole set through SetDistribution, and each DailyUpdate here then takes
 * its slider's part of the full budget, converts it with economy defines and writes the result
 * straight into the country. The two production sliders also book their share as spent IC.
 * Espionage alone keeps state between days, one cursor per priority, which has to be saved and
 * restored with the country.
 */
#include "source/economy/distributionsetting.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/distributiondefines.h"
#include "source/economy/goodspool.h"
#include "source/economy/spypresence.h"
#include "source/economy/technologystatus.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// The most spies a country places in another, and the mark from which a
// record counts one priority lower: 70 % of the most, in integers (equal to
// the whole part of M x 0.7 + 0.01 up to 20 spies).
struct CSpyLimits
{
    int most = GetDefines()->GetCountry(kCountryMaxNumberOfSpies).GetTruncated();
    // The integer division cuts: a most of 10 gives a mark of 7, a most of 5 gives 3.
    int mark = 7 * most / 10;

    bool HasRoom(const CSpyPresence& record) const { return record.GetLevel() < CFixedPoint(most); }
    // With a most of 10, a priority 3 record at level 7 counts as 2. The clamp keeps a lowered
    // priority 0 from becoming -1, because DailyUpdate uses the result as an array index.
    int EffectivePriority(const CSpyPresence& record) const
    {
        const int lowered = record.GetPriority() - (record.GetLevel() >= CFixedPoint(mark) ? 1 : 0);
        return std::clamp(lowered, 0, kMaxSpyPriority);
    }
};

// Indexed by priority and shared by WriteCursors and ReadCursor; another order would hand saved
// cursors to the wrong priorities.
constexpr int kCursorKeys[CDistributeEspionage::kPriorityCount] = {kKeywordSpyCursor0, kKeywordSpyCursor1,
                                                                     kKeywordSpyCursor2, kKeywordSpyCursor3};

} // namespace

CFixedPoint CDistributionSetting::GetShare(CFixedPoint amount) const
{
    return m_percentage * amount * Hundredth();
}

// Each value is scaled by the whole sum at once: dividing by the sum's
// hundredth, cut to a thousandth, would push shares that fall a little
// short of the whole above it, where the lists refuse them.
CArray<CFixedPoint> NormaliseDistribution(const CArray<CFixedPoint>& values)
{
    // Raw thousandths are summed and multiplied in 64 bits, before the division. Three values of 1
    // have the raw sum 3000, and 1000 x 100000 / 3000 gives 33333, so each becomes 33.333 and the
    // total 99.999.
    std::int64_t sum = 0;
    for (CFixedPoint value : values)
        sum += value.GetRaw();
    const std::int64_t whole = CFixedPoint(100).GetRaw();
    CArray<CFixedPoint> normalised;
    for (CFixedPoint value : values) {
        // Catches sums too small to scale by, zero included, before the division below. The -0.001
        // it yields is then refused by FitsDistribution.
        if (sum * CFixedPoint(1).GetRaw() / whole == 0)
            normalised.Add(CFixedPoint::FromRawSaturated(-1));
        else
            normalised.Add(CFixedPoint::FromRawSaturated(value.GetRaw() * whole / sum));
    }
    return normalised;
}

bool FitsDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values)
{
    if (values.GetSize() != sliders.GetSize())
        return false;
    if (!std::all_of(values.begin(), values.end(),
                     [](CFixedPoint value) { return value >= CFixedPoint() && value <= CFixedPoint(100); }))
        return false;
    // The shares are of one whole: at most 100, a thousandth per slider
    // above for the rounding of normalised values.
    std::int64_t total = 0;
    for (const CFixedPoint value : values)
        total += value.GetRaw();
    return total <= CFixedPoint(100).GetRaw() + values.GetSize();
}

bool SetDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values)
{
    // Everything is checked before the first write, so a refused set leaves all sliders as they
    // were.
    if (!FitsDistribution(sliders, values))
        return false;
    for (int index = 0; index < sliders.GetSize(); ++index)
        sliders.GetAt(index)->SetPercentage(values.GetAt(index));
    return true;
}

CFixedPoint CDistributeNCO::GetOfficers(CFixedPoint leadership) const
{
    return leadership * EconomyDefine(kEconomyLeadershipToOfficers) *
           (CFixedPoint(1) + NationalModifier(*GetCountry(), kModifierOfficerRecruitment));
}

void CDistributeNCO::DailyUpdate(CFixedPoint amount, bool)
{
    GetCountry()->AddOfficers(GetOfficers(GetShare(amount)));
}

void CDistributeDiplomacy::DailyUpdate(CFixedPoint amount, bool)
{
    GetCountry()->ChangeDiplomaticInfluence(GetShare(amount) * EconomyDefine(kEconomyLeadershipToDiplomacy));
}

// Reverses the conversion in DailyUpdate: the leadership whose influence just covers the upkeep.
CFixedPoint CDistributeDiplomacy::GetNeeded() const
{
    return GetCountry()->GetInfluenceUpkeep() / EconomyDefine(kEconomyLeadershipToDiplomacy);
}

// This is the slider position at which GetDissentChange comes to zero. With a demand of 0.2, a
// define of 0.5 and a dissent modifier of 0.05, the need is 0.3; at 30 % the gap of 0.1 takes off
// 0.05 and the modifier adds it back.
CFixedPoint CDistributeConsumerGoods::GetNeedShare() const
{
    const CCountry& country = *GetCountry();
    return AtLeastZero(country.GetConsumerGoodsDemand() +
                       NationalModifier(country, kModifierDissent) / EconomyDefine(kEconomyConsumerGoodsDissentMod));
}

CFixedPoint CDistributeConsumerGoods::GetNeeded() const
{
    return GetNeedShare() * CFixedPoint(GetCountry()->GetTotalIC());
}

CFixedPoint CDistributeConsumerGoods::GetMoney(CFixedPoint percentage, CFixedPoint amount) const
{
    CFixedPoint money = percentage * amount;
    // The product above is still 100 times too large, so the need is scaled up to match. For 40 %
    // of 50 IC and a need of 10 IC, 2000 - 1000 leaves 1000, which the later 0.01 turns into 10
    // IC's worth. A share below the need earns nothing rather than costing money.
    money = AtLeastZero(money - GetNeeded() / Hundredth());
    money = money * EconomyDefine(kEconomyIcToMoney);
    money = money * Hundredth();
    return money * (CFixedPoint(1) + NationalModifier(*GetCountry(), kModifierGlobalMoney));
}

CFixedPoint CDistributeConsumerGoods::GetDissentChange(CFixedPoint percentage) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint gap = percentage * Hundredth() - country.GetConsumerGoodsDemand();
    return gap * EconomyDefine(kEconomyConsumerGoodsDissentMod).Negate() + NationalModifier(country, kModifierDissent);
}

void CDistributeConsumerGoods::DailyUpdate(CFixedPoint amount, bool priming)
{
    CCountry& country = *GetCountry();
    country.AddProducedGoods(kGoodsMoney, GetMoney(GetPercentage(), amount));
    country.SpendIC(GetShare(amount));
    // The dissent change depends on the percentage and not on the budget, so even a zero budget
    // would move dissent if priming went on.
    if (priming)
        return;
    // The null tag never carries dissent.
    const bool nullTag = country.GetCountryTag().GetIndex() == 0;
    country.SetDissent(nullTag ? CFixedPoint() : country.GetDissent() + GetDissentChange(GetPercentage()));
}

CFixedPoint CDistributeSupply::GetSupplies(CFixedPoint percentage, CFixedPoint amount) const
{
    const CCountry& country = *GetCountry();
    CFixedPoint supplies = percentage * amount;
    supplies = supplies * EconomyDefine(kEconomyIcToSupplies);
    // The modifier and the technology bonus are added before multiplying: 0.1 and 0.2 give a
    // factor of 1.3, not 1.32.
    supplies = supplies * (CFixedPoint(1) + NationalModifier(country, kModifierGlobalSupplies) +
                           country.GetTechnologyStatus().GetIcToSupplies());
    return supplies * Hundredth();
}

void CDistributeSupply::DailyUpdate(CFixedPoint amount, bool)
{
    CCountry& country = *GetCountry();
    country.AddProducedGoods(kGoodsSupplies, GetSupplies(GetPercentage(), amount));
    country.SpendIC(GetShare(amount));
}

CDistributeEspionage::CDistributeEspionage(CCountry* country) : CDistributionSetting(country)
{
    ResetCursors();
}

void CDistributeEspionage::ResetCursors()
{
    m_cursors.fill(1);
}

// Cursors at 1 are left out, and ReadCursor changes only the cursor whose key it meets, so loading
// has to start from reset cursors.
void CDistributeEspionage::WriteCursors(CTokenWriter& writer) const
{
    for (int priority = 0; priority < kPriorityCount; ++priority) {
        if (m_cursors[priority] != 1)
            writer.WriteUnsigned(kCursorKeys[priority], static_cast<unsigned int>(m_cursors[priority]));
    }
}

bool CDistributeEspionage::ReadCursor(CTokenReader& reader)
{
    for (int priority = 0; priority < kPriorityCount; ++priority) {
        if (reader.GetKey().type != kCursorKeys[priority])
            continue;
        int cursor = 1;
        reader.ReadInt(cursor);
        // The upper bound is the number of countries, so the country database must be filled
        // before cursors are read.
        m_cursors[priority] = cursor >= 1 && cursor < GetCountryDataBase().GetCount() ? cursor : 1;
        return true;
    }
    return false;
}

// Works in two passes: it first counts the countries with room at each effective priority, then
// serves the priorities from the highest down with the points still left.
void CDistributeEspionage::DailyUpdate(CFixedPoint amount, bool)
{
    CCountry& country = *GetCountry();
    country.SetSpyPoints(country.GetSpyPoints() + GetShare(amount) * EconomyDefine(kEconomyLeadershipToSpies));
    const CSpyLimits limits;
    const CCountryDataBase& countries = GetCountryDataBase();
    std::array<int, kPriorityCount> counts{};
    // Index 0 belongs to the null tag, so countries start at 1.
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CSpyPresence* record = country.GetSpyPresence(countries.GetTagOfIndex(index));
        if (record && limits.HasRoom(*record))
            ++counts[limits.EffectivePriority(*record)];
    }
    // Priority 0 gets no spies.
    for (int priority = kMaxSpyPriority; priority > 0; --priority) {
        // Only whole points buy spies; a fraction stays in the country's spy points for later
        // days.
        const int available = country.GetSpyPoints().GetTruncated();
        if (available < 1 || counts[priority] == 0)
            continue;
        // Seven points for three countries give 2 each. Two points for five countries would give
        // 0, so the share is raised to 1 and the points run out on the way, leaving the cursor to
        // mark where to resume.
        PlaceSpies(priority, std::max(available / counts[priority], 1));
    }
}

// At most one share per country, from the priority's cursor on.
void CDistributeEspionage::PlaceSpies(int priority, int share)
{
    CCountry& country = *GetCountry();
    const CSpyLimits limits;
    const CCountryDataBase& countries = GetCountryDataBase();
    int& cursor = m_cursors[priority];
    bool placed = false;
    // Runs from the cursor to the last country without wrapping round; the countries before the
    // cursor wait for a later day.
    for (int index = std::max(cursor, 1); index < countries.GetCount(); ++index) {
        if (country.GetSpyPoints().GetTruncated() < 1)
            break;
        CCountry* target = countries.GetCountry(index);
        const CSpyPresence* found = target ? country.GetSpyPresence(target->GetCountryTag()) : nullptr;
        if (!found || !target->Exists() || limits.EffectivePriority(*found) != priority || !limits.HasRoom(*found))
            continue;
        // Caps the share at the room left: with a most of 10, a level of 8 and a share of 3, two
        // spies are placed.
        const int spies = std::min(limits.most - found->GetLevel().GetTruncated(), share);
        if (spies <= 0)
            continue;
        cursor = index + 1;
        // The record found is read-only, so a copy is raised and stored back, before the target's
        // modifier is updated.
        CSpyPresence record = *found;
        record.AddLevel(CFixedPoint(spies));
        country.SetSpyPresence(record);
        country.SetSpyPoints(country.GetSpyPoints() - CFixedPoint(spies));
        target->UpdateGlobalModifier();
        placed = true;
    }
    // Starts over when the last country has been served or when no country from the cursor on
    // could take a spy; otherwise the cursor stays just behind the last one served.
    if (!placed || cursor >= countries.GetCount())
        cursor = 1;
}
