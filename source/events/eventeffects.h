#pragma once

#include "source/script/effect.h"

// "country_event" and "province_event": fire the event with that id at once,
// in a new scope seeded by a draw of the firing scope, whose FROM is where
// the run began. The draw is taken even when nothing fires. Firings nested
// deeper than a bound (an event that fires itself) fire nothing more until
// the outermost one returns.
class CEventEffect : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;

    static constexpr int kMaxNestedFirings = 16;

protected:
    // Gives the new scope its country or province; false when the firing
    // scope has none to give.
    virtual bool SetTarget(const CEventScope& scope, CEventScope& fired) const = 0;
    // Readies the copy of the scope the event's title is written in.
    virtual void PrepareTitleScope(CEventScope&) const {}
};

// For the scope's own country.
class CCountryEventEffect final : public CEventEffect
{
public:
    const char* GetClassName() const override { return "CCountryEventEffect"; }

private:
    bool SetTarget(const CEventScope& scope, CEventScope& fired) const override;
    // The title's FROM country is the firing one.
    void PrepareTitleScope(CEventScope& scope) const override;
};

// For the scope's province, without a country.
class CProvinceEventEffect final : public CEventEffect
{
public:
    const char* GetClassName() const override { return "CProvinceEventEffect"; }

private:
    bool SetTarget(const CEventScope& scope, CEventScope& fired) const override;
};
