/*
 * Carries out orders that change the command hierarchy: attaching and detaching units, moving a
 * sub-unit between units, and creating headquarters. Commands name their objects by saved
 * references or ids and look them up again at each step, as an object may vanish between order and
 * execution. IsAllowedFrom tests the sender's rights, IsValid the state of the game, and most
 * Execute methods repeat IsValid before they use the pointers. The two headquarters commands share
 * one base, which builds the army and its brigade from a pair of ids fixed when the command is
 * made.
 */
#include "source/units/hierarchycommands.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisubscriber.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/game/reservedids.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitbattles.h"

namespace
{

// A headquarters takes the unit's id and the next number for its brigade.
constexpr unsigned int kHeadquartersExtraIds = 1;
// Used twice for a headquarters above an existing unit: it starts at a twentieth of full strength,
// and a twentieth of the manpower cost is charged.
constexpr int kHigherStrengthDivisor = 20;
// A headquarters ordered on its own starts at a fifth of full strength.
constexpr int kNewHQStrengthDivisor = 5;
constexpr int kNewHQExperienceDivisor = 5;
constexpr const char* kHeadquartersType = "hq_brigade";

const CSubUnitDefinition* FindHeadquartersType()
{
    // Null when the database lacks the type. AreIdsReady tests for that, so code running after
    // IsValid may dereference the result.
    return GetSubUnitDataBase().GetSubUnit(kHeadquartersType);
}

// A fixed-point value over a whole divisor, in 64 bits.
CFixedPoint Divided(CFixedPoint value, int divisor)
{
    // The raw value is divided and cut towards zero: 2.5 is raw 2500, and over 20 it becomes raw
    // 125, or 0.125.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(value.GetRaw()) / divisor);
}

bool AreUnitMessagesShown()
{
    // Without a current idler nothing is shown.
    const CKovIdler* idler = GetCurrentIdler();
    return idler && idler->AreUnitMessagesShown();
}

} // namespace

CAttachUnitCommand::CAttachUnitCommand(CUnit& unit, CUnit& parent)
    : CUnitCommand(kType, unit), m_parent(&parent, parent.GetName())
{
}

void CAttachUnitCommand::WriteOwnFields(CTokenWriter& writer)
{
    m_parent.Write(writer, kKeywordParent);
}

bool CAttachUnitCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordParent)
        return false;
    m_parent.Read(reader);
    return true;
}

bool CAttachUnitCommand::IsValid()
{
    const CUnit* unit = ResolveUnit();
    const CUnit* parent = m_parent.ResolveUnit();
    // A lower level stands higher in the hierarchy. The test is strict, so a unit can be put
    // neither under itself nor under an equal, and attaching downwards in level cannot form a
    // loop.
    return unit && parent && parent->GetLevel() < unit->GetLevel();
}

bool CAttachUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // The sender must control both ends of the new link, not just the unit that moves.
    return CUnitCommand::IsAllowedFrom(sender) && ControlsUnitOf(sender, m_parent);
}

void CAttachUnitCommand::Execute()
{
    // Tested again because either unit may be gone by now; passing also guarantees that both
    // lookups below succeed.
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    CUnit& parent = *m_parent.ResolveUnit();
    unit.AttachChild(parent);
    if (!unit.GetName().IsEmpty() && AreUnitMessagesShown())
        ShowOwnMessage("ATTACHEDUNIT", unit, {{"UNIT", unit.GetName()}, {"PARENT", parent.GetName()}});
}

std::unique_ptr<CCommand> CAttachUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CAttachUnitCommand>(*this);
}

void CDetachUnitCommand::Execute()
{
    CUnit* unit = ResolveUnit();
    // A unit that no longer exists makes the order do nothing.
    if (!unit)
        return;
    unit->DetachFromParent();
    if (AreUnitMessagesShown())
        ShowOwnMessage("DETACHEDUNIT", *unit, {{"UNIT", unit->GetName()}});
}

std::unique_ptr<CCommand> CDetachUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CDetachUnitCommand>(*this);
}

CTransferSubUnitCommand::CTransferSubUnitCommand(const CID& unit, CSubUnit& subUnit, bool clientOnly)
    : CCommand(kType), m_unit(unit), m_subUnit(&subUnit, subUnit.GetName()), m_clientOnly(clientOnly)
{
}

void CTransferSubUnitCommand::WriteFields(CTokenWriter& writer)
{
    writer.WriteKeyID(kKeywordUnit, m_unit);
    m_subUnit.Write(writer, kKeywordSubUnit);
    // The flag travels with the command, and when it is set both IsValid and IsAllowedFrom refuse
    // the transfer.
    WriteFlag(writer, kKeywordClientOnly, m_clientOnly);
    CCommand::WriteFields(writer);
}

void CTransferSubUnitCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUnit)
        m_unit = reader.ReadID();
    else if (key == kKeywordSubUnit)
        m_subUnit.Read(reader);
    else if (key == kKeywordClientOnly)
        m_clientOnly = ReadFlag(reader);
    else
        CCommand::ReadField(reader, key);
}

CUnit* CTransferSubUnitCommand::ResolveReceiver() const
{
    // The id may name nothing or an object of another class; both give null.
    return dynamic_cast<CUnit*>(LookupPersistentObject(m_unit));
}

bool CTransferSubUnitCommand::IsValid()
{
    // The receiver is not tested here, so Execute checks it for itself.
    return !m_clientOnly && ResolveSubUnit(m_subUnit) != nullptr;
}

bool CTransferSubUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CUnit* receiver = ResolveReceiver();
    return !m_clientOnly && receiver && ControlsCountry(sender, receiver->GetOwner()) &&
           ControlsSubUnitOf(sender, m_subUnit);
}

int CTransferSubUnitCommand::GetActingCountryIndex()
{
    const CUnit* receiver = ResolveReceiver();
    // A receiver that is gone has no owner to act for.
    return receiver ? receiver->GetOwner().GetIndex() : kNoActingCountry;
}

void CTransferSubUnitCommand::Execute()
{
    CUnit* receiver = ResolveReceiver();
    CSubUnit* subUnit = ResolveSubUnit(m_subUnit);
    CCountry* owner = receiver ? receiver->GetOwnerCountry() : nullptr;
    // The order protects the lookups: IsValid proves that the sub-unit exists before it is asked
    // for its unit, and a found owner proves that the receiver exists.
    if (!IsValid() || !owner || !subUnit->GetUnit() || !owner->CanTransferSubUnit(*subUnit, *receiver))
        return;
    // The earlier value is restored rather than cleared, so a transfer made while the flag was
    // already set leaves it set.
    const bool creation = GetUnitCreationFlag();
    SetUnitCreationFlag(true);
    Transfer(*receiver, *subUnit);
    SetUnitCreationFlag(creation);
}

void CTransferSubUnitCommand::Transfer(CUnit& receiver, CSubUnit& subUnit)
{
    // Taken before the removal, while the sub-unit still points to its old unit.
    CUnit& source = *subUnit.GetUnit();
    CCountry& owner = *receiver.GetOwnerCountry();
    source.RemoveSubUnit(&subUnit);
    receiver.AddSubUnit(&subUnit);
    if (!receiver.HasLeader() && owner.IsAutoAssigningLeaders())
        receiver.AutoAssignLeader();
    // A name of under 2 characters counts as none. This has to follow AddSubUnit, since a receiver
    // that was empty has no first sub-unit to be named after until then, and precede the message
    // that shows the name.
    if (receiver.GetName().GetLength() < 2)
        receiver.SetName(owner.GetUnitNameByType(receiver.GetFirstSubUnitDefinition(), receiver.GetLevel(),
                                                 receiver.GetLocationProvince()));
    ShowOwnMessage("TRANSFEREDSUBUNIT", receiver,
                   {{"SUB", subUnit.GetName()}, {"OLD", source.GetName()}, {"NEW", receiver.GetName()}});
    MoveCarriedAir(receiver, subUnit);
    // Neither unit changes province. SetLocation is repeated for its other effects, once the
    // sub-unit and any carried air groups have moved.
    source.SetLocation(source.GetLocationProvince());
    receiver.SetLocation(receiver.GetLocationProvince());
    // A count of 1 means the receiver was empty before, so it enters any fight in the province as
    // a new unit would.
    if (receiver.GetSubUnitCount() == 1 && receiver.GetLocationProvince())
        EngageUnitsInProvince(receiver, *receiver.GetLocationProvince());
}

void CTransferSubUnitCommand::MoveCarriedAir(CUnit& receiver, CSubUnit& subUnit)
{
    // The ship test comes first because the cast below is unchecked.
    if (!subUnit.IsShip() || !subUnit.GetDefinition().IsCarrier())
        return;
    // A copy, since detaching a unit may change the carrier's own list during the walk.
    const CList<CUnit*> carried = static_cast<CShip&>(subUnit).GetCarrierBase().GetUnits();
    for (const auto* node = carried.GetHead(); node; node = node->next) {
        node->value->DetachFromParent();
        node->value->AttachChild(receiver);
    }
}

std::unique_ptr<CCommand> CTransferSubUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CTransferSubUnitCommand>(*this);
}

bool CHeadquartersCommand::AreIdsReady() const
{
    // Both numbers must be unused: with id number 100 the army takes 100 and its brigade 101.
    return FindHeadquartersType() && AreIdsFree({{m_id, kHeadquartersExtraIds}});
}

bool CHeadquartersCommand::AreIdsOfSender(const CCommandSender& sender) const
{
    // The leading colons reach the free function, which this member's name would otherwise hide.
    // The sender must own both ids, not only the army's.
    return ::AreIdsOfSender({{m_id, kHeadquartersExtraIds}}, sender);
}

// The caller must have passed IsValid, as the type is dereferenced untested. The army is handed to
// its owner before the brigade joins it, and the brigade passes to the army.
CArmy& CHeadquartersCommand::CreateHeadquarters(CCountry& owner, int level, CProvince& home, int strengthDivisor)
{
    const CSubUnitDefinition& type = *FindHeadquartersType();
    auto* army = new CArmy(level);
    army->SetID(m_id);
    army->SetOwner(owner.GetCountryTag());
    auto brigade = std::make_unique<CRegiment>();
    brigade->SetID(CID{m_id.type, m_id.number + kHeadquartersExtraIds});
    brigade->SetDefinition(type);
    brigade->SetHome(&home);
    // The definition has to be set by now, as the maximum comes from it. A maximum of 100 with
    // divisor 20 gives a strength of 5.
    brigade->SetStrength(Divided(brigade->GetMaxStrength(true), strengthDivisor));
    brigade->SetOwnerTag(owner.GetCountryTag());
    brigade->SetName(owner.GetSubUnitName(type, &home, nullptr));
    brigade->RebuildDefinition();
    owner.AddUnit(army);
    army->AddSubUnit(brigade.release());
    army->SetLocation(&home);
    // Named last, when the army has its brigade and location to be named by. Only a level 0
    // headquarters passes its province.
    army->SetName(owner.GetUnitName(*army, level == 0 ? &home : nullptr));
    return *army;
}

void CHeadquartersCommand::AnnounceHeadquarters(CArmy& army, CProvince& province)
{
    EngageUnitsInProvince(army, province);
    // The fighting just started may have removed the army, so its id is looked up again and only
    // the addresses are compared before the AI hears of it.
    if (LookupPersistentObject(m_id) == static_cast<CReferenceObject*>(&army))
        NotifyAINewArmy(&army);
}

// The ids are reserved when the order is made and saved with it, so wherever it is executed the
// headquarters gets the same numbers.
CCreateHigherCommand::CCreateHigherCommand(CUnit& unit)
    : CHeadquartersCommand(kType, CID::Reserve(kHeadquartersExtraIds)), m_unit(&unit, unit.GetName())
{
}

void CCreateHigherCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    // The parent key holds the id of the headquarters still to be created, not that of an existing
    // unit.
    writer.WriteKeyID(kKeywordParent, m_id);
    CCommand::WriteFields(writer);
}

void CCreateHigherCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUnit)
        m_unit.Read(reader);
    else if (key == kKeywordParent)
        m_id = reader.ReadID();
    else
        CCommand::ReadField(reader, key);
}

// A theatre has nothing above it, so it is refused.
bool CCreateHigherCommand::IsValid()
{
    // Only an army without a parent qualifies, because the new headquarters becomes its parent.
    // The level must be at least 1, as the headquarters takes the level one lower.
    const CUnit* unit = m_unit.ResolveUnit();
    if (!unit || !unit->IsArmy() || unit->GetParent() || unit->GetLevel() < 1 || unit->GetLevel() > kDivisionLevel ||
        !AreIdsReady() || !unit->GetLocationProvince())
        return false;
    const CCountry* owner = unit->GetOwnerCountry();
    // The type's whole manpower cost must be at hand, although Execute charges only a fraction.
    return owner && owner->GetManpower() >= FindHeadquartersType()->GetBuildCostMP();
}

bool CCreateHigherCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit) && AreIdsOfSender(sender);
}

int CCreateHigherCommand::GetActingCountryIndex()
{
    return GetOwnerIndexOf(m_unit);
}

void CCreateHigherCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *m_unit.ResolveUnit();
    CCountry& owner = *unit.GetOwnerCountry();
    const CSubUnitDefinition& type = *FindHeadquartersType();
    // A cost of 3 gives a charge of 0.15. The owner's manpower stops at 0 rather than going
    // negative.
    const CFixedPoint charge = Divided(owner.GetBuildCostMP(type, false), kHigherStrengthDivisor);
    owner.SetManpower(std::max(owner.GetManpower() - charge, CFixedPoint()));
    // A unit of level 4 gets a headquarters of level 3, which it is attached to at once.
    CArmy& army = CreateHeadquarters(owner, unit.GetLevel() - 1, ChooseHome(unit), kHigherStrengthDivisor);
    unit.AttachChild(army);
    if (owner.IsAutoAssigningLeaders())
        army.AutoAssignLeader();
    AnnounceHeadquarters(army, *unit.GetLocationProvince());
}

// Away from the front, towards the supply source, within the unit's supply
// region; neighbours in adjacency order.
CProvince& CCreateHigherCommand::ChooseHome(CUnit& unit) const
{
    // The unit's own province is the starting choice and stays so if no neighbour is better.
    CProvince* choice = unit.GetLocationProvince();
    const CProvinceTemplate* shape = choice->GetTemplate();
    if (!shape)
        return *choice;
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        CProvince* neighbour = FindMapProvince(adjacency.province);
        if (!neighbour || neighbour->GetCapitalConnection() != choice->GetCapitalConnection() ||
            neighbour->IsFrontProvince(false))
            continue;
        // Each neighbour is compared with the latest choice: from distance 5, neighbours at 4, 6
        // and 3 end at 3. If the start is a front province, the first one behind the front wins
        // even when farther, say 7; after that only a nearer one replaces it.
        if (neighbour->GetSupplyDistance() < choice->GetSupplyDistance() || choice->IsFrontProvince(false))
            choice = neighbour;
    }
    return *choice;
}

std::unique_ptr<CCommand> CCreateHigherCommand::Clone(const CString&) const
{
    return std::make_unique<CCreateHigherCommand>(*this);
}

CCreateNewHQCommand::CCreateNewHQCommand(const CCountryTag& owner, int location, int level)
    : CHeadquartersCommand(kType, CID::Reserve(kHeadquartersExtraIds)), m_owner(owner), m_level(level),
      m_location(location)
{
}

void CCreateNewHQCommand::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordOwner, m_owner);
    writer.WriteInt(kKeywordLevel, m_level);
    writer.WriteInt(kKeywordLocation, m_location);
    writer.WriteKeyID(kKeywordUnit, m_id);
    CCommand::WriteFields(writer);
}

void CCreateNewHQCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordOwner:
        m_owner = ReadCountryTag(reader);
        break;
    case kKeywordLevel:
        reader.ReadInt(m_level);
        break;
    case kKeywordLocation:
        reader.ReadInt(m_location);
        break;
    case kKeywordUnit:
        m_id = reader.ReadID();
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CCreateNewHQCommand::IsValid()
{
    const CProvince* location = FindMapProvince(m_location);
    // Level and location arrive as plain numbers from the saved command, so both are checked: the
    // level against the known range, the province for existing and being land.
    return IsRealCountry(m_owner) && m_level >= 0 && m_level <= kDivisionLevel && location && location->IsLand() &&
           AreIdsReady();
}

bool CCreateNewHQCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_owner) && AreIdsOfSender(sender);
}

// A theatre's headquarters is recorded by the theatre of its province.
void CCreateNewHQCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& owner = *GetCommandCountry(m_owner);
    CProvince& location = *FindMapProvince(m_location);
    CArmy& army = CreateHeadquarters(owner, m_level, location, kNewHQStrengthDivisor);
    // The army was just made with this one brigade, so the head exists.
    CSubUnit& brigade = *army.GetSubUnitList().GetHeadData();
    // A start experience of 10 in the country's modifier gives the brigade 2.
    brigade.SetExperience(
        Divided(owner.GetGlobalModifier().GetValue(kModifierUnitStartExperience), kNewHQExperienceDivisor));
    AnnounceHeadquarters(army, location);
    // Other levels leave the theatre untouched, as does a province whose theatre id finds nothing.
    auto* theatre = m_level == 0 ? dynamic_cast<CTheatre*>(LookupPersistentObject(location.GetTheatre())) : nullptr;
    // The announcement may have started a battle that removed the army, and the theatre must not
    // record a headquarters that is gone.
    if (theatre && LookupPersistentObject(m_id) == static_cast<CReferenceObject*>(&army))
        theatre->SetHeadquartersId(m_id);
}

std::unique_ptr<CCommand> CCreateNewHQCommand::Clone(const CString&) const
{
    return std::make_unique<CCreateNewHQCommand>(*this);
}
