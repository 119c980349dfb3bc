#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/units/orderkinds.h"

class CCombatEvent;

// The national values of a technology bundle, in the order of its record.
enum ETechStatistic
{
    kTechGroundDefenceEfficiency,
    kTechSupplyTransferCost,
    kTechSupplyThroughput,
    kTechDigInCap,
    kTechAttackDelay,
    kTechDivisionSize,
    kTechRefineryEfficiency,
    kTechRadarEfficiency,
    kTechRadioStrength,
    kTechEncryption,
    kTechDecryption,
    kTechConvoyBuildCost,
    kTechConvoyBuildTime,
    kTechEscortBuildCost,
    kTechEscortBuildTime,
    kTechAttackMovementSpeed,
    kTechReinforceChance,
    kTechCombinedArmsBonus,
    kTechUnitCooperation,
    kTechTargetingChance,
    kTechTargetingChoice,
    kTechEscortEfficiency,
    kTechNavalBaseEfficiency,
    kTechCasualtyTrickleback,
    kTechMaximumAttrition,
    kTechManpowerGain,
    kTechIcModifier,
    kTechIcEfficiency,
    kTechEnergyToOilConversion,
    kTechIcToSupplies,
    kTechProvincialAaEfficiency,
    kTechCombatEfficiency,
    kTechResearchEfficiency,
    kTechMetalProduction,
    kTechRaresProduction,
    kTechEnergyProduction,
    kTechLeadershipGain,
    kTechNuclearProduction,
    kTechRadarImpact,
    kTechRepairRate,
    kTechBomberTargeting,
    kTechFighterTargeting,
    kTechFrontlineFocus,
    kTechReserveFocus,
    kTechNavalAirTargetChance,
    kTechStatisticCount,
};

// The national effects of one technology level, or the sum of a country's
// technologies: named values, two flags, a value per combat event and an
// efficiency and a reduction modifier per order kind.
class CTechStatistics : public CPersistent
{
public:
    // The combat-event values are sized to the combat-event database.
    CTechStatistics();

    void ReadField(CTokenReader& reader, int key) override { ReadToken(reader, key); }
    // One key of a technology block that the technology does not take itself.
    void ReadToken(CTokenReader& reader, int key);

    CFixedPoint GetValue(ETechStatistic statistic) const { return m_values[statistic]; }
    void SetValue(ETechStatistic statistic, CFixedPoint value) { m_values[statistic] = value; }
    bool AllowsEscorts() const { return m_allowEscorts; }
    bool HasListeningStation() const { return m_listeningStation; }
    CFixedPoint GetCombatEventValue(const CCombatEvent& event) const;
    CFixedPoint GetOrderEfficiency(int orderIndex) const { return m_orderEfficiency.at(orderIndex); }
    CFixedPoint GetOrderReduction(int orderIndex) const { return m_orderReduction.at(orderIndex); }

    void Clear();
    // this += other x factor, each product truncated on its own; the flags
    // are taken over only for a factor above 0.
    void AddScaled(const CTechStatistics& other, CFixedPoint factor);

    // One line per value that is not 0, each shown for the given number of
    // levels.
    CString GetStatisticsText(int levels) const;

private:
    void ReadOrderBlock(CTokenReader& reader, int orderIndex);
    void AppendOrderLines(CString& text, CFixedPoint levels) const;

    std::array<CFixedPoint, kTechStatisticCount> m_values{};
    bool m_allowEscorts = false;
    bool m_listeningStation = false;
    std::vector<CFixedPoint> m_combatEventValues;
    std::array<CFixedPoint, kOrderKindCount> m_orderEfficiency{};
    std::array<CFixedPoint, kOrderKindCount> m_orderReduction{};
};
