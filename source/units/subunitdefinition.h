#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/units/unitadjuster.h"

class CTechnology;
class CTechnologyCategory;

// The fixed-point statistics of a sub-unit type, in the order of its record.
enum ESubUnitStatistic
{
    kStatCompletionSize,
    kStatCombatWidth,
    kStatMaxStrength,
    kStatDefaultOrganisation,
    kStatDefaultMorale,
    kStatBuildCostIC,
    kStatBuildCostManpower,
    kStatBuildTime,
    kStatMaximumSpeed,
    kStatTransportWeight,
    kStatSupplyConsumption,
    kStatFuelConsumption,
    kStatOfficers,
    kStatDefensiveness,
    kStatToughness,
    kStatSoftness,
    kStatAirDefence,
    kStatSuppression,
    kStatSoftAttack,
    kStatHardAttack,
    kStatAirAttack,
    kStatTransportCapability,
    kStatRange,
    kStatDistance,
    kStatSurfaceDetection,
    kStatAirDetection,
    kStatSubDetection,
    kStatVisibility,
    kStatSeaDefence,
    kStatConvoyAttack,
    kStatSeaAttack,
    kStatSubAttack,
    kStatShoreBombardment,
    kStatSurfaceDefence,
    kStatHull,
    kStatStrategicAttack,
    kStatRadioStrength,
    kStatPositioning,
    kStatCarrierSize,
    kSubUnitStatisticCount,
};

// A sub-unit type: a brigade, ship or air wing of the unit files, with its
// statistics, kind flags and combat adjusters. The same record serves as a
// sub-unit's own rebuilt statistics, a technology's per-type increments and
// a unit's sum; two records describe the same type exactly when their
// indexes are equal.
class CSubUnitDefinition : public CPersistent
{
public:
    // The terrain adjusters are sized to the map's terrain types.
    CSubUnitDefinition(const CString& key = CString(), int index = 0);
    CSubUnitDefinition(const CSubUnitDefinition& other);
    // Copies all but the inactive flag.
    CSubUnitDefinition& operator=(const CSubUnitDefinition& other);

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetName() const;
    virtual CString GetDescription() const;
    virtual bool IsValid() const { return true; }
    CString GetShortName() const;
    // One line per non-zero statistic, each after the prefix, then a line
    // per condition and terrain whose adjuster has a text.
    CString GetStatisticsText(const CString& prefix, bool showPlus) const;
    // "maximum_speed" without decimals.
    CString GetSpeedText() const;

    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }
    CFixedPoint GetStatistic(ESubUnitStatistic statistic) const { return m_statistics[statistic]; }
    void SetStatistic(ESubUnitStatistic statistic, CFixedPoint value) { m_statistics[statistic] = value; }
    int GetPriority() const { return m_priority; }
    const CString& GetSprite() const { return m_sprite; }
    const CTechnologyCategory* GetCompletionCategory() const { return m_completionCategory; }
    bool IsInactive() const { return m_inactive; }

    bool IsAir() const { return m_isAir; }
    bool IsRegiment() const { return m_isLand; }
    bool IsShip() const { return m_isNaval; }
    bool IsCapitalShip() const { return m_isCapital; }
    bool IsTransport() const { return m_isTransport; }
    bool IsSub() const { return m_isSubmarine; }
    bool IsCag() const { return m_isCag; }
    bool IsRocket() const { return m_isRocket; }
    bool IsBuildable() const { return m_isBuildable; }
    bool IsBomber() const { return m_isBomber; }
    bool CanParadrop() const { return m_canParadrop; }
    bool IsCarrier() const { return GetStatistic(kStatCarrierSize) > CFixedPoint(); }
    bool IsSecondRank() const { return false; }

    CFixedPoint GetCompletionSize() const { return GetStatistic(kStatCompletionSize); }
    CFixedPoint GetCombatWidth() const { return GetStatistic(kStatCombatWidth); }
    CFixedPoint GetDefaultStrength() const { return GetStatistic(kStatMaxStrength); }
    CFixedPoint GetBuildCostIC() const { return GetStatistic(kStatBuildCostIC); }
    CFixedPoint GetBuildCostMP() const { return GetStatistic(kStatBuildCostManpower); }
    CFixedPoint GetBuildTime() const { return GetStatistic(kStatBuildTime); }
    CFixedPoint GetDefensivness() const { return GetStatistic(kStatDefensiveness); }
    CFixedPoint GetToughness() const { return GetStatistic(kStatToughness); }
    CFixedPoint GetSoftness() const { return GetStatistic(kStatSoftness); }

    const CUnitAdjuster& GetNightAdjuster() const { return m_night; }
    const CUnitAdjuster& GetFortAdjuster() const { return m_fort; }
    const CUnitAdjuster& GetRiverAdjuster() const { return m_river; }
    const CUnitAdjuster& GetAmphibiousAdjuster() const { return m_amphibious; }
    // By the terrain type's index, which is also its position.
    const CUnitAdjuster& GetTerrainAdjuster(int terrainIndex) const { return m_terrainAdjusters.at(terrainIndex); }
    const CUnitAdjuster& GetTerrainAdjusterByIndex(int position) const { return m_terrainAdjusters.at(position); }
    int GetTerrainAdjusterCount() const { return static_cast<int>(m_terrainAdjusters.size()); }

    // The technologies that carry statistics for this type; not owned.
    const CList<const CTechnology*>& GetTechnologies() const { return m_technologies; }
    void AddTechnology(const CTechnology* technology) { m_technologies.AddTail(technology); }
    void RemoveTechnologies() { m_technologies.RemoveAll(); }

    // Adds every statistic but the completion size, and the adjusters; takes
    // the other's sprite when its priority is higher; then keeps the build
    // costs at their floor.
    CSubUnitDefinition& operator+=(const CSubUnitDefinition& other);
    // Every statistic but the completion size, and every adjuster, x factor.
    void Scale(CFixedPoint factor);
    // Adds the other's values times the factor, as adding a scaled copy
    // does, without the copy.
    void AddScaled(const CSubUnitDefinition& other, CFixedPoint factor);
    // Organisation, morale, softness and the adjusters / count: the averages
    // of a sum of count types.
    void DivideAveragedStatistics(CFixedPoint count);
    // IC and manpower at least 0.100, time at least 1.000.
    void ClampBuildCosts();

    // A rough strength figure for comparisons.
    CFixedPoint GetCombatValue() const;
    // How well a candidate stands in for this type: 0 for another kind,
    // 1.000 for the same type, else the mean of the statistics' ratios.
    CFixedPoint GetSimilarity(const CSubUnitDefinition& candidate) const;
    // The class code that the computer players group brigades by.
    int GetBrigadeClass() const;

private:
    void CopyFrom(const CSubUnitDefinition& other);
    void ForEachAdjuster(void (*apply)(CUnitAdjuster&, CFixedPoint), CFixedPoint value);
    void ReadKind(CTokenReader& reader);
    void ReadCompletionCategory(CTokenReader& reader);
    bool ReadTerrainAdjuster(CTokenReader& reader);

    CString m_key;
    int m_index;
    bool m_isAir = false;
    bool m_isLand = false;
    bool m_isNaval = false;
    bool m_isCapital = false;
    bool m_isTransport = false;
    bool m_isSubmarine = false;
    bool m_isCag = false;
    bool m_isRocket = false;
    bool m_isBuildable = true;
    bool m_isBomber = false;
    bool m_canParadrop = false;
    const CTechnologyCategory* m_completionCategory;
    bool m_inactive = false;
    CList<const CTechnology*> m_technologies;
    std::vector<CUnitAdjuster> m_terrainAdjusters;
    CUnitAdjuster m_night;
    CUnitAdjuster m_fort;
    CUnitAdjuster m_river;
    CUnitAdjuster m_amphibious;
    std::array<CFixedPoint, kSubUnitStatisticCount> m_statistics{};
    int m_priority = 0;
    CString m_sprite = "Infantry";
};

// The type that no unit file defines: key "---", index 0.
class CNullSubUnitDefinition : public CSubUnitDefinition
{
public:
    CNullSubUnitDefinition() : CSubUnitDefinition("---", 0) {}
    bool IsValid() const override { return false; }
};

// Made on first use, kept until shut-down.
const CSubUnitDefinition* GetNullSubUnitDefinition();
