#pragma once

#include "source/script/valuetriggers.h"

class CCountry;
class CProvince;
class CSubUnitDefinition;
class CUnit;

// Conditions on military units: the scope country's divisions and the units
// standing in the scope's province. A scope without the province or country
// a trigger reads fails.

// A sub-unit type's name: the country fields at least that many of the
// type (ships whole, other sub-units by strength); "this" and "from" ask for
// what that country fields, cut to whole units.
class CSubUnitTrigger final : public CIntTrigger
{
public:
    explicit CSubUnitTrigger(const CSubUnitDefinition& type) : m_type(type) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    // Asks the strategy of the scope's country for the missing sub-units.
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CSubUnitTrigger"; }

private:
    CFixedPoint GetAmount(const CCountryTag& tag) const;
    // THIS or FROM for "this" and "from".
    CCountryTag GetOtherCountry(const CEventScope& scope) const;
    CFixedPoint GetThreshold(const CEventScope& scope) const;

    const CSubUnitDefinition& m_type;
};

// "total_amount_of_divisions": the country's land units of two or more
// sub-units number at least the value.
class CAmountOfDivisionsTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CAmountOfDivisionsTrigger"; }
};

// "units_in_province": at least that many units of any owner stand in the
// province; with "this" or "from", a unit of that country does.
class CUnitsInProvinceTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CUnitsInProvinceTrigger"; }

private:
    CCountryTag GetCountry(const CEventScope& scope) const;
};

// "country_units_in_province": a unit of the country stands in the province.
class CCountryUnitsInProvinceTrigger final : public CTagTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CCountryUnitsInProvinceTrigger"; }
};

// A yes/no question about the province's units, which holds when its answer
// equals the value.
class CProvinceUnitsQuestion : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;

protected:
    CProvinceUnitsQuestion(const char* key, const char* notKey) : m_key(key), m_notKey(notKey) {}

private:
    // Whether this unit of the province answers yes.
    virtual bool Counts(const CUnit& unit, const CProvince& province) const = 0;

    const char* m_key;
    const char* m_notKey;
};

// "unit_in_battle": a unit of the province's owner fights there.
class CUnitInBattleTrigger final : public CProvinceUnitsQuestion
{
public:
    CUnitInBattleTrigger() : CProvinceUnitsQuestion("HAVE_UNITS_IN_BATTLE", "HAVE_NO_UNITS_IN_BATTLE") {}
    const char* GetClassName() const override { return "CUnitInBattleTrigger"; }

private:
    bool Counts(const CUnit& unit, const CProvince& province) const override;
};

// "unit_has_leader": a unit of any owner there has a leader.
class CUnitHasLeaderTrigger final : public CProvinceUnitsQuestion
{
public:
    CUnitHasLeaderTrigger() : CProvinceUnitsQuestion("HAVE_A_UNITS_WITH_A_LEADER", "HAVE_NO_UNITS_WITH_A_LEADER") {}
    const char* GetClassName() const override { return "CUnitHasLeaderTrigger"; }

private:
    bool Counts(const CUnit& unit, const CProvince& province) const override;
};
