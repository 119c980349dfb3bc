/*
 * Runs a block of child triggers over a set of provinces or countries. Each subclass supplies only
 * its candidates, through FindCandidate, and a title; the base class passes in a visitor that puts
 * each candidate into a private copy of the scope and then tests the children or collects AI
 * goals. What the visitor returns steers the walk: true ends it, false asks for the next
 * candidate. Candidates travel as plain ints, so the kind a subclass hands out must match the flag
 * it gave the base constructor.
 */
#include "source/script/iteratingtriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/script/eventscope.h"

namespace
{

// An empty list answers false, so a block without candidates is not true.
bool VisitEach(const CList<int>& candidates, auto& visit)
{
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        if (visit.Visit(node->value))
            return true;
    }
    return false;
}

bool VisitEachCountry(const CList<CCountryTag>& candidates, auto& visit)
{
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        // The visitor takes an int, so the tag goes in as its index and Apply turns it back into a
        // tag.
        if (visit.Visit(node->value.GetIndex()))
            return true;
    }
    return false;
}

// The line comes from the caller, since __LINE__ written here would give this helper's line for
// every text.
CString GetText(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

} // namespace

bool CIteratingTrigger::IsTrue(CEventScope& scope)
{
    class CTest final : public CVisitor
    {
    public:
        CTest(CIteratingTrigger& block, const CEventScope& scope) : m_block(block), m_copy(scope) {}
        bool Visit(int candidate) override
        {
            // One copy serves all candidates: Apply overwrites the country or the province of the
            // candidate before, and the rest of the scope stays as it was given.
            m_block.Apply(m_copy, candidate);
            return m_block.AreAllTrue(m_copy);
        }

    private:
        CIteratingTrigger& m_block;
        CEventScope m_copy;
    };
    CTest test(*this, scope);
    return FindCandidate(scope, test);
}

void CIteratingTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    class CGoals final : public CVisitor
    {
    public:
        CGoals(CIteratingTrigger& block, const CEventScope& scope, CAIStrategy* strategy, bool negated, int weight)
            : m_block(block), m_copy(scope), m_strategy(strategy), m_negated(negated), m_weight(weight)
        {
        }
        bool Visit(int candidate) override
        {
            m_block.Apply(m_copy, candidate);
            // The qualified name calls the base version directly. A virtual call would come back
            // to CIteratingTrigger::AddAIGoals and recurse without end.
            m_block.CTrigger::AddAIGoals(m_strategy, m_copy, m_negated, m_weight);
            // Answering false keeps the walk going, so every candidate adds its goals, not just
            // the first.
            return false;
        }

    private:
        CIteratingTrigger& m_block;
        CEventScope m_copy;
        CAIStrategy* m_strategy;
        bool m_negated;
        int m_weight;
    };
    CGoals goals(*this, scope, strategy, negated, weight);
    FindCandidate(scope, goals);
}

CString CIteratingTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    // The header is built from the given scope and the children from the description scope, one
    // indent deeper, because no single candidate is chosen while describing.
    CEventScope childScope = GetDescriptionScope(scope);
    const CString header = GetBlockHeader(*this, scope, negated, indent, GetTitle(scope, indent));
    return header + CTrigger::GetListDescription(childScope, negated, indent + 1);
}

CEventScope CIteratingTrigger::GetDescriptionScope(const CEventScope& scope) const
{
    return scope;
}

// Reads the int as a country index or a province id by m_setsCountry alone; a mismatch with
// FindCandidate would not be noticed here.
void CIteratingTrigger::Apply(CEventScope& copy, int candidate) const
{
    if (m_setsCountry)
        copy.SetCountry(CCountryTag::GetTagOfIndex(candidate));
    else
        copy.SetProvince(candidate);
}

bool CRegionScopeTrigger::FindCandidate(const CEventScope&, CVisitor& visit) const
{
    return VisitEach(m_region, visit);
}

CString CRegionScopeTrigger::GetTitle(const CEventScope&, int) const
{
    return m_region.GetName();
}

// Children of a region with provinces are described with province 0 instead of the scope's own,
// which need not lie in the region. An empty region leaves the scope unchanged.
CEventScope CRegionScopeTrigger::GetDescriptionScope(const CEventScope& scope) const
{
    CEventScope copy(scope);
    if (!m_region.IsEmpty())
        copy.SetProvince(0);
    return copy;
}

bool CAnyNeighborProvinceTrigger::FindCandidate(const CEventScope& scope, CVisitor& visit) const
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    const CProvinceTemplate* shape = province ? province->GetTemplate() : nullptr;
    if (shape == nullptr)
        return false;
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        const CProvince* neighbour = FindScopeProvince(adjacency.province);
        // The order matters: an id without a province or a province without an owner is passed
        // over before the visitor sees it, so the children are not tested on it.
        if (neighbour && !neighbour->GetOwner().IsNull() && visit.Visit(adjacency.province))
            return true;
    }
    return false;
}

CString CAnyNeighborProvinceTrigger::GetTitle(const CEventScope&, int indent) const
{
    return GetIndentText(indent) + GetText(__LINE__, "NEIGHBOR_PROVINCE_STARTS");
}

bool CAnyOwnedProvinceTrigger::FindCandidate(const CEventScope& scope, CVisitor& visit) const
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    // The null check comes first, so a scope without a country has no candidates and the block is
    // false.
    return country != nullptr && VisitEach(country->GetOwnedProvinces(), visit);
}

CString CAnyOwnedProvinceTrigger::GetTitle(const CEventScope& scope, int indent) const
{
    // The country is named from the given scope, the same one FindCandidate takes its provinces
    // from.
    return GetIndentText(indent) + GetText(__LINE__, "ANY_PROVINCE_STARTS") + " (" + scope.GetOwnCountry().GetName() + ")";
}

bool CAnyNeighborCountryTrigger::FindCandidate(const CEventScope& scope, CVisitor& visit) const
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    return country != nullptr && VisitEachCountry(country->GetNeighbours(), visit);
}

CString CAnyNeighborCountryTrigger::GetTitle(const CEventScope&, int) const
{
    return GetText(__LINE__, "NEIGHBOR_COUNTRY_STARTS");
}

bool CAnyCoreTrigger::FindCandidate(const CEventScope& scope, CVisitor& visit) const
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // The candidates are countries although the walk starts from a province, so the children see
    // the core's country with the scope's province still set by the caller.
    return province != nullptr && VisitEachCountry(province->GetCores(), visit);
}

CString CAnyCoreTrigger::GetTitle(const CEventScope&, int) const
{
    return GetText(__LINE__, "ANY_CORE_STARTS");
}
