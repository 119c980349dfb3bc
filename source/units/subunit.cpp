/*
 * Keeps the state of one regiment, wing or ship: strength, organisation, experience, battle
 * factors, technology levels and the type worked out from them. SetDefinition lays down a type
 * with its technologies at level 0, and RebuildType adds the levels to a fresh copy of the
 * database's type, so changed levels show in the figures only after a rebuild. In battle, damage
 * gathers in pending counters until ApplyPendingDamage. A load fills the fields first, then
 * AfterRead rebuilds the type and holds strength to it; a save that is only checked stops before
 * that.
 */
#include "source/units/subunit.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologylevelentry.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/savedbattlemodifier.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unittotals.h"

namespace {

// The draw site of the hit roll in the draw log.
constexpr int kHitRollSite = 121;

// The raw value counts thousandths, so 10 is 0.010 and 200 is 0.200.
CFixedPoint Thousandths(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

const CFixedPoint kOne(1);

// The type of a sub-unit only checked before its block names one, as a new
// sub-unit's own would be: shared, as the check throws its sub-units away,
// and made again for a map of other terrains.
const CSubUnitDefinition& CheckedDefaultType()
{
    static std::unique_ptr<CSubUnitDefinition> type;
    const CMap* map = GetMap();
    const int terrains = map ? map->GetTerrainCount() : 0;
    if (!type || type->GetTerrainAdjusterCount() != terrains)
        type = std::make_unique<CSubUnitDefinition>();
    return *type;
}

// A type the database holds, which outlives any check.
bool IsDatabaseType(const CSubUnitDefinition& type)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const int index = type.GetIndex();
    // The address is compared as well as the index, because a sub-unit's own copy of a type has
    // the same index but goes away with its sub-unit.
    return index >= 0 && index < types.GetCount() && types.GetByIndex(index) == &type;
}

CFixedPoint CountryModifier(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValue(type);
}

// A negative amount is refused: what a save holds, the game never made.
bool ReadNotNegative(CTokenReader& reader, CFixedPoint& value, const CString& subUnitName)
{
    // The value is overwritten before it is checked, so callers pass a copy and take it over only
    // when this returns true.
    reader.ReadFixedPoint(value);
    if (value >= CFixedPoint())
        return true;
    RejectValue(reader, CString("a negative ") + reader.GetKey().text + " of sub-unit " + subUnitName);
    return false;
}

} // namespace

// Members are initialised in the order the class declares them, so m_checkOnly has to come before
// m_type, and m_type before m_definition and the figures taken from it. A sub-unit that is only
// checked owns no type and points at the shared one.
CSubUnit::CSubUnit()
    : m_checkOnly(IsCheckingSaveGame()), m_attackFactor(CFixedPoint(1)), m_defenceFactor(CFixedPoint(1)),
      m_type(m_checkOnly ? nullptr : std::make_unique<CSubUnitDefinition>()),
      m_definition(m_type ? m_type.get() : &CheckedDefaultType()), m_strength(CFixedPoint(100)),
      m_typeIndex(m_definition->GetIndex()), m_compositionTraits(GetTypeCompositionTraits(*m_definition)),
      m_organisation(CFixedPoint(100)), m_defaultOrganisation(m_definition->GetStatistic(kStatDefaultOrganisation)),
      m_defaultMorale(m_definition->GetStatistic(kStatDefaultMorale))
{
}

CSubUnit::~CSubUnit()
{
    CUnitTotals::Release(*this);
    if (CCountry* owner = GetOwner())
        owner->RemoveUsedName(m_name);
}

// Withdraws under the old strength and deposits under the new, so that the totals give back what
// they took; setting m_strength directly would break the pairing. This neither limits the value
// nor raises m_highest, which is left to callers such as SetStrength.
void CSubUnit::StoreStrength(CFixedPoint strength)
{
    CUnitTotals::Withdraw(*this);
    m_strength = strength;
    CUnitTotals::Deposit(*this);
}

void CSubUnit::StoreTypeIndex(int index)
{
    CUnitTotals::Withdraw(*this);
    m_typeIndex = index;
    CUnitTotals::Deposit(*this);
}

// Null also for a sub-unit that is only checked, so that its names and figures involve no country.
// Callers have to allow for null.
CCountry* CSubUnit::GetOwner() const
{
    return m_owner.IsNull() || m_checkOnly ? nullptr : m_owner.GetCountry();
}

CSubUnit::CTechnologyEntry* CSubUnit::FindEntry(const CTechnology& technology)
{
    // as_const picks the const overload; without it this would call itself without end.
    return const_cast<CTechnologyEntry*>(std::as_const(*this).FindEntry(technology));
}

const CSubUnit::CTechnologyEntry* CSubUnit::FindEntry(const CTechnology& technology) const
{
    for (const CTechnologyEntry& entry : m_entries) {
        if (entry.technology == &technology)
            return &entry;
    }
    return nullptr;
}

void CSubUnit::SetReserve(bool reserve)
{
    m_reserve = reserve;
    CUnitTotals::MarkOwnerWalkDue(*this);
}

// A reserve is cut while its country is neither mobilised nor at war; ignoreWar gives the
// peacetime answer.
bool CSubUnit::IsReserveCut(const CCountry& owner, bool ignoreWar) const
{
    return m_reserve && !owner.IsMobilized() && (!owner.IsAtWar() || ignoreWar);
}

// A type's 30 with a reserve factor of 0.25 gives 7.5. The floor of 0.001 keeps the result above
// zero for code that divides by it, such as GetReinforcementCost.
CFixedPoint CSubUnit::GetMaxStrength(bool ignoreWar) const
{
    CFixedPoint strength = m_definition->GetStatistic(kStatMaxStrength);
    const CCountry* owner = GetOwner();
    if (owner && IsReserveCut(*owner, ignoreWar))
        strength = strength * owner->GetReserveFactor();
    return std::max(strength, Thousandths(1));
}

CFixedPoint CSubUnit::GetMaxOrganisation(bool ignoreWar) const
{
    return GetMaxOrganisationWith(m_unit ? m_unit->GetHeadquartersOrganisation() : CFixedPoint(), ignoreWar);
}

// The order counts: headquarters are added first, then the reserve cut and the owner's percentage
// apply to the sum. A default of 30, headquarters of 5, a reserve factor of 0.5 and a modifier of
// 0.1 give 35 * 0.5 * 1.1 = 19.25. Without a unit, neither headquarters nor the cut counts.
CFixedPoint CSubUnit::GetMaxOrganisationWith(CFixedPoint headquarters, bool ignoreWar) const
{
    CFixedPoint organisation = m_defaultOrganisation;
    const CCountry* owner = GetOwner();
    if (m_unit) {
        organisation += headquarters;
        if (owner && IsReserveCut(*owner, ignoreWar))
            organisation = organisation * owner->GetReserveFactor();
    }
    if (owner) {
        const int modifier = IsRegiment() ? kModifierLandOrganisation
                             : IsShip()   ? kModifierNavalOrganisation
                                          : kModifierAirOrganisation;
        organisation = organisation * (kOne + CountryModifier(*owner, modifier));
    }
    return organisation;
}

void CSubUnit::SetStrength(CFixedPoint strength)
{
    StoreStrength(std::max(std::min(strength, GetMaxStrength(false)), CFixedPoint()));
    m_highest = std::max(m_highest, m_strength);
}

void CSubUnit::SetOrganisation(CFixedPoint organisation)
{
    m_organisation = std::max(organisation, CFixedPoint());
}

void CSubUnit::AddExperience(CFixedPoint experience)
{
    SetExperience(m_experience + experience);
}

void CSubUnit::SetExperience(CFixedPoint experience)
{
    m_experience = std::min(experience, CFixedPoint(100));
}

// The old name is given back before the new one is taken. A name set while there is no owner is
// not listed with any country.
void CSubUnit::SetName(CString name)
{
    CCountry* owner = GetOwner();
    if (owner)
        owner->RemoveUsedName(m_name);
    m_name = std::move(name);
    if (owner)
        owner->AddUsedName(m_name);
}

// Kept as an id, with the default CID for none, and looked up on each GetSunkBy, so no pointer is
// left behind if the object goes.
void CSubUnit::SetSunkBy(const CReferenceObject* object)
{
    m_sunkBy = object ? object->GetID() : CID();
}

CReferenceObject* CSubUnit::GetSunkBy() const
{
    return m_sunkBy == CID() ? nullptr : dynamic_cast<CReferenceObject*>(LookupPersistentObject(m_sunkBy));
}

void CSubUnit::SetTargetUnit(const CReferenceObject* unit)
{
    m_targetUnit = unit ? unit->GetID() : CID();
}

CReferenceObject* CSubUnit::GetTargetUnit() const
{
    return m_targetUnit == CID() ? nullptr : dynamic_cast<CReferenceObject*>(LookupPersistentObject(m_targetUnit));
}

// Entries are appended at level 0, not merged, so a caller that replaces a type empties m_entries
// first, as ChangeType does. A checked sub-unit merely points at a database type, which saves the
// copy; in other cases the type is copied.
void CSubUnit::SetDefinition(const CSubUnitDefinition& type)
{
    if (m_checkOnly && IsDatabaseType(type))
        m_definition = &type;
    else
        OwnType() = type;
    StoreTypeIndex(type.GetIndex());
    m_entries.reserve(m_entries.size() + type.GetTechnologies().GetSize());
    for (const auto* node = type.GetTechnologies().GetHead(); node; node = node->next)
        m_entries.push_back({node->value, 0, CFixedPoint()});
    AfterDefinitionChange();
}

// Technologies that both types list keep their level and progress; those new to the sub-unit start
// at 0. The closing rebuild is needed because SetDefinition installs the bare type, without the
// effects of the levels carried over.
void CSubUnit::ChangeType(const CSubUnitDefinition& type)
{
    const std::vector<CTechnologyEntry> old = std::move(m_entries);
    m_entries.clear();
    SetDefinition(type);
    for (CTechnologyEntry& entry : m_entries) {
        const auto kept = std::find_if(old.begin(), old.end(), [&entry](const CTechnologyEntry& candidate) {
            return candidate.technology == entry.technology;
        });
        if (kept != old.end()) {
            entry.level = kept->level;
            entry.progress = kept->progress;
        }
    }
    RebuildDefinition();
}

void CSubUnit::RebuildDefinition()
{
    RebuildType();
    LimitToType();
}

// Starts again from the database's type each time, so running it twice does not add the levels
// twice. If the database lacks the key, the type stays as it is, but the level sum and cached
// figures are still renewed.
void CSubUnit::RebuildType()
{
    if (const CSubUnitDefinition* base = GetSubUnitDataBase().GetSubUnit(m_definition->GetKey())) {
        CSubUnitDefinition& type = OwnType();
        type = *base;
        StoreTypeIndex(base->GetIndex());
        for (const CTechnologyEntry& entry : m_entries) {
            for (const auto* node = entry.technology->GetUnitBlocks().GetHead(); node; node = node->next) {
                if (node->value->GetKey() != base->GetKey())
                    continue;
                type.AddScaled(*node->value, CFixedPoint(entry.level));
            }
        }
    }
    // Summed here so that supply and fuel consumption need not walk the entries.
    m_levelSum = 0;
    for (const CTechnologyEntry& entry : m_entries)
        m_levelSum += entry.level;
    AfterDefinitionChange();
}

// Makes the copy on first need, from the type in use. m_definition is pointed at it even when the
// copy already existed, because SetDefinition may have left it on a database type.
CSubUnitDefinition& CSubUnit::OwnType()
{
    if (!m_type)
        m_type = std::make_unique<CSubUnitDefinition>(*m_definition);
    m_definition = m_type.get();
    return *m_type;
}

// The traits, organisation and morale are cached from the type and go stale when it changes, so
// SetDefinition and RebuildType both end here.
void CSubUnit::AfterDefinitionChange()
{
    m_compositionTraits = GetTypeCompositionTraits(*m_definition);
    m_defaultOrganisation = m_definition->GetStatistic(kStatDefaultOrganisation);
    m_defaultMorale = m_definition->GetStatistic(kStatDefaultMorale);
    if (m_unit)
        m_unit->ForgetComposition();
    CUnitTotals::MarkOwnerWalkDue(*this);
}

// Organisation is held to the type's default, without headquarters or country bonuses. m_highest
// is raised after the limit, so that it does not record an excess strength.
void CSubUnit::LimitToType()
{
    StoreStrength(std::min(m_strength, GetMaxStrength(false)));
    // A saved organisation stands as saved: bonuses above the type's default
    // (the army's commander) are not linked yet while the save is read.
    if (!IsReadingSaveGame())
        m_organisation = std::min(m_organisation, m_definition->GetStatistic(kStatDefaultOrganisation));
    m_highest = std::max(m_highest, m_strength);
}

void CSubUnit::AddCounters(CFixedPoint strengthDamage, CFixedPoint organisationDamage)
{
    m_pendingStrength += strengthDamage;
    m_pendingOrganisation += organisationDamage;
}

// Takes off the gathered damage and empties the counters, so that no hit counts twice. Ships take
// all of it, others a hundredth: 250 pending against a regiment at strength 2 becomes 2.5, is held
// to the 2 left, and strength ends at 0. The result is the manpower lost, worked out from the
// strength really lost.
CFixedPoint CSubUnit::ApplyPendingDamage()
{
    if (!IsShip()) {
        m_pendingStrength = m_pendingStrength * Thousandths(10);
        m_pendingOrganisation = m_pendingOrganisation * Thousandths(10);
    }
    const CFixedPoint strengthLoss = std::min(m_pendingStrength, m_strength);
    StoreStrength(m_strength - strengthLoss);
    m_organisation -= std::min(m_pendingOrganisation, m_organisation);
    m_pendingStrength = m_pendingOrganisation = CFixedPoint();
    return strengthLoss * GetManpowerFactor();
}

// Has to be asked before ApplyPendingDamage, which empties the counters and stops strength at 0. A
// regiment at 2 with 200 pending would end at exactly 0 and gives false; with 210 it gives true.
bool CSubUnit::IsBelowStrengthThreshold() const
{
    const CFixedPoint damage = IsShip() ? m_pendingStrength : m_pendingStrength * Thousandths(10);
    return m_strength - damage < CFixedPoint();
}

// The factors multiply rather than add: attack modifiers of 0.2 and -0.1 give 1.2 * 0.9 = 1.08.
void CSubUnit::AddBattleModifier(int kind, CFixedPoint attack, CFixedPoint defence)
{
    m_battleModifiers.push_back({kind, attack, defence});
    m_attackFactor = m_attackFactor * (kOne + attack);
    m_defenceFactor = m_defenceFactor * (kOne + defence);
}

// Empties the battle modifiers and leaves the technology entries alone. The factors are the
// product of that list, so both are reset together.
void CSubUnit::ResetTechnologyList()
{
    m_battleModifiers.clear();
    m_attackFactor = m_defenceFactor = kOne;
}

bool CSubUnit::IsStrategicallyRedeploying() const
{
    return IsRegiment() && m_unit && m_unit->GetOrderType() == kKeywordStrategicRedeployment;
}

// The gain is a fifth of default morale times the factor: morale 30 and factor 0.5 give 3.
// Strategic redeployment then takes a set loss that may exceed the gain, so the result is held at
// 0 as well as at the maximum.
void CSubUnit::RegainOrganisation(CFixedPoint factor, CFixedPoint headquarters)
{
    m_organisation += m_defaultMorale * factor * Thousandths(200);
    if (IsStrategicallyRedeploying())
        m_organisation -= MilitaryDefine(kMilitaryStratRedepOrgLoss);
    m_organisation = std::max(std::min(m_organisation, GetMaxOrganisationWith(headquarters, false)), CFixedPoint());
}

bool CSubUnit::IsCombatReady() const
{
    return m_strength >= Thousandths(100) && m_organisation >= kOne;
}

// One draw per hit roll, not two with the first thrown away: draw logs
// count a single hit-roll draw per shot.
bool CSubUnit::FailsToAvoidHit(CFixedPoint) const
{
    // The cap of 99 leaves a roll of 99 that fails whatever the define says. The fraction is
    // dropped, so a chance of 80.5 counts as 80 and rolls 80 to 99 fail.
    const CFixedPoint chance = std::min(MilitaryDefine(kMilitaryChanceToAvoidHitAtNoDef), CFixedPoint(99));
    return GetRandomInteger(kHitRollSite) % 100 >= chance.GetTruncated();
}

bool CSubUnit::NeedsReinforcement() const
{
    const CFixedPoint maximum = GetMaxStrength(false);
    if (m_strength >= maximum || maximum <= CFixedPoint() || !m_unit || m_unit->IsRetreating())
        return false;
    if (CArmy* army = m_unit->AsArmy()) {
        if (army->IsInCombat() || army->IsOnTransport() || army->IsOnPlane())
            return false;
    }
    // Regiments and wings need no base for this; a ship has to lie at one, in a land province.
    if (!IsShip())
        return true;
    const CProvince* location = GetCurrentGameState().GetProvince(m_unit->GetLocation());
    return location && location->IsLand() && m_unit->IsAtBase();
}

// The share of the base's room that its units fill, 0 to 1.000.
CFixedPoint CSubUnit::GetBaseCapacityShare() const
{
    const CUnitBase* base = m_unit->GetBase();
    if (m_unit->IsArmy() || !base)
        return kOne;
    int subUnits = 0;
    for (const auto* node = base->GetUnits().GetHead(); node; node = node->next)
        subUnits += node->value->GetSubUnitCount();
    CFixedPoint capacity = kOne;
    if (const CProvince* province = base->GetProvince()) {
        if (m_unit->IsNavy())
            capacity = province->GetPortCapacity();
        else if (m_unit->IsAir())
            capacity = province->GetAirBaseBuilding() ? province->GetAirBaseBuilding()->GetLevel() : CFixedPoint();
    }
    // No room gives 0, which brings the reinforcement cost to 0 as well and keeps a zero divisor
    // out of the division below.
    if (capacity == CFixedPoint())
        return CFixedPoint();
    return std::max(std::min(CFixedPoint(subUnits) / capacity, kOne), CFixedPoint());
}

CFixedPoint CSubUnit::GetReinforcementCost() const
{
    const CCountry* owner = GetOwner();
    if (!m_unit || !owner || !m_unit->CanReinforce() || !NeedsReinforcement())
        return CFixedPoint();
    const CFixedPoint repair = CountryModifier(*owner, kModifierUnitRepair);
    const CFixedPoint baseShare = GetBaseCapacityShare();
    const CFixedPoint ic = std::max(m_definition->GetStatistic(kStatBuildCostIC), kOne);
    const CFixedPoint manpower = std::max(m_definition->GetStatistic(kStatBuildCostManpower), CFixedPoint());
    // At least one day, however large the repair modifier; a build time of 100 with a modifier of
    // 0.1 gives 90.
    const CFixedPoint days = std::max(m_definition->GetStatistic(kStatBuildTime) * (kOne - repair), kOne);
    const CFixedPoint maximum = GetMaxStrength(false);
    const CFixedPoint missing = (maximum - m_strength) / maximum;
    const CFixedPoint need = manpower / days;
    const CFixedPoint availability = std::min(owner->GetManpower() / need, kOne);
    // At strength 24 of 30 the missing share is 0.2; with an IC cost of 5 and availability,
    // supplies and base share at 1, this gives 0.2 * 5 * 0.3 = 0.3.
    return missing * ic * (availability * m_unit->GetSupplies() * baseShare * (maximum / CFixedPoint(100)));
}

CFixedPoint CSubUnit::GetConsumptionFactor(bool withoutModifiers) const
{
    if (m_unit)
        return m_unit->GetConsumptionFactor(withoutModifiers);
    const CCountry* owner = GetOwner();
    if (withoutModifiers || !owner)
        return kOne;
    return std::max(kOne + CountryModifier(*owner, kModifierSupplyConsumption), CFixedPoint());
}

// Ships consume in full at any strength. For others the divisor is the type's full strength, not
// the reserve's cut maximum, so a reserve at 7.5 of 30 uses a quarter. Multiplying first keeps
// decimals that a rounded share would lose.
CFixedPoint CSubUnit::ScaleByStrength(CFixedPoint value) const
{
    return IsShip() ? value : value * m_strength / m_definition->GetStatistic(kStatMaxStrength);
}

// Each technology level adds 0.01, untouched by the consumption factor: 12 levels and a base of 1
// at factor 1.5 give 0.12 + 1.5 = 1.62 before strength is counted.
CFixedPoint CSubUnit::GetSupplyConsumption(bool withoutModifiers) const
{
    CFixedPoint supplies = CFixedPoint(m_levelSum) * Thousandths(10) +
                           GetConsumptionFactor(withoutModifiers) * m_definition->GetStatistic(kStatSupplyConsumption);
    supplies = ScaleByStrength(supplies);
    if (IsStrategicallyRedeploying())
        supplies = supplies * MilitaryDefine(kMilitaryStratRedepSupplyMod);
    return supplies;
}

CFixedPoint CSubUnit::GetFuelConsumption(bool withoutModifiers) const
{
    if (IsStrategicallyRedeploying())
        return CFixedPoint();
    return ScaleByStrength(CFixedPoint(m_levelSum) * Thousandths(10) +
                           GetConsumptionFactor(withoutModifiers) * m_definition->GetStatistic(kStatFuelConsumption));
}

CFixedPoint CSubUnit::GetDistance() const
{
    const CFixedPoint distance = m_definition->GetStatistic(kStatDistance);
    const CProvince* location = m_unit ? GetCurrentGameState().GetProvince(m_unit->GetLocation()) : nullptr;
    if (!location)
        return distance;
    return distance * (kOne + location->GetWeather().GetPrecipitationImpact());
}

// Each point of leader skill counts 0.01, so skill 3 gives 0.03. Ships and wings add their owner's
// targeting technology; regiments add nothing more.
CFixedPoint CSubUnit::GetCommandBonus() const
{
    CFixedPoint bonus;
    if (m_unit)
        bonus = CFixedPoint(m_unit->GetLeader()->GetSkill()) * Thousandths(10);
    const CCountry* owner = GetOwner();
    if (!owner)
        return bonus;
    const CTechnologyStatus& technology = owner->GetTechnologyStatus();
    if (IsShip())
        bonus += technology.GetValue(kTechTargetingChoice);
    else if (IsWing())
        bonus += technology.GetValue(kTechBomberTargeting) + technology.GetValue(kTechFighterTargeting);
    return bonus;
}

void CSubUnit::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    writer.WriteString(kKeywordName, m_name);
    if (m_home)
        writer.WriteInt(kKeywordHome, m_home->GetId());
    // Has to precede the technology levels, because reading the type makes the entries that those
    // levels are read into.
    writer.WriteString(kKeywordType, m_definition->GetKey());
    writer.WriteFixedPoint(kKeywordOrganisation, m_organisation);
    writer.WriteFixedPoint(kKeywordStrength, m_strength);
    writer.WriteFixedPoint(kKeywordHighest, m_highest);
    writer.WriteFixedPoint(kKeywordExperience, m_experience);
    if (m_reserve)
        writer.WriteBool(kKeywordIsReserve, true);
    if (m_unit && m_unit->IsInCombat())
        writer.WriteFixedPoint(kKeywordCurrentDistance, m_currentDistance);
    // A battle loaded in mid-fight goes on with the targets it had.
    if (m_unit && m_unit->IsInCombat() && !(m_targetUnit == CID()))
        writer.WriteKeyID(kKeywordTarget, m_targetUnit);
    if (!m_builder.IsNull())
        WriteCountryTag(writer, kKeywordBuilder, m_builder);
    if (!(m_sunkBy == CID()))
        writer.WriteKeyID(kKeywordSunkBy, m_sunkBy);
    // A fleet that sails off in the hour it was hit takes that damage in
    // its next battle, loaded or not.
    if (m_pendingStrength != CFixedPoint())
        writer.WriteFixedPoint(kKeywordPendingStrength, m_pendingStrength);
    if (m_pendingOrganisation != CFixedPoint())
        writer.WriteFixedPoint(kKeywordPendingOrganisation, m_pendingOrganisation);
    // The two factors are not written: reading the modifiers back through AddBattleModifier builds
    // them again.
    for (const CBattleModifier& modifier : m_battleModifiers)
        WriteBattleModifier(writer, {modifier.kind, modifier.attack, modifier.defence});
    for (const CTechnologyEntry& entry : m_entries)
        WriteTechnologyLevelEntry(writer, entry.technology->GetKeywordId(), entry.level, entry.progress);
}

void CSubUnit::ReadField(CTokenReader& reader, int key)
{
    CString text;
    int number = 0;
    switch (key) {
    case kKeywordName:
        reader.ReadString(text);
        SetName(std::move(text));
        return;
    case kKeywordType: {
        // The type is looked up by the token's text: most keys are too long
        // for a CString without the heap.
        const char* const key = reader.ReadStringToken().text;
        if (const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnitByText(key))
            SetDefinition(*type);
        else
            LogDataError(reader, "unknown sub-unit type '" + CString(key) + "'");
        return;
    }
    case kKeywordHome:
        reader.ReadInt(number);
        m_home = GetStateBeingRead().GetProvince(number);
        if (!m_home)
            LogDataError(reader, "no province " + CString::FromInt(number) + " as home of a sub-unit");
        return;
    case kKeywordBuilder:
        m_builder = ReadCountryTag(reader);
        return;
    case kKeywordOrganisation: {
        CFixedPoint organisation = m_organisation;
        if (ReadNotNegative(reader, organisation, m_name))
            m_organisation = organisation;
        return;
    }
    case kKeywordStrength: {
        CFixedPoint strength = m_strength;
        if (ReadNotNegative(reader, strength, m_name))
            StoreStrength(strength);
        // Remembered so that ReportStrengthAboveType can log through it once the type is rebuilt.
        m_strengthReader = &reader;
        return;
    }
    case kKeywordHighest:
        reader.ReadFixedPoint(m_highest);
        return;
    case kKeywordExperience:
        reader.ReadFixedPoint(m_experience);
        return;
    case kKeywordIsReserve:
        reader.ReadBool(m_reserve);
        return;
    case kKeywordCurrentDistance:
        reader.ReadFixedPoint(m_currentDistance);
        return;
    case kKeywordSunkBy:
        m_sunkBy = reader.ReadID();
        return;
    case kKeywordTarget:
        m_targetUnit = reader.ReadID();
        return;
    case kKeywordPendingStrength:
    case kKeywordPendingOrganisation: {
        CFixedPoint damage;
        if (ReadNotNegative(reader, damage, m_name))
            (key == kKeywordPendingStrength ? m_pendingStrength : m_pendingOrganisation) = damage;
        return;
    }
    case kKeywordHistoricalModel:
        reader.ReadInt(m_historicalModel);
        return;
    case kKeywordModifier:
        if (const auto modifier = ReadBattleModifier(reader, m_name))
            AddBattleModifier(modifier->kind, modifier->attack, modifier->defence);
        return;
    default:
        break;
    }
    // Any key without a case is tried as a technology. One that the type does not list goes on to
    // the base class; one met before any type is logged and skipped.
    const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByText(reader.GetKey().text);
    if (technology) {
        if (CTechnologyEntry* entry = FindEntry(*technology)) {
            ReadTechnologyLevelEntry(reader, entry->level, entry->progress);
            return;
        }
        if (!m_definition->IsValid() || m_definition->GetKey().IsEmpty()) {
            LogDataError(reader, "technology '" + technology->GetKey() + "' of a sub-unit without a type");
            reader.SkipValue();
            return;
        }
    }
    CReferenceObject::ReadField(reader, key);
}

void CSubUnit::Read(CTokenReader& reader)
{
    CReferenceObject::Read(reader);
    // The reader is borrowed for the length of the read, so the pointer to it must not stay
    // behind.
    m_strengthReader = nullptr;
}

// A checked save's sub-units are thrown away once read: their type with
// its technologies is built only by the load.
void CSubUnit::AfterRead()
{
    if (m_checkOnly)
        return;
    RegisterUnitIdentity(*this);
    // The model's levels have to be in place before RebuildType turns them into figures.
    if (m_historicalModel >= 0)
        ApplyHistoricalModel();
    RebuildType();
    // Comes before LimitToType, which would lower the strength and hide the excess.
    ReportStrengthAboveType();
    LimitToType();
    // A historical model's sub-unit starts at its maximum, whatever strength was read. Passing
    // true keeps an unmobilised country's reserves at the cut maximum even in wartime.
    if (m_historicalModel >= 0) {
        m_highest = CFixedPoint();
        StoreStrength(GetMaxStrength(true));
        m_organisation = GetMaxOrganisation(true);
    }
}

// No game raises a strength above the type's maximum or the present one;
// the present one can fall below a strength (a reserve cut), which the
// limit then lowers silently. A save is reported once, when it is loaded
// rather than checked.
void CSubUnit::ReportStrengthAboveType() const
{
    const CFixedPoint present = GetMaxStrength(false);
    // With a type maximum of 30 cut to 7.5, a saved 20 is lowered without a message, while a saved
    // 40 is logged.
    if (!m_strengthReader || m_checkOnly || m_strength <= std::max(m_definition->GetStatistic(kStatMaxStrength), present))
        return;
    m_strengthReader->LogProblem("a strength above the maximum of sub-unit " + m_name + ", held to " +
                                 CString::FromFixedPoint(present));
}

// The model's levels, then the owner's level for the technologies that the
// sub-unit cannot change and the model leaves at 0.
void CSubUnit::ApplyHistoricalModel()
{
    const CCountry* owner = GetOwner();
    if (!owner || m_definition->GetIndex() <= 0 || m_definition->GetIndex() >= GetSubUnitDataBase().GetCount())
        return;
    const CHistoricalModel* model = owner->GetSubUnitModels(m_definition->GetIndex()).GetByIndex(m_historicalModel);
    if (!model)
        return;
    model->ApplyToSubUnit(*this);
    for (CTechnologyEntry& entry : m_entries) {
        if (entry.level == 0 && !entry.technology->CanChange())
            entry.level = owner->GetTechnologyStatus().GetLevel(*entry.technology);
    }
}

CShip::CShip() : m_carrierBase(std::make_unique<CUnitBaseCarrier>(this)) {}

CShip::~CShip()
{
    // The base goes first, while the ship it was given is still whole; the sub-unit's own
    // destructor runs afterwards.
    m_carrierBase.reset();
}

void CShip::WriteFields(CTokenWriter& writer)
{
    CSubUnit::WriteFields(writer);
    for (const auto* node = m_carrierBase->GetUnits().GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordAir, *node->value);
}

void CShip::ReadField(CTokenReader& reader, int key)
{
    // The key means an air group only when a block follows; otherwise it is left to the sub-unit's
    // fields.
    if (key == kKeywordAir && reader.GetValue().type == kTokenOpenBrace)
        ReadCarriedAir(reader);
    else
        CSubUnit::ReadField(reader, key);
}

// The air group joins the owner's units and takes the ship as its base.
void CShip::ReadCarriedAir(CTokenReader& reader)
{
    CCountry* owner = GetCountryBeingRead(GetOwnerTag());
    if (!owner) {
        LogDataError(reader, "air group on a ship without an owner");
        reader.SkipValue();
        return;
    }
    auto* air = new CAir();
    air->SetOwner(GetOwnerTag());
    owner->AddUnit(air);
    reader.ReadObject(air);
    // Set after the read, so that the ship stands as the base whatever the block held.
    air->SetBase(m_carrierBase.get());
}

// The type only picks the class. The new sub-unit still has the default type, so the caller has to
// follow with SetDefinition.
std::unique_ptr<CSubUnit> CreateSubUnitFor(const CSubUnitDefinition& type)
{
    if (type.IsShip())
        return std::make_unique<CShip>();
    if (type.IsAir())
        return std::make_unique<CWing>();
    return std::make_unique<CRegiment>();
}
