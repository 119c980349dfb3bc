#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/country/countrytag.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"

class CCountry;
class CDiplomacyStatus;

// The two countries of a diplomacy effect: the scope's own country, the
// actor, and the target, never the same and never the rebels. Either may
// be without land.
struct CEffectPair
{
    CCountry* actor = nullptr;
    CCountry* target = nullptr;
    CCountryTag actorTag;
    CCountryTag targetTag;
};

// An effect of the scope's own country on another. It runs, and shows its
// line, only when its pair is usable and the run would change something.
class CPairEffect : public CCountryTargetEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;

protected:
    // The target of the value; FROM of a diplomatic effect is the scope's
    // own FROM country, THIS the THIS scope's country or its province's
    // owner.
    virtual CCountryTag ResolveTarget(CEventScope& scope) const { return GetTarget(scope); }
    virtual CCountryTag ResolveActor(const CEventScope& scope) const { return scope.GetOwnCountry(); }
    virtual bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const = 0;
    virtual void Change(const CEffectPair& pair, CEventScope& scope) = 0;
    virtual CString Describe(const CEffectPair& pair, const CEventScope& scope) const = 0;

    // The THIS scope's country (its province's owner without one) for THIS,
    // the scope's own FROM country for FROM.
    CCountryTag GetDiplomaticTarget(const CEventScope& scope) const;

private:
    bool FindPair(CEventScope& scope, CEffectPair& pair) const;
};

// One effect on a link between the two, held in the actor's status record
// towards the target.
struct CLinkEffectKeyword
{
    const char* className;
    const char* key;
    bool (*wouldChange)(const CDiplomacyStatus& status);
    void (*change)(const CEffectPair& pair, CDiplomacyStatus& status);
};

// Starts or ends a link; both countries' relation lists are then rebuilt.
// One class serves every such keyword; its row tells which.
class CLinkEffect final : public CPairEffect
{
public:
    explicit CLinkEffect(const CLinkEffectKeyword& keyword) : m_keyword(keyword) {}
    const char* GetClassName() const override { return m_keyword.className; }

private:
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;

    const CLinkEffectKeyword& m_keyword;
};

// "war": declares a limited war on a country not yet an enemy.
class CWarEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CWarEffect"; }

private:
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// "create_alliance": an accepted alliance, unless the two are allied.
class CCreateAllianceEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CCreateAllianceEffect"; }

private:
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// "create_vassal": the target leaves its faction, wars, alliances and
// vassal links, gives back the actor's cores it holds and becomes the
// actor's vassal with its government and alignment.
class CCreateVassalEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CCreateVassalEffect"; }

private:
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// "release_vassal": a country the actor could release gets its cores the
// actor holds, but not the actor's capital, as the actor's vassal. "random"
// draws one of them from the scope's generator.
class CReleaseVassalEffect final : public CPairEffect
{
public:
    void HandleValue(const CToken& value) override;
    // The rebel tag frees the country of the scope's rebel faction from the
    // scope's own country.
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CReleaseVassalEffect"; }

private:
    CCountryTag ResolveTarget(CEventScope& scope) const override;
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;

    bool m_random = false;
};

// "release": the target's cores the actor owns go to the target.
class CReleaseEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CReleaseEffect"; }

private:
    CCountryTag ResolveTarget(CEventScope& scope) const override { return GetDiplomaticTarget(scope); }
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// The diplomatic effects that always change something: "inherit",
// "casus_belli" and "add_casus_belli".
struct CClaimEffectKeyword
{
    const char* className;
    void (*change)(const CEffectPair& pair);
    const char* key;
    // The target as $ACTIVE$ and the actor as $PASSIVE$; else the target
    // as $WHO$.
    bool bothNamed;
};

class CClaimEffect final : public CPairEffect
{
public:
    explicit CClaimEffect(const CClaimEffectKeyword& keyword) : m_keyword(keyword) {}
    const char* GetClassName() const override { return m_keyword.className; }

private:
    CCountryTag ResolveTarget(CEventScope& scope) const override { return GetDiplomaticTarget(scope); }
    bool WouldChange(const CEffectPair&, const CEventScope&) const override { return true; }
    void Change(const CEffectPair& pair, CEventScope&) override { m_keyword.change(pair); }
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;

    const CClaimEffectKeyword& m_keyword;
};

// "threat = { who = .. value = .. }": the threat the actor feels from the
// country, in whole points, never below 0; "all" spreads it from the
// actor's capital to every other country.
class CThreatEffect final : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CThreatEffect"; }

private:
    // Whether the run would change anything for the scope's country.
    bool CanRun(const CEventScope& scope) const;

    CFixedPoint m_value;
    CCountryTag m_who;
    bool m_all = false;
};

// "relation = { who = .. value = .. }": the relation value between the two
// changes on both sides.
class CRelationEffect final : public CPairEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CRelationEffect"; }

private:
    bool WouldChange(const CEffectPair&, const CEventScope&) const override { return true; }
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;

    CFixedPoint m_value;
};

// "secede_province": the scope's province, owned by the actor, goes to the
// target.
class CSecedeProvinceEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CSecedeProvinceEffect"; }

private:
    // The rebel tag names the country the province defects to for the
    // scope's rebel faction; none without a faction.
    CCountryTag ResolveTarget(CEventScope& scope) const override;
    // Without a country of its own, the THIS scope's country.
    CCountryTag ResolveActor(const CEventScope& scope) const override;
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// "change_controller": the target takes control of the scope's province.
class CChangeControllerEffect final : public CPairEffect
{
public:
    const char* GetClassName() const override { return "CChangeControllerEffect"; }

private:
    bool WouldChange(const CEffectPair& pair, const CEventScope& scope) const override;
    void Change(const CEffectPair& pair, CEventScope& scope) override;
    CString Describe(const CEffectPair& pair, const CEventScope& scope) const override;
};

// The effect of the class name, or none when no link or claim keyword
// makes that class.
CEffect* MakeDiplomacyEffect(const char* className);
