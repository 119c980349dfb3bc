/*
 * Carries a country's production orders as commands that can be written, read back, checked and
 * executed: queueing buildings, units and convoys, and cancelling or moving what is queued. The
 * constructors that take an amount reserve blocks of ids sized by it, and these travel in the
 * command's fields, so the items are made under the ids the order was given with. IsAllowedFrom
 * judges the sender and IsValid the order against the current game state; each Execute repeats
 * IsValid before it looks anything up. Construct commands hand a new item to the production queue
 * or enlarge a queued one, while the queued-item commands find theirs by id.
 */
#include "source/economy/productioncommands.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/economy/buildabletypes.h"
#include "source/economy/construction.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/game/reservedids.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

constexpr int kMaxRun = CUnitOrderCommand::kMaxRun;

// Checked before the amount is used to size id blocks in the IsValid methods, so those blocks stay
// bounded by the longest run.
bool IsRunLength(int amount)
{
    return amount >= 1 && amount <= kMaxRun;
}

// The ids each piece of a run takes beyond the first of its block.
constexpr unsigned int kBuildingIdsPerPiece = 3;
constexpr unsigned int kUnitIdsPerPiece = 2;
constexpr unsigned int kBrigadeIdsPerPiece = 1;
constexpr unsigned int kConvoyIdsPerPiece = 2;

// Five buildings at 3 ids each need 15 beyond the first. A negative amount counts as 0, since the
// cast would otherwise turn it into a huge unsigned count.
unsigned int ExtraIds(int amount, unsigned int perPiece)
{
    return perPiece * static_cast<unsigned int>(std::max(amount, 0));
}

// Used while a command is being constructed, before IsValid has judged the amount, so it relies on
// the clamp in ExtraIds.
CID ReserveIds(int amount, unsigned int perPiece)
{
    return CID::Reserve(ExtraIds(amount, perPiece));
}

// Takes the manpower of the run's brigades from the pool, never below 0, and
// records on the item what each piece was charged.
void ChargeManpower(CCountry& country, CMilitaryConstruction& item, int pieces)
{
    // Raw values are summed in 64 bits because the cost is multiplied by the run length. With 1000
    // raw in the pool, two brigades of 150 each and 4 pieces, the cost is 1200: the pool drops to
    // 0, 1000 was really charged, and the item records 250 a piece.
    std::int64_t cost = 0;
    for (const auto* node = item.GetBrigades().GetHead(); node; node = node->next) {
        int levelSum = 0;
        const std::unique_ptr<CSubUnitDefinition> statistics = node->value->BuildStatistics(levelSum);
        cost += static_cast<std::int64_t>(country.GetBuildCostMP(*statistics, item.IsReserve()).GetRaw()) * pieces;
    }
    const std::int64_t before = country.GetManpower().GetRaw();
    country.SetManpower(CFixedPoint::FromRawSaturated(std::max<std::int64_t>(before - cost, 0)));
    // Measured from the pool after the change and not from the cost, so that a pool too small for
    // the run is not refunded more than it gave.
    const std::int64_t charged = before - country.GetManpower().GetRaw();
    // The division drops any remainder, so refunds can fall slightly short of the charge but not
    // exceed it. The lower bound of 1 avoids dividing by zero.
    item.SetChargedManpower(CFixedPoint::FromRawSaturated(charged / std::max(pieces, 1)));
}

// What the pieces not yet built were charged goes back to the pool.
void RefundManpower(CCountry& country, const CMilitaryConstruction& item)
{
    // Uses the charge recorded by ChargeManpower, not today's cost, so a later change of costs
    // does not alter the refund. At 250 raw a piece with 3 pieces left, 750 goes back.
    const std::int64_t refund = static_cast<std::int64_t>(item.GetChargedManpower().GetRaw()) * item.GetSize();
    const std::int64_t manpower = country.GetManpower().GetRaw() + refund;
    country.SetManpower(CFixedPoint::FromRawSaturated(std::max<std::int64_t>(manpower, 0)));
}

// No province (0 or -1), or one of the map.
bool IsOrderProvince(int id)
{
    return id == 0 || id == -1 || GetCurrentGameState().GetProvince(id);
}

bool IsSameKind(const CSubUnitDefinition& first, const CSubUnitDefinition& second)
{
    // Both flags must agree, so two types that are neither ship nor air count as one kind, while a
    // ship never matches an air unit.
    return first.IsShip() == second.IsShip() && first.IsAir() == second.IsAir();
}

// One level for each technology of the type, none beyond what the designer
// has reached, and an older one only where the technology lets a model be
// changed: a shorter or older list would build a cheaper unit than the
// country may.
bool AreLevelsValid(const CBrigadeConstructionDefinition& brigade, const CCountry& designer)
{
    const CSubUnitDefinition& type = *brigade.GetType();
    // The sizes must match before the loop, which advances both lists together and tests only the
    // level for the end.
    if (brigade.GetModel().GetSize() != type.GetTechnologies().GetSize())
        return false;
    const auto* technology = type.GetTechnologies().GetHead();
    for (const auto* level = brigade.GetModel().GetHead(); level; level = level->next, technology = technology->next) {
        // With level 3 reached, a changeable technology accepts 0 to 3 and any other accepts 3
        // alone.
        const int reached = designer.GetTechnologyStatus().GetLevel(*technology->value);
        if (level->value < 0 || level->value > reached || (!technology->value->CanChange() && level->value != reached))
            return false;
    }
    return true;
}

} // namespace

// The building is kept by its index in the database, which can be written as a number, and
// ResolveBuilding turns it back into an object when needed.
CConstructBuildingCommand::CConstructBuildingCommand(const CCountryTag& country, const CBuilding& building,
                                                     int province, int amount)
    : CCommand(kType), m_country(country), m_building(building.GetIndex()), m_province(province),
      m_id(ReserveIds(amount, kBuildingIdsPerPiece)), m_amount(amount)
{
}

// The keys match those in ReadField; a field added to one must be added to the other or it is lost
// when the command is read back.
void CConstructBuildingCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordBuilding, m_building);
    writer.WriteKeyID(kKeywordId, m_id);
    writer.WriteInt(kKeywordAmount, m_amount);
    writer.WriteInt(kKeywordProvince, m_province);
}

void CConstructBuildingCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordBuilding:
        reader.ReadInt(m_building);
        break;
    case kKeywordId:
        m_id = reader.ReadID();
        break;
    case kKeywordAmount:
        reader.ReadInt(m_amount);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

const CBuilding* CConstructBuildingCommand::ResolveBuilding() const
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    // Index 0 is refused along with negative ones and those at or past the count, so a number read
    // from outside cannot index beyond the database.
    return m_building >= 1 && m_building < buildings.GetBuildingCount() ? buildings.GetBuilding(m_building) : nullptr;
}

// Province 0 places nothing: the item waits as a deployment when done, which
// only a building without a fixed place can. A country builds only where it
// holds the province.
bool CConstructBuildingCommand::IsValid()
{
    // The later parts rely on the earlier ones: the building is known to resolve before IsCapital
    // is asked, and the amount is in range before it sizes the id block.
    if (!GetCommandCountry(m_country) || !ResolveBuilding() || !IsRunLength(m_amount) ||
        !AreIdsFree({{m_id, ExtraIds(m_amount, kBuildingIdsPerPiece)}}))
        return false;
    if (m_province == 0)
        return ResolveBuilding()->IsCapital();
    const CProvince* province = GetCurrentGameState().GetProvince(m_province);
    return province && province->GetController() == m_country;
}

bool CConstructBuildingCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country) && AreIdsOfSender({{m_id}}, sender);
}

// Adds the size of each matching item to level, which the caller has already set to the standing
// level, and returns the last match or null. Items without a location are passed over, as they are
// not bound to the province.
CConstruction* CConstructBuildingCommand::FindQueuedItem(const CCountry& country, const CBuilding& building,
                                                         int& level) const
{
    CConstruction* found = nullptr;
    for (const auto* node = country.GetProductionQueue().GetHead(); node; node = node->next) {
        const auto* item = dynamic_cast<const CBuildingConstruction*>(node->value);
        if (item && item->GetBuilding() == &building && item->GetLocation() &&
            item->GetLocation()->GetId() == m_province) {
            level += item->GetSize();
            found = node->value;
        }
    }
    return found;
}

namespace
{

// The statistics ledger shows what the human players build.
void RefreshLedgerFor(const CCountryTag& country)
{
    // There may be no idler, in which case there is no ledger to refresh.
    CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr && !GetCurrentGameState().IsAIControlled(country))
        idler->RefreshStatistics();
}

} // namespace

void CConstructBuildingCommand::Execute()
{
    // The country and building are dereferenced below without further tests, which holds only
    // because IsValid has just found both.
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    const CBuilding& building = *ResolveBuilding();
    CProvince* province = m_province == 0 ? nullptr : GetCurrentGameState().GetProvince(m_province);
    CConstruction* item = nullptr;
    int amount = m_amount;
    if (province) {
        const CProvinceBuilding* standing = province->GetProvinceBuilding(&building);
        // A partly built or damaged level is truncated, so a size of 6.7 counts as 6.
        int level = standing ? standing->GetSize().GetTruncated() : 0;
        item = FindQueuedItem(country, building, level);
        // Levels past the building's maximum would cost industry and raise nothing.
        amount = std::max(0, std::min(m_amount, building.GetMaxLevel() - level));
        // The queued item grows and keeps its own id, cost and duration; the id reserved by this
        // command then goes unused.
        if (item)
            item->SetSize(item->GetSize() + amount);
        else if (amount == 0)
            return;
    }
    if (!item) {
        auto made = std::make_unique<CBuildingConstruction>();
        made->SetID(m_id);
        made->SetCountry(m_country);
        made->SetBuilding(&building);
        made->SetSize(amount);
        // Cost and duration are taken from the country as it stands now and stored on the item.
        made->SetCost(country.GetBuildCost(building));
        made->SetDuration(CFixedPoint(country.GetBuildingTime(building)));
        // The plain pointer is kept because the queue takes over ownership on the next line, while
        // the location is still to be set.
        item = made.get();
        country.AddToProductionQueue(made.release());
    }
    country.UpdateRelationLists();
    if (province)
        item->SetLocation(province);
    RefreshLedgerFor(m_country);
}

std::unique_ptr<CCommand> CConstructBuildingCommand::Clone(const CString&) const
{
    // The copy carries the same ids as the original, as copying does not reserve new ones.
    return std::make_unique<CConstructBuildingCommand>(*this);
}

// The queue item takes a single id, and the units take a block sized by the run. The brigades get
// theirs later, one block for each call of AddBrigade.
CUnitOrderCommand::CUnitOrderCommand(int type, const CCountryTag& country, int province, int amount,
                                     const CID& target)
    : CCommand(type), m_country(country), m_province(province), m_item(CID::New()),
      m_unit(ReserveIds(amount, kUnitIdsPerPiece)), m_amount(amount), m_target(target)
{
}

// The brigades are copied one by one because each command deletes its own list; sharing the
// pointers would delete them twice. Clone in the derived commands depends on this.
CUnitOrderCommand::CUnitOrderCommand(const CUnitOrderCommand& other)
    : CCommand(other), m_country(other.m_country), m_province(other.m_province), m_item(other.m_item),
      m_unit(other.m_unit), m_amount(other.m_amount), m_target(other.m_target)
{
    for (const auto* node = other.m_brigades.GetHead(); node; node = node->next) {
        auto* brigade = new CBrigadeConstructionDefinition(m_country);
        brigade->CopyFrom(*node->value);
        m_brigades.AddTail(brigade);
    }
}

CUnitOrderCommand::~CUnitOrderCommand()
{
    m_brigades.DeleteAll();
}

// The country and amount must be set beforehand, as the new brigade takes both from the command.
// The command's list owns the brigade, so the returned reference lasts only as long as it stays in
// that list.
CBrigadeConstructionDefinition& CUnitOrderCommand::AddBrigade(const CSubUnitDefinition& type)
{
    auto* brigade = new CBrigadeConstructionDefinition(m_country);
    brigade->SetType(&type);
    brigade->SetID(ReserveIds(m_amount, kBrigadeIdsPerPiece));
    m_brigades.AddTail(brigade);
    return *brigade;
}

// Kept apart from WriteBrigades so that a derived command can put its own fields in between. The
// country has to come before the brigades, because ReadField creates each brigade with the country
// read so far.
void CUnitOrderCommand::WriteOrderFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteKeyID(kKeywordId, m_unit);
    writer.WriteKeyID(kKeywordTarget, m_target);
    writer.WriteKeyID(kKeywordBuildunit, m_item);
    writer.WriteInt(kKeywordAmount, m_amount);
}

void CUnitOrderCommand::WriteBrigades(CTokenWriter& writer)
{
    // The type's key serves as the name of the block, which is how ReadField recognises the type
    // again.
    for (const auto* node = m_brigades.GetHead(); node; node = node->next)
        writer.WriteObjectNamed(node->value->GetType()->GetKey(), *node->value);
}

// Any key not of the command may be a sub-unit type, whose block is a brigade.
void CUnitOrderCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        return;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        return;
    case kKeywordId:
        m_unit = reader.ReadID();
        return;
    case kKeywordTarget:
        m_target = reader.ReadID();
        return;
    case kKeywordBuildunit:
        m_item = reader.ReadID();
        return;
    case kKeywordAmount:
        reader.ReadInt(m_amount);
        return;
    default:
        break;
    }
    // The sub-unit types are tried before the base command, so a key that names a type is read as
    // a brigade and only the remaining keys reach CCommand.
    const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnit(CString(reader.GetKey().text));
    if (!type) {
        CCommand::ReadField(reader, key);
        return;
    }
    auto brigade = std::make_unique<CBrigadeConstructionDefinition>(m_country);
    brigade->SetType(type);
    // A block that cannot be read leaves the list as it was, and the unfinished brigade is freed
    // on return.
    if (!ReadBlockInto(reader, *brigade))
        return;
    // Where only one brigade is kept, a later block replaces the earlier one. The old one is
    // deleted only after the new one has been read.
    if (KeepsOneBrigade())
        m_brigades.DeleteAll();
    m_brigades.AddTail(brigade.release());
}

// Supplies the country whose technologies and buildable types the order is measured against.
// Without one, AreBrigadesValid refuses the order.
const CCountry* CUnitOrderCommand::GetDesigner() const
{
    return GetCommandCountry(m_country);
}

// Brigades of one kind with valid levels, of types the designer may build (a
// peer names any type it likes); a division no larger than the country may
// merge.
bool CUnitOrderCommand::AreBrigadesValid() const
{
    const CCountry* designer = GetDesigner();
    if (!designer || m_brigades.IsEmpty())
        return false;
    const CSubUnitDefinition* first = m_brigades.GetHead()->value->GetType();
    // The merge limit is that of the ordering country, while types and levels are checked against
    // the designer, which may be another country under a licence. The limit applies only when the
    // first brigade is a regiment.
    const CCountry* country = GetCommandCountry(m_country);
    if (!country || (first && first->IsRegiment() && m_brigades.GetSize() > country->GetMergeLimit()))
        return false;
    for (const auto* node = m_brigades.GetHead(); node; node = node->next) {
        const CSubUnitDefinition* type = node->value->GetType();
        // The null test must stay first: the first pass looks at the first brigade itself, so a
        // missing type ends the check before it is dereferenced for the comparison of kinds.
        if (!type || !IsSameKind(*type, *first) || !IsBuildableFor(*designer, *type) ||
            !AreLevelsValid(*node->value, *designer))
            return false;
    }
    return true;
}

// Lists the blocks that both IsValid and IsAllowedFrom check. A run of 3 with two brigades takes 1
// id for the item, 7 for the units and 4 for each brigade, 16 in all.
std::vector<CReservedIds> CUnitOrderCommand::GetReservedIds() const
{
    std::vector<CReservedIds> blocks{{m_item}, {m_unit, ExtraIds(m_amount, kUnitIdsPerPiece)}};
    for (const auto* node = m_brigades.GetHead(); node; node = node->next)
        blocks.push_back({node->value->GetID(), ExtraIds(m_amount, kBrigadeIdsPerPiece)});
    return blocks;
}

bool CUnitOrderCommand::IsValid()
{
    if (!GetCommandCountry(m_country) || !IsRunLength(m_amount) || !IsOrderProvince(m_province))
        return false;
    // A default id means that no target was given. Otherwise the id must belong to a unit owned by
    // the ordering country; an id of some other kind of object fails the cast.
    if (!(m_target == CID())) {
        const auto* target = dynamic_cast<const CUnit*>(LookupPersistentObject(m_target));
        if (!target || target->GetOwner() != m_country)
            return false;
    }
    return AreBrigadesValid() && AreIdsFree(GetReservedIds());
}

bool CUnitOrderCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country) && AreIdsOfSender(GetReservedIds(), sender);
}

// Both values for no province give null, which the callers pass on when they ask for names.
const CProvince* CUnitOrderCommand::GetProvince() const
{
    return m_province > 0 ? GetCurrentGameState().GetProvince(m_province) : nullptr;
}

// Fills in what the unit commands share. The caller still has to add the builder, brigades,
// manpower charge, cost and duration before queueing the item.
std::unique_ptr<CMilitaryConstruction> CUnitOrderCommand::MakeItem() const
{
    auto item = std::make_unique<CMilitaryConstruction>();
    item->SetCountry(m_country);
    item->SetID(m_item);
    item->SetReference(m_unit);
    item->SetSize(m_amount);
    item->SetTarget(m_target);
    return item;
}

CConstructUnitCommand::CConstructUnitCommand(const CCountryTag& country, const CList<const CSubUnitDefinition*>& types,
                                             int province, int amount, bool reserve, const CCountryTag& builder,
                                             const CID& target)
    : CUnitOrderCommand(kType, country, province, amount, target), m_builder(builder), m_reserve(reserve)
{
    // The builder must already be set here, because the levels are taken from the designer and
    // GetDesigner reads the builder.
    for (const auto* node = types.GetHead(); node; node = node->next)
        SetBrigadeLevels(AddBrigade(*node->value));
}

void CConstructUnitCommand::SetBrigadeLevels(CBrigadeConstructionDefinition& brigade) const
{
    const CCountry* designer = GetDesigner();
    // Without a designer the list is left empty, and the order is refused later by IsValid instead
    // of failing here.
    brigade.SetModel(designer ? GetTypeLevels(*designer, *brigade.GetType()) : CList<int>());
}

void CConstructUnitCommand::WriteFields(CTokenWriter& writer)
{
    WriteOrderFields(writer);
    // The builder and the reserve flag are left out when they have nothing to say. They go before
    // the brigades, after the fields shared by unit orders.
    if (m_builder.GetIndex() != 0)
        WriteCountryTag(writer, kKeywordBuilder, m_builder);
    if (m_reserve)
        WriteFlag(writer, kKeywordIsReserve, true);
    WriteBrigades(writer);
}

void CConstructUnitCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordBuilder:
        m_builder = ReadCountryTag(reader);
        break;
    case kKeywordIsReserve:
        m_reserve = ReadFlag(reader);
        break;
    default:
        CUnitOrderCommand::ReadField(reader, key);
        break;
    }
}

// A licensed design is built to the levels of the country that sold it;
// another country's design without a licence is refused.
const CCountry* CConstructUnitCommand::GetDesigner() const
{
    // Without a licence, a builder of index 0 or the ordering country itself leads to the
    // country's own levels, and any other builder gives null. WriteFields and ReadField do not
    // handle the licence mark, so a command's text carries none.
    if (m_licensed)
        return GetCommandCountry(m_builder);
    return m_builder.GetIndex() == 0 || m_builder == m_country ? CUnitOrderCommand::GetDesigner() : nullptr;
}

std::unique_ptr<CConstructUnitCommand> CConstructUnitCommand::CreateLicensed(const CCountryTag& country,
                                                                             const CSubUnitDefinition& type,
                                                                             int province, int amount,
                                                                             const CCountryTag& licensor)
{
    // The fields are set by hand in a fixed order: AddBrigade needs the country and amount, and
    // SetBrigadeLevels needs the builder and the licence mark to find the licensor's levels.
    auto command = std::make_unique<CConstructUnitCommand>();
    command->m_country = country;
    command->m_province = province;
    command->m_amount = amount;
    command->m_builder = licensor;
    command->m_licensed = true;
    command->m_item = NewUnitIdBlock(0);
    command->m_unit = NewUnitIdBlock(ExtraIds(amount, kUnitIdsPerPiece));
    CBrigadeConstructionDefinition& brigade = command->AddBrigade(type);
    // Replaces the block that AddBrigade reserved, so that all ids of a licensed order come from
    // NewUnitIdBlock.
    brigade.SetID(NewUnitIdBlock(ExtraIds(amount, kBrigadeIdsPerPiece)));
    command->SetBrigadeLevels(brigade);
    return command;
}

void CConstructUnitCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    const CProvince* province = GetProvince();
    std::unique_ptr<CMilitaryConstruction> item = MakeItem();
    // The item names a builder even when the command has none: the ordering country stands in for
    // index 0.
    item->SetBuilder(m_builder.GetIndex() == 0 ? m_country : m_builder);
    item->SetReserve(m_reserve);
    // Only an order of several brigades gets a division name, taken from the type of the first.
    if (m_brigades.GetSize() > 1)
        item->SetName(country.GetUnitNameByType(m_brigades.GetHead()->value->GetType(), kDivisionLevel, province));
    for (auto* node = m_brigades.GetHead(); node; node = node->next) {
        CBrigadeConstructionDefinition& brigade = *node->value;
        brigade.SetName(country.GetSubUnitName(*brigade.GetType(), province, nullptr));
        item->AddBrigade(brigade);
    }
    // Must follow SetReserve and the adding of the brigades, since the charge is summed over the
    // item's brigades and depends on whether it is a reserve.
    ChargeManpower(country, *item, m_amount);
    item->RecomputeCost();
    country.AddToProductionQueue(item.release());
}

std::unique_ptr<CCommand> CConstructUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CConstructUnitCommand>(*this);
}

// The levels come from the caller instead of the designer's current ones, so an older model can be
// ordered; AreLevelsValid still decides whether each level is permitted. The brigade is named here
// already, if the country exists, and not on execution.
CConstructSingleUnitCommand::CConstructSingleUnitCommand(const CCountryTag& country, const CSubUnitDefinition& type,
                                                         int province, int amount, const CList<int>& levels,
                                                         const CID& target)
    : CUnitOrderCommand(kType, country, province, amount, target)
{
    CBrigadeConstructionDefinition& brigade = AddBrigade(type);
    if (CCountry* owner = GetCommandCountry(country))
        brigade.SetName(owner->GetSubUnitName(type, GetProvince(), nullptr));
    brigade.SetModel(levels);
}

void CConstructSingleUnitCommand::WriteFields(CTokenWriter& writer)
{
    WriteOrderFields(writer);
    WriteBrigades(writer);
}

void CConstructSingleUnitCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    std::unique_ptr<CMilitaryConstruction> item = MakeItem();
    item->SetBuilder(m_country);
    // Only the first brigade is built; IsValid has made sure that the list is not empty.
    item->AddBrigade(*m_brigades.GetHead()->value);
    ChargeManpower(country, *item, m_amount);
    int levelSum = 0;
    // BuildStatistics also fills in levelSum, so it has to run before the cost and time, which
    // both use that sum.
    const std::unique_ptr<CSubUnitDefinition> statistics = m_brigades.GetHead()->value->BuildStatistics(levelSum);
    item->SetCost(country.GetBuildCostIC(*statistics, levelSum, false));
    // A negative build time is raised to 0.
    item->SetDuration(CFixedPoint(std::max(country.GetBuildTime(*statistics, levelSum), 0)));
    country.AddToProductionQueue(item.release());
}

std::unique_ptr<CCommand> CConstructSingleUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CConstructSingleUnitCommand>(*this);
}

// One id block covers the whole run, with 2 ids a piece beyond the first, and the same command
// serves convoys and escorts by its flag.
CConstructConvoyCommand::CConstructConvoyCommand(const CCountryTag& country, bool escort, int amount)
    : CCommand(kType), m_country(country), m_id(ReserveIds(amount, kConvoyIdsPerPiece)),
      m_escort(escort), m_amount(amount)
{
}

void CConstructConvoyCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteKeyID(kKeywordId, m_id);
    writer.WriteInt(kKeywordAmount, m_amount);
    // The escort flag travels under the status key; ReadField expects it there.
    writer.WriteBool(kKeywordStatus, m_escort);
}

void CConstructConvoyCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordId:
        m_id = reader.ReadID();
        break;
    case kKeywordAmount:
        reader.ReadInt(m_amount);
        break;
    case kKeywordStatus:
        reader.ReadBool(m_escort);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CConstructConvoyCommand::IsValid()
{
    return GetCommandCountry(m_country) && IsRunLength(m_amount) &&
           AreIdsFree({{m_id, ExtraIds(m_amount, kConvoyIdsPerPiece)}});
}

bool CConstructConvoyCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country) && AreIdsOfSender({{m_id}}, sender);
}

// Whole days only.
void CConstructConvoyCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    auto item = std::make_unique<CConvoyConstruction>();
    item->SetID(m_id);
    item->SetCountry(m_country);
    item->SetEscort(m_escort);
    item->SetSize(m_amount);
    // The flag selects both the price and the time, and both are fixed on the item when it is
    // queued.
    item->SetCost(m_escort ? country.GetEscortBuildCost() : country.GetConvoyBuildCost());
    const CFixedPoint days = m_escort ? country.GetEscortBuildTime() : country.GetConvoyBuildTime();
    // The fraction is dropped and not rounded, so 12.7 days become 12.
    item->SetDuration(CFixedPoint(days.GetTruncated()));
    country.AddToProductionQueue(item.release());
    country.UpdateRelationLists();
    RefreshLedgerFor(m_country);
}

std::unique_ptr<CCommand> CConstructConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CConstructConvoyCommand>(*this);
}

CQueuedItemCommand::CQueuedItemCommand(int type, const CCountryTag& country, const CID& item)
    : CCommand(type), m_country(country), m_item(item)
{
}

void CQueuedItemCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteKeyID(kKeywordBuildunit, m_item);
}

void CQueuedItemCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordBuildunit:
        m_item = reader.ReadID();
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

// The id is looked up among all persistent objects, so the item must also be in this country's
// queue. An id of something else, or of another country's item, gives null.
CConstruction* CQueuedItemCommand::FindItem(const CCountry& country) const
{
    auto* item = dynamic_cast<CConstruction*>(LookupPersistentObject(m_item));
    return item && country.GetProductionQueue().Contains(item) ? item : nullptr;
}

bool CQueuedItemCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    // Finding the item here is what lets the derived Execute methods use FindItem's result without
    // testing it.
    return country && FindItem(*country);
}

bool CQueuedItemCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CCancelUnitConstructionCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    CConstruction* item = FindItem(country);
    // The refund reads the item's size and charge, so it comes before the removal. Buildings and
    // convoys have no manpower charge and are simply removed.
    if (const auto* military = dynamic_cast<const CMilitaryConstruction*>(item))
        RefundManpower(country, *military);
    country.RemoveFromProductionQueue(item);
}

std::unique_ptr<CCommand> CCancelUnitConstructionCommand::Clone(const CString&) const
{
    return std::make_unique<CCancelUnitConstructionCommand>(*this);
}

void CChangePriorityCommand::WriteFields(CTokenWriter& writer)
{
    CQueuedItemCommand::WriteFields(writer);
    // Added after the shared fields, and read back under the same key before other keys are left
    // to the base.
    writer.WriteInt(kKeywordDirection, m_direction);
}

void CChangePriorityCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordDirection)
        reader.ReadInt(m_direction);
    else
        CQueuedItemCommand::ReadField(reader, key);
}

void CChangePriorityCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    // The direction is passed on as it was read; IsValid checks the country and the item but not
    // this number.
    country.MoveInProductionQueue(FindItem(country), m_direction);
}

std::unique_ptr<CCommand> CChangePriorityCommand::Clone(const CString&) const
{
    return std::make_unique<CChangePriorityCommand>(*this);
}
