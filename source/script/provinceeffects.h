#pragma once

#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"
#include "source/script/effect.h"

class CBuilding;
class CProvince;
class CRebelType;

// One of the two core effects: whether it gives the core or takes it, and
// the key of its line with the variable naming the provinces.
struct CCoreKeyword
{
    const char* className;
    bool adds;
    const char* key;
    const char* variable;
};

// "add_core" and "remove_core". A number names a province of the scope's
// country; a tag, or "this", names a country for the scope's province;
// "from" names the FROM province for the scope's country. A run of them
// reads as one line naming every province that changes.
class CCoreEffect final : public CEffect
{
public:
    explicit CCoreEffect(const CCoreKeyword& keyword) : m_keyword(keyword) {}

    void HandleValue(const CToken& value) override;
    void ReadValue(CTokenReader& reader) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    CString GetMergeText(CEventScope& scope) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    struct CTarget
    {
        CCountryTag country;
        CProvince* province = nullptr;
    };
    // The country and province the effect acts on; no province or the null
    // tag when it does nothing.
    CTarget Resolve(const CEventScope& scope) const;
    // Whether the effect would change the province.
    bool Changes(const CTarget& target) const;

    const CCoreKeyword& m_keyword;
    CCountryTag m_country;
    int m_province = 0;
};

// "capital": the scope's own country moves its capital, and acts from it.
class CCapitalEffect final : public CIntEffect
{
public:
    void ReadValue(CTokenReader& reader) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CCapitalEffect"; }
};

// "revolt_risk": the stored risk of the scope's province changes by the
// value, not below 0, and its history records it.
class CRevoltRiskEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString&, int) override;
    const char* GetClassName() const override { return "CRevoltRiskEffect"; }
};

// "create_revolt", and a rebel type's name: rebels rise in the scope's
// province, the whole part of its manpower times the value strong; of the
// type most likely there, or of the type named.
class CCreateRevoltEffect final : public CIntEffect
{
public:
    CCreateRevoltEffect() = default;
    explicit CCreateRevoltEffect(CRebelType& type) : m_type(&type) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return m_type ? "CCreateRebelsEffect" : "CCreateRevoltEffect"; }

private:
    int GetSize(const CEventScope& scope) const;

    CRebelType* m_type = nullptr;
};

// A building type's name: the scope's province gains (or loses) built
// levels, kept between 0 and the type's maximum.
class CBuildingEffect final : public CIntEffect
{
public:
    explicit CBuildingEffect(const CBuilding& building) : m_building(building) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CBuildingEffect"; }

private:
    const CBuilding& m_building;
};

// "change_province_name": the scope's province takes the name as written.
class CRenameProvinceEffect final : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CRenameProvinceEffect"; }

private:
    CString m_name;
};

// "remove_fow": the owner of the scope's province, or without a province
// the scope's own country, lifts its fog of war for THIS country for the
// value's months.
class CRemoveFoWEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CRemoveFoWEffect"; }
};

// The core effect of the class name, or none when neither makes that class.
CEffect* MakeCoreEffect(const char* className);
