#pragma once

#include "morvanelib/core/fixedpoint.h"

class CCountry;

// Stand-ins until the economy comes: the country's sliders, each holding its
// share in percent and bound to its country. The kinds differ only in where
// their share goes, which comes with the economy.
class CDistributionSetting
{
public:
    explicit CDistributionSetting(CCountry* country) : m_country(country) {}
    virtual ~CDistributionSetting() = default;

    CCountry* GetCountry() const { return m_country; }
    CFixedPoint GetValue() const { return m_value; }
    void SetValue(CFixedPoint value) { m_value = value; }

private:
    CCountry* m_country;
    CFixedPoint m_value;
};

// The leadership sliders.
class CDistributeNCO : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeDiplomacy : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeEspionage : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeResearch : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

// The production sliders.
class CDistributeConsumerGoods : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeProduction : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeSupply : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeReinforcement : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};

class CDistributeUpgrade : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
};
