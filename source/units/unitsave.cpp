/*
 * Saves units as keyed fields and builds them again when the keys are read back. Writing goes down
 * from a unit into its sub-units, children and order, and a derived class adds its fields after
 * those of its base. Reading takes one key at a time: ReadOwnField has first refusal, then come
 * child units and the shared keys, and last the access records, shortfalls and orders. Province
 * ids are looked up in the state being read, so the provinces must be there before the units. A
 * parent id is only stored while reading, and ResolveParentLink turns it into a link once the
 * parent can be found.
 */
#include <memory>
#include <utility>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/unitplan.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"
#include "source/units/savedbattlemodifier.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/childorder.h"
#include "source/units/unitlistorder.h"

namespace {

// Dates before year 2 are unset and not written.
constexpr int kFirstSetYear = 2;

// An unset date writes no key at all, so on reading the member simply keeps the value it already
// has.
void WriteSetDate(CTokenWriter& writer, int key, const CKovDate& date)
{
    if (date.GetYear() >= kFirstSetYear)
        WriteDate(writer, key, date);
}

// Supply and fuel levels run from 0 to 1.000; anything else is refused.
void ReadLevel(CTokenReader& reader, CFixedPoint& level)
{
    // Reading into a local first means that a refused value leaves the caller's level as it was.
    // Both ends are allowed: 0 and 1.000 pass, 1.001 does not.
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    if (value < CFixedPoint() || value > CFixedPoint(1)) {
        RejectValue(reader, CString("a ") + reader.GetKey().text + " level outside 0 to 1");
        return;
    }
    level = value;
}

// A null pointer and a building at level 0 both count as no building; a level of 0.5 is already
// enough.
bool HasBuilding(const CProvinceBuilding* building)
{
    return building && building->GetLevel() > CFixedPoint();
}

// A sub-unit that is none of the three kinds gets kKeywordNone, which makes CUnit::WriteFields
// leave it out.
int SubUnitKeyword(const CSubUnit& subUnit)
{
    if (subUnit.IsRegiment())
        return kKeywordRegiment;
    if (subUnit.IsShip())
        return kKeywordShip;
    return subUnit.IsWing() ? kKeywordWing : kKeywordNone;
}

// Each unit goes out under its own level token, since the reader picks the class and level to
// build from that key.
void WriteUnitList(CTokenWriter& writer, const CList<CUnit*>& units)
{
    for (const auto* node = units.GetHead(); node; node = node->next)
        writer.WriteObject(node->value->GetLevelToken(), *node->value);
}

} // namespace

// While a save is only being checked, the country must come from the state being read and not
// through the tag. A null tag gives null, and callers have to handle that.
CCountry* GetCountryBeingRead(const CCountryTag& tag)
{
    if (tag.IsNull())
        return nullptr;
    return IsCheckingSaveGame() ? GetStateBeingRead().GetCountryByIndex(tag.GetIndex()) : tag.GetCountry();
}

void CUnit::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    // The name must come before the sub-units and modifiers, because reading uses it at once:
    // NameSubUnit builds brigade names from it and ReadBattleModifier is given it.
    writer.WriteString(kKeywordName, m_name);
    // A negative place means the unit has none; place 0 is a real one and is written.
    if (const int place = GetUnitListPlace(*this); place >= 0)
        writer.WriteInt(kKeywordIndex, place);
    // Only a base in a province is saved, as the reader finds the base again by province id. A
    // base on a carrier has no such id to write and is left out.
    if (m_base && !m_base->IsCarrier() && m_base->GetProvince())
        writer.WriteInt(kKeywordBase, m_base->GetProvince()->GetId());
    if (HasLeader())
        writer.WriteKeyID(kKeywordLeader, m_leader->GetID());
    if (m_previous)
        writer.WriteInt(kKeywordPrevious, m_previous->GetId());
    writer.WriteFixedPoint(kKeywordMovementProgress, m_movementProgress);
    if (m_arrowState != 0)
        writer.WriteInt(kKeywordArrowState, m_arrowState);
    writer.WriteIntList(kKeywordPath, m_path);
    if (m_location)
        writer.WriteInt(kKeywordLocation, m_location->GetId());
    if (m_retreating)
        writer.WriteBool(kKeywordRetreat, true);
    WriteStateFields(writer);
    for (const auto* node = m_subUnits.GetHead(); node; node = node->next) {
        const int keyword = SubUnitKeyword(*node->value);
        if (keyword != kKeywordNone)
            writer.WriteObject(keyword, *node->value);
    }
    for (const auto* node = m_children.GetHead(); node; node = node->next) {
        CUnit& child = *node->value;
        // A child that its carrier writes is skipped here, or it would be saved twice. It carries
        // its parent's id instead, through WriteParentLink.
        if (!child.IsWrittenByCarrier())
            writer.WriteObject(child.GetLevelToken(), child);
    }
    // An inactive order is dropped from the save. The order's type serves as the key, from which
    // ReadOrder creates the right kind again.
    if (m_order && m_order->IsActive())
        writer.WriteObject(m_order->GetType(), *m_order);
    WriteTailFields(writer);
}

void CUnit::WriteStateFields(CTokenWriter& writer)
{
    if (m_digIn > CFixedPoint())
        writer.WriteFixedPoint(kKeywordDigIn, m_digIn);
    if (m_attackDelay > CFixedPoint())
        writer.WriteFixedPoint(kKeywordAttackDelay, m_attackDelay);
    // These flags are written for false as well as true, so the value read back does not depend on
    // a default.
    writer.WriteBool(kKeywordIsPrioritized, m_isPrioritized);
    writer.WriteBool(kKeywordCanReinforce, m_canReinforce);
    writer.WriteBool(kKeywordCanUpgrade, m_canUpgrade);
    writer.WriteFixedPoint(kKeywordFuel, m_fuel);
    writer.WriteFixedPoint(kKeywordSupplies, m_supplies);
    // Only the single modifiers are written. Reading passes each through AddBattleModifier, which
    // multiplies up the attack and defence factors again.
    for (const CHourModifier& modifier : m_hourModifiers)
        WriteBattleModifier(writer, {modifier.kind, modifier.attack, modifier.defence});
}

void CUnit::WriteTailFields(CTokenWriter& writer)
{
    WriteSetDate(writer, kKeywordStartDate, m_startDate);
    // The possible retreat is saved only together with a disengage count above 0; otherwise both
    // keys are absent.
    if (m_disengage > 0) {
        writer.WriteInt(kKeywordDisengage, m_disengage);
        writer.WriteInt(kKeywordPossibleRetreat, m_possibleRetreat);
    }
    WriteSetDate(writer, kKeywordEndDate, m_endDate);
    if (m_track)
        writer.WriteBool(kKeywordTrack, true);
    if (m_wasParadropped)
        writer.WriteBool(kKeywordWasParadropped, true);
    if (m_bombingMarker > 0)
        writer.WriteInt(kKeywordGroundBombing, m_bombingMarker);
    if (m_airCombatMarker > 0)
        writer.WriteInt(kKeywordAirCombat, m_airCombatMarker);
    if (m_plan->HoldsData())
        writer.WriteObject(kKeywordPlan, *m_plan);
    // Unlike the start and end dates, the expeditionary owner and date are written whether or not
    // they are set.
    WriteCountryTag(writer, kKeywordExpeditionaryOwner, m_expeditionaryOwner);
    WriteDate(writer, kKeywordExpeditionaryDate, m_expeditionaryDate);
    WriteAccessRecord(writer);
    WriteShortfalls(writer);
}

// A target or staging province of 0 or less counts as unset and is not written.
void CArmy::WriteFields(CTokenWriter& writer)
{
    CUnit::WriteFields(writer);
    if (m_target > 0)
        writer.WriteInt(kKeywordTarget, m_target);
    if (m_stagingProvince > 0)
        writer.WriteInt(kKeywordStagingProvince, m_stagingProvince);
    WriteParentLink(writer);
}

// A unit written by its carrier stands outside its parent's block, so the link is saved as an id
// and a place among the children. Before ResolveParentLink has run there is no live parent yet;
// the id and place that were read are then written back, so saving early does not lose the link.
void CUnit::WriteParentLink(CTokenWriter& writer) const
{
    if (!IsWrittenByCarrier())
        return;
    if (GetParent()) {
        writer.WriteKeyID(kKeywordParent, GetParent()->GetID());
        writer.WriteInt(kKeywordPosition, GetChildPlace(*this));
    } else if (m_pendingParent != CID()) {
        writer.WriteKeyID(kKeywordParent, m_pendingParent);
        if (const int place = GetReadChildPlace(*this); place >= 0)
            writer.WriteInt(kKeywordPosition, place);
    }
}

// The loaded units come after the carrier's own fields, each as a full block inside the carrier's
// block.
void CCarrierUnit::WriteFields(CTokenWriter& writer)
{
    CUnit::WriteFields(writer);
    WriteParentLink(writer);
    WriteUnitList(writer, m_loadedUnits);
}

void CNavy::WriteFields(CTokenWriter& writer)
{
    CCarrierUnit::WriteFields(writer);
    writer.WriteInt(kKeywordAtSea, m_atSea);
}

// Every branch has to use up exactly the value of its key, or the next key would be read from the
// wrong spot. ReadOwnField must run before the unit level test, because a fleet or air group takes
// army tokens as cargo and not as children.
void CUnit::ReadField(CTokenReader& reader, int key)
{
    if (ReadOwnField(reader, key))
        return;
    if (IsUnitLevelToken(key)) {
        // An army becomes a child only of another army, while fleets and air groups may be
        // children of any unit. A null child means that ReadChildUnit dropped the block.
        if (CUnit* child = ReadChildUnit(reader, key); child && (IsArmy() || !child->IsArmy()))
            child->AttachChild(*this);
        return;
    }
    CString text;
    switch (key) {
    case kKeywordId:
        CReferenceObject::ReadField(reader, key);
        return;
    case kKeywordParent:
        // The parent may not have been read yet, so only its id is kept here.
        m_pendingParent = reader.ReadID();
        return;
    case kKeywordPosition: {
        int place = -1;
        reader.ReadInt(place);
        // A state read only to be checked never has its links resolved.
        if (!IsCheckingSaveGame())
            SetReadChildPlace(*this, place);
        return;
    }
    case kKeywordName:
        reader.ReadString(text);
        SetName(std::move(text));
        return;
    case kKeywordLocation: {
        // ReadLocation leaves this null when the id is refused, and the unit then keeps its
        // present location.
        CProvince* location = nullptr;
        ReadLocation(reader, location);
        if (location)
            SetLocation(location);
        return;
    }
    case kKeywordPrevious:
        ReadLocation(reader, m_previous);
        return;
    case kKeywordRegiment:
    case kKeywordShip:
    case kKeywordWing:
        ReadSubUnit(reader, key);
        return;
    case kKeywordLeader:
        ReadLeader(reader);
        return;
    case kKeywordMovementProgress:
        reader.ReadFixedPoint(m_movementProgress);
        return;
    case kKeywordSupplies:
    case kKeywordFuel:
        ReadLevel(reader, key == kKeywordSupplies ? m_supplies : m_fuel);
        return;
    case kKeywordDigIn:
        reader.ReadFixedPoint(m_digIn);
        return;
    case kKeywordAttackDelay:
        reader.ReadFixedPoint(m_attackDelay);
        return;
    case kKeywordPath:
        ReadPath(reader);
        return;
    case kKeywordArrowState:
        reader.ReadInt(m_arrowState);
        return;
    case kKeywordDisengage:
        reader.ReadInt(m_disengage);
        return;
    case kKeywordPossibleRetreat:
        reader.ReadInt(m_possibleRetreat);
        return;
    case kKeywordRetreat:
        m_retreating = ReadFlag(reader);
        return;
    case kKeywordIndex: {
        int place = -1;
        reader.ReadInt(place);
        SetReadUnitListPlace(*this, place);
        return;
    }
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        return;
    case kKeywordEndDate:
        m_endDate = ReadDate(reader);
        return;
    case kKeywordExpeditionaryDate:
        m_expeditionaryDate = ReadDate(reader);
        return;
    case kKeywordExpeditionaryOwner:
        m_expeditionaryOwner = ReadCountryTag(reader);
        return;
    case kKeywordTrack:
        reader.ReadBool(m_track);
        return;
    case kKeywordCanUpgrade:
        reader.ReadBool(m_canUpgrade);
        return;
    case kKeywordIsPrioritized:
        reader.ReadBool(m_isPrioritized);
        return;
    case kKeywordCanReinforce:
        reader.ReadBool(m_canReinforce);
        return;
    case kKeywordIsReserve:
        reader.ReadBool(m_isReserve);
        return;
    case kKeywordWasParadropped:
        reader.ReadBool(m_wasParadropped);
        return;
    case kKeywordPlan:
        // The plan is filled in place, so m_plan must exist before the first field is read.
        ReadBlockInto(reader, *m_plan);
        return;
    case kKeywordModifier:
        if (const auto modifier = ReadBattleModifier(reader, m_name))
            AddBattleModifier(modifier->kind, modifier->attack, modifier->defence);
        return;
    case kKeywordGroundBombing:
        ReadCombatMarker(reader, m_bombingMarker);
        return;
    case kKeywordAirCombat:
        ReadCombatMarker(reader, m_airCombatMarker);
        return;
    default:
        // Both readers report whether they took the key. Only a key that both decline reaches
        // ReadOrder, which also deals with unknown ones.
        if (!ReadAccessRecord(reader) && !ReadShortfall(reader))
            ReadOrder(reader, key);
    }
}

// Every province of the path must exist.
void CUnit::ReadPath(CTokenReader& reader)
{
    // The path is gathered in a local list so that it is taken whole or not at all. If 12 and 15
    // exist but 99 does not, the path 12, 15, 99 is dropped and m_path stays as it was.
    CList<int> path;
    reader.ReadIntList(path);
    for (const auto* node = path.GetHead(); node; node = node->next) {
        if (!GetStateBeingRead().GetProvince(node->value)) {
            LogDataError(reader, "no province " + CString::FromInt(node->value) + " on the path of " + m_name);
            if (IsReadingSaveGame())
                reader.SkipUnexpected();
            return;
        }
    }
    m_path = path;
}

// Accepts 0 up to and including kCombatMarkerHours; a refused number leaves the marker unchanged.
void CUnit::ReadCombatMarker(CTokenReader& reader, int& marker)
{
    int hours = 0;
    reader.ReadInt(hours);
    if (hours < 0 || hours > kCombatMarkerHours) {
        RejectValue(reader, "combat marker " + CString::FromInt(hours) + " of unit " + m_name);
        return;
    }
    marker = hours;
}

// An id of 0 or less is refused without a lookup. The province argument changes only on success,
// so a member such as m_previous can be passed directly.
void CUnit::ReadLocation(CTokenReader& reader, CProvince*& province)
{
    int id = 0;
    reader.ReadInt(id);
    CProvince* found = id > 0 ? GetStateBeingRead().GetProvince(id) : nullptr;
    if (!found) {
        RejectValue(reader, "no province " + CString::FromInt(id) + " for unit " + m_name);
        return;
    }
    province = found;
}

// A plain number is a leader's; an id block must name a leader.
void CUnit::ReadLeader(CTokenReader& reader)
{
    CLeader* leader = nullptr;
    if (reader.GetValue().type == kTokenOpenBrace) {
        // The cast gives null for an object that is not a leader, and the unit then keeps the
        // leader it has.
        leader = dynamic_cast<CLeader*>(LookupPersistentObject(reader.ReadID()));
    } else {
        unsigned int number = 0;
        reader.ReadUnsigned(number);
        leader = FindLeader(number);
    }
    if (leader)
        SetLeader(leader);
}

// A key that names no order is logged and its value skipped. The order read
// is not started: it goes on where the save left it.
void CUnit::ReadOrder(CTokenReader& reader, int key)
{
    // An order has to be a block, so an order key followed by a plain value is treated as unknown
    // too. Skipping the value keeps the reader in step for the next key.
    if (GetOrderTypeIndex(key) >= kOrderKindCount || reader.GetValue().type != kTokenOpenBrace) {
        LogDataError(reader, CString("unknown unit key '") + reader.GetKey().text + "'");
        reader.SkipValue();
        return;
    }
    // The new order is read in full before the old one is released, and the unit takes ownership
    // of it only at the end.
    std::unique_ptr<COrder> order(CreateOrderByType(this, key, nullptr));
    reader.ReadObject(order.get());
    ReleaseOrder();
    m_order = order.release();
}

void CUnit::ReadSubUnit(CTokenReader& reader, int key)
{
    std::unique_ptr<CSubUnit> subUnit;
    if (key == kKeywordShip)
        subUnit = std::make_unique<CShip>();
    else if (key == kKeywordWing)
        subUnit = std::make_unique<CWing>();
    else
        subUnit = std::make_unique<CRegiment>();
    // Owner and unit are set before the block is read, so both are in place while the sub-unit's
    // fields come in.
    subUnit->SetOwnerTag(m_owner);
    subUnit->SetUnit(this);
    // Only a reserve flag that was already read is passed on, so that key has to stand before the
    // regiments.
    if (key == kKeywordRegiment && m_isReserve)
        subUnit->SetReserve(true);
    // When the block fails, the unique_ptr destroys the sub-unit and the unit is left unchanged.
    if (!ReadBlockInto(reader, *subUnit))
        return;
    CSubUnit* added = subUnit.release();
    AddSubUnit(added);
    // Naming must follow AddSubUnit, because the count has to include the new brigade: the third
    // one of a unit named North becomes "3. North".
    NameSubUnit(*added, key);
}

// An unnamed brigade is numbered after the unit; an unnamed ship or wing
// takes the owner's next name for its type.
void CUnit::NameSubUnit(CSubUnit& subUnit, int key)
{
    if (!subUnit.GetName().IsEmpty())
        return;
    if (key == kKeywordRegiment)
        subUnit.SetName(CString::FromInt(GetSubUnitCount()) + ". " + m_name);
    else if (CCountry* owner = GetOwnerCountry())
        subUnit.SetName(owner->GetSubUnitName(subUnit.GetDefinition(), nullptr, nullptr));
}

// Returns null when the block fails or the owner is not found, and the child is then destroyed. On
// success the unit is handed to its country through AddUnit, and the caller attaches or loads it.
CUnit* CUnit::ReadChildUnit(CTokenReader& reader, int key)
{
    std::unique_ptr<CUnit> child;
    if (key == kKeywordNavy)
        child = std::make_unique<CNavy>();
    else if (key == kKeywordAir)
        child = std::make_unique<CAir>();
    else
        child = std::make_unique<CArmy>(GetUnitLevelFromToken(key));
    // The flag must be on before sub-units are read: RecalculateStatistics then limits them to the
    // type they were built with and does not rebuild it. Idler and owner come from the enclosing
    // unit.
    child->m_loading = true;
    child->SetIdler(m_idler);
    child->SetOwner(m_owner);
    if (!ReadBlockInto(reader, *child))
        return nullptr;
    // The country is looked up only after the block was read, so the reader stands past the unit
    // even when it is dropped.
    CCountry* owner = GetCountryBeingRead(m_owner);
    if (!owner) {
        LogDataError(reader, "unit " + child->GetName() + " without a country");
        return nullptr;
    }
    CUnit* read = child.release();
    owner->AddUnit(read);
    return read;
}

// True means that the key and its value are used up and ReadField stops. False must leave the
// reader untouched, since ReadField goes on with the same key.
bool CArmy::ReadOwnField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordTarget:
        reader.ReadInt(m_target);
        return true;
    case kKeywordStagingProvince:
        reader.ReadInt(m_stagingProvince);
        return true;
    default:
        return false;
    }
}

bool CNavy::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordAtSea) {
        reader.ReadInt(m_atSea);
        return true;
    }
    if (key == kKeywordBase) {
        int id = 0;
        reader.ReadInt(id);
        const CProvince* province = GetStateBeingRead().GetProvince(id);
        // An unknown province is refused as a bad value, while a known one without a naval base is
        // only logged. The fleet keeps its present base in both cases, and the key counts as
        // taken.
        if (!province)
            RejectValue(reader, "no province " + CString::FromInt(id) + " as base of unit " + GetName());
        else if (!HasBuilding(province->GetNavalBaseBuilding()))
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Unit " << GetName() << " can not find NAVAL base at " << id << "\n";
        else
            SetBase(province->GetNavalBase());
        return true;
    }
    return ReadCargo(reader, key);
}

bool CAir::ReadOwnField(CTokenReader& reader, int key)
{
    if (key == kKeywordBase) {
        int id = 0;
        reader.ReadInt(id);
        const CProvince* province = GetStateBeingRead().GetProvince(id);
        // An unknown province and one whose air base is missing or at level 0 get the same
        // refusal.
        if (province && HasBuilding(province->GetAirBaseBuilding()))
            SetBase(province->GetAirBase());
        else
            RejectValue(reader, "no air base at " + CString::FromInt(id) + " for unit " + GetName());
        return true;
    }
    return ReadCargo(reader, key);
}

// Takes only keys whose level lies from 0 to kDivisionLevel and leaves others unread. Once a key
// is taken the answer is true even if the unit was dropped, because ReadChildUnit has already used
// up its block.
bool CCarrierUnit::ReadCargo(CTokenReader& reader, int key)
{
    const int level = GetUnitLevelFromToken(key);
    if (level < 0 || level > kDivisionLevel)
        return false;
    if (CUnit* army = ReadChildUnit(reader, key))
        AddCargo(*army->AsArmy());
    return true;
}

// Call this when the possible parents have been read. The id is cleared whether or not a parent
// was found, so a second call does nothing.
void CUnit::ResolveParentLink()
{
    if (m_pendingParent == CID())
        return;
    if (auto* parent = dynamic_cast<CUnit*>(LookupPersistentObject(m_pendingParent)))
        AttachChild(*parent);
    m_pendingParent = CID();
}
