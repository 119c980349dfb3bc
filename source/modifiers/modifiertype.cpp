/*
 * Keeps the registry of modifier types that values are indexed by, and turns a value into coloured
 * player text. RegisterModifierTypes fills it from a constant table, so each built-in type sits at
 * its EModifierType index. Types made while data files load are appended after those. Lookups go
 * by index or by keyword token, and all of them read the same function-local array. The built-in
 * types must go in first, because registration does nothing once the array holds anything.
 * DestroyModifierTypes deletes the definitions and empties the array, after which it can be filled
 * again.
 */
#include "source/modifiers/modifiertype.h"

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"

namespace {

// One built-in type without its index, which RegisterModifierTypes takes from the row's position.
// Moving a row therefore changes which EModifierType value it describes.
struct CTypeRow
{
    // Need not be unique: the rows with tokens 648 and 647 both show MANPOWER, so a type can't be
    // told from its display key.
    const char* displayKey;
    // What FindModifierDefinitionByKeyword compares, so two rows with one token would leave the
    // later one unreachable by keyword.
    int keywordToken;
    // When true, values are stored as fractions: 0.5 is shown as 50.0%.
    bool percentage;
    // Only affects the colour GetValueText asks for, never the number or its sign. It is false for
    // quantities such as attrition, where a rise hurts.
    bool positiveIsGood;
};

// In index order; the keyword token is the id of the data-file key.
constexpr CTypeRow kTypeRows[] = {
    {"MINIMUM_REVOLT_RISK", 462, false, false}, // minimum_revolt_risk
    {"LOCAL_REVOLT_RISK", 463, false, false}, // local_revolt_risk
    {"GLOBAL_REVOLT_RISK", 464, false, false}, // global_revolt_risk
    {"MANPOWER", 648, false, true}, // local_manpower
    {"MANPOWER", 647, false, true}, // global_manpower
    {"LOCAL_MANPOWER", 646, true, true}, // local_manpower_modifier
    {"GLOBAL_MANPOWER", 645, true, true}, // global_manpower_modifier
    {"ATTRITION", 676, false, false}, // attrition
    {"WAR_EXHAUSTION", 719, false, false}, // war_exhaustion
    {"MAX_WAR_EXHAUSTION", 720, false, false}, // max_war_exhaustion
    {"FORT_LEVEL", 739, false, true}, // fort_level
    {"COASTAL_FORT_LEVEL", 1228, false, true}, // coastal_fort_level
    {"MODIFIER_INFRASTRUCTURE", 1082, false, true}, // infrastructure
    {"MODIFIER_LOCAL_INFRASTRUCTURE", 1083, true, true}, // local_infrastructure
    {"MODIFIER_GLOBAL_INFRASTRUCTURE", 1084, true, true}, // global_infrastructure
    {"MODIFIER_IC", 1081, false, true}, // ic
    {"MODIFIER_LOCAL_IC", 1085, true, true}, // local_ic
    {"MODIFIER_GLOBAL_IC", 1086, true, true}, // global_ic
    {"MODIFIER_LOCAL_CRUDE_OIL", 1087, true, true}, // local_crude_oil
    {"MODIFIER_GLOBAL_CRUDE_OIL", 1088, true, true}, // global_crude_oil
    {"MODIFIER_LOCAL_ENERGY", 1091, true, true}, // local_energy
    {"MODIFIER_GLOBAL_ENERGY", 1092, true, true}, // global_energy
    {"MODIFIER_LOCAL_METAL", 1093, true, true}, // local_metal
    {"MODIFIER_GLOBAL_METAL", 1094, true, true}, // global_metal
    {"MODIFIER_LOCAL_RARE_MATERIALS", 1095, true, true}, // local_rare_materials
    {"MODIFIER_GLOBAL_RARE_MATERIALS", 1096, true, true}, // global_rare_materials
    {"MODIFIER_LOCAL_SUPPLIES", 1097, true, true}, // local_supplies
    {"MODIFIER_GLOBAL_SUPPLIES", 1098, true, true}, // global_supplies
    {"MODIFIER_LOCAL_FUEL", 1089, true, true}, // local_fuel
    {"MODIFIER_GLOBAL_FUEL", 1090, true, true}, // global_fuel
    {"MODIFIER_LOCAL_MONEY", 1099, true, true}, // local_money
    {"MODIFIER_GLOBAL_MONEY", 1100, true, true}, // global_money
    {"MODIFIER_LOCAL_LEADERSHIP", 1125, true, false}, // local_leadership
    {"MODIFIER_GLOBAL_LEADERSHIP", 1126, true, false}, // global_leadership
    {"MODIFIER_LOCAL_LEADERSHIP_MODIFIER", 1127, true, true}, // local_leadership_modifier
    {"MODIFIER_GLOBAL_LEADERSHIP_MODIFIER", 1128, true, true}, // global_leadership_modifier
    {"MODIFIER_DRIFT_SPEED", 1147, true, true}, // drift_speed
    {"MODIFIER_SUSEPTIBILITY", 1148, true, true}, // suseptibility
    {"MODIFIER_INCORPORATE_COST", 1166, true, false}, // incorporate_cost
    {"MODIFIER_TERRITORIAL_PRIDE", 1162, true, true}, // territorial_pride
    {"MODIFIER_WAR_CONSUMER_GOODS_DEMAND", 1163, true, false}, // war_consumer_goods_demand
    {"MODIFIER_PEACE_CONSUMER_GOODS_DEMAND", 1164, true, false}, // peace_consumer_goods_demand
    {"MODIFIER_ESPIONAGE_BONUS", 1165, true, true}, // espionage_bonus
    {"MODIFIER_DISSENT", 1645, false, false}, // dissent
    {"MODIFIER_NATIONAL_UNITY", 1646, true, true}, // national_unity
    {"MODIFIER_NAVAL_CAPACITY", 1170, false, true}, // naval_capacity
    {"MODIFIER_AIR_CAPACITY", 1171, false, true}, // air_capacity
    {"MODIFIER_ALIGN_TOWARDS", 1662, false, true}, // align_towards
    {"MODIFIER_RADAR_LEVEL", 1672, false, true}, // radar_level
    {"MODIFIER_SUPPLY_CONSUMPTION", 1052, true, false}, // supply_consumption
    {"MODIFIER_PEACETIME_MANPOWER_ROTATION", 1199, true, false}, // peacetime_manpower_rotation
    {"MODIFIER_UNIT_RECRUITMENT_TIME", 1200, true, false}, // unit_recruitment_time
    {"MODIFIER_UNIT_START_EXPERIENCE", 1201, false, true}, // unit_start_experience
    {"MODIFIER_UNIT_REPAIR", 1202, true, true}, // unit_repair
    {"MODIFIER_COUNTER_INTELLIGENCE", 1203, true, true}, // counter_intelligence
    {"MODIFIER_COUNTER_ESPIONAGE", 1204, true, true}, // counter_espionage
    {"MODIFIER_THREAT_IMPACT", 1205, true, false}, // threat_impact
    {"MODIFIER_PEACE_OFFMAP_INTEL", 1206, true, true}, // peace_offmap_intel
    {"MODIFIER_OFFMAP_LAND_INTEL", 1207, true, true}, // offmap_land_intel
    {"MODIFIER_OFFMAP_NAVAL_INTEL", 1208, true, true}, // offmap_naval_intel
    {"MODIFIER_OFFMAP_INDUSTRY_INTEL", 1209, true, true}, // offmap_industry_intel
    {"MODIFIER_OFFMAP_POLITICAL_INTEL", 1210, true, true}, // offmap_political_intel
    {"MODIFIER_COMBAT_MOVEMENT_SPEED", 1211, true, true}, // combat_movement_speed
    {"MODIFIER_ATTACK_REINFORCE_CHANCE", 1212, true, true}, // attack_reinforce_chance
    {"MODIFIER_DEFEND_REINFORCE_CHANCE", 1213, true, true}, // defend_reinforce_chance
    {"MODIFIER_COMBAT_WIDTH", 1135, true, true}, // combat_width
    {"MODIFIER_ORG_REGAIN", 1214, true, true}, // org_regain
    {"MODIFIER_NATIONAL_UNITY_EFFECT", 1215, true, false}, // national_unity_effect
    {"MODIFIER_RULING_PARTY_SUPPORT", 1216, true, true}, // ruling_party_support
    {"MODIFIER_LAND_ORGANISATION", 1217, true, true}, // land_organisation
    {"MODIFIER_AIR_ORGANISATION", 1218, true, true}, // air_organisation
    {"MODIFIER_NAVAL_ORGANISATION", 1219, true, true}, // naval_organisation
    {"MODIFIER_RESEARCH_EFFICIENCY", 1274, true, true}, // research_efficiency
    {"MODIFIER_INDUSTRIAL_EFFICIENCY", 1273, true, true}, // industrial_efficiency
    {"MODIFIER_LOCAL_AA", 1272, false, true}, // local_anti_air
    {"MODIFIER_LOCAL_PARTISAN_SUPPORT", 1350, false, false}, // local_partisan_support
    {"MODIFIER_RESERVES_PENALTY_SIZE", 1354, true, false}, // reserves_penalty_size
    {"MODIFIER_NEUTRALITY_CHANGE", 1357, false, false}, // neutrality_change
    {"MODIFIER_PARTISAN_EFFICENCY", 1745, false, false}, // partisan_efficiency
    {"MODIFIER_NAVAL_BASE_EFFICIENCY", 1243, true, true}, // naval_base_efficiency
    {"MODIFIER_SUPPLY_THROUGHPUT", 1168, true, true}, // supply_throughput
    {"MODIFIER_OFFICER_RECRUITMENT", 1410, true, true}, // officer_recruitment
    {"MODIFIER_NEUTRALITY", 1651, true, false}, // neutrality
    {"MODIFIER_GLOBAL_RESOURCES", 1416, true, true}, // global_resources
};

// Stops the build when an enum value is added without a row, or the reverse. It compares only the
// counts, so two swapped rows still compile and would give both types the wrong keyword and text.
static_assert(sizeof(kTypeRows) / sizeof(kTypeRows[0]) == kModifierTypeCount);

// The array is created on the first call, so it exists whichever function here is used first. It
// holds plain pointers, and the definitions are freed only by DestroyModifierTypes.
CArray<CModifierDefinition*>& GetRegistry()
{
    static CArray<CModifierDefinition*> registry;
    return registry;
}

} // namespace

// Stores what it is given without checks. The index is expected to equal the position the
// definition takes in the registry, since values are held by that position.
CModifierDefinition::CModifierDefinition(const char* displayKey, int keywordToken, int index,
                                         bool percentage, bool positiveIsGood)
    : m_displayKey(displayKey),
      m_keywordToken(keywordToken),
      m_index(index),
      m_percentage(percentage),
      m_positiveIsGood(positiveIsGood)
{
}

// Looks the text up at each call and stores nothing; the source location passed along is that of
// this call.
CString CModifierDefinition::GetLocalisedName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_displayKey);
}

// Builds the text in the order colour, sign, number, closing colour. With 0.5 a percentage type
// gives "+50.0%" and a plain type "+0.50", each between its colour marks.
CString CModifierDefinition::GetValueText(CFixedPoint value) const
{
    // The sign comes from the raw fixed-point value, not from the rounded text, so a positive
    // value too small for the decimals shown still gets its colour and "+".
    const int sign = value.GetRaw() > 0 ? 1 : (value.GetRaw() < 0 ? -1 : 0);
    CString text = GetSignColour(sign, m_positiveIsGood);
    // Zero gets no sign, and a negative value relies on the number formatting for its minus.
    if (sign > 0)
        text += "+";
    // The factor of 100 is applied before rounding, so the one decimal kept is a tenth of a
    // percent.
    if (m_percentage)
        text += CString::FromFixedPointDecimals(value * CFixedPoint(100), 1) + "%";
    else
        text += CString::FromFixedPointDecimals(value, 2);
    return text + kColourEnd;
}

// Shares index 0 with kModifierMinimumRevoltRisk, so it can be told apart by IsValid but not by
// its index.
CNullModifier::CNullModifier() : CModifierDefinition("NONE", kKeywordNone, 0, false, false)
{
}

// Must run before any RegisterModifierDefinition call: a single type already present makes it
// return without adding the table, and every index would then be off.
void RegisterModifierTypes()
{
    CArray<CModifierDefinition*>& registry = GetRegistry();
    if (registry.GetSize() > 0)
        return;
    // Adding in ascending order makes the array position, the stored index and the enum value the
    // same number; row 7, attrition, becomes the definition at index 7.
    for (int index = 0; index < kModifierTypeCount; ++index) {
        const CTypeRow& row = kTypeRows[index];
        registry.Add(new CModifierDefinition(row.displayKey, row.keywordToken, index,
                                             row.percentage, row.positiveIsGood));
    }
}

// Pointers handed out earlier by the lookups dangle after this, so their users must be finished
// first.
void DestroyModifierTypes()
{
    CArray<CModifierDefinition*>& registry = GetRegistry();
    // Definitions of derived classes may be in the list too; the virtual destructor makes deleting
    // them through the base pointer correct.
    for (CModifierDefinition* definition : registry)
        delete definition;
    // Without this the array would keep freed pointers, and a later RegisterModifierTypes would
    // find it filled and return.
    registry.RemoveAll();
}

// Counts appended types as well, so it can exceed kModifierTypeCount; it is 0 before registration
// and after destruction.
int GetModifierTypeCount()
{
    return GetRegistry().GetSize();
}

// The new type lands at the position equal to the count before the call. Its own index must have
// been set to that number, as nothing here assigns or compares it. The definition must come from
// new, because DestroyModifierTypes deletes it.
void RegisterModifierDefinition(CModifierDefinition* definition)
{
    GetRegistry().Add(definition);
}

const CModifierDefinition* GetModifierDefinition(int index)
{
    return GetRegistry().GetAt(index);
}

// One shared object outside the registry: it isn't counted, keyword searches don't find it, and it
// stays valid after DestroyModifierTypes. Callers must not delete it.
const CModifierDefinition* GetNullModifier()
{
    static const CNullModifier nullModifier;
    return &nullModifier;
}

// Walks the registry from the front, so the cost grows with the number of types and the earliest
// entry wins if a token occurs twice. An appended type can't replace a built-in one that has the
// same token.
const CModifierDefinition* FindModifierDefinitionByKeyword(int keywordToken)
{
    for (const CModifierDefinition* definition : GetRegistry()) {
        if (definition->GetKeywordToken() == keywordToken)
            return definition;
    }
    return nullptr;
}
