/*
 * Runs the queue item that builds a land, sea or air unit out of brigades, in one or more
 * identical pieces. The item owns a list of brigade definitions, each with a type, a name, an id
 * and technology levels; RecomputeCost prices them through temporary sub-units, and Complete turns
 * them into a real unit that goes to the country's deployment queue. Ids are reserved in advance
 * as consecutive blocks, and BuildUnit moves the stored ids forward after each piece, so
 * ForEachLastHeldId and BuildUnit must agree on how many ids a piece uses. Names are held with the
 * country while the item exists.
 */
#include <algorithm>
#include <functional>
#include <memory>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/game/idcounters.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/units/deployment.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/startexperience.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace {

const CFixedPoint kOne(1);
constexpr unsigned int kUnitIdType = 41;
// Province 0 stands for none.
constexpr int kFirstProvinceId = 1;

std::unique_ptr<CUnit> MakeUnitFor(const CSubUnitDefinition& type)
{
    if (type.IsShip())
        return std::make_unique<CNavy>();
    if (type.IsAir())
        return std::make_unique<CAir>();
    // What is neither ship nor air counts as land.
    return std::make_unique<CArmy>();
}

// The next number of the unit counter, under the unit id type.
CID TakeUnitNumber()
{
    const int number = GetNextId(kUnitIds);
    // The id handed out is the counter's old value: at 500 it gives 500 and leaves 501.
    SetNextId(kUnitIds, number + 1);
    return CID{kUnitIdType, static_cast<unsigned int>(number)};
}

// A queued item holds its names until it is done or cancelled, so that no
// other item or unit takes them meanwhile.
void HoldName(const CCountryTag& tag, const CString& name)
{
    CCountry* country = tag.GetCountry();
    if (country && !name.IsEmpty())
        country->AddUsedName(name);
}

void ReleaseName(const CCountryTag& tag, const CString& name)
{
    CCountry* country = tag.GetCountry();
    if (country && !name.IsEmpty())
        country->RemoveUsedName(name);
}

} // namespace

CBrigadeConstructionDefinition::CBrigadeConstructionDefinition(const CCountryTag& country) : m_country(country) {}

CBrigadeConstructionDefinition::~CBrigadeConstructionDefinition()
{
    // Gives the name back when the definition goes, whether its item was finished, cancelled or
    // failed to read.
    ReleaseName(m_country, m_name);
}

void CBrigadeConstructionDefinition::WriteFields(CTokenWriter& writer)
{
    writer.WriteKeyID(kKeywordId, m_id);
    if (!m_name.IsEmpty())
        writer.WriteString(kKeywordName, m_name);
    if (!m_model.IsEmpty())
        writer.WriteIntList(kKeywordModel, m_model);
}

void CBrigadeConstructionDefinition::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordId:
        m_id = reader.ReadID();
        return;
    case kKeywordName: {
        CString name;
        reader.ReadString(name);
        SetName(name);
        return;
    }
    case kKeywordModel:
        m_model.RemoveAll();
        reader.ReadIntList(m_model);
        return;
    case kKeywordHistoricalModel:
        ReadHistoricalModel(reader);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

// The owner's model of that number gives its level of each technology of
// the type, in the type's order; a number without a model changes nothing.
void CBrigadeConstructionDefinition::ReadHistoricalModel(CTokenReader& reader)
{
    // The number is read before the checks, so the reader has passed the value even when the model
    // is then ignored.
    int number = 0;
    reader.ReadInt(number);
    const CCountry* country = m_country.GetCountry();
    if (!country || !m_type)
        return;
    const CHistoricalModel* model = country->GetSubUnitModels(m_type->GetIndex()).GetByIndex(number);
    if (!model)
        return;
    m_model.RemoveAll();
    for (const auto* technology = m_type->GetTechnologies().GetHead(); technology; technology = technology->next) {
        for (const auto* level = model->GetLevels().GetHead(); level; level = level->next) {
            // The model's levels may stand in another order than the type's technologies, so they
            // are matched by technology, and the first match wins.
            if (level->value.technology == technology->value) {
                m_model.AddTail(level->value.level);
                break;
            }
        }
    }
}

void CBrigadeConstructionDefinition::CopyFrom(const CBrigadeConstructionDefinition& other)
{
    m_id = other.m_id;
    m_type = other.m_type;
    ReleaseName(m_country, m_name);
    // The old name was released under the old country. Clearing it before the country changes
    // keeps SetName from releasing it a second time under the new one.
    m_name = CString();
    m_country = other.m_country;
    SetName(other.m_name);
    m_model = other.m_model;
}

void CBrigadeConstructionDefinition::SetName(const CString& name)
{
    ReleaseName(m_country, m_name);
    m_name = name;
    HoldName(m_country, m_name);
}

// Copies the levels onto the sub-unit by position, not by technology: the first level goes to the
// first entry, and so on. Entries beyond the end of the list keep the level they had. Returns the
// sum of the levels set, so levels 2, 1 and 3 give 6, which the country's build time and cost take
// as input. The type must be set.
int CBrigadeConstructionDefinition::ApplyTo(CSubUnit& subUnit) const
{
    subUnit.SetDefinition(*m_type);
    int levelSum = 0;
    const auto* level = m_model.GetHead();
    for (CSubUnit::CTechnologyEntry& entry : subUnit.GetTechnologyEntries()) {
        if (!level)
            break;
        entry.level = level->value;
        levelSum += level->value;
        level = level->next;
    }
    // The definition depends on the levels, so it is rebuilt only after the last of them is in
    // place.
    subUnit.RebuildDefinition();
    return levelSum;
}

std::unique_ptr<CSubUnitDefinition> CBrigadeConstructionDefinition::BuildStatistics(int& levelSum) const
{
    // The sub-unit exists only to work out the statistics at these levels; its definition is
    // copied out because it is dropped on return.
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnitFor(*m_type);
    levelSum = ApplyTo(*subUnit);
    return std::make_unique<CSubUnitDefinition>(subUnit->GetDefinition());
}

CMilitaryConstruction::~CMilitaryConstruction()
{
    ReleaseName(GetCountryTag(), m_name);
    m_brigades.DeleteAll();
}

void CMilitaryConstruction::WriteFields(CTokenWriter& writer)
{
    CConstruction::WriteFields(writer);
    // A name shorter than two characters counts as no name, here as in GetName and BuildUnit.
    if (m_name.GetLength() > 1)
        writer.WriteString(kKeywordName, m_name);
    writer.WriteKeyID(kKeywordUnit, m_unit);
    if (!(m_target == CID()))
        writer.WriteKeyID(kKeywordTarget, m_target);
    WriteFlag(writer, kKeywordIsReserve, m_reserve);
    if (m_chargedManpower != CFixedPoint())
        writer.WriteFixedPoint(kKeywordManpower, m_chargedManpower);
    for (const auto* node = m_brigades.GetHead(); node; node = node->next)
        writer.WriteObjectNamed(node->value->GetType()->GetKey(), *node->value);
}

void CMilitaryConstruction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName: {
        CString name;
        reader.ReadString(name);
        SetName(name);
        return;
    }
    case kKeywordUnit:
        m_unit = reader.ReadID();
        return;
    case kKeywordTarget:
        m_target = reader.ReadID();
        return;
    case kKeywordIsReserve:
        m_reserve = ReadFlag(reader);
        return;
    case kKeywordManpower:
        reader.ReadFixedPoint(m_chargedManpower);
        return;
    default:
        break;
    }
    // A key that is no fixed field may be the key of a sub-unit type and then opens a brigade
    // block. Only when no such type exists does the base class get the field.
    if (const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnit(CString(reader.GetKey().text))) {
        auto brigade = std::make_unique<CBrigadeConstructionDefinition>(GetCountryTag());
        // The type must be set before the block is read, since a historical model in it is looked
        // up by type. The brigade also takes the item's country as known at this point.
        brigade->SetType(type);
        if (ReadBlockInto(reader, *brigade))
            m_brigades.AddTail(brigade.release());
        return;
    }
    CConstruction::ReadField(reader, key);
}

// An item without a unit reference, as data files give it, draws its ids
// from the unit counter: its own, the unit's, two kept free, then one per
// brigade.
void CMilitaryConstruction::AfterRead()
{
    if (m_unit == CID() && !IsCheckingSaveGame()) {
        // With the counter at 100 and two brigades, the item gets 100 and the unit 101, the
        // counter skips 102 and 103, the brigades get 104 and 105, and the counter ends at 106.
        // BuildUnit later gives 102 to the deployment.
        SetID(TakeUnitNumber());
        // Each brigade draws a single id below, enough for one piece, so a larger size is cut to
        // 1.
        SetSize(std::min(GetSize(), 1));
        m_unit = TakeUnitNumber();
        SetNextId(kUnitIds, GetNextId(kUnitIds) + 2);
        for (auto* node = m_brigades.GetHead(); node; node = node->next)
            node->value->SetID(TakeUnitNumber());
        return;
    }
    CConstruction::AfterRead();
}

void CMilitaryConstruction::SetName(const CString& name)
{
    ReleaseName(GetCountryTag(), m_name);
    m_name = name;
    HoldName(GetCountryTag(), m_name);
}

void CMilitaryConstruction::AddBrigade(const CBrigadeConstructionDefinition& brigade)
{
    // The item keeps its own copy, made for its own country; CopyFrom then takes over the country
    // of the source together with its name.
    auto copy = std::make_unique<CBrigadeConstructionDefinition>(GetCountryTag());
    copy->CopyFrom(brigade);
    m_brigades.AddTail(copy.release());
}

int CMilitaryConstruction::GetType() const
{
    return kKeywordMilitaryConstruction;
}

CString CMilitaryConstruction::GetName() const
{
    if (m_name.GetLength() >= 2)
        return m_name;
    if (!m_brigades.IsEmpty())
        return m_brigades.GetHead()->value->GetName();
    return "TODO name the division construction";
}

// Several brigades share their IC days out over the longest build time.
void CMilitaryConstruction::RecomputeCost()
{
    // Without a country there are no build times or prices, and the old cost and duration stay.
    const CCountry* country = GetCountryTag().GetCountry();
    if (!country)
        return;
    const bool several = m_brigades.GetSize() > 1;
    CFixedPoint total;
    CFixedPoint longest;
    for (const auto* node = m_brigades.GetHead(); node; node = node->next) {
        int levelSum = 0;
        const std::unique_ptr<CSubUnitDefinition> statistics = node->value->BuildStatistics(levelSum);
        const CFixedPoint time = CFixedPoint(country->GetBuildTime(*statistics, levelSum)) * kOne;
        const CFixedPoint cost = country->GetBuildCostIC(*statistics, levelSum, m_reserve);
        // Two brigades of 2 IC for 100 days and 3 IC for 50 days add up to 200 + 150 = 350 IC
        // days. Over the longest time, 100 days, that makes 3.5 IC a day. A single brigade keeps
        // its daily cost unchanged.
        total = total + (several ? cost * time : cost);
        longest = std::max(longest, time);
    }
    // The test for a positive time avoids a division by zero when no brigade takes any time.
    if (several && longest > CFixedPoint())
        total = total / longest;
    SetDuration(longest);
    SetCost(total);
}

// Each piece takes two ids from the units' block (unit and deployment) and
// one from each brigade's.
void CMilitaryConstruction::ForEachLastHeldId(const std::function<void(const CID&)>& visit) const
{
    const std::int64_t pieces = std::max(GetSize(), 0);
    visit(GetID());
    if (pieces == 0)
        return;
    // For three pieces with the unit at 100 and a brigade at 200, the unit block runs from 100 to
    // 105 and the brigade's from 200 to 202, so 105 and 202 are reported. With no pieces left only
    // the item's own id counts.
    visit(IdAfter(m_unit, 2 * pieces - 1));
    for (const auto* node = m_brigades.GetHead(); node; node = node->next)
        visit(IdAfter(node->value->GetID(), pieces - 1));
}

bool CMilitaryConstruction::Complete()
{
    CCountry* country = GetBuildingCountry();
    // Without a country or a brigade nothing can be built, and the item reports itself as done.
    if (!country || m_brigades.IsEmpty())
        return true;
    BuildUnit(*country);
    if (FinishPiece())
        return true;
    // Another piece follows, so it is priced anew from the country's present build times and
    // costs.
    RecomputeCost();
    return false;
}

CUnit* CMilitaryConstruction::FindTargetUnit() const
{
    if (m_target == CID())
        return nullptr;
    // The target is kept as an id and looked up only when needed. An id that finds nothing,
    // another kind of object or a unit of another owner gives null, and the new unit then just
    // stays in the deployment queue.
    auto* unit = dynamic_cast<CUnit*>(LookupPersistentObject(m_target));
    return unit && unit->GetOwner() == GetCountryTag() ? unit : nullptr;
}

void CMilitaryConstruction::BuildUnit(CCountry& country)
{
    CProvince* place = GetLocation();
    if (!place)
        place = GetMap()->GetProvince(kFirstProvinceId);
    // The first brigade's type decides the kind of the whole unit; the caller has made sure that
    // there is one.
    std::unique_ptr<CUnit> unit = MakeUnitFor(*m_brigades.GetHead()->value->GetType());
    unit->SetID(m_unit);
    unit->SetOwner(GetCountryTag());
    unit->SetIdler(country.GetIdler());
    // Only an army bears the item's name. A navy or air unit, or an army without a usable name,
    // takes the first brigade name of at least two characters, or failing that the last brigade's.
    CString name = unit->IsArmy() ? m_name : CString();
    for (auto* node = m_brigades.GetHead(); node; node = node->next) {
        CBrigadeConstructionDefinition& brigade = *node->value;
        if (name.GetLength() < 2)
            name = brigade.GetName();
        std::unique_ptr<CSubUnit> subUnit = CreateSubUnitFor(*brigade.GetType());
        subUnit->SetID(brigade.GetID());
        subUnit->SetOwnerTag(GetCountryTag());
        subUnit->SetName(brigade.GetName());
        subUnit->SetHome(place);
        subUnit->SetReserve(m_reserve);
        CFixedPoint gain = brigade.GetType()->GetCompletionSize();
        if (m_reserve)
            gain = gain * country.GetReserveFactor();
        subUnit->SetExperience(GetStartExperience(country, m_reserve));
        // The builder is noted only when another country built the brigade.
        if (!GetBuilder().IsNull() && GetBuilder() != GetCountryTag())
            subUnit->SetBuilderTag(GetBuilder());
        if (const CTechnologyCategory* category = brigade.GetType()->GetCompletionCategory())
            country.AddAbility(*category, gain);
        // The sub-unit has taken the current id, so the stored one moves on for the next piece:
        // 200 for the first, 201 for the second.
        brigade.SetID({brigade.GetID().type, brigade.GetID().number + 1});
        brigade.ApplyTo(*subUnit);
        subUnit->SetOrganisation(CFixedPoint());
        unit->AddSubUnit(subUnit.release());
    }
    unit->SetName(name);
    auto deployment = std::make_unique<CUnitDeployment>(GetCountryTag());
    deployment->SetID({m_unit.type, m_unit.number + 1});
    deployment->SetUnit(std::move(unit));
    // The reference is taken before the pointer is moved into the queue, because the observers and
    // the deployment to the target still need the object.
    CUnitDeployment& queued = *deployment;
    country.AddToDeploymentQueue(std::move(deployment));
    const CDeployment& finished = queued;
    GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnUnitFinished, std::cref(finished));
    // The unit used this number and the deployment the next one, so the following piece starts two
    // further on.
    m_unit.number += 2;
    if (CUnit* target = FindTargetUnit())
        country.DeployUnit(queued, *target);
}
