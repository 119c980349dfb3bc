#pragma once

#include "morvanelib/core/list.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CRegion;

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
// never the scope's own country and is described under its name. A random
// block instead tests every target in a fresh copy, draws one of those that
// pass from the scope's generator and runs its children for it alone.
class CEnumeratingEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;

protected:
    // Targets are country indexes, else province ids. With a fresh copy per
    // target the children of each start from the same generator state;
    // otherwise one copy serves them all and draws carry on.
    CEnumeratingEffect(bool countries, bool freshCopy, bool picksOne)
        : m_countries(countries), m_freshCopy(freshCopy || picksOne), m_picksOne(picksOne)
    {
    }

    virtual void CollectTargets(const CEventScope& scope, CList<int>& targets) const = 0;

private:
    void ForEachTarget(const CEventScope& scope, auto&& action);
    void SetTarget(CEventScope& copy, int target) const;
    // Runs the action for every target, or for the one drawn.
    void ForChosenTargets(CEventScope& scope, auto&& action);

    bool m_countries;
    bool m_freshCopy;
    bool m_picksOne;
};

// "any_country": every existing country; the null country is never visited.
class CAnyCountryEffect : public CEnumeratingEffect
{
public:
    explicit CAnyCountryEffect(bool picksOne = false) : CEnumeratingEffect(true, false, picksOne) {}
    const char* GetClassName() const override { return "CAnyCountryEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_neighbor_country": the neighbours of the scope's own country.
class CAnyNeighborCountryEffect : public CEnumeratingEffect
{
public:
    explicit CAnyNeighborCountryEffect(bool picksOne = false) : CEnumeratingEffect(true, false, picksOne) {}
    const char* GetClassName() const override { return "CAnyNeighborCountryEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_owned": the provinces of the scope's own country, each in a fresh
// copy of the scope.
class CAnyOwnedEffect : public CEnumeratingEffect
{
public:
    explicit CAnyOwnedEffect(bool picksOne = false) : CEnumeratingEffect(false, true, picksOne) {}
    const char* GetClassName() const override { return "CAnyOwnedEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// "any_neighbor_province": the neighbours of the scope's province that
// somebody owns.
class CAnyNeighborProvinceEffect : public CEnumeratingEffect
{
public:
    explicit CAnyNeighborProvinceEffect(bool picksOne = false) : CEnumeratingEffect(false, false, picksOne) {}
    const char* GetClassName() const override { return "CAnyNeighborProvinceEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// The random blocks: one target of the matching "any" block.
template <class TAny>
class CRandomTargetEffect final : public TAny
{
public:
    explicit CRandomTargetEffect(const char* className) : TAny(true), m_className(className) {}
    const char* GetClassName() const override { return m_className; }

private:
    const char* m_className;
};

// "random_empty_neighbor_province": a land neighbour of the scope's
// province that nobody owns.
class CRandomEmptyNeighborProvinceEffect final : public CEnumeratingEffect
{
public:
    CRandomEmptyNeighborProvinceEffect() : CEnumeratingEffect(false, true, true) {}
    const char* GetClassName() const override { return "CRandomEmptyNeighborProvinceEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;
};

// A region's name: every province of the region, owned or not, in one copy
// of the scope.
class CRegionScopeEffect final : public CEnumeratingEffect
{
public:
    explicit CRegionScopeEffect(const CRegion& region) : CEnumeratingEffect(false, false, false), m_region(region) {}
    // The region's name, then its block's text once, not per province.
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CRegionScopeEffect"; }

private:
    void CollectTargets(const CEventScope& scope, CList<int>& targets) const override;

    const CRegion& m_region;
};
