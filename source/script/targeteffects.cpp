/*
 * Runs the children of one script block for a set of countries or provinces. The concrete classes
 * supply the candidates through CollectTargets; CEnumeratingEffect walks that list, points a copy
 * of the scope at each candidate, tests the limit and hands those that pass to an action. Execute
 * and the shared description use the same walk and differ only in that action. A random block
 * walks once to gather the passing targets, then acts on the one drawn.
 */
#include "source/script/targeteffects.h"

#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/script/eventscope.h"

namespace
{

// The neighbours of the scope's province that the test accepts, in
// adjacency order.
void CollectNeighbours(const CEventScope& scope, CList<int>& targets, bool (*accepts)(const CProvince&))
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    const CProvinceTemplate* shape = province ? province->GetTemplate() : nullptr;
    if (shape == nullptr)
        return;
    // Ids are added as the adjacencies give them; a province listed twice would be a target twice.
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        const CProvince* neighbour = FindScopeProvince(adjacency.province);
        if (neighbour && accepts(*neighbour))
            targets.AddTail(adjacency.province);
    }
}

} // namespace

void CMultipleTargetEffect::HandleToken(CTokenReader& reader, int key)
{
    if (key == kKeywordLimit)
        ReadBlockInto(reader, m_limit);
    else
        CEffect::HandleToken(reader, key);
}

void CEnumeratingEffect::SetTarget(CEventScope& copy, int target) const
{
    if (m_countries)
        copy.SetCountry(CCountryTag::GetTagOfIndex(target));
    else
        copy.SetProvince(target);
}

void CEnumeratingEffect::ForEachTarget(const CEventScope& scope, auto&& action)
{
    // The targets are listed before the first action runs, so children that change owners or
    // neighbours cannot disturb the walk.
    CList<int> targets;
    CollectTargets(scope, targets);
    const int own = scope.GetOwnCountry().GetIndex();
    CEventScope copy(scope);
    for (const auto* node = targets.GetHead(); node; node = node->next) {
        if (m_countries && node->value == own)
            continue;
        // Without this reset, whatever the limit or children changed in the copy for one target,
        // draws included, carries over to the next.
        if (m_freshCopy)
            copy = scope;
        SetTarget(copy, node->value);
        if (IsLimitMet(copy))
            action(copy);
    }
}

void CEnumeratingEffect::ForChosenTargets(CEventScope& scope, auto&& action)
{
    if (!m_picksOne) {
        ForEachTarget(scope, action);
        return;
    }
    std::vector<int> passing;
    ForEachTarget(scope, [&](CEventScope& target) {
        passing.push_back(m_countries ? target.GetOwnCountry().GetIndex() : target.GetProvince());
    });
    // Leaving here keeps the generator untouched when nothing passes, and keeps the modulo below
    // from dividing by zero.
    if (passing.empty())
        return;
    // With three passing targets and a draw of 7, 7 % 3 is 1 and the second one is chosen.
    const int chosen = passing[static_cast<size_t>(scope.DrawInteger()) % passing.size()];
    CEventScope copy(scope);
    SetTarget(copy, chosen);
    action(copy);
}

void CEnumeratingEffect::Execute(CEventScope& scope, int argument)
{
    ForChosenTargets(scope, [&](CEventScope& target) { RunChildren(target, argument); });
}

// A random block draws here just as Execute does, so the two settle on the same target only when
// they start from the same generator state and the same passing targets.
CString CEnumeratingEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    CString text;
    ForChosenTargets(scope, [&](CEventScope& target) {
        if (m_countries && !m_picksOne)
            text += "(" + target.GetOwnCountry().GetName() + "): \n";
        text += CEffect::GetListDescription(target, depth, prefix, index);
    });
    return text;
}

void CAnyCountryEffect::CollectTargets(const CEventScope&, CList<int>& targets) const
{
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry* country = GetCountryDataBase().GetCountry(index);
        if (country != nullptr && country->Exists())
            targets.AddTail(index);
    }
}

void CAnyNeighborCountryEffect::CollectTargets(const CEventScope& scope, CList<int>& targets) const
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    if (country == nullptr)
        return;
    for (const auto* node = country->GetNeighbours().GetHead(); node; node = node->next)
        targets.AddTail(node->value.GetIndex());
}

void CAnyOwnedEffect::CollectTargets(const CEventScope& scope, CList<int>& targets) const
{
    if (const CCountry* country = CountryOf(scope.GetOwnCountry())) {
        for (const auto* node = country->GetOwnedProvinces().GetHead(); node; node = node->next)
            targets.AddTail(node->value);
    }
}

void CAnyNeighborProvinceEffect::CollectTargets(const CEventScope& scope, CList<int>& targets) const
{
    CollectNeighbours(scope, targets, [](const CProvince& neighbour) { return !neighbour.GetOwner().IsNull(); });
}

void CRandomEmptyNeighborProvinceEffect::CollectTargets(const CEventScope& scope, CList<int>& targets) const
{
    CollectNeighbours(scope, targets, [](const CProvince& neighbour) {
        return neighbour.GetOwner().IsNull() && neighbour.GetTemplate() && neighbour.GetTemplate()->IsLand();
    });
}

void CRegionScopeEffect::CollectTargets(const CEventScope&, CList<int>& targets) const
{
    for (const auto* node = m_region.GetHead(); node; node = node->next)
        targets.AddTail(node->value);
}

CString CRegionScopeEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    CString text = m_region.GetName() + ": ";
    if (m_region.IsEmpty())
        return text;
    // No province of the region is set and the limit is not tested: the children are described
    // once for the scope as it came. The copy keeps their draws away from the caller.
    CEventScope copy(scope);
    const CString block = CEffect::GetListDescription(copy, depth + 1, prefix, index);
    // A second line break means more than one line, and the block then starts below the name.
    // "a\n" stays beside the name; "a\nb\n" moves down.
    const int firstBreak = block.Find('\n', 0);
    if (firstBreak >= 0 && block.Find('\n', firstBreak + 1) >= 0)
        text += "\n";
    return text + block;
}
