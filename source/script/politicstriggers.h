#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/script/valuetriggers.h"

class CCountry;
class CGovernment;
class CGovernmentPosition;
class CIdeology;
class CIdeologyData;
class CIdeologyGroup;
class CLaw;
class CLawGroup;
class CStaticModifier;
class CTechnology;

// The political state of the scope's own country. Names are looked up when
// the script is read; a scope without a country fails every test.

// "government": the country's government is the one named.
class CGovernmentTrigger final : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CGovernmentTrigger"; }

private:
    CGovernment* m_government = nullptr;
};

// "ideology_group": the group of the country's ruling ideology is the one
// named.
class CIdeologyGroupTrigger final : public CTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIdeologyGroupTrigger"; }

private:
    CIdeologyGroup* m_group = nullptr;
};

// "ideology": the country's ruling ideology is the one named.
class CIsIdeologyEqualTrigger final : public CStringTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsIdeologyEqualTrigger"; }

private:
    CIdeology* m_ideology = nullptr;
};

// A law group's name: the country holds the law named in that group. A name
// that is no law is logged and the null law kept.
class CLawTrigger final : public CTrigger
{
public:
    explicit CLawTrigger(CLawGroup& group);

    void ReadValue(CTokenReader& reader) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CLawTrigger"; }

private:
    CLawGroup& m_group;
    CLaw* m_law;
};

// "minister_alive": the minister of the id has started and not yet died;
// both dates count.
class CIsMinisterAliveTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsMinisterAliveTrigger"; }
};

// A government position's name: the minister of the id holds it in the
// country, whatever his dates.
class CGovernmentPositionTrigger final : public CIntTrigger
{
public:
    explicit CGovernmentPositionTrigger(const CGovernmentPosition& position) : m_position(position) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CGovernmentPositionTrigger"; }

private:
    const CGovernmentPosition& m_position;
};

// "organisation" and "popularity": the ruling party's value is at least the
// number. The row tells which table and keys.
class CRulingPartyTrigger final : public CValueTrigger
{
public:
    struct CKind
    {
        const char* className;
        CIdeologyData& (*table)(CCountry& country);
        const char* key;
        const char* negatedKey;
    };

    explicit CRulingPartyTrigger(const CKind& kind) : m_kind(kind) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_kind.className; }

    static const CKind kOrganisation;
    static const CKind kPopularity;

private:
    const CKind& m_kind;
};

// An ideology's name with a block of "organisation" and "popularity" in
// whole numbers: either value of that party reaches its threshold.
class CAllOrganisationPopularityTrigger final : public CTrigger
{
public:
    explicit CAllOrganisationPopularityTrigger(const CIdeology& ideology) : m_ideology(ideology) {}

    void HandleToken(CTokenReader& reader, int key) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CAllOrganisationPopularityTrigger"; }

private:
    const CIdeology& m_ideology;
    CFixedPoint m_organisation;
    CFixedPoint m_popularity;
};

// "has_leader": one of the country's active leaders has exactly the name.
class CHasLeaderTrigger final : public CStringTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CHasLeaderTrigger"; }
};

// "has_country_modifier": one of the country's timed modifiers is the one
// named; a name that is no modifier is logged and never holds.
class CHasCountryModifierTrigger final : public CTrigger
{
public:
    void ReadValue(CTokenReader& reader) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CHasCountryModifierTrigger"; }

private:
    CStaticModifier* m_modifier = nullptr;
    CString m_name;
};

// A technology's name: the country has researched at least that level.
class CTechnologyTrigger final : public CIntTrigger
{
public:
    explicit CTechnologyTrigger(const CTechnology& technology) : m_technology(technology) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CTechnologyTrigger"; }

private:
    const CTechnology& m_technology;
};
