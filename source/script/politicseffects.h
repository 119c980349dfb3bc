#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/script/effect.h"

class CCountry;
class CFaction;
class CGovernment;
class CGovernmentPosition;
class CIdeology;
class CIdeologyData;
class CMinister;
class CTechnology;

// Changes to the political state of the scope's own country; a scope without
// a country changes nothing. Names are looked up when the script is read.

// "government": a government by name, or "REB" for the government of the
// scope's rebel faction. Sets it, records it and fills the cabinet anew,
// even when it is the one the country has.
class CGovernmentEffect final : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CGovernmentEffect"; }

private:
    CGovernment* Resolve(const CEventScope& scope) const;

    CGovernment* m_government = nullptr;
    bool m_rebels = false;
};

// A faction by name; a name that is no faction is logged and the effect does
// nothing.
class CFactionEffect : public CEffect
{
public:
    void ReadValue(CTokenReader& reader) override;

protected:
    // The country and the faction when the faction is real and the scope has
    // a country.
    bool Find(const CEventScope& scope, CCountry*& country) const;
    CString Describe(const char* key) const;
    bool IsMember(const CCountry& country) const;

    CFaction* m_faction = nullptr;
};

// "join_faction": a country outside the faction joins it and its leader's
// wars.
class CJoinFactionEffect final : public CFactionEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CJoinFactionEffect"; }
};

// "leave_faction": a member but the leader leaves its leader's wars, then
// the faction.
class CLeaveFactionEffect final : public CFactionEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CLeaveFactionEffect"; }

private:
    bool CanLeave(const CCountry& country) const;
};

// "remove_minister": a living minister of the id leaves the country's
// cabinet and its available ministers.
class CRemoveMinisterEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CRemoveMinisterEffect"; }
};

// A government position's name: a living minister of the country who may
// hold the position takes it.
class CReplaceMinisterEffect final : public CIntEffect
{
public:
    explicit CReplaceMinisterEffect(const CGovernmentPosition& position) : m_position(position) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CReplaceMinisterEffect"; }

private:
    // The minister when he would take the position in the scope's country.
    CMinister* FindCandidate(const CEventScope& scope) const;

    const CGovernmentPosition& m_position;
};

// "organisation" and "popularity": the change to the ruling party's value;
// a result below 0 leaves the value. The row tells which table and keys.
class CRulingPartyEffect final : public CValueEffect
{
public:
    struct CKind
    {
        const char* className;
        CIdeologyData& (*table)(CCountry& country);
        const char* addKey;
        const char* removeKey;
    };

    explicit CRulingPartyEffect(const CKind& kind) : m_kind(kind) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return m_kind.className; }

    static const CKind kOrganisation;
    static const CKind kPopularity;

private:
    const CKind& m_kind;
};

// An ideology's name with a block of "organisation" and "popularity"
// changes to that party's values.
class CAllOrganisationPopularityEffect final : public CEffect
{
public:
    explicit CAllOrganisationPopularityEffect(const CIdeology& ideology) : m_ideology(ideology) {}

    void HandleToken(CTokenReader& reader, int key) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CAllOrganisationPopularityEffect"; }

private:
    const CIdeology& m_ideology;
    CFixedPoint m_organisation;
    CFixedPoint m_popularity;
};

// A technology's name: research points added to its progress.
class CTechnologyInvestmentEffect final : public CIntEffect
{
public:
    explicit CTechnologyInvestmentEffect(const CTechnology& technology) : m_technology(technology) {}

    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CTechnologyInvestmentEffect"; }

private:
    const CTechnology& m_technology;
};

// "form_government_in_exile": with a FROM country, hands it the provinces
// the scope's country controls on the continent of its capital or beside
// its land; then sets or ends the exile as the value says.
class CFormGovernmentInExileAction final : public CBoolEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CFormGovernmentInExileAction"; }
};
