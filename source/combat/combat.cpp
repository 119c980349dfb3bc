/*
 * Holds what the kinds of battle have in common: the two sides with their units, countries and
 * losses, and the battle that runs them hour by hour. Units join through JoinUnit or the two add
 * methods, which link unit and battle both ways; UnitLeft, RetreatUnit and ReleaseUnits undo both
 * halves. RunCommonHour rolls, prepares, attacks and applies losses for both sides in step, then
 * sends a beaten side into retreat. End reports, frees the units and takes the battle off the
 * province. Loading fills the sides first, and AfterRead then links units and province.
 */
#include "source/combat/combat.h"

#include <algorithm>

#include "morvanelib/core/array.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/combat/battletexts.h"
#include "source/combat/combatevent.h"
#include "source/combat/combatkinds.h"
#include "source/combat/combatprovinces.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/terrain.h"
#include "source/render/graphicalmap.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the battles' dice.
constexpr int kDiceDrawSite = 5;
// Dice run from 0 to 9; ReadDice refuses any other value in a save.
constexpr int kDiceSides = 10;
// The draw site of the damage to buildings when a defender is pushed back.
constexpr int kPushbackDrawSite = 0;
const CFixedPoint kOne(1);

// Turns a raw count into a fixed-point value: 10 gives 0.01.
CFixedPoint Thousandths(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

// A value already taken from the reader that a save must not hold: logged
// with its line, and the save is refused.
void RefuseReadValue(CTokenReader& reader, const CString& problem)
{
    LogDataError(reader, problem);
    reader.SetMalformed();
}

// Gives the length of the lists kept by sub-unit type.
int SubUnitTypeCount()
{
    return GetSubUnitDataBase().GetCount();
}

bool ContainsCountry(const CCountryList& countries, const CCountryTag& tag)
{
    return countries.Contains(tag);
}

// A retreating army starts on its way as far as the define's part of the
// defenders' furthest progress.
CFixedPoint RetreatProgressOf(const CCombatant& defender)
{
    // Starts at zero, so a side without units yields zero. With progress 0.2 and 0.6 and a define
    // of 0.5 the result is 0.3.
    CFixedPoint furthest;
    for (const auto* node = defender.GetUnits().GetHead(); node; node = node->next)
        furthest = std::max(furthest, node->value->GetMovementProgressFraction());
    return MilitaryDefine(kMilitaryRetreatProgress) * furthest;
}

} // namespace

// The lists by type get their length here and keep it, so the sub-unit database must be filled
// before a battle is made.
CCombatant::CCombatant(CCombat& combat, bool attacker)
    : m_attacker(attacker), m_combat(combat), m_size(SubUnitTypeCount(), 0),
      m_lossesByType(SubUnitTypeCount())
{
}

// The countries are not written here: ReadUnit gets them back from the units' owners through
// AddUnit.
void CCombatant::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordDice, m_dice);
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        CRef(node->value).Write(writer, kKeywordUnit);
    // Only the number of a sunk ship is saved; ReadSunkShip adds the id type again to find it.
    for (const auto* node = m_sunkShips.GetHead(); node; node = node->next)
        writer.WriteUnsigned(kKeywordSunkShip, node->value.GetID().number);
    writer.WriteFixedPoint(kKeywordLosses, m_losses);
    CArray<int> size;
    for (int value : m_size)
        size.Add(value);
    writer.WriteIntVector(kKeywordSize, size);
}

// Keys this class does not know go on to CPersistent. Units are added in the order in which they
// are read.
void CCombatant::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUnit:
        ReadUnit(reader);
        return;
    case kKeywordSunkShip:
        ReadSunkShip(reader);
        return;
    case kKeywordLosses:
        reader.ReadFixedPoint(m_losses);
        return;
    case kKeywordSize:
        ReadFixedCountList(reader, m_size, "size", "sub-unit types");
        return;
    case kKeywordDice:
        ReadDice(reader);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

// A save being checked names the running game's units: they are left alone.
void CCombatant::ReadUnit(CTokenReader& reader)
{
    CRef ref;
    ref.Read(reader);
    // The reference has been read by now, so the reader stands past it even when nothing is done
    // with it.
    if (IsCheckingSaveGame())
        return;
    CUnit* unit = ref.ResolveUnit();
    if (!unit)
        return;
    // AddUnit clears the targets of the sub-units, which would lose those they already hold; they
    // are noted before and put back after.
    const CSubUnitTargets targets = GetSubUnitTargets(*unit);
    AddUnit(*unit);
    RestoreSubUnitTargets(targets);
}

// Pairs each sub-unit with its target, null included, so that restoring gives back exactly the
// state before AddUnit.
CCombatant::CSubUnitTargets CCombatant::GetSubUnitTargets(const CUnit& unit)
{
    CSubUnitTargets targets;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        targets.emplace_back(node->value, node->value->GetTargetUnit());
    return targets;
}

void CCombatant::RestoreSubUnitTargets(const CSubUnitTargets& targets)
{
    for (const auto& [subUnit, target] : targets)
        subUnit->SetTargetUnit(target);
}

void CCombatant::ReadSunkShip(CTokenReader& reader)
{
    unsigned int number = 0;
    reader.ReadUnsigned(number);
    CRef ref;
    CReferenceObject* object = LookupPersistentObject(CID{CUnit::kIdType, number});
    // The cast yields null both for an unknown number and for an object that is no sub-unit. Such
    // entries, and sub-units that are not ships, are dropped without refusing the save.
    const auto* subUnit = dynamic_cast<CSubUnit*>(object);
    if (subUnit && subUnit->IsShip())
        m_sunkShips.AddTail(CRef(object));
}

// Reads into a list of its own first, so a list of the wrong length leaves the values as they were
// and refuses the save.
void CCombatant::ReadFixedCountList(CTokenReader& reader, std::vector<int>& values, const char* name,
                                    const char* entries)
{
    CArray<int> read;
    reader.ReadIntVectorAppend(read);
    if (read.GetSize() != static_cast<int>(values.size())) {
        RefuseReadValue(reader, CString("a ") + name + " list of " + CString::FromInt(read.GetSize()) +
                                    " entries for " + CString::FromInt(static_cast<int>(values.size())) + " " +
                                    entries);
        return;
    }
    // The lengths are equal here, so the index stays inside both lists.
    for (int index = 0; index < read.GetSize(); ++index)
        values[index] = read.GetAt(index);
}

void CCombatant::ReadDice(CTokenReader& reader)
{
    int dice = 0;
    reader.ReadInt(dice);
    // The old dice stay when the value is refused.
    if (dice < 0 || dice >= kDiceSides) {
        RefuseReadValue(reader, "dice " + CString::FromInt(dice) + " outside 0 to 9");
        return;
    }
    m_dice = dice;
}

// Sums organisation times strength over the sub-units, weighted by attack and defence factors.
// GetAttackerShare compares the two sides by it.
CFixedPoint CCombatant::GetPower() const
{
    CFixedPoint power;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        for (const auto* sub = unit.GetSubUnitList().GetHead(); sub; sub = sub->next) {
            const CSubUnit& subUnit = *sub->value;
            const CFixedPoint presence = subUnit.GetOrganisation() * subUnit.GetStrength();
            // Ships and wings use their own factors; a regiment replaces them below with those of
            // its whole unit.
            CFixedPoint weight = subUnit.GetAttackFactor() * subUnit.GetDefenceFactor();
            if (subUnit.IsRegiment()) {
                weight = unit.GetAttackFactor() * unit.GetDefenceFactor();
                const CSubUnitDefinition& type = subUnit.GetDefinition();
                const CFixedPoint sum = m_attacker ? type.GetStatistic(kStatSoftAttack) +
                                                         type.GetStatistic(kStatHardAttack) +
                                                         type.GetStatistic(kStatToughness)
                                                   : type.GetStatistic(kStatDefensiveness);
                // Statistics only ever raise the weight. An attacking regiment with soft 6, hard 4
                // and toughness 5 gets 15 / 10 = 1.5; a sum of 8 gives 0.8 and changes nothing.
                const CFixedPoint value = sum / CFixedPoint(10);
                if (value > kOne)
                    weight *= value;
            }
            power += presence * weight;
        }
    }
    return power;
}

// Joining clears the targets of the sub-units, even for a unit already on the side. This is only
// half of the link: the caller must also call AddCombat on the unit.
void CCombatant::AddUnit(CUnit& unit)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        node->value->SetTargetUnit(nullptr);
    // A unit is listed once, however often it is added.
    if (!m_units.Contains(&unit))
        m_units.AddTail(&unit);
    AddCountry(unit.GetOwner());
}

void CCombatant::AddCountry(const CCountryTag& tag)
{
    if (!ContainsCountry(m_countries, tag))
        m_countries.AddTail(tag);
}

// The countries are rebuilt from the units that remain, since others may share the leaving unit's
// owner. A country with no unit left on the side drops out.
void CCombatant::RemoveUnit(CUnit& unit, bool)
{
    m_units.Remove(&unit);
    m_countries.RemoveAll();
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        AddCountry(node->value->GetOwner());
}

// A side is beaten by the flag, by a total strength under 0.01, or by an average organisation
// under 1. Kinds may override this, as the ground target does.
bool CCombatant::IsBeaten() const
{
    if (m_beaten)
        return true;
    if (CUnitList(m_units).GetTotalStrength() < Thousandths(10))
        return true;
    return IsDisorganised();
}

// A side fought only as a country, the province of a ground bombing, is
// engaged by that country's enemies alone: else any unit, the province's
// own air groups too, would join the bombers.
bool CCombatant::CanEngage(const CUnit& unit) const
{
    const CProvince* province = m_combat.GetProvince();
    // CUnitList has no unit to judge by here, so the countries decide.
    if (m_units.IsEmpty() && !m_countries.IsEmpty())
        return province && m_countries.IsEnemy(unit.GetOwner());
    return province && CUnitList(m_units).CanAllEngage(unit, m_combat.IsBombing(), *province);
}

// Clears last hour's modifiers and their flags together, as AddModifier sets both. It must run
// before the hour's modifiers are added, or they would pile up from hour to hour.
void CCombatant::PrepareHour(CCombatant&)
{
    m_modifierFlags.fill(false);
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        unit.ResetBattleModifiers();
        unit.ResetParries();
        for (const auto* sub = unit.GetSubUnitList().GetHead(); sub; sub = sub->next)
            sub->value->ResetTechnologyList();
    }
}

// Adds the terrain's own value and the unit type's adjuster for it, both taken from the attack or
// defence column by side. An attacker with -0.3 from the terrain and 0.1 from the adjuster gets
// -0.2 on attack and defence.
void CCombatant::ApplyTerrain(CUnit& unit)
{
    const CTerrain* terrain = m_combat.GetTerrain();
    if (!terrain)
        return;
    CFixedPoint value = m_attacker ? terrain->GetAttack() : terrain->GetDefence();
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    // A terrain index without an adjuster in the statistics leaves just the terrain's own value.
    if (terrain->GetIndex() >= 0 && terrain->GetIndex() < statistics.GetTerrainAdjusterCount()) {
        const CUnitAdjuster& adjuster = statistics.GetTerrainAdjuster(terrain->GetIndex());
        value += m_attacker ? adjuster.GetAttack() : adjuster.GetDefence();
    }
    // Leaving here keeps the terrain flag unset when it has no effect.
    if (value == CFixedPoint())
        return;
    AddModifier(unit, kBattleModifierTerrain, value, value);
}

void CCombatant::AddModifier(CUnit& unit, int kind, CFixedPoint attack, CFixedPoint defence)
{
    // The flag records that the kind is in force on this side this hour. The checked access throws
    // for a kind outside the array instead of writing past it.
    m_modifierFlags.at(kind) = true;
    unit.AddBattleModifier(kind, attack, defence);
}

void CCombatant::AddModifier(CSubUnit& subUnit, int kind, CFixedPoint attack, CFixedPoint defence)
{
    m_modifierFlags.at(kind) = true;
    subUnit.AddBattleModifier(kind, attack, defence);
}

// Type indices outside the list are ignored.
void CCombatant::AddToSize(int typeIndex, int amount)
{
    if (typeIndex >= 0 && typeIndex < static_cast<int>(m_size.size()))
        m_size[typeIndex] += amount;
}

CFixedPoint CCombatant::GetOrganisation() const
{
    return CUnitList(m_units).GetAverageOrganisation();
}

bool CCombatant::IsDisorganised() const
{
    return GetOrganisation() < kOne;
}

// A side wavers earlier than it is disorganised: under 5 rather than 1, or as soon as it has no
// frontline.
bool CCombatant::IsWavering() const
{
    return GetOrganisation() < CFixedPoint(5) || !HasFrontline();
}

// Returns the most skilled leader, or null when no unit has one. On equal skill the first in the
// list stays.
CLeader* CCombatant::GetCommander() const
{
    CLeader* best = nullptr;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        if (!node->value->HasLeader())
            continue;
        CLeader* leader = node->value->GetLeader();
        if (!best || leader->GetSkill() > best->GetSkill())
            best = leader;
    }
    return best;
}

// Each country of the side receives the full amount; it is not shared out. An unknown category
// name does nothing.
void CCombatant::AddTechnologyGain(const CString& categoryName, CFixedPoint amount)
{
    const CTechnologyCategory* category = GetTechnologyDataBase().GetCategoryByName(categoryName);
    if (!category)
        return;
    for (const auto* node = m_countries.GetHead(); node; node = node->next) {
        if (CCountry* country = node->value.GetCountry())
            country->AddAbility(*category, amount);
    }
}

// Breaks both halves of the link, so the units no longer point at this battle once it is gone. The
// countries stay listed.
void CCombatant::ReleaseUnits()
{
    const bool bombing = m_combat.IsBombing();
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        node->value->RemoveCombat(&m_combat);
        node->value->PlayIdleAnimation(bombing);
    }
    m_units.RemoveAll();
}

// A naval side counts ships, not men: its damage is applied without casualties.
CFixedPoint CCombatant::ApplyHourLosses()
{
    if (m_combat.GetKind() == kCombatNaval) {
        for (const auto* node = m_units.GetHead(); node; node = node->next) {
            for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
                // The count comes before the damage is applied and before RunCommonHour removes
                // destroyed sub-units, so a lost ship is still in the list.
                if (!sub->value->IsBelowStrengthThreshold())
                    continue;
                const int index = sub->value->GetDefinition().GetIndex();
                if (index >= 0 && index < static_cast<int>(m_lossesByType.size()))
                    m_lossesByType[index] += kOne;
                // For a naval side the losses total is a number of ships, one for each found under
                // the threshold.
                m_losses += kOne;
            }
            node->value->ApplyPendingDamage();
        }
        return CFixedPoint();
    }
    // A shattered army leaves the side: the walk steps past it first.
    CFixedPoint casualties;
    for (const auto* node = m_units.GetHead(); node;) {
        CUnit& unit = *node->value;
        // The next node is taken now, because ApplyLandLosses may remove the unit and its node
        // with it.
        node = node->next;
        casualties += unit.IsArmy() ? ApplyLandLosses(unit) : unit.ApplyPendingDamage();
    }
    m_losses += casualties;
    return casualties;
}

// Each regiment's men lost count by its type, and part of them come back
// to the owner's manpower while officers fall.
CFixedPoint CCombatant::ApplyLandLosses(CUnit& unit)
{
    CFixedPoint casualties;
    for (const auto* sub = unit.GetSubUnitList().GetHead(); sub; sub = sub->next) {
        // ApplyPendingDamage returns the men this regiment lost; the unit's sum is built from
        // these.
        const CFixedPoint men = sub->value->ApplyPendingDamage();
        unit.ReturnCasualties(men);
        const int index = sub->value->GetDefinition().GetIndex();
        if (index >= 0 && index < static_cast<int>(m_lossesByType.size()))
            m_lossesByType[index] += men;
        casualties += men;
    }
    // Must come last: a shattered unit leaves the side, so its sub-units may not be walked after
    // this.
    unit.ShatterIfBroken(casualties);
    return casualties;
}

// A type index outside the list counts as no losses.
CFixedPoint CCombatant::GetLossesOfType(int typeIndex) const
{
    return typeIndex >= 0 && typeIndex < static_cast<int>(m_lossesByType.size()) ? m_lossesByType[typeIndex]
                                                                                  : CFixedPoint();
}

// An attacker standing outside the battle's province falls back where it
// stands; a fleet still held in another battle withdraws from it first.
void CCombatant::RetreatUnit(CUnit& unit)
{
    CProvince* location = unit.GetLocationProvince();
    CProvince* retreat = unit.FindRetreatProvince(true);
    // Only units inside the battle's province need the place found above; others stay where they
    // are.
    if (location != m_combat.GetProvince())
        retreat = location;
    // The unit leaves this battle before anything else, so that IsInCombat below speaks of other
    // battles and a deleted unit is no longer on this side.
    unit.RemoveCombat(&m_combat);
    RemoveUnit(unit, false);
    CCurrentGameState& state = GetCurrentGameState();
    CList<int> path;
    // A unit with nowhere to go is destroyed.
    if (!retreat) {
        state.DeleteUnit(&unit);
        return;
    }
    if (unit.IsNavy() && unit.IsInCombat() && !unit.CanDisengage()) {
        // The fleet keeps its target while the other battle holds it; no path is laid yet.
        unit.SetRetreatTarget(retreat->GetId());
        unit.SetRetreating(true);
        return;
    }
    // A retreat province that cannot be reached counts like none at all.
    if (!CPathFind::FindPath(CPathFind(), &unit, location, retreat, path)) {
        state.DeleteUnit(&unit);
        return;
    }
    // The army's mission ends with the retreat; air units and fleets keep their order.
    if (unit.IsArmy())
        unit.SetOrder(CreateOrderByType(&unit, kKeywordNone, nullptr));
    // Staying in place needs no movement, so the unit enters its own province again and is not
    // marked as retreating.
    if (retreat == location) {
        unit.EnterProvince(true);
        return;
    }
    unit.AddMovementProgress(path, true);
    unit.SetDatePair(state.GetDate(), state.GetDate());
    // Set after the path, so the army begins its new way with part of the defenders' progress.
    if (unit.IsArmy())
        unit.SetMovementProgressFraction(RetreatProgressOf(*m_combat.GetDefender()));
    unit.SetRetreating(true);
}

// A unit deleted on the way leaves every battle before it goes.
void CCombatant::RetreatAll()
{
    // RetreatUnit takes units off the list and may delete them, so a plain walk over the nodes
    // would not survive it.
    ForEachStayingUnit([this](CUnit& unit) { RetreatUnit(unit); });
}

void CCombatant::ShowFloatingText(const CString& text) const
{
    // Without an idler, a map or a province there is nowhere to show the text, and it is dropped.
    const CKovIdler* idler = GetCurrentIdler();
    CGraphicalMap* map = idler ? idler->GetGraphicalMap() : nullptr;
    if (map && m_combat.GetProvince())
        map->ShowFloatingText(m_combat.GetProvince()->GetId(), text, m_attacker);
}

void CCombatant::RollDice()
{
    // A draw of 47 gives 7, within the range ReadDice accepts.
    m_dice = GetRandomInteger(kDiceDrawSite) % kDiceSides;
}

void CCombatant::AddSunkShip(CSubUnit& ship)
{
    m_sunkShips.AddTail(CRef(&ship));
}

// Every battle has two sides from the start; a kind may replace them.
CCombat::CCombat()
    : m_attacker(std::make_unique<CCombatant>(*this, true)),
      m_defender(std::make_unique<CCombatant>(*this, false)), m_event(GetNullCombatEvent())
{
}

// Units must not keep a pointer to a destroyed battle. The province is not told here; Unlink or
// End does that.
CCombat::~CCombat()
{
    UnlinkUnits();
}

// Only the units' half of the link is cut; the sides keep their lists.
void CCombat::UnlinkUnits()
{
    for (CCombatant* side : {m_attacker.get(), m_defender.get()}) {
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next)
            node->value->RemoveCombat(this);
    }
}

void CCombat::Unlink()
{
    UnlinkUnits();
    UnregisterFromProvince();
}

// A constructor cannot reach a derived override, so kinds with sides of their own get them when
// this is called on the finished object.
void CCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CCombatant>(*this, true), std::make_unique<CCombatant>(*this, false));
}

// The old sides go together with their unit lists, and no unit is told. Swap the sides before
// units join.
void CCombat::SetCombatants(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender)
{
    m_attacker = std::move(attacker);
    m_defender = std::move(defender);
}

void CCombat::WriteFields(CTokenWriter& writer)
{
    // Zero stands for no province, a value ReadLocation refuses.
    writer.WriteInt(kKeywordLocation, m_province ? m_province->GetId() : 0);
    // RunCommonHour raises both counters by the round: m_duration at its start, m_elapsed only
    // when the battle goes on.
    writer.WriteInt(kKeywordDay, m_elapsed);
    writer.WriteInt(kKeywordDuration, m_duration);
    writer.WriteObject(kKeywordAttacker, *m_attacker);
    writer.WriteObject(kKeywordDefender, *m_defender);
    if (m_terrain)
        writer.WriteString(kKeywordTerrain, m_terrain->GetName());
    // The event is used without a null check because the constructor points it at the null event
    // object. An event that is not valid is left out together with its counter.
    if (m_event->IsValid()) {
        writer.WriteKeyword(kKeywordCombatEvent, GetOrAddKeywordId(m_event->GetKey()));
        writer.WriteInt(kKeywordCounter, m_eventCounter);
    }
    // A battle emptied by a leaving unit stays until the next hour, already
    // reported.
    if (m_reported)
        writer.WriteBool(kKeywordResult, true);
}

// The sides are read into the objects already in place, so CreateCombatants must have run for a
// kind whose sides read fields of their own.
void CCombat::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDuration:
        reader.ReadInt(m_duration);
        return;
    case kKeywordDay:
        reader.ReadInt(m_elapsed);
        return;
    case kKeywordCounter:
        reader.ReadInt(m_eventCounter);
        return;
    case kKeywordTerrain:
        ReadTerrain(reader);
        return;
    case kKeywordLocation:
        ReadLocation(reader);
        return;
    case kKeywordAttacker:
    case kKeywordDefender:
        if (ExpectBlock(reader))
            reader.ReadObject(key == kKeywordAttacker ? m_attacker.get() : m_defender.get());
        return;
    case kKeywordCombatEvent:
        ReadEvent(reader);
        return;
    case kKeywordResult:
        reader.ReadBool(m_reported);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CCombat::ReadLocation(CTokenReader& reader)
{
    int id = 0;
    reader.ReadInt(id);
    // The province comes from the state being loaded, not from the running game.
    CProvince* province = id > 0 ? GetStateBeingRead().GetProvince(id) : nullptr;
    if (!province) {
        RefuseReadValue(reader, "a battle in province " + CString::FromInt(id) + " outside the map");
        return;
    }
    // Set directly instead of through SetProvince, which would replace a terrain already read from
    // its own key.
    m_province = province;
}

void CCombat::ReadTerrain(CTokenReader& reader)
{
    CString name;
    reader.ReadString(name);
    // Without a map the terrain stays null, and ApplyTerrain then adds nothing.
    m_terrain = GetMap() ? GetMap()->FindTerrain(name) : nullptr;
}

void CCombat::ReadEvent(CTokenReader& reader)
{
    CString name;
    reader.ReadString(name);
    m_event = GetCombatEventDataBase().GetByName(name);
}

// A battle only checked in a save touches neither the units nor the provinces.
void CCombat::AfterRead()
{
    // A loaded battle counts as started without passing through Start and its message.
    m_started = true;
    if (IsCheckingSaveGame())
        return;
    // Reading put the units on the sides only; this adds the other half of the link.
    for (CCombatant* side : {m_attacker.get(), m_defender.get()}) {
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next)
            node->value->AddCombat(this);
    }
    RegisterWithProvince();
}

void CCombat::UnregisterFromProvince()
{
    if (!m_province)
        return;
    // The main place is cleared only if this battle holds it, so another raid there is left alone.
    if (m_province->GetMainCombat() == this)
        m_province->ClearMainCombat();
    m_province->RemoveCombat(this);
}

void CCombat::RegisterWithProvince()
{
    if (!m_province)
        return;
    // A raid takes the province's single main place; other battles join its list.
    if (IsBombing())
        m_province->SetMainCombat(this);
    else
        m_province->AddCombat(this);
}

// Both sides need a country, and each country must be an enemy of the other side while having none
// on its own. The test runs both ways by swapping own and other. A ground bombing overrides this
// and is always valid.
bool CCombat::IsValid() const
{
    const CCountryList& attackers = m_attacker->GetCountries();
    const CCountryList& defenders = m_defender->GetCountries();
    if (attackers.IsEmpty() || defenders.IsEmpty())
        return false;
    for (const CCountryList* own : {&attackers, &defenders}) {
        const CCountryList& other = own == &attackers ? defenders : attackers;
        for (const auto* node = own->GetHead(); node; node = node->next) {
            if (own->IsEnemy(node->value) || !other.IsEnemy(node->value))
                return false;
        }
    }
    return true;
}

// The terrain follows the province, so a battle moved elsewhere fights on the new ground.
void CCombat::SetProvince(CProvince* province)
{
    m_province = province;
    m_terrain = province ? province->GetTerrain() : nullptr;
}

CFixedPoint CCombat::GetAttackerShare() const
{
    // The floor of 0.001 prevents a division by zero: two powerless sides share 0.001 / 0.002 =
    // 0.5. Powers of 3 and 1 give the attacker 0.75.
    const CFixedPoint least = Thousandths(1);
    const CFixedPoint attack = std::max(m_attacker->GetPower(), least);
    const CFixedPoint defence = std::max(m_defender->GetPower(), least);
    return attack / (attack + defence);
}

bool CCombat::JoinUnit(CUnit& unit)
{
    // Each flag says whether the unit can fight that side, so a true value for the attackers leads
    // it to the defence.
    const bool attackers = m_attacker->CanEngage(unit);
    const bool defenders = m_defender->CanEngage(unit);
    // A unit that could fight both sides, or neither, has no side to take and stays out.
    if (attackers == defenders)
        return false;
    // Aircraft join the bombed side only while they stand at their base.
    if (!defenders && unit.IsAir() && IsBombing() && !unit.IsAtBase())
        return false;
    // A unit that can fight the defenders attacks.
    CCombatant& side = defenders ? *m_attacker : *m_defender;
    side.AddUnit(unit);
    unit.AddCombat(this);
    // True tells the unit that it enters as an attacker, as in AddAttackerUnit.
    unit.EnterCombat(defenders);
    return true;
}

CString CCombat::GetName() const
{
    const CString key = IsBombing() ? CString("BOMBING_OF") : CString("BATTLE_OF");
    // Without a province the name is just the prefix and a space.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) + " " +
           (m_province != nullptr ? m_province->GetName() : CString());
}

void CCombat::AddAttackerUnit(CUnit& unit)
{
    m_attacker->AddUnit(unit);
    unit.AddCombat(this);
    unit.EnterCombat(true);
}

// A null unit is accepted and ignored.
void CCombat::AddDefenderUnit(CUnit* unit)
{
    if (!unit)
        return;
    m_defender->AddUnit(*unit);
    unit->AddCombat(this);
    unit->EnterCombat(false);
}

// When the last unit of a side leaves, the end is reported first, while the side still lists its
// unit and country. RemoveUnit then runs on both sides, so the caller need not know which one held
// it.
void CCombat::UnitLeft(CUnit& unit, bool destroyed)
{
    for (CCombatant* side : {m_attacker.get(), m_defender.get()}) {
        const CList<CUnit*>& units = side->GetUnits();
        if (units.GetSize() == 1 && units.GetHeadData() == &unit) {
            ReportBattleEnd(side->IsAttacker());
            break;
        }
    }
    unit.RemoveCombat(this);
    // A destroyed unit gets no idle animation.
    if (!destroyed)
        unit.PlayIdleAnimation(IsBombing());
    m_attacker->RemoveUnit(unit, destroyed);
    m_defender->RemoveUnit(unit, destroyed);
}

void CCombat::Start()
{
    m_started = true;
    // An interception starts without a message.
    if (m_interception)
        return;
    SendStartMessage();
}

// The local player is told only of a battle his country fights in.
void CCombat::SendStartMessage()
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    if (player.IsNull())
        return;
    const CList<CUnit*>& attackingUnits = m_attacker->GetUnits();
    const CList<CUnit*>& defendingUnits = m_defender->GetUnits();
    std::vector<std::pair<CString, CString>> variables = GetPlayerTextVariables(player);
    variables.emplace_back("MESSENGER", CMessageHandler::TranslateText("MESSAGE_HEAD_MARS"));
    variables.emplace_back("ATTACKER", FormatSideNames(attackingUnits));
    variables.emplace_back("PROV", NameOrEmpty(m_province));
    variables.emplace_back("DEFENDER", FormatSideNames(defendingUnits));
    variables.emplace_back("ATTUNIT", GetUnitAttackInfo(attackingUnits, false));
    // Raids branch off before the check for empty countries, because SendBombingMessage can name
    // the controller in place of a missing side.
    if (IsBombing()) {
        variables.emplace_back("DEFUNIT", GetUnitAttackInfo(defendingUnits, false) + GetBombingInfo());
        // The first attacking unit's order names the raid; without units or order the text is
        // empty.
        const COrder* order = attackingUnits.IsEmpty() ? nullptr : attackingUnits.GetHeadData()->GetOrder();
        variables.emplace_back("ORDER", order ? order->GetName() : CString());
        SendBombingMessage(player, variables);
        return;
    }
    const CCountryList& attackers = m_attacker->GetCountries();
    const CCountryList& defenders = m_defender->GetCountries();
    // The head countries are read below, so neither list may be empty.
    if (attackers.IsEmpty() || defenders.IsEmpty())
        return;
    variables.emplace_back("DEFUNIT", GetUnitAttackInfo(defendingUnits, false));
    const bool attacking = ContainsCountry(attackers, player);
    if (!attacking && !ContainsCountry(defenders, player))
        return;
    constexpr int kDetailLines = 6;
    variables.emplace_back("DEFTOTAL", GetUnitAttackInfo(defendingUnits, false));
    variables.emplace_back("ATTTOTAL", GetUnitAttackInfo(attackingUnits, false));
    variables.emplace_back("DEFDETAIL", GetUnitListText(defendingUnits, kDetailLines));
    variables.emplace_back("ATTDETAIL", GetUnitListText(attackingUnits, kDetailLines));
    const bool land = GetKind() == kCombatLand;
    const bool air = GetKind() == kCombatAir;
    if (attacking) {
        // Neither land nor air means naval here, since raids have already returned.
        const char* type = land ? "ATTACKTHEM" : air ? "AIRATTACKTHEM" : "NAVALATTACKTHEM";
        SendBattleMessage(type, player, defenders.GetHeadData(), variables);
    } else {
        const char* type = land ? "ATTACKUS" : air ? "AIRATTACKUS" : "NAVALATTACKUS";
        SendBattleMessage(type, attackers.GetHeadData(), player, variables);
    }
}

// A raid without a side's country names the province's controller instead.
void CCombat::SendBombingMessage(const CCountryTag& player,
                                 const std::vector<std::pair<CString, CString>>& variables)
{
    // Without a province the fallback is an empty tag.
    const CCountryTag controller = m_province ? m_province->GetController() : CCountryTag();
    const CCountryList& attackers = m_attacker->GetCountries();
    const CCountryList& defenders = m_defender->GetCountries();
    if (ContainsCountry(attackers, player)) {
        const CCountryTag target = defenders.IsEmpty() ? controller : defenders.GetHeadData();
        SendBattleMessage("BOMBTHEM", player, target, variables);
    } else if (ContainsCountry(defenders, player)) {
        const CCountryTag bomber = attackers.IsEmpty() ? controller : attackers.GetHeadData();
        SendBattleMessage("BOMBUS", bomber, player, variables);
    }
}

// The order matters: OnBattleEnd needs the units still on their sides, and ReleaseUnits empties
// the lists. The province lets go of the battle last.
void CCombat::End()
{
    m_attacker->OnBattleEnd();
    m_defender->OnBattleEnd();
    m_attacker->ReleaseUnits();
    m_defender->ReleaseUnits();
    UnregisterFromProvince();
}

// The plain battle has nothing beyond the common hour; kinds with rules of their own override
// this.
bool CCombat::HourlyRound()
{
    return RunCommonHour();
}

// Goes through all pairs of attacker and defender and dates their war today, so the war shows
// fighting for as long as the battle lasts.
void CCombat::UpdateWarDates()
{
    const CKovDate& today = GetCurrentGameState().GetDate();
    for (const auto* attacker = m_attacker->GetCountries().GetHead(); attacker; attacker = attacker->next) {
        const CCountry* country = attacker->value.GetCountry();
        if (!country)
            continue;
        for (const auto* defender = m_defender->GetCountries().GetHead(); defender; defender = defender->next) {
            const CDiplomacyStatus* relation = country->GetRelation(defender->value);
            if (relation && relation->GetWar())
                relation->GetWar()->SetDate(today);
        }
    }
}

// The visitor must not take units off a side, because the next node is read after the visit.
void CCombat::ForEachUnit(void (*visit)(CUnit&)) const
{
    for (CCombatant* side : {m_attacker.get(), m_defender.get()}) {
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next)
            visit(*node->value);
    }
}

// Plays one hour and returns true once a side is beaten and has been sent into retreat. Each step
// is done for both sides before the next begins, so both are prepared before either attacks.
bool CCombat::RunCommonHour()
{
    UpdateWarDates();
    if (GetKind() == kCombatLand)
        DrawCombatEvent(*this);
    ++m_duration;
    // At -1 no round has been played. The dice are rolled here and again below, so the first round
    // makes four draws instead of two and keeps the later pair.
    if (m_elapsed == -1) {
        m_attacker->RollDice();
        m_defender->RollDice();
        m_elapsed = 0;
    }
    m_attacker->RollDice();
    m_defender->RollDice();
    m_attacker->PrepareHour(*m_defender);
    m_defender->PrepareHour(*m_attacker);
    m_attacker->Attack(*m_defender);
    m_defender->Attack(*m_attacker);
    // Pending damage is applied only after both sides have attacked.
    m_attacker->ApplyHourLosses();
    m_defender->ApplyHourLosses();
    // Destroyed sub-units go after the losses are counted, as the counting needs them in their
    // units.
    CUnitList(m_attacker->GetUnits()).RemoveDestroyedSubUnits(true);
    CUnitList(m_defender->GetUnits()).RemoveDestroyedSubUnits(true);
    // An interception is not ended by a beaten side here.
    if (!m_interception) {
        for (CCombatant* side : {m_attacker.get(), m_defender.get()}) {
            // The attacker is tested first: if both sides are beaten, it is the attacker that is
            // reported and retreats.
            if (side->IsBeaten()) {
                // The report must come before RetreatAll, which takes the units off the side.
                ReportBattleEnd(side->IsAttacker());
                side->RetreatAll();
                return true;
            }
        }
    }
    ++m_elapsed;
    return false;
}

void CCombat::SetEvent(const CCombatEvent& event, int counter)
{
    m_event = &event;
    m_eventCounter = counter;
}

// Several directions of attack widen the battle. With a base of 10, 5 for each further province
// and units from three provinces, the width is 10 + 5 * 2 = 20 plus the event's share. Without
// attacking units only the event counts.
CFixedPoint CCombat::GetCombatWidth() const
{
    CFixedPoint width = m_event->GetCombatWidth();
    const int origins = CountDistinctProvinces(m_attacker->GetUnits(),
                                               [this](const CUnit& unit) { return GetOriginProvince(unit, m_province); });
    if (origins > 0)
        width += MilitaryDefine(kMilitaryBaseCombatWidth) +
                 MilitaryDefine(kMilitaryAdditionalCombatWidth) * CFixedPoint(origins - 1);
    return width;
}

CFixedPoint CCombat::GetMovementSpeed() const
{
    return MilitaryDefine(kMilitaryCombatMovementSpeed) + m_event->GetMovementSpeed();
}

// Each standing building draws separately for damage, and the province is recalculated once at the
// end rather than after each hit.
void CCombat::DamageProvinceBuildings()
{
    if (!m_province)
        return;
    const int chance = MilitaryDefine(kMilitaryCombatPushbackChanceForDamage).GetTruncated();
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    bool damaged = false;
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        CProvinceBuilding* building = m_province->GetProvinceBuilding(buildings.GetBuilding(index));
        if (!building || building->GetLevel() <= CFixedPoint())
            continue;
        // The chance is in whole percent: 25 hits on draws 0 to 24.
        if (GetRandomInteger(kPushbackDrawSite) % 100 < chance) {
            const CFixedPoint before = building->GetLevel();
            // The loss is a part of the present level: level 4 with a define of 0.1 loses 0.4.
            building->Damage(before * MilitaryDefine(kMilitaryCombatPushbackDamage));
            // Comparing the levels shows whether the damage took effect, so a loss of zero sets
            // off no recalculation.
            damaged = damaged || building->GetLevel() != before;
        }
    }
    // The province's totals follow its buildings at once, as a loaded game's
    // do.
    if (damaged)
        m_province->RecalculateModifiers();
}

// Returns null for an unknown kind. The three raids come back with plain sides, and
// CreateCombatants must be called to give them bombers and targets.
std::unique_ptr<CCombat> MakeCombat(int kind)
{
    switch (kind) {
    case kCombatLand:
        return std::make_unique<CLandCombat>();
    case kCombatNaval:
        return std::make_unique<CNavalCombat>();
    case kCombatAir:
        return std::make_unique<CAirCombat>();
    case kCombatGroundBombing:
        return std::make_unique<CGroundBombing>();
    case kCombatLandBombing:
        return std::make_unique<CLandBombing>();
    case kCombatNavalBombing:
        return std::make_unique<CNavalBombing>();
    default:
        return nullptr;
    }
}

int GetCombatKindOfToken(int keyword)
{
    // Builds a short-lived battle of each kind to ask for its token. The kinds must therefore run
    // without a gap from land to naval bombing, each known to MakeCombat, since its result is used
    // unchecked.
    for (int kind = kCombatLand; kind <= kCombatNavalBombing; ++kind) {
        if (MakeCombat(kind)->GetTypeToken() == keyword)
            return kind;
    }
    // Zero tells the caller that no kind has this token.
    return 0;
}
