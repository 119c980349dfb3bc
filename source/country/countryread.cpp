#include "source/country/country.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldforms.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/country/countrydate.h"
#include "source/country/dayflowledgers.h"
#include "source/country/graphicalculturetype.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/deployment.h"
#include "source/units/divisiontemplate.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitlistorder.h"

namespace {

// A record belongs to the reading until it joins the country's list, so that
// a read cut short by an exception (a binary message that ends early) frees it.
template <typename TEntry, typename TRecord>
void ReadRecordInto(CTokenReader& reader, CList<TEntry*>& list, std::unique_ptr<TRecord> record)
{
    ReadBlockInto(reader, *record);
    list.AddTail(record.release());
}

// An item of the country's own queue belongs to it unless it names another.
template <typename TItem>
std::unique_ptr<TItem> MakeQueuedItem(const CCountryTag& tag)
{
    auto item = std::make_unique<TItem>();
    item->SetCountry(tag);
    return item;
}

// Value i goes to record i, changed in place; values beyond the records are
// dropped.
template <typename TSet>
void SetSpyRecord(CArray<CSpyPresence>& records, int index, TSet set)
{
    if (index < records.GetSize())
        set(records.GetAtForUpdate(index));
}

// A leader that no history holds is one a command made, which its block
// gives whole. A block without a name or a rank, or with an id of its own,
// is reported and left out, as is a number no leader may take.
std::unique_ptr<CLeader> ReadLeaderMadeInPlay(CTokenReader& reader, unsigned int id, const CCountryTag& tag)
{
    auto leader = std::make_unique<CLeader>();
    const bool read = ReadBlockInto(reader, *leader);
    if (!read || id == 0 || id >= static_cast<unsigned int>(INT_MAX) || leader->IsRegistered() ||
        leader->GetName().IsEmpty() || !leader->HasRank()) {
        LogDataError(reader, "Active leader " + CString::FromUnsigned(id) + " of " + tag.GetName() + " is no leader");
        return nullptr;
    }
    leader->MarkMadeInPlay();
    leader->SetCountryTag(tag);
    leader->TakeId(id);
    return leader;
}

template <typename T>
struct CMemberField
{
    int key;
    T CCountry::*member;
};

// The keys of tables of fields, marked once, so that a key of none of them
// is told at once rather than by a walk over every table: a country block
// has tens of thousands of fields.
class CKeySet
{
public:
    CKeySet() = default;
    explicit CKeySet(std::initializer_list<int> keys)
    {
        for (const int key : keys)
            Mark(key);
    }

    template <typename TEntry, std::size_t N>
    void Add(const TEntry (&entries)[N])
    {
        for (const TEntry& entry : entries)
            Mark(entry.key);
    }

    void Mark(int key)
    {
        if (key >= static_cast<int>(m_marked.size()))
            m_marked.resize(static_cast<std::size_t>(key) + 1, false);
        m_marked[static_cast<std::size_t>(key)] = true;
    }

    bool Has(int key) const { return key >= 0 && key < static_cast<int>(m_marked.size()) && m_marked[key]; }

private:
    std::vector<bool> m_marked;
};

// Reads the value of the key into its member of the table.
template <typename T, size_t N, typename TRead>
bool ReadMemberField(CCountry& country, const CMemberField<T> (&fields)[N], int key, TRead read)
{
    for (const CMemberField<T>& field : fields) {
        if (field.key == key) {
            read(country.*field.member);
            return true;
        }
    }
    return false;
}

CString ValueText(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    return text;
}

// Value i of a brace list goes to slider i; values beyond the sliders are
// dropped.
void ReadSliderValues(CTokenReader& reader, const CArray<CDistributionSetting*>& sliders)
{
    CArray<CFixedPoint> values;
    reader.ReadFixedPointVectorAppend(values);
    for (int index = 0; index < values.GetSize() && index < sliders.GetSize(); ++index)
        sliders.GetAt(index)->SetPercentage(values.GetAt(index));
}

void LogReadError(CTokenReader& reader, const char* message, const CString& value, const char* where)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << message << value << "'<==  in " << where
                                              << reader.GetFileName() << " # " << reader.GetLineNumber()
                                              << "\n";
}

// A key naming a triggered modifier that was active when the game was saved.
bool ReadTriggeredModifier(CTokenReader& reader, const CString& key, CList<CTriggeredModifier*>& active)
{
    CTriggeredModifier* modifier = GetTriggeredModifierDataBase().GetModifier(key);
    if (modifier == nullptr)
        return false;
    reader.SkipValue();
    if (!active.Contains(modifier))
        active.AddTail(modifier);
    return true;
}

} // namespace

void CCountry::ReadField(CTokenReader& reader, int key)
{
    if (!ReadValueField(reader, key) && !ReadBlockField(reader, key) && !ReadListField(reader, key)
        && !ReadRecordField(reader, key))
        ReadOtherField(reader);
}

bool CCountry::ReadValueField(CTokenReader& reader, int key)
{
    static const CMemberField<CFixedPoint> fixedFields[] = {
        {kKeywordManpower, &CCountry::m_manpower},         {kKeywordSpies, &CCountry::m_spies},
        {kKeywordWarExhaustion, &CCountry::m_warExhaustion}, {kKeywordNukes, &CCountry::m_nukes},
        {kKeywordDissent, &CCountry::m_dissent},           {kKeywordNationalUnity, &CCountry::m_nationalUnity},
        {kKeywordNeutrality, &CCountry::m_neutrality},     {kKeywordDiploInfluence, &CCountry::m_diploInfluence},
        {kKeywordProvVp, &CCountry::m_provVp},             {kKeywordOffmapVp, &CCountry::m_offmapVp},
        {kKeywordOfficers, &CCountry::m_officers},
        {kKeywordMaxManpower, &CCountry::m_maxManpower},   {kKeywordTotalLeadership, &CCountry::m_totalLeadership},
        {kKeywordBlockadeRatio, &CCountry::m_blockadeRatio},
    };
    static const CMemberField<int> intFields[] = {
        {kKeywordCapital, &CCountry::m_capital}, {kKeywordActingCapital, &CCountry::m_actingCapital},
        {kKeywordEscorts, &CCountry::m_escorts}, {kKeywordConvoys, &CCountry::m_convoys},
        {kKeywordNeededTransports, &CCountry::m_neededTransports},
        {kKeywordSpiescaught, &CCountry::m_spiesCaught},
        {kKeywordIc, &CCountry::m_maxIc}, {kKeywordTotalIc, &CCountry::m_totalIc},
    };
    static const CMemberField<bool> boolFields[] = {
        {kKeywordMobilize, &CCountry::m_mobilize},
        {kKeywordGovernmentInExile, &CCountry::m_governmentInExile},
        {kKeywordSurrendered, &CCountry::m_surrendered},
        {kKeywordAutoMaintainConvoy, &CCountry::m_autoMaintainConvoy},
        {kKeywordAutoSupplyConvoy, &CCountry::m_autoSupplyConvoy},
        {kKeywordAutoResourceConvoy, &CCountry::m_autoResourceConvoy},
        {kKeywordAutoAssignLeaders, &CCountry::m_autoAssignLeaders},
    };
    static const CMemberField<CKovDate> dateFields[] = {
        {kKeywordLastElection, &CCountry::m_lastElection},
        {kKeywordLastRebelAcceptance, &CCountry::m_lastRebelAcceptance},
        {kKeywordLastMissionCancel, &CCountry::m_lastMissionCancel},
    };
    // Most keys of a country block are in none of the tables.
    static const CKeySet tableKeys = [] {
        CKeySet keys;
        keys.Add(fixedFields);
        keys.Add(intFields);
        keys.Add(boolFields);
        keys.Add(dateFields);
        return keys;
    }();
    if (!tableKeys.Has(key))
        return ReadNamedValueField(reader, key);
    return ReadMemberField(*this, fixedFields, key, [&](CFixedPoint& value) { reader.ReadFixedPoint(value); })
        || ReadMemberField(*this, intFields, key, [&](int& value) { reader.ReadInt(value); })
        || ReadMemberField(*this, boolFields, key, [&](bool& value) { reader.ReadBool(value); })
        || ReadMemberField(*this, dateFields, key, [&](CKovDate& date) { date.Parse(reader.ReadStringToken().text); })
        || ReadNamedValueField(reader, key);
}

// Values that name a record of a database; a name it does not hold changes
// nothing, except for the ideology, which AfterRead repairs.
bool CCountry::ReadNamedValueField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordElection: {
        bool election = !m_noElection;
        reader.ReadBool(election);
        m_noElection = !election;
        return true;
    }
    case kKeywordLastMission:
        reader.ReadString(m_lastMission);
        return true;
    case kKeywordCancelledMission:
        reader.ReadString(m_cancelledMission);
        return true;
    case kKeywordGovernment:
        if (CGovernment* government = GetGovernmentByName(ValueText(reader)))
            m_government = government;
        return true;
    case kKeywordIdeology: {
        CIdeology* ideology = GetIdeologyDataBase().GetIdeologyByName(ValueText(reader));
        m_ideology = ideology ? ideology : GetNullIdeology();
        return true;
    }
    case kKeywordGraphicalCulture:
        if (CGraphicalCultureType* culture = FindGraphicalCultureType(ValueText(reader)))
            m_graphicalCulture = culture;
        return true;
    case kKeywordResearch:
        if (const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByText(reader.ReadStringToken().text))
            m_researchQueue.AddTail(technology);
        return true;
    case kKeywordHuman:
        reader.SkipValue();
        return true;
    case kKeywordHighestThreat:
        m_savedHighestThreat = ReadCountryTag(reader);
        m_highestThreat = *m_savedHighestThreat;
        return true;
    default:
        return false;
    }
}

bool CCountry::ReadBlockField(CTokenReader& reader, int key)
{
    using CMember = CPersistent* (*)(CCountry&);
    static const struct
    {
        int key;
        CMember member;
    } blocks[] = {
        {kKeywordTechnology, [](CCountry& country) -> CPersistent* { return country.m_technology; }},
        {kKeywordFlags, [](CCountry& country) -> CPersistent* { return &country.m_flags; }},
        {kKeywordVariables, [](CCountry& country) -> CPersistent* { return &country.m_variables; }},
        {kKeywordStrategicWarfare, [](CCountry& country) -> CPersistent* { return &country.m_strategicWarfare; }},
        {kKeywordAlignment, [](CCountry& country) -> CPersistent* { return &country.m_alignment; }},
        {kKeywordOrganization, [](CCountry& country) -> CPersistent* { return &country.m_organization; }},
        {kKeywordPopularity, [](CCountry& country) -> CPersistent* { return &country.m_popularity; }},
        {kKeywordAi, [](CCountry& country) -> CPersistent* { return &country.m_ai; }},
        {kKeywordAiHardStrategy, [](CCountry& country) -> CPersistent* { return &country.m_aiHardStrategy; }},
        {kKeywordActiveMission, [](CCountry& country) -> CPersistent* { return &country.m_activeMission; }},
        {kKeywordPool, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerPool]; }},
        {kKeywordHome, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerHome]; }},
        {kKeywordUsage, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerUsage]; }},
        {kKeywordConvoyedOut, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerConvoyedOut]; }},
        {kKeywordTradedFor, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerTradedFor]; }},
        {kKeywordTradedAway, [](CCountry& country) -> CPersistent* { return &country.m_ledgers[kLedgerTradedAway]; }},
        {kKeywordHistory, [](CCountry& country) -> CPersistent* { return &country.m_history; }},
    };
    // Most keys of a country block are none of these.
    static const CKeySet blockKeys = [] {
        CKeySet keys({kKeywordColor, kKeywordColor2});
        keys.Add(blocks);
        for (const CSavedLedger& saved : kDayFlowLedgers)
            keys.Mark(saved.keyword);
        return keys;
    }();
    if (!blockKeys.Has(key))
        return false;
    for (const auto& block : blocks) {
        if (block.key == key) {
            ReadBlockInto(reader, *block.member(*this));
            return true;
        }
    }
    for (const CSavedLedger& saved : kDayFlowLedgers) {
        if (saved.keyword == key) {
            ReadBlockInto(reader, m_ledgers[saved.ledger]);
            return true;
        }
    }
    CColor color;
    switch (key) {
    case kKeywordColor:
        if (ReadBlockInto(reader, m_color)) {
            m_colors[0] = m_color;
            m_hasColor = true;
        }
        return true;
    case kKeywordColor2:
        if (ReadBlockInto(reader, color))
            m_colors[1] = color;
        return true;
    default:
        return false;
    }
}

bool CCountry::ReadListField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDistribution:
        ReadSliderValues(reader, m_distribution);
        return true;
    case kKeywordLeadership:
        ReadSliderValues(reader, m_leadership);
        return true;
    case kKeywordCounter:
        reader.ReadIntsIntoArray(m_modelCounters);
        return true;
    case kKeywordSliderLocks:
        m_sliderLocks.RemoveAll();
        reader.ReadIntVectorAppend(m_sliderLocks);
        return true;
    case kKeywordHistoricalFriends:
        ReadHistoricalFriends(reader);
        return true;
    case kKeywordSpyPriority:
    case kKeywordSpyMission:
    case kKeywordSpyAllocation:
    case kKeywordSpyDate:
        ReadSpyField(reader, key);
        return true;
    case kKeywordMinisters:
        ReadMinisters(reader);
        return true;
    case kKeywordUnitNames:
        ReadUnitNames(reader);
        return true;
    case kKeywordDefaultTemplates:
        ReadTemplates(m_defaultTemplates, reader);
        RebuildSavedTemplates();
        return true;
    case kKeywordSavedTemplates:
        for (CDivisionTemplate* divisionTemplate : m_savedTemplates)
            delete divisionTemplate;
        m_savedTemplates.RemoveAll();
        ReadTemplates(m_savedTemplates, reader);
        return true;
    case kKeywordActiveLeaders:
        ReadActiveLeaders(reader);
        return true;
    default:
        return false;
    }
}

void CCountry::ReadHistoricalFriends(CTokenReader& reader)
{
    m_historicalFriends.RemoveAll();
    CArray<CString> names;
    reader.ReadStringList(names);
    for (const CString& name : names)
        m_historicalFriends.AddTail(LookupCountryTag(name));
}

// Value i of a list goes to the espionage record of tag index i. The
// numbers are read as numbers: a list of one per country, in every
// country's block, is too many texts to make and take apart again.
void CCountry::ReadSpyField(CTokenReader& reader, int key)
{
    // Each value goes to its record as it is read, without a list of them.
    int index = 0;
    if (key == kKeywordSpyDate) {
        reader.ReadEachString([&](const CToken& date) {
            SetSpyRecord(m_spyPresence, index++, [&](CSpyPresence& record) { record.SetDate(CKovDate(date.text)); });
        });
    } else if (key == kKeywordSpyAllocation) {
        reader.ReadEachFixedPoint([&](CFixedPoint level) {
            SetSpyRecord(m_spyPresence, index++, [level](CSpyPresence& record) { record.SetLevel(level); });
        });
    } else {
        const bool priority = key == kKeywordSpyPriority;
        reader.ReadEachInt([&](int value) {
            SetSpyRecord(m_spyPresence, index++, [priority, value](CSpyPresence& record) {
                if (priority)
                    record.SetPriority(value);
                else
                    record.SetMission(value);
            });
        });
    }
}

// While the country has no minister definitions the block defines them
// (id = { minister }); afterwards it lists the ids of the available
// ministers, and anything that names no minister is skipped.
// A definition file defines the ministers; a save, even one checked in
// scratch countries without definitions, lists the ids of those available.
void CCountry::ReadMinisters(CTokenReader& reader)
{
    if (m_ministerDefinitions.IsEmpty() && !IsReadingSaveGame()) {
        ReadEachField(reader, [this](CTokenReader& entryReader, int) {
            unsigned int id = 0;
            if (!entryReader.GetKey().GetUnsigned(id)) {
                entryReader.SetMalformed();
                entryReader.SkipValue();
                return;
            }
            ReadRecordInto(entryReader, m_ministerDefinitions, std::make_unique<CMinister>(id));
            RaiseHighestMinisterId(id);
        });
        return;
    }
    reader.ReadEachString([this](const CToken& id) {
        unsigned int number = 0;
        if (id.GetUnsigned(number)) {
            if (CMinister* minister = FindMinister(number))
                m_ministers.AddTail(minister);
        }
    });
}

void CCountry::ReadUnitNames(CTokenReader& reader)
{
    ReadEachField(reader, [this](CTokenReader& entryReader, int) {
        const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnit(CString(entryReader.GetKey().text));
        if (!type || !IsBlockValue(entryReader)) {
            entryReader.SkipValue();
            return;
        }
        CArray<CString> names = m_unitNames.GetAt(type->GetIndex());
        entryReader.ReadStringList(names);
        m_unitNames.SetAt(type->GetIndex(), names);
    });
}

// id = { leader } pairs; a leader found under the id reads its block, and
// one that a command made comes back from it.
void CCountry::ReadActiveLeaders(CTokenReader& reader)
{
    ReadEachField(reader, [this](CTokenReader& entryReader, int) {
        unsigned int id = 0;
        if (!entryReader.GetKey().GetUnsigned(id)) {
            entryReader.SkipValue();
            return;
        }
        if (CLeader* leader = FindLeader(id)) {
            if (ReadBlockInto(entryReader, *leader))
                m_activeLeaders.AddTail(leader);
        } else if (std::unique_ptr<CLeader> made = ReadLeaderMadeInPlay(entryReader, id, m_tag)) {
            AddLeader(made.get());
            m_activeLeaders.AddTail(made.release());
        }
    });
}

bool CCountry::ReadRecordField(CTokenReader& reader, int key)
{
    if (IsUnitLevelToken(key)) {
        ReadUnit(reader, key);
        return true;
    }
    if (std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(key)) {
        ReadRecordInto(reader, m_pendingActions, std::move(action));
        return true;
    }
    switch (key) {
    case kKeywordLeader:
        if (auto* leader = dynamic_cast<CLeader*>(LookupPersistentObject(reader.ReadID())))
            m_activeLeaders.AddTail(leader);
        return true;
    case kKeywordBuildingConstruction:
        ReadRecordInto(reader, m_productionQueue, MakeQueuedItem<CBuildingConstruction>(m_tag));
        return true;
    case kKeywordMilitaryConstruction:
        ReadRecordInto(reader, m_productionQueue, MakeQueuedItem<CMilitaryConstruction>(m_tag));
        return true;
    case kKeywordConvoyConstruction:
        ReadRecordInto(reader, m_productionQueue, MakeQueuedItem<CConvoyConstruction>(m_tag));
        return true;
    case kKeywordUnitDeployment:
        ReadRecordInto(reader, m_deploymentQueue, std::make_unique<CUnitDeployment>(m_tag));
        return true;
    case kKeywordBuildingDeployment:
        ReadRecordInto(reader, m_deploymentQueue, std::make_unique<CBuildingDeployment>(m_tag));
        return true;
    case kKeywordConvoy:
        ReadRecordInto(reader, m_convoyList, std::make_unique<CConvoy>(m_tag));
        return true;
    case kKeywordModifier: {
        auto modifier = std::make_unique<CTimedModifier>();
        ReadBlockInto(reader, *modifier);
        if (modifier->GetModifier())
            m_modifierList.AddTail(modifier.release());
        return true;
    }
    case kKeywordRemoveFow:
        ReadRecordInto(reader, m_removeFow, std::make_unique<CCountryDate>());
        return true;
    default:
        return false;
    }
}

// An order of battle that puts a land unit at sea is bad data: the unit is
// left out.
void CCountry::ReadUnit(CTokenReader& reader, int key)
{
    std::unique_ptr<CUnit> unit = MakeUnitOfToken(key);
    unit->SetIdler(m_idler);
    unit->SetOwner(m_tag);
    ReadBlockInto(reader, *unit);
    const CProvince* location = unit->GetLocationProvince();
    if (!IsReadingSaveGame() && unit->IsArmy() && location && !location->IsLand()) {
        LogDataError(reader, "land unit " + unit->GetName() + " in sea province " +
                                  CString::FromInt(location->GetId()) + " left out");
        return;
    }
    AddUnit(unit.release());
}

// Keys that are no keyword of a country block: a tag, a technology category,
// an active triggered modifier, a law group or a government position, tried
// in this order.
void CCountry::ReadOtherField(CTokenReader& reader)
{
    // Most such keys are tags, looked up by the token's text.
    if (ReadRelationField(reader, reader.GetKey().text) || ReadAIState(reader))
        return;
    const CString key(reader.GetKey().text);
    if (const CTechnologyCategory* category = GetTechnologyDataBase().GetCategoryByName(key)) {
        CFixedPoint ability = m_abilities.GetAt(category->GetIndex());
        reader.ReadFixedPoint(ability);
        m_abilities.SetAt(category->GetIndex(), ability);
        return;
    }
    if (ReadTriggeredModifier(reader, key, m_triggeredModifiers) || ReadLawField(reader, key) ||
        ReadPositionField(reader, key) || m_espionage->ReadCursor(reader))
        return;
    LogReadError(reader, "Unknown tag ==>'", key, "country file ");
    reader.SkipValue();
}

// Only a key of three letters is taken for a tag: the lookup reads the first
// three letters of any text.
bool CCountry::ReadRelationField(CTokenReader& reader, const char* key)
{
    if (std::strlen(key) != 3)
        return false;
    const CCountryTag tag = LookupCountryTag(key);
    if (tag.GetIndex() == 0)
        return false;
    if (CDiplomacyStatus* status = GetRelation(tag))
        ReadBlockInto(reader, *status);
    else
        reader.SkipValue();
    return true;
}

bool CCountry::ReadLawField(CTokenReader& reader, const CString& key)
{
    const CLawDataBase& laws = GetLawDataBase();
    const CLawGroup* group = laws.GetLawGroupByName(key);
    if (!group)
        return false;
    const CString value = ValueText(reader);
    CLaw* law = laws.GetLawByName(value);
    if (law && law->GetGroup() == group)
        SetLaw(*group, law);
    else
        LogReadError(reader, "Unknown law ==>'", value, "");
    return true;
}

bool CCountry::ReadPositionField(CTokenReader& reader, const CString& key)
{
    const CGovernmentPosition* position = GetGovernmentPositionDataBase().GetByName(key);
    if (!position)
        return false;
    unsigned int id = 0;
    reader.ReadUnsigned(id);
    if (CMinister* minister = FindMinister(id))
        SetMinister(*position, minister);
    else
        LogReadError(reader, "Unknown minister ==>'", CString::FromUnsigned(id), "");
    return true;
}

void CCountry::AfterRead()
{
    RestoreUnitListOrder(m_units);
    // The AI's table of controlled units keeps the country's order.
    CUnit::NoteCommandChange();
    if (!m_graphicalCulture) {
        m_graphicalCulture = FindGraphicalCultureType("Generic");
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No gfxculturetype set for " << m_tag.GetLetters() << "\n";
    }
    m_technology->Recompute();
    const int rulingPosition = 1;
    if (!m_ideology->IsValid() && rulingPosition < m_positionMinisters.GetSize())
        m_ideology = m_positionMinisters.GetAt(rulingPosition)->GetIdeology();
}
