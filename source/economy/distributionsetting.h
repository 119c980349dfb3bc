#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/common/textline.h"

class CCountry;
class CSubUnit;
class CUnit;
class CTokenReader;
class CTokenWriter;

// One of the country's sliders: its share in percent of a daily budget (IC
// for the production sliders, leadership for the leadership sliders) and how
// that share is spent. The country owns the sliders and saves the shares.
class CDistributionSetting
{
public:
    explicit CDistributionSetting(CCountry* country) : m_country(country) {}
    virtual ~CDistributionSetting() = default;

    // Spends the slider's share of the whole budget. Priming (with a zero
    // budget) only recomputes what the slider keeps, without the day's
    // side effects.
    virtual void DailyUpdate(CFixedPoint amount, bool priming) = 0;
    // What the slider needs per day, in the units of its budget.
    virtual CFixedPoint GetNeeded() const { return CFixedPoint(); }

    // The screens' texts (source/economy/slidertexts.cpp). The share is the
    // position the player looks at, 0 to 1 of the budget; floats serve the
    // display only and nothing changes.
    CString GetName() const;
    // "SLIDER_NEED" and the need.
    virtual CString GetNeedText() const;
    // White when the share meets the need, else red; empty where the slider
    // has no need to meet.
    virtual CString GetNeedColor(float) const { return CString(); }
    virtual CTextLine GetDetailText(float share) const = 0;

    CCountry* GetCountry() const { return m_country; }
    CFixedPoint GetPercentage() const { return m_percentage; }
    void SetPercentage(CFixedPoint percentage) { m_percentage = percentage; }

protected:
    // (percentage x amount) x 0.01, one truncating step at a time.
    CFixedPoint GetShare(CFixedPoint amount) const;
    virtual const char* GetNameKey() const = 0;

private:
    CCountry* m_country;
    CFixedPoint m_percentage;
};

// The values scaled by s = sum / 100, so that they sum to 100 up to
// truncation; a sum below 0.1 gives s = 0 and every value -0.001.
CArray<CFixedPoint> NormaliseDistribution(const CArray<CFixedPoint>& values);
// Exactly one value per slider, each within 0 to 100.
bool FitsDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values);
// Writes value i into slider i when the values fit the sliders; answers
// whether it did.
bool SetDistribution(const CArray<CDistributionSetting*>& sliders, const CArray<CFixedPoint>& values);

// The leadership sliders.
class CDistributeNCO : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CString GetNeedText() const override { return CString(); }
    CTextLine GetDetailText(float share) const override;
    // The officers that leadership recruits.
    CFixedPoint GetOfficers(CFixedPoint leadership) const;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_NCO"; }
};

// Its need is the influence upkeep in leadership.
class CDistributeDiplomacy : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override;
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_DIPLOMACY"; }
};

// Turns the share into spy points and places whole spies in the countries
// of the highest priority first, in rotation across days through one cursor
// per priority.
class CDistributeEspionage : public CDistributionSetting
{
public:
    static constexpr int kPriorityCount = 4;
    using CCursors = std::array<int, kPriorityCount>;

    explicit CDistributeEspionage(CCountry* country);
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CString GetNeedText() const override { return CString(); }
    CTextLine GetDetailText(float share) const override;

    // The country index each priority looks at next; all 1 at the start.
    const CCursors& GetCursors() const { return m_cursors; }
    void ResetCursors();
    // A cursor that moved is saved in the country block under a key of its
    // own, so that a loaded game places spies as the running one would; a
    // save without it starts the cursor at 1.
    void WriteCursors(CTokenWriter& writer) const;
    // False when the key names no cursor; a cursor naming no country reads
    // as 1.
    bool ReadCursor(CTokenReader& reader);

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_ESPIONAGE"; }

private:
    void PlaceSpies(int priority, int share);

    CCursors m_cursors;
};

// Turns the share into research points, at most 1.0 a day per queued
// technology, front to back (source/economy/distributeresearch.cpp).
class CDistributeResearch : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override;
    CTextLine GetDetailText(float share) const override;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_RESEARCH"; }
};

// The production sliders.
class CDistributeConsumerGoods : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override;
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;
    // The demand share plus the dissent's part, at least 0.
    CFixedPoint GetNeedShare() const;
    // The IC above the need, turned into money.
    CFixedPoint GetMoney(CFixedPoint percentage, CFixedPoint amount) const;
    CFixedPoint GetDissentChange(CFixedPoint percentage) const;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_CONSUMER_GOODS"; }
};

// CDistributeProduction pays the production queue
// (source/economy/distributeproduction.h).

// Its need, the supply deficit, comes with the daily expense.
class CDistributeSupply : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;
    CFixedPoint GetSupplies(CFixedPoint percentage, CFixedPoint amount) const;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_SUPPLY"; }
};

// Refills sub-units that lost strength, paying IC and manpower, along the
// units' spending order (source/economy/distributeunits.cpp).
class CDistributeReinforcement : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    // The full-speed daily IC of the sub-units the last step left short.
    CFixedPoint GetNeeded() const override { return m_icNeed; }
    // The manpower those sub-units lack.
    CFixedPoint GetManpowerNeed() const { return m_manpowerNeed; }
    CFixedPoint GetManpowerUsedToday() const { return m_manpowerUsed; }
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_REINFORCE"; }

private:
    // The unit's factors are its supplies and the room at its base.
    void Reinforce(CSubUnit& subUnit, CFixedPoint supplies, CFixedPoint baseFactor, CFixedPoint& budget);

    // 1 - "unit_repair" of the running step.
    CFixedPoint m_repair;
    CFixedPoint m_icNeed;
    CFixedPoint m_manpowerNeed;
    CFixedPoint m_manpowerUsed;
};

// Raises the technology levels of sub-units towards the country's, along
// the units' spending order; upgrades use no resources.
class CDistributeUpgrade : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    // The IC a day of every step that sub-units lack.
    CFixedPoint GetNeeded() const override { return m_icNeed; }
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;
    // Sub-units that lacked a technology level in the last daily step.
    CFixedPoint GetSubUnitsToUpgrade() const { return m_subUnitsToUpgrade; }

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_UPGRADE"; }

private:
    bool Upgrade(CSubUnit& subUnit, CFixedPoint& budget);

    CFixedPoint m_icNeed;
    CFixedPoint m_subUnitsToUpgrade;
};

// The country's units whose flag is set, in the order the reinforcement and
// upgrade sliders serve them: the prioritized first, the latest of them
// first, then the others in the country's order.
std::vector<CUnit*> GetSpendingOrder(const CCountry& country, bool (CUnit::*flag)() const);
