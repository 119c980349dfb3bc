#include "source/country/countryhistory.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/occupation.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/units/leader.h"

namespace
{

// A fixed-point value written under its key.
template <int kKeyword>
struct CFixedField
{
    using TValue = CFixedPoint;
    static constexpr int kKey = kKeyword;
    static void Write(CTokenWriter& writer, CFixedPoint value) { writer.WriteFixedPoint(kKey, value); }
};

// One party's value, written as a block of its own.
class CPartyValue : public CPersistent
{
public:
    CPartyValue(const CIdeology& ideology, CFixedPoint value) : m_ideology(ideology), m_value(value) {}

    void WriteFields(CTokenWriter& writer) override { writer.WriteFixedPointNamed(m_ideology.GetKey(), m_value); }

private:
    const CIdeology& m_ideology;
    CFixedPoint m_value;
};

template <int kKeyword, CIdeologyData& (CCountry::*kData)()>
struct CPartySlot
{
    using TKey = const CIdeology*;
    using TValue = CFixedPoint;
    static constexpr int kKey = kKeyword;
    static CFixedPoint Get(CCountry& country, TKey party) { return (country.*kData)().GetValue(*party); }
    static void Set(CCountry& country, TKey party, CFixedPoint value)
    {
        (country.*kData)().SetValue(*party, value, kCauseHistory);
    }
    static void Write(CTokenWriter& writer, TKey party, CFixedPoint value)
    {
        CPartyValue block(*party, value);
        writer.WriteObject(kKey, block);
    }
};

} // namespace

struct CCapitalField
{
    using TValue = int;
    static constexpr int kKey = kKeywordCapital;
    static int Get(const CCountry& country) { return country.GetTrueCapital(); }
    static void Set(CCountry& country, int province)
    {
        country.SetCapital(province);
        country.SetActingCapitalId(province);
    }
    static void Write(CTokenWriter& writer, int province) { writer.WriteInt(kKey, province); }
};

struct CGovernmentField
{
    using TValue = CGovernment*;
    static constexpr int kKey = kKeywordGovernment;
    static CGovernment* Get(const CCountry& country) { return country.GetGovernment(); }
    static void Set(CCountry& country, CGovernment* government) { country.SetGovernment(government); }
    static void Write(CTokenWriter& writer, CGovernment* government) { writer.WriteString(kKey, government->GetKey()); }
};

struct CIdeologyField
{
    using TValue = CIdeology*;
    static constexpr int kKey = kKeywordIdeology;
    static CIdeology* Get(const CCountry& country) { return country.GetRulingIdeology(); }
    static void Set(CCountry& country, CIdeology* ideology) { country.SetRulingIdeology(ideology); }
    static void Write(CTokenWriter& writer, CIdeology* ideology) { writer.WriteString(kKey, ideology->GetKey()); }
};

struct CNationalUnityField : CFixedField<kKeywordNationalUnity>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetNationalUnity(); }
    static void Set(CCountry& country, CFixedPoint unity) { country.SetNationalUnity(unity); }
};

struct CDissentField : CFixedField<kKeywordDissent>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetDissent(); }
    static void Set(CCountry& country, CFixedPoint dissent) { country.SetDissent(dissent); }
};

// The pool keeps 0 or above.
struct COfficersField : CFixedField<kKeywordOfficers>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetOfficers(); }
    static void Set(CCountry& country, CFixedPoint officers) { country.AddOfficers(officers - country.GetOfficers()); }
};

struct COfficerRatioField : CFixedField<kKeywordOfficersRatio>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetStartOfficerRatio(); }
    static void Set(CCountry& country, CFixedPoint ratio) { country.SetStartOfficerRatio(ratio); }
};

struct CThreatField : CFixedField<kKeywordThreat>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetStartThreat(); }
    static void Set(CCountry& country, CFixedPoint threat) { country.SetStartThreat(threat); }
};

struct CNukeField : CFixedField<kKeywordNukes>
{
    static CFixedPoint Get(const CCountry& country) { return country.GetNukes(); }
    static void Set(CCountry& country, CFixedPoint nukes) { country.SetNukes(nukes); }
};

// The file name is the scenario's; it is never written back.
struct COrderOfBattleField
{
    using TValue = CString;
    static constexpr int kKey = kKeywordOob;
    static CString Get(const CCountry& country) { return country.GetOrderOfBattleFile(); }
    static void Set(CCountry& country, const CString& name) { country.SetOrderOfBattleFile(name); }
    static void Write(CTokenWriter&, const CString&) {}
};

// Never written back.
struct CExileStatusField
{
    using TValue = bool;
    static constexpr int kKey = kKeywordGovernmentInExile;
    static bool Get(const CCountry& country) { return country.IsGovernmentInExile(); }
    static void Set(CCountry& country, bool exile) { country.SetGovernmentInExileFlag(exile); }
    static void Write(CTokenWriter&, bool) {}
};

struct CAlignmentField
{
    using TValue = CAlignmentPoint;
    static constexpr int kKey = kKeywordAlignment;
    static CAlignmentPoint Get(const CCountry& country) { return country.GetAlignmentCord(); }
    static void Set(CCountry& country, const CAlignmentPoint& point) { country.UpdateAlignment(point); }
    static void Write(CTokenWriter& writer, const CAlignmentPoint& point)
    {
        writer.WriteFixedPointPoint(kKey, point.x, point.y);
    }
};

struct CCategorySlot
{
    using TKey = const CTechnologyCategory*;
    using TValue = CFixedPoint;
    static constexpr int kKey = kKeywordCategories;
    static CFixedPoint Get(CCountry& country, TKey category) { return country.GetAbility(*category); }
    static void Set(CCountry& country, TKey category, CFixedPoint value) { country.SetAbility(*category, value); }
    static void Write(CTokenWriter& writer, TKey category, CFixedPoint value)
    {
        writer.WriteFixedPointNamed(category->GetKey(), value);
    }
};

struct CTechnologySlot
{
    using TKey = const CTechnology*;
    using TValue = int;
    static constexpr int kKey = kKeywordTechnology;
    static int Get(CCountry& country, TKey technology) { return country.GetTechnologyStatus().GetLevel(*technology); }
    static void Set(CCountry& country, TKey technology, int level)
    {
        country.GetTechnologyStatus().SetLevel(*technology, level);
    }
    static void Write(CTokenWriter& writer, TKey technology, int level)
    {
        writer.WriteUnsignedNamed(technology->GetKey(), static_cast<unsigned int>(level));
    }
};

// Written by the minister's number, for a real minister only.
struct CMinisterSlot
{
    using TKey = const CGovernmentPosition*;
    using TValue = CMinister*;
    static constexpr int kKey = kKeywordCountry;
    static CMinister* Get(CCountry& country, TKey position) { return country.GetMinister(*position); }
    static void Set(CCountry& country, TKey position, CMinister* minister) { country.SetMinister(*position, minister); }
    static void Write(CTokenWriter& writer, TKey position, CMinister* minister)
    {
        if (minister->IsValid())
            writer.WriteUnsignedNamed(position->GetKey(), minister->GetID().number);
    }
};

struct CLawSlot
{
    using TKey = const CLawGroup*;
    using TValue = CLaw*;
    static constexpr int kKey = kKeywordLaw;
    static CLaw* Get(CCountry& country, TKey group) { return country.GetLaw(*group); }
    static void Set(CCountry& country, TKey group, CLaw* law) { country.SetLaw(*group, law); }
    static void Write(CTokenWriter& writer, TKey group, CLaw* law)
    {
        if (law->IsValid())
            writer.WriteStringNamed(group->GetKey(), law->GetKey());
    }
};

// Held in the country's relation record towards the other; a tag without
// one changes nothing. Never written back.
struct COccupationSlot
{
    using TKey = CCountryTag;
    using TValue = COccupationPolicy*;
    static constexpr int kKey = kKeywordOccupationPolicy;
    static COccupationPolicy* Get(CCountry& country, const CCountryTag& tag)
    {
        const CDiplomacyStatus* status = tag.IsNull() ? nullptr : country.GetRelation(tag);
        return status ? status->GetOccupationPolicy() : nullptr;
    }
    static void Set(CCountry& country, const CCountryTag& tag, COccupationPolicy* policy)
    {
        if (CDiplomacyStatus* status = tag.IsNull() ? nullptr : country.GetRelation(tag))
            status->SetOccupationPolicy(policy);
    }
    static void Write(CTokenWriter&, const CCountryTag&, COccupationPolicy*) {}
};

struct COrganizationSlot : CPartySlot<kKeywordOrganization, &CCountry::AccessIdeologyOrganization>
{
};

struct CPopularitySlot : CPartySlot<kKeywordPopularity, &CCountry::AccessIdeologyPopularity>
{
};

template <typename TField>
void CCountryValueChange<TField>::Execute(bool forward)
{
    if (forward)
        m_remembered = TField::Get(*GetCountry());
    TField::Set(*GetCountry(), forward ? m_newValue : m_remembered);
}

template <typename TField>
void CCountryValueChange<TField>::WriteFields(CTokenWriter& writer)
{
    TField::Write(writer, m_newValue);
}

template class CCountryValueChange<CCapitalField>;
template class CCountryValueChange<CGovernmentField>;
template class CCountryValueChange<CIdeologyField>;
template class CCountryValueChange<CNationalUnityField>;
template class CCountryValueChange<COrderOfBattleField>;
template class CCountryValueChange<CDissentField>;
template class CCountryValueChange<COfficersField>;
template class CCountryValueChange<COfficerRatioField>;
template class CCountryValueChange<CThreatField>;
template class CCountryValueChange<CNukeField>;
template class CCountryValueChange<CExileStatusField>;
template class CCountryValueChange<CAlignmentField>;

template <typename TSlot>
void CCountrySlotChange<TSlot>::Execute(bool forward)
{
    if (forward)
        m_remembered = TSlot::Get(*GetCountry(), m_slot);
    TSlot::Set(*GetCountry(), m_slot, forward ? m_newValue : m_remembered);
}

template <typename TSlot>
void CCountrySlotChange<TSlot>::WriteFields(CTokenWriter& writer)
{
    TSlot::Write(writer, m_slot, m_newValue);
}

template class CCountrySlotChange<CCategorySlot>;
template class CCountrySlotChange<CTechnologySlot>;
template class CCountrySlotChange<CMinisterSlot>;
template class CCountrySlotChange<CLawSlot>;
template class CCountrySlotChange<COccupationSlot>;
template class CCountrySlotChange<COrganizationSlot>;
template class CCountrySlotChange<CPopularitySlot>;

void CNeutralityChange::Execute(bool forward)
{
    CCountry& country = *GetCountry();
    if (forward) {
        m_remembered = country.GetNeutrality();
        country.ChangeNeutrality(m_newValue - m_remembered);
    } else {
        country.ChangeNeutrality(m_remembered - m_newValue);
    }
}

void CNeutralityChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordNeutrality, m_newValue);
}

// A run that finds the country where the entry puts it changes nothing.
void CFactionJoin::Execute(bool forward)
{
    CCountry& country = *GetCountry();
    if (!forward) {
        if (m_remembered && country.GetFaction() != m_remembered)
            country.JoinFaction(m_remembered);
        return;
    }
    m_remembered = country.GetFaction();
    if (m_newValue->IsValid() && country.GetFaction() != m_newValue)
        country.JoinFaction(m_newValue);
}

void CFactionJoin::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordJoinFaction, m_newValue->GetTag());
}

void CFactionLeave::Execute(bool forward)
{
    CCountry& country = *GetCountry();
    if (forward) {
        m_remembered = country.GetFaction();
        country.LeaveFaction();
    } else if (m_remembered && m_remembered->IsValid() && country.GetFaction() != m_remembered) {
        country.JoinFaction(m_remembered);
    }
}

void CFactionLeave::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordLeaveFaction, m_named->GetTag());
}

void CFlagChange::Execute(bool forward)
{
    const bool global = m_key == kKeywordSetGlobalFlag || m_key == kKeywordClrGlobalFlag;
    const bool sets = m_key == kKeywordSetCountryFlag || m_key == kKeywordSetGlobalFlag;
    CFlags& flags = global ? GetCurrentGameState().GetFlags() : GetCountry()->GetFlags();
    if (sets == forward)
        flags.SetFlag(m_flag);
    else
        flags.ClrFlag(m_flag);
}

void CFlagChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(m_key, m_flag);
}

void CCountryDecisionChange::Execute(bool forward)
{
    if ((m_key == kKeywordDecision) == forward)
        GetCountry()->AddTakenDecision(m_decision);
    else
        GetCountry()->RemoveTakenDecision(m_decision);
}

void CCountryDecisionChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(m_key, m_decision);
}

// The null tag, which "XXX" gives, is no friend.
void CHistoricalFriendChange::Execute(bool forward)
{
    if (m_tag.IsNull())
        return;
    if (forward)
        GetCountry()->AddHistoricalFriend(m_tag);
    else
        GetCountry()->RemoveHistoricalFriend(m_tag);
}

void CHistoricalFriendChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordHistoricalFriend, m_tag.GetLetters());
}

// A leader active already is not listed twice, nor taken off going back.
void CLeaderChange::Execute(bool forward)
{
    CCountry& country = *GetCountry();
    if (!forward) {
        if (m_added)
            country.RemoveActiveLeader(m_leader);
        m_added = false;
    } else if (!country.GetActiveLeaders().Contains(m_leader)) {
        country.AddActiveLeader(m_leader);
        m_added = true;
    }
}

void CLeaderChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteObject(kKeywordLeader, *m_leader);
}

namespace
{

CString ReadName(CTokenReader& reader)
{
    CString name;
    reader.ReadString(name);
    return name;
}

CFixedPoint ReadFixed(CTokenReader& reader)
{
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    return value;
}

template <typename TEntry, typename TValue>
TEntry* MakeChange(CCountry* country, const TValue& value)
{
    auto* entry = new TEntry(country);
    entry->SetNewValue(value);
    return entry;
}

void LogValueError(const CString& text)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
}

} // namespace

void CCountryHistory::AddCapitalChange(const CKovDate& date, int province)
{
    AddDated(MakeChange<CCountryCapitalChange>(m_owner, province), date);
}

void CCountryHistory::AddGovernmentChange(const CKovDate& date, CGovernment* government)
{
    AddDated(MakeChange<CGovernmentChange>(m_owner, government), date);
}

void CCountryHistory::AddIdeologyChange(const CKovDate& date, CIdeology* ideology)
{
    AddDated(MakeChange<CIdeologyChange>(m_owner, ideology), date);
}

void CCountryHistory::AddNeutralityChange(const CKovDate& date, CFixedPoint neutrality)
{
    AddDated(MakeChange<CNeutralityChange>(m_owner, neutrality), date);
}

void CCountryHistory::AddFactionLeave(const CKovDate& date, CFaction* faction)
{
    AddDated(new CFactionLeave(m_owner, faction), date);
}

void CCountryHistory::AddLeaderChange(const CKovDate& date, CLeader* leader)
{
    AddDated(new CLeaderChange(m_owner, leader), date);
}

int CCountryHistory::GetFirstCapital(int fallback) const
{
    for (const auto* node = GetEntries().GetHead(); node; node = node->next) {
        if (node->value->GetToken() == kKeywordCapital)
            return static_cast<const CCountryCapitalChange*>(node->value)->GetNewValue();
    }
    return fallback;
}

void CCountryHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    if (ParseOwnKey(date, reader, key) || ParseFlag(date, reader, key) || ParseFaction(date, reader, key) ||
        ParseDecision(date, reader, key) || ParseNamedKey(date, reader))
        return;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().text
                                              << "'<==  for Country" << reader.GetFileName() << "\n";
    reader.SkipValue();
}

bool CCountryHistory::ParseOwnKey(const CKovDate& date, CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCapital: {
        int province = 0;
        reader.ReadInt(province);
        const CMap* map = GetMap();
        if (!map || !map->GetProvince(province)) {
            LogDataError(reader, "capital " + CString::FromInt(province) + ", which the map does not have, left out");
            return true;
        }
        AddDated(MakeChange<CCountryCapitalChange>(m_owner, province), date);
        return true;
    }
    case kKeywordGovernment: {
        const CString name = ReadName(reader);
        CGovernment* government = GetGovernmentByName(name);
        if (!government) {
            LogValueError("Unknown government " + name + " in " + m_owner->GetCountryTag().GetName());
            government = GetNullGovernment();
        }
        AddDated(MakeChange<CGovernmentChange>(m_owner, government), date);
        return true;
    }
    case kKeywordIdeology: {
        CIdeology* ideology = GetIdeologyDataBase().GetIdeologyByName(ReadName(reader));
        AddDated(MakeChange<CIdeologyChange>(m_owner, ideology ? ideology : GetNullIdeology()), date);
        return true;
    }
    case kKeywordOob:
        AddDated(MakeChange<COOBChange>(m_owner, ReadName(reader)), date);
        return true;
    case kKeywordHistoricalFriend:
        ParseHistoricalFriend(date, reader);
        return true;
    case kKeywordLeader:
        ParseLeader(date, reader);
        return true;
    default:
        return ParseValueKey(date, reader, key) || ParseBlockKey(date, reader, key);
    }
}

bool CCountryHistory::ParseValueKey(const CKovDate& date, CTokenReader& reader, int key)
{
    CHistoryEntry* entry = nullptr;
    switch (key) {
    case kKeywordNationalUnity:
        entry = MakeChange<CNationalUnityChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordNeutrality:
        entry = MakeChange<CNeutralityChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordDissent:
        entry = MakeChange<CDissentChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordOfficers:
        entry = MakeChange<COfficersChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordOfficersRatio:
        entry = MakeChange<COfficerRatioChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordThreat:
        entry = MakeChange<CThreatChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordNukes:
        entry = MakeChange<CNukeChange>(m_owner, ReadFixed(reader));
        break;
    case kKeywordGovernmentInExile: {
        bool exile = false;
        reader.ReadBool(exile);
        entry = MakeChange<CExileStatusChange>(m_owner, exile);
        break;
    }
    default:
        return false;
    }
    AddDated(entry, date);
    return true;
}

bool CCountryHistory::ParseBlockKey(const CKovDate& date, CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordAlignment: {
        int x = 0;
        int y = 0;
        reader.ReadPoint(x, y);
        AddDated(MakeChange<CAlignmentPosition>(m_owner, CAlignmentPoint{CFixedPoint(x), CFixedPoint(y)}), date);
        return true;
    }
    case kKeywordOrganization:
        ParseParties<COrganizationSlot>(date, reader);
        return true;
    case kKeywordPopularity:
        ParseParties<CPopularitySlot>(date, reader);
        return true;
    default:
        return false;
    }
}

template <typename TSlot>
void CCountryHistory::ParseParties(const CKovDate& date, CTokenReader& reader)
{
    ReadEachField(reader, [this, &date](CTokenReader& partyReader, int) {
        const CIdeology* party = GetIdeologyDataBase().GetIdeologyByName(CString(partyReader.GetKey().text));
        const CFixedPoint value = ReadFixed(partyReader);
        if (party && party->IsValid())
            AddDated(new CCountrySlotChange<TSlot>(m_owner, party, value), date);
    });
}

// "XXX" quietly names no country.
void CCountryHistory::ParseHistoricalFriend(const CKovDate& date, CTokenReader& reader)
{
    const CString letters = ReadName(reader);
    const CCountryTag tag = LookupCountryTag(letters);
    if (tag.IsNull() && !(letters == "XXX"))
        LogValueError("Unknown country tag for " + letters + " historical friend change for " +
                      m_owner->GetCountryTag().GetName());
    AddDated(new CHistoricalFriendChange(m_owner, tag), date);
}

// The leader joins the country's leaders, which own it; a block without a
// number gets the next one, unless the scenario numbers it later.
void CCountryHistory::ParseLeader(const CKovDate& date, CTokenReader& reader)
{
    auto leader = std::make_unique<CLeader>();
    if (!ReadBlockInto(reader, *leader))
        return;
    if (!leader->IsRegistered() && m_numbersLeaders)
        leader->AssignNewId();
    leader->SetCountryTag(m_owner->GetCountryTag());
    CLeader* added = leader.release();
    m_owner->AddLeader(added);
    AddDated(new CLeaderChange(m_owner, added), date);
}

bool CCountryHistory::ParseFlag(const CKovDate& date, CTokenReader& reader, int key)
{
    if (key != kKeywordSetCountryFlag && key != kKeywordClrCountryFlag && key != kKeywordSetGlobalFlag &&
        key != kKeywordClrGlobalFlag)
        return false;
    AddDated(new CFlagChange(m_owner, key, ReadName(reader)), date);
    return true;
}

bool CCountryHistory::ParseFaction(const CKovDate& date, CTokenReader& reader, int key)
{
    if (key != kKeywordJoinFaction && key != kKeywordLeaveFaction)
        return false;
    const CString name = ReadName(reader);
    CFaction* faction = GetIdeologyDataBase().GetFactionByName(name);
    if (!faction->IsValid())
        LogValueError("Unknown faction " + name + " for " + m_owner->GetCountryTag().GetName());
    if (key == kKeywordJoinFaction)
        AddDated(new CFactionJoin(m_owner, faction), date);
    else
        AddDated(new CFactionLeave(m_owner, faction), date);
    return true;
}

bool CCountryHistory::ParseDecision(const CKovDate& date, CTokenReader& reader, int key)
{
    if (key != kKeywordDecision && key != kKeywordRemoveDecision)
        return false;
    AddDated(new CCountryDecisionChange(m_owner, key, ReadName(reader)), date);
    return true;
}

// The key's text, looked up in a fixed order; the first kind that knows it
// decides.
bool CCountryHistory::ParseNamedKey(const CKovDate& date, CTokenReader& reader)
{
    const CString key(reader.GetKey().text);
    return ParseTechnology(date, reader, key) || ParsePolitics(date, reader, key);
}

bool CCountryHistory::ParseTechnology(const CKovDate& date, CTokenReader& reader, const CString& key)
{
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    if (const CTechnologyCategory* category = technologies.GetCategoryByName(key)) {
        AddDated(new CCategoryChange(m_owner, category, ReadFixed(reader)), date);
        return true;
    }
    if (const CTechnology* technology = technologies.GetTechnologyByName(key)) {
        int level = 0;
        reader.ReadInt(level);
        AddDated(new CTechnologyChange(m_owner, technology, level), date);
        return true;
    }
    return false;
}

// A minister by his number, a law of the group by its name, and the
// policy towards a country by the country's tag. A law of another group is
// no law of the group.
bool CCountryHistory::ParsePolitics(const CKovDate& date, CTokenReader& reader, const CString& key)
{
    const CGovernmentPosition* position = GetGovernmentPositionDataBase().GetByName(key);
    if (position && position->IsValid()) {
        unsigned int number = 0;
        reader.ReadUnsigned(number);
        CMinister* minister = FindMinister(number);
        // Only one of the country's own ministers, for a post he may hold.
        if (!minister || !m_owner->DefinesMinister(minister) || !minister->HasPosition(position)) {
            LogValueError("Unknown minister " + CString::FromUnsigned(number) + " in " +
                          m_owner->GetCountryTag().GetName());
            minister = GetNullMinister();
        }
        AddDated(new CMinisterChange(m_owner, position, minister), date);
        return true;
    }
    const CLawDataBase& laws = GetLawDataBase();
    if (const CLawGroup* group = laws.GetLawGroupByName(key)) {
        CLaw* law = laws.GetLawByName(ReadName(reader));
        AddDated(new CLawChange(m_owner, group, law && law->GetGroup() == group ? law : GetNullLaw()), date);
        return true;
    }
    COccupationPolicy* policy = FindOccupationPolicy(key);
    if (!policy || !policy->IsValid())
        return false;
    const CString letters = ReadName(reader);
    const CCountryTag tag = LookupCountryTag(letters);
    if (tag.IsNull())
        LogDataError(reader, "Unknown country tag " + letters + " for occupation policy " + key);
    AddDated(new COccupationChange(m_owner, tag, policy), date);
    return true;
}
