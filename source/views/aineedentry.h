#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/cid.h"

class CCountry;
class CSubUnitDefinition;
class CUnit;
class TInGameViewOwner;
struct CProductionNeed;

// One need of the player's AI: a unit and the sub-unit types still missing
// for it after what the production queue already builds for it. "build"
// orders them within the country's manpower: air wings and ships in groups,
// land brigades as divisions or in groups.
class CAINeedEntry : public CStandardlistboxItem
{
public:
    CAINeedEntry(TInGameViewOwner& owner, const CProductionNeed& need);
    ~CAINeedEntry() override;
    CAINeedEntry(const CAINeedEntry&) = delete;
    CAINeedEntry& operator=(const CAINeedEntry&) = delete;

    void Refresh();
    void OnBuild();
    // One round of orders; true when it posted and may run again.
    bool BuildStep(int step);

    const std::vector<int>& GetOutstanding() const { return m_outstanding; }

private:
    enum class EGroupResult
    {
        kNoCandidate,
        kStopped,
        kPosted,
    };

    const CUnit* FindUnit() const;
    const std::vector<int>* FindWanted() const;
    void CountOutstanding(const CUnit& unit);
    void ShowNeeds(bool any);
    bool IsBuildable(const CCountry& country, const CSubUnitDefinition& type) const;
    int SumOf(bool (CSubUnitDefinition::*kind)() const) const;
    EGroupResult BuildGroups(const CCountry& country, bool (CSubUnitDefinition::*kind)() const, int step);
    // False when the merge rules refuse the division; the counts taken stay
    // taken either way.
    bool FillDivision(const CCountry& country, CList<const CSubUnitDefinition*>& brigades);
    // Takes the run's manpower from the budget; false when it does not cover it.
    bool Charge(const CCountry& country, const CList<const CSubUnitDefinition*>& types, int count);
    void Post(const CCountry& country, const CList<const CSubUnitDefinition*>& types, int count);

    TInGameViewOwner& m_owner;
    CButtonObserverGlue<CAINeedEntry> m_glue;
    CID m_unit;
    std::vector<int> m_outstanding;
    std::int64_t m_budget = 0;
    int m_posted = 0;
    // The queue's length when the last build posted; until it changes the
    // orders are on their way and the row keeps its counts.
    int m_queueAtBuild = -1;
};

// The integer square root by Newton's steps, at least 1.
int GetGroupSize(int wanted);
