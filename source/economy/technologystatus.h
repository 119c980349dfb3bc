#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "source/economy/techstatistics.h"

class CBuilding;
class CCountry;
class CSubUnitDefinition;
class CTechnology;
class CTechnologyCategory;

// A country's research: the level reached and the points gathered in each
// technology, and what the levels give: the summed statistics (the base
// class), the build-cost and build-time modifiers per sub-unit type, and the
// sub-unit and building types the country may build. Its arrays are sized
// from the databases when the country is made.
class CTechnologyStatus : public CTechStatistics
{
public:
    explicit CTechnologyStatus(const CCountry* owner);

    // The technology must be one of the database the status was sized from.
    int GetLevel(const CTechnology& technology) const;
    // The derived fields follow only with Recompute.
    void SetLevel(const CTechnology& technology, int level);
    CFixedPoint GetProgress(const CTechnology& technology) const;

    // The research cost of a level (callers pass the current level + 1);
    // never below 1.0.
    CFixedPoint GetCost(const CTechnology& technology, int level) const;
    static int GetYear(const CTechnology& technology, int level);
    int GetEffectiveYear(const CTechnology& technology) const;
    // Whether the levels leave room for another; the conditions are the
    // technology's own CanResearch.
    bool CanResearch(const CTechnology& technology) const;
    // The owner's ability in the category as a research bonus, from -0.5 up.
    CFixedPoint GetCategoryBonus(const CTechnologyCategory& category) const;
    // Adds points; completes at most one level and answers whether it did.
    bool AddResearchProgress(const CTechnology& technology, CFixedPoint points);

    bool IsUnitAvailable(const CSubUnitDefinition& type) const;
    bool IsBuildingAvailable(const CBuilding& building) const;
    CFixedPoint GetBuildCostICModifier(const CSubUnitDefinition& type) const;
    CFixedPoint GetBuildCostMPModifier(const CSubUnitDefinition& type) const;
    CFixedPoint GetBuildTimeModifier(const CSubUnitDefinition& type) const;

    // The values the provinces read.
    CFixedPoint GetSupplyThroughput() const { return GetValue(kTechSupplyThroughput); }
    CFixedPoint GetSupplyTransferCost() const { return GetValue(kTechSupplyTransferCost); }
    CFixedPoint GetRadioStrength() const { return GetValue(kTechRadioStrength); }
    CFixedPoint GetNavalBaseEfficiency() const { return GetValue(kTechNavalBaseEfficiency); }
    CFixedPoint GetMetalProduction() const { return GetValue(kTechMetalProduction); }
    CFixedPoint GetRaresProduction() const { return GetValue(kTechRaresProduction); }
    CFixedPoint GetEnergyProduction() const { return GetValue(kTechEnergyProduction); }
    CFixedPoint GetIcToSupplies() const { return GetValue(kTechIcToSupplies); }

    // Rebuilds every derived field from the levels.
    void Recompute();
    // Levels, progress and the per-type sums to 0; ClearDerived follows.
    void Reset();
    // Every active sub-unit type available, no building, sums and
    // statistics 0.
    void ClearDerived();
    // One technology's contribution x factor; the unit and building it
    // enables become available whatever the factor.
    void AddTechnology(const CTechnology& technology, CFixedPoint factor);

    // One line "key={level progress}" per technology of the database, the
    // null one and those at level 0 included.
    void WriteFields(CTokenWriter& writer) override;
    // One such entry; an unknown key, a negative level or an entry that is
    // not two numbers is logged and skipped.
    void ReadField(CTokenReader& reader, int key) override;

private:
    CArray<int> m_levels;
    CArray<CFixedPoint> m_progress;
    const CCountry* m_owner;
    CArray<CFixedPoint> m_buildCostIC;
    CArray<CFixedPoint> m_buildCostMP;
    CArray<CFixedPoint> m_buildTime;
    CArray<unsigned char> m_unitAvailable;
    CArray<unsigned char> m_buildingAvailable;
};

// The console's instant research: while on, every research step completes
// a level whatever the progress. Process-wide, off at start; it stays off
// while more than one machine plays.
bool IsInstantResearchOn();
void SetInstantResearch(bool on);
