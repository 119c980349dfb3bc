#include "source/country/countryhistory.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"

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

struct CNationalUnityField
{
    using TValue = CFixedPoint;
    static constexpr int kKey = kKeywordNationalUnity;
    static CFixedPoint Get(const CCountry& country) { return country.GetNationalUnity(); }
    static void Set(CCountry& country, CFixedPoint unity) { country.SetNationalUnity(unity); }
    static void Write(CTokenWriter& writer, CFixedPoint unity) { writer.WriteFixedPoint(kKey, unity); }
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

void CCategoryChange::Execute(bool forward)
{
    CCountry& country = *GetCountry();
    if (forward)
        m_remembered = country.GetAbility(*m_category);
    country.AddAbility(*m_category, (forward ? m_newValue : m_remembered) - country.GetAbility(*m_category));
}

void CCategoryChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPointNamed(m_category->GetKey(), m_newValue);
}

void CTechnologyChange::Execute(bool forward)
{
    CTechnologyStatus& status = GetCountry()->GetTechnologyStatus();
    if (forward)
        m_remembered = status.GetLevel(*m_technology);
    status.SetLevel(*m_technology, forward ? m_newValue : m_remembered);
}

void CTechnologyChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteUnsignedNamed(m_technology->GetKey(), static_cast<unsigned int>(m_newValue));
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
        ParseDecision(date, reader, key) || ParseTechnology(date, reader))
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
    case kKeywordNationalUnity:
        AddDated(MakeChange<CNationalUnityChange>(m_owner, ReadFixed(reader)), date);
        return true;
    case kKeywordNeutrality:
        AddDated(MakeChange<CNeutralityChange>(m_owner, ReadFixed(reader)), date);
        return true;
    case kKeywordOob:
        AddDated(MakeChange<COOBChange>(m_owner, ReadName(reader)), date);
        return true;
    default:
        return false;
    }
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

// A key that is both a category and a technology is a category.
bool CCountryHistory::ParseTechnology(const CKovDate& date, CTokenReader& reader)
{
    const CString key(reader.GetKey().text);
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
