#pragma once

#include "morvanelib/core/list.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

// A block that runs its children for several targets, each in a copy of
// the scope; "limit" holds the conditions a target must meet (an empty
// limit lets every target through).
class CMultipleTargetEffect : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;

protected:
    bool IsLimitMet(CEventScope& scope) { return m_limit.IsTrue(scope); }

private:
    CAndTrigger m_limit;
};

// Runs its children for every target that passes the limit, in order; the
// caller's scope, and its generator, stay as they were. A country target is
// never the scope's own country and is described under its name.
class CEnumeratingEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;

protected:
    // Targets are country indexes, else province ids. With a fresh copy per
    // target the children of each start from the same generator state;
    // otherwise one copy serves them all and draws carry on.
    CEnumeratingEffect(bool countries, bool freshCopy) : m_countries(countries), m_freshCopy(freshCopy) {}

    virtual void CollectTargets(const CEventScope& scope, CList<int>& targets) const = 0;

private:
    void ForEachTarget(const CEventScope& scope, auto&& action);

    bool m_countries;
    bool m_freshCopy;
};

// "any_country": every existing country; the null country is never visited.
class CAnyCountryEffect final : public CEnumeratingEffect
{
public:
    CAnyCountryEffect() : CEnumeratingEffect(true, false) {}
    const char* GetClassName() const override { return "CAnyCountryEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_neighbor_country": the neighbours of the scope's own country.
class CAnyNeighborCountryEffect final : public CEnumeratingEffect
{
public:
    CAnyNeighborCountryEffect() : CEnumeratingEffect(true, false) {}
    const char* GetClassName() const override { return "CAnyNeighborCountryEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_owned": the provinces of the scope's own country, each in a fresh
// copy of the scope.
class CAnyOwnedEffect final : public CEnumeratingEffect
{
public:
    CAnyOwnedEffect() : CEnumeratingEffect(false, true) {}
    const char* GetClassName() const override { return "CAnyOwnedEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_neighbor_province": the neighbours of the scope's province that
// somebody owns.
class CAnyNeighborProvinceEffect final : public CEnumeratingEffect
{
public:
    CAnyNeighborProvinceEffect() : CEnumeratingEffect(false, false) {}
    const char* GetClassName() const override { return "CAnyNeighborProvinceEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};
