#pragma once

#include "source/script/trigger.h"

class CRegion;

// A block that tries its children on candidate after candidate (provinces
// or countries) in one copy of the scope, leaving the given scope as it is:
// true at the first candidate for which every child holds.
class CIteratingTrigger : public CAndTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    // Every candidate passes the full weight to the children.
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    CString GetListDescription(CEventScope& scope, bool negated, int indent) override;

protected:
    // The candidates are country indexes, else province ids.
    explicit CIteratingTrigger(bool setsCountry) : m_setsCountry(setsCountry) {}

    // Hands each candidate to visit, in order, until visit answers true;
    // answers whether it did.
    class CVisitor
    {
    public:
        virtual bool Visit(int candidate) = 0;

    protected:
        ~CVisitor() = default;
    };
    virtual bool FindCandidate(const CEventScope& scope, CVisitor& visit) const = 0;
    // The header line's text after the indent and the mark.
    virtual CString GetTitle(const CEventScope& scope, int indent) const = 0;
    virtual CEventScope GetDescriptionScope(const CEventScope& scope) const;

private:
    void Apply(CEventScope& copy, int candidate) const;

    bool m_setsCountry;
};

// A region's name: its provinces.
class CRegionScopeTrigger final : public CIteratingTrigger
{
public:
    explicit CRegionScopeTrigger(const CRegion& region) : CIteratingTrigger(false), m_region(region) {}
    const char* GetClassName() const override { return "CRegionScopeTrigger"; }

private:
    bool FindCandidate(const CEventScope& scope, CVisitor& visit) const override;
    CString GetTitle(const CEventScope& scope, int indent) const override;
    CEventScope GetDescriptionScope(const CEventScope& scope) const override;

    const CRegion& m_region;
};

// "any_neighbor_province": the neighbours of the scope's province that
// somebody owns.
class CAnyNeighborProvinceTrigger final : public CIteratingTrigger
{
public:
    CAnyNeighborProvinceTrigger() : CIteratingTrigger(false) {}
    const char* GetClassName() const override { return "CAnyNeighborProvinceTrigger"; }

private:
    bool FindCandidate(const CEventScope& scope, CVisitor& visit) const override;
    CString GetTitle(const CEventScope& scope, int indent) const override;
};

// "any_owned_province": the provinces of the scope's own country.
class CAnyOwnedProvinceTrigger final : public CIteratingTrigger
{
public:
    CAnyOwnedProvinceTrigger() : CIteratingTrigger(false) {}
    const char* GetClassName() const override { return "CAnyOwnedProvinceTrigger"; }

private:
    bool FindCandidate(const CEventScope& scope, CVisitor& visit) const override;
    CString GetTitle(const CEventScope& scope, int indent) const override;
};

// "any_neighbor_country": the neighbours of the scope's own country.
class CAnyNeighborCountryTrigger final : public CIteratingTrigger
{
public:
    CAnyNeighborCountryTrigger() : CIteratingTrigger(true) {}
    const char* GetClassName() const override { return "CAnyNeighborCountryTrigger"; }

private:
    bool FindCandidate(const CEventScope& scope, CVisitor& visit) const override;
    CString GetTitle(const CEventScope& scope, int indent) const override;
};

// "any_core": the countries with a core on the scope's province.
class CAnyCoreTrigger final : public CIteratingTrigger
{
public:
    CAnyCoreTrigger() : CIteratingTrigger(true) {}
    const char* GetClassName() const override { return "CAnyCoreTrigger"; }

private:
    bool FindCandidate(const CEventScope& scope, CVisitor& visit) const override;
    CString GetTitle(const CEventScope& scope, int indent) const override;
};
