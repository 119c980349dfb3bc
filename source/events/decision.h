#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/events/meantimetohappen.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CEventScope;

// A scripted action a country may take: offered while "potential" holds,
// taken while "allow" holds, doing what "effect" says. Never saved.
class CDecision : public CPersistent
{
public:
    explicit CDecision(const CString& key) : m_key(key) {}
    CDecision(const CDecision&) = delete;
    CDecision& operator=(const CDecision&) = delete;

    // Keys the decision does not know are reported and passed over whole.
    void ReadField(CTokenReader& reader, int key) override;

    bool IsPotential(CEventScope& scope) { return m_potential.IsTrue(scope); }
    bool IsAllowed(CEventScope& scope) { return m_allow.IsTrue(scope); }
    // Runs the effects; neither condition is asked.
    void Execute(CEventScope& scope) { m_effect.Execute(scope, 0); }

    const CString& GetKey() const { return m_key; }
    CString GetTitleKey() const { return m_key + "_title"; }
    CString GetDescriptionKey() const { return m_key + "_desc"; }
    CString GetTitle(const CEventScope& scope) const;
    CString GetDescription(const CEventScope& scope) const;
    CString GetEffectText(CEventScope& scope) { return m_effect.GetListDescription(scope, 0, CString(), 0).Trim(); }
    CAndTrigger& GetPotential() { return m_potential; }
    CAndTrigger& GetAllow() { return m_allow; }

private:
    CString m_key;
    CAndTrigger m_potential;
    CAndTrigger m_allow;
    CEffect m_effect;
    // Kept as read: nothing weighs it yet.
    CMeanTimeToHappen m_aiWillDo;
};
