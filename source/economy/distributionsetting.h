#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"

class CCountry;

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

    CCountry* GetCountry() const { return m_country; }
    CFixedPoint GetPercentage() const { return m_percentage; }
    void SetPercentage(CFixedPoint percentage) { m_percentage = percentage; }

protected:
    // (percentage x amount) x 0.01, one truncating step at a time.
    CFixedPoint GetShare(CFixedPoint amount) const;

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
};

// Its need, the influence upkeep, comes with the influence upkeep.
class CDistributeDiplomacy : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
};

// Stand-in until spies are placed: the share is not spent.
class CDistributeEspionage : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint, bool) override {}
};

// Turns the share into research points, at most 1.0 a day per queued
// technology, front to back (source/economy/distributeresearch.cpp).
class CDistributeResearch : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override;
};

// The production sliders.
class CDistributeConsumerGoods : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override;
    // The IC above the need, turned into money.
    CFixedPoint GetMoney(CFixedPoint percentage, CFixedPoint amount) const;
    CFixedPoint GetDissentChange(CFixedPoint percentage) const;
};

// CDistributeProduction pays the production queue
// (source/economy/distributeproduction.h).

// Its need, the supply deficit, comes with the daily expense.
class CDistributeSupply : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetSupplies(CFixedPoint percentage, CFixedPoint amount) const;
};

// Stand-in until units are reinforced: the share is not spent.
class CDistributeReinforcement : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint, bool) override {}
};

// Stand-in until units are upgraded: the share is not spent.
class CDistributeUpgrade : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint, bool) override {}
};
