#pragma once

#include "morvanelib/core/string.h"

// Index of each modifier type. Every modifier holds one value per type at
// this index, and Lua scripts address types by it, so the order is fixed.
enum EModifierType : int
{
    kModifierMinimumRevoltRisk,
    kModifierLocalRevoltRisk,
    kModifierGlobalRevoltRisk,
    kModifierLocalManpower,
    kModifierGlobalManpower,
    kModifierLocalManpowerModifier,
    kModifierGlobalManpowerModifier,
    kModifierAttrition,
    kModifierWarExhaustion,
    kModifierMaxWarExhaustion,
    kModifierFortLevel,
    kModifierCoastalFortLevel,
    kModifierInfrastructure,
    kModifierLocalInfrastructure,
    kModifierGlobalInfrastructure,
    kModifierIc,
    kModifierLocalIc,
    kModifierGlobalIc,
    kModifierLocalCrudeOil,
    kModifierGlobalCrudeOil,
    kModifierLocalEnergy,
    kModifierGlobalEnergy,
    kModifierLocalMetal,
    kModifierGlobalMetal,
    kModifierLocalRareMaterials,
    kModifierGlobalRareMaterials,
    kModifierLocalSupplies,
    kModifierGlobalSupplies,
    kModifierLocalFuel,
    kModifierGlobalFuel,
    kModifierLocalMoney,
    kModifierGlobalMoney,
    kModifierLocalLeadership,
    kModifierGlobalLeadership,
    kModifierLocalLeadershipModifier,
    kModifierGlobalLeadershipModifier,
    kModifierDriftSpeed,
    kModifierSuseptibility,
    kModifierIncorporateCost,
    kModifierTerritorialPride,
    kModifierWarConsumerGoodsDemand,
    kModifierPeaceConsumerGoodsDemand,
    kModifierEspionageBonus,
    kModifierDissent,
    kModifierNationalUnity,
    kModifierNavalCapacity,
    kModifierAirCapacity,
    kModifierAlignTowards,
    kModifierRadarLevel,
    kModifierSupplyConsumption,
    kModifierPeacetimeManpowerRotation,
    kModifierUnitRecruitmentTime,
    kModifierUnitStartExperience,
    kModifierUnitRepair,
    kModifierCounterIntelligence,
    kModifierCounterEspionage,
    kModifierThreatImpact,
    kModifierPeaceOffmapIntel,
    kModifierOffmapLandIntel,
    kModifierOffmapNavalIntel,
    kModifierOffmapIndustryIntel,
    kModifierOffmapPoliticalIntel,
    kModifierCombatMovementSpeed,
    kModifierAttackReinforceChance,
    kModifierDefendReinforceChance,
    kModifierCombatWidth,
    kModifierOrgRegain,
    kModifierNationalUnityEffect,
    kModifierRulingPartySupport,
    kModifierLandOrganisation,
    kModifierAirOrganisation,
    kModifierNavalOrganisation,
    kModifierResearchEfficiency,
    kModifierIndustrialEfficiency,
    kModifierLocalAntiAir,
    kModifierLocalPartisanSupport,
    kModifierReservesPenaltySize,
    kModifierNeutralityChange,
    kModifierPartisanEfficiency,
    kModifierNavalBaseEfficiency,
    kModifierSupplyThroughput,
    kModifierOfficerRecruitment,
    kModifierNeutrality,
    kModifierGlobalResources,
    kModifierTypeCount
};

// One kind of adjustable game quantity: how data files key it, how the
// player sees it named and how its values are coloured and shown.
class CModifierDefinition
{
public:
    CModifierDefinition(const char* displayKey, int keywordToken, int index, bool percentage,
                        bool positiveIsGood);
    virtual ~CModifierDefinition() = default;

    virtual bool IsValid() const { return true; }

    const CString& GetDisplayKey() const { return m_displayKey; }
    int GetKeywordToken() const { return m_keywordToken; }
    int GetIndex() const { return m_index; }
    bool IsPercentage() const { return m_percentage; }
    bool IsPositiveGood() const { return m_positiveIsGood; }

    CString GetLocalisedName() const;
    // The coloured text of one value: a percentage with one decimal or a
    // plain number with two, "+" before positive values, closed by white.
    CString GetValueText(CFixedPoint value) const;

private:
    CString m_displayKey;
    int m_keywordToken;
    int m_index;
    bool m_percentage;
    bool m_positiveIsGood;
};

// Stands where a type is needed but none applies.
class CNullModifier : public CModifierDefinition
{
public:
    CNullModifier();
    bool IsValid() const override { return false; }
};

// Builds the registry once; later calls change nothing.
void RegisterModifierTypes();
void DestroyModifierTypes();
int GetModifierTypeCount();
// Appends a type made while data files load; the registry owns it.
void RegisterModifierDefinition(CModifierDefinition* definition);
// The index must be below the count.
const CModifierDefinition* GetModifierDefinition(int index);
const CModifierDefinition* GetNullModifier();
// The registered type keyed by a keyword in data files, or null.
const CModifierDefinition* FindModifierDefinitionByKeyword(int keywordToken);
