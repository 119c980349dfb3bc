/*
 * Picks the unit in a command tree that best takes in a deployed unit. Both entry points pass
 * ChooseReceiver a base score as a lambda; it counts the deployed sub-units by type once, and
 * RateTree then walks the tree and adds to each eligible candidate's base the shortfalls those
 * sub-units would fill.
 */
#include "source/ai/aideploymentrating.h"

#include <algorithm>
#include <vector>

#include "source/units/unit.h"

namespace
{

constexpr int kCommandSlots = 3;
constexpr int kSingleSubUnitRoom = 4;

bool IsSameKind(const CUnit& first, const CUnit& second)
{
    return first.IsArmy() == second.IsArmy() && first.IsNavy() == second.IsNavy() && first.IsAir() == second.IsAir();
}

// What the candidate lacks of the deployed unit's sub-units.
int RateShortfalls(const CUnit& candidate, const std::vector<int>& deployedCounts)
{
    int score = 0;
    for (int type = 0; type < static_cast<int>(deployedCounts.size()); ++type) {
        // Capped by what is deployed: 2 deployed against a shortfall of 5 score 2, and 3 against a
        // shortfall of 1 score 1.
        if (deployedCounts[type] > 0)
            score += std::min(deployedCounts[type], GetTypeShortfall(candidate, type));
    }
    return score;
}

int CountChildrenOfLevel(const CUnit& unit, int level)
{
    int count = 0;
    for (const auto* node = unit.GetChildren().GetHead(); node; node = node->next)
        count += node->value->GetLevel() == level ? 1 : 0;
    return count;
}

template <typename TBase>
void RateTree(CUnit& candidate, const CUnit& deployed, const std::vector<int>& counts, TBase base, CUnit*& best,
              int& bestScore)
{
    // A smaller level number stands higher in the command, so only units above the deployed one's
    // level qualify. The children are walked even when the candidate fails here.
    if (candidate.GetLevel() < deployed.GetLevel() && IsSameKind(candidate, deployed)) {
        const int score = base(candidate) + RateShortfalls(candidate, counts);
        // On a tie the unit met first stays, a parent before its children.
        if (score > bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    for (const auto* node = candidate.GetChildren().GetHead(); node; node = node->next)
        RateTree(*node->value, deployed, counts, base, best, bestScore);
}

template <typename TBase>
CUnit* ChooseReceiver(CUnit& unit, const CUnit& deployed, TBase base)
{
    std::vector<int> counts;
    deployed.CountSubUnitsByType(counts);
    CUnit* best = nullptr;
    int bestScore = 0;
    RateTree(unit, deployed, counts, base, best, bestScore);
    return best;
}

} // namespace

int GetTypeShortfall(const CUnit& unit, int typeIndex)
{
    const std::vector<int>& shortfall = unit.GetFirstShortfall();
    return typeIndex >= 0 && typeIndex < static_cast<int>(shortfall.size()) ? shortfall[typeIndex] : 0;
}

CUnit* RateHeadquartersForDeployment(CUnit& unit, const CUnit& deployed)
{
    return ChooseReceiver(unit, deployed, [&deployed](const CUnit& candidate) {
        const bool directlyAbove = candidate.GetLevel() == deployed.GetLevel() - 1;
        // A headquarters directly above with 2 children of the deployed level starts at 3 - 2 = 1,
        // and with 4 at -1. One further up keeps the full 3.
        return kCommandSlots - (directlyAbove ? CountChildrenOfLevel(candidate, deployed.GetLevel()) : 0);
    });
}

CUnit* RateUnitForSingleSubUnit(CUnit& unit, const CUnit& deployed)
{
    return ChooseReceiver(unit, deployed, [&deployed](const CUnit& candidate) {
        // A deployed unit of 1 sub-unit and an army candidate of 2 give 4 - 1 - 2 = 1. Other
        // candidates start at 0 and win by shortfalls alone.
        return candidate.IsArmy() ? kSingleSubUnitRoom - deployed.GetSubUnitCount() - candidate.GetSubUnitCount() : 0;
    });
}
