#pragma once

#include "source/script/effect.h"

class CCountry;
class CLeader;
class CProvince;
class CSubUnitDefinition;
class CTokenReader;
class CUnit;

// A sub-unit type's name: a new unit of one sub-unit of the type, in the
// province the value names ("this" and "from" take THIS's province or FROM
// province, "current" the scope's own), for the scope's country or, with
// "current", the province's controller.
class CAddSubUnitEffect final : public CIntEffect
{
public:
    explicit CAddSubUnitEffect(const CSubUnitDefinition& type) : m_type(type) {}

    void HandleValue(const CToken& value) override;
    // A province id that names no province is logged with its line.
    void ReadValue(CTokenReader& reader) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    CString GetMergeText(CEventScope& scope) override;
    const char* GetClassName() const override { return "CAddSubUnitEffect"; }

private:
    CProvince* GetProvince(const CEventScope& scope) const;
    // Null when the scope, or "current"'s province, has no country.
    CCountry* GetCountry(const CEventScope& scope, const CProvince& province) const;

    const CSubUnitDefinition& m_type;
    bool m_current = false;
};

// "kill_leader": a leader in the active service of the scope's own country
// leaves it, and the unit he commands; any other leader is left alone.
class CKillLeaderEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CKillLeaderEffect"; }

private:
    // The leader of the id when he serves the scope's country.
    CLeader* FindServing(const CEventScope& scope) const;
};

// "split_troops": the THIS country hands the share (0 to 1) of its units,
// drawn unit by unit, their officers and its manpower to the scope's
// country. Nothing moves between a country and itself.
class CSplitTroopsEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CSplitTroopsEffect"; }

private:
    // The share kept within 0 and 1.
    CFixedPoint GetShare() const;
    // Moves the units the draws pick while the sub-unit budgets last.
    void MoveUnits(CEventScope& scope, CCountry& giver, CCountry& receiver) const;
    void MoveUnit(CUnit& unit, CCountry& giver, CCountry& receiver) const;
};
