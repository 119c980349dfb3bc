#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/script/valuetriggers.h"

class CBuilding;
class CContinent;
class CProvince;
class CRegion;
class CStaticModifier;

// One level of the scope's province compared with the value in whole
// points: "revolt_risk", "pure_revolt_risk", "nationalism".
struct CProvinceLevelKeyword
{
    const char* className;
    CFixedPoint (*read)(const CProvince& province);
    const char* key;
    const char* negatedKey;
};

// The level is higher than the value, strictly; a scope without a province
// fails.
class CProvinceLevelTrigger final : public CIntTrigger
{
public:
    explicit CProvinceLevelTrigger(const CProvinceLevelKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CProvinceLevelKeyword& m_keyword;
};

// A trigger naming an entry of the map or of a database; the name is kept
// as written for a line about an entry that does not exist.
class CProvinceNamedTrigger : public CTrigger
{
public:
    void ReadValue(CTokenReader& reader) override;
    bool IsTrue(CEventScope& scope) override;

protected:
    // Looks the name up; false when nothing has it.
    virtual bool Resolve(const CString& name) = 0;
    // What the name names, for the line of an unknown one.
    virtual const char* GetEntryKind() const = 0;
    // Whether the province has the entry.
    virtual bool Holds(const CEventScope& scope, const CProvince& province) const = 0;
    // The name of the entry for a line, or the name as written.
    CString ShownName(const CString& entryName) const;
    bool IsResolved() const { return m_resolved; }

private:
    CString m_name;
    bool m_resolved = false;
};

// "continent": the scope's province lies on the continent named, or on
// that of THIS or FROM country's capital (the capital the country names,
// not the one it acts from).
class CContinentTrigger final : public CProvinceNamedTrigger
{
public:
    void HandleValue(const CToken& value) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CContinentTrigger"; }

protected:
    bool Resolve(const CString& name) override;
    const char* GetEntryKind() const override { return "continent"; }
    bool Holds(const CEventScope& scope, const CProvince& province) const override;

private:
    const CContinent* GetContinent(const CEventScope& scope) const;

    const CContinent* m_continent = nullptr;
};

// "region": the scope's province belongs to the region named.
class CRegionTrigger final : public CProvinceNamedTrigger
{
public:
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CRegionTrigger"; }

protected:
    bool Resolve(const CString& name) override;
    const char* GetEntryKind() const override { return "region"; }
    bool Holds(const CEventScope& scope, const CProvince& province) const override;

private:
    CRegion* m_region = nullptr;
};

// "has_building": the scope's province has built at least one level of the
// type, whatever bombing left of it. The AI builds one where it lacks.
class CHasBuildingTrigger final : public CProvinceNamedTrigger
{
public:
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "CHasBuildingTrigger"; }

protected:
    bool Resolve(const CString& name) override;
    const char* GetEntryKind() const override { return "building"; }
    bool Holds(const CEventScope& scope, const CProvince& province) const override;

private:
    const CBuilding* m_building = nullptr;
};

// "has_province_modifier": the scope's province holds a timed modifier of
// the static modifier named.
class CHasProvinceModifierTrigger final : public CProvinceNamedTrigger
{
public:
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CHasProvinceModifierTrigger"; }

protected:
    bool Resolve(const CString& name) override;
    const char* GetEntryKind() const override { return "modifier"; }
    bool Holds(const CEventScope& scope, const CProvince& province) const override;

private:
    const CStaticModifier* m_modifier = nullptr;
};

// The trigger of the class name, or none when no revolt or nationalism
// keyword makes that class.
CTrigger* MakeProvinceLevelTrigger(const char* className);
