/*
 * Loads groups of ideologies, with their factions, and answers lookups by key, tag or index. Load
 * reads one group at a time; the group creates its ideologies and its faction while it is read,
 * and AddGroup then passes the ideologies on to the database. Index 0 belongs to the null ideology
 * and the null group, so real entries start at 1. FinishGroups has to run last, since reading a
 * faction registers a new modifier type that the modifiers of all factions must make room for.
 */
#include "source/economy/ideology.h"

#include <cstdint>
#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/economy/faction.h"
#include "source/modifiers/modifiertype.h"

namespace {

CProcessHolder<CNullIdeologyGroup> g_nullGroup;
std::unique_ptr<CIdeologyDataBase> g_ideologyDataBase;
// The index of the next ideology read, across all groups of a file.
int g_nextIdeologyIndex = 1;

CString LocalisedText(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// Adds the modifier type through which countries resist the faction's pull.
int RegisterSusceptibility(const CFaction& faction)
{
    const CString key = "suseptibility_" + faction.GetTag();
    // The count before registration is the index of the type about to be added: with 40 types
    // present, the new one gets 40.
    const int index = GetModifierTypeCount();
    RegisterModifierDefinition(
        new CModifierDefinition(key.GetCharPtr(), GetOrAddKeywordId(key), index, true, true));
    return index;
}

} // namespace

CIdeology::CIdeology(CIdeologyGroup* group, const CString& key, int index)
    : CPoliticalItem(key, index), m_group(group)
{
}

void CIdeology::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordColor)
        CPoliticalItem::ReadField(reader, key);
    else if (ExpectBlock(reader))
        reader.ReadObject(&m_color);
}

CString CIdeology::GetFullName(const CCountryTag& country) const
{
    const CString name = GetLocalisedName();
    const CString countryName = GetCountryName(country);
    // A country without a name of its own for the ideology would otherwise show the same name
    // twice, once in brackets.
    if (countryName == name)
        return name;
    return countryName + " (" + name + ")";
}

CNullIdeology::CNullIdeology() : CIdeology(GetNullIdeologyGroup(), "noIdeology", 0)
{
}

// The name is looked up through the member m_key, because the parameter has been moved from by
// then. This relies on m_key being declared before m_name.
CIdeologyGroup::CIdeologyGroup(CString key, int index)
    : m_key(std::move(key)), m_name(LocalisedText(m_key)), m_index(index)
{
}

// Makes no text lookup and leaves the index at 0, which suits the null group.
CIdeologyGroup::CIdeologyGroup(CString key) : m_key(std::move(key))
{
}

// Defined here because destroying the unique_ptr needs the complete CFaction, which the header
// only declares.
CIdeologyGroup::~CIdeologyGroup() = default;

void CIdeologyGroup::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordPosition) {
        reader.ReadPoint(m_x, m_y);
        return;
    }
    if (!ExpectBlock(reader))
        return;
    if (key == kKeywordFaction) {
        ReadFaction(reader);
        return;
    }
    // Every block that is not the faction counts as an ideology, under whatever name it has. The
    // counter runs on from group to group, so two groups of three ideologies get 1 to 3 and 4 to
    // 6.
    auto* ideology = new CIdeology(this, reader.GetKey().text, g_nextIdeologyIndex++);
    reader.ReadObject(ideology);
    m_ideologies.AddTail(ideology);
}

// A second faction block replaces the first, which would otherwise be lost.
void CIdeologyGroup::ReadFaction(CTokenReader& reader)
{
    if (m_faction)
        LogDataError(reader, "second faction in ideology group '" + m_key + "' replaces the first");
    m_faction = std::make_unique<CFaction>(this);
    reader.ReadObject(m_faction.get());
    // Registration comes after the block is read because the modifier key is built from the
    // faction's tag.
    m_faction->SetSusceptibilityType(RegisterSusceptibility(*m_faction));
}

CFaction* CIdeologyGroup::GetFaction() const
{
    // Callers can use the result without a null check, as the shared null faction stands in.
    return m_faction ? m_faction.get() : GetNullFaction();
}

CNullIdeologyGroup::CNullIdeologyGroup() : CIdeologyGroup("noIdeologygroup")
{
}

CNullIdeologyGroup* GetNullIdeologyGroup()
{
    return &g_nullGroup.Get();
}

void DestroyNullIdeologyGroup()
{
    g_nullGroup.Release();
}

CIdeology* GetNullIdeology()
{
    static CNullIdeology nullIdeology;
    return &nullIdeology;
}

CIdeologyDataBase::CIdeologyDataBase()
    : m_democracy(GetNullIdeologyGroup()), m_fascism(GetNullIdeologyGroup()), m_communism(GetNullIdeologyGroup())
{
}

CIdeologyDataBase::~CIdeologyDataBase()
{
    // Starts at 1 because entry 0 is the shared null group, which g_nullGroup owns. In a database
    // that was never loaded the loop does not run.
    for (int index = 1; index < m_groups.GetSize(); ++index)
        delete m_groups.GetAt(index);
}

void CIdeologyDataBase::Load(CTokenReader& reader)
{
    // The null entries go in first, so the first group read gets index 1 from GetSize. Call this
    // once per database: a second call would add the null entries again and restart the ideology
    // numbers at 1.
    AddItem(GetNullIdeology());
    m_groups.Add(GetNullIdeologyGroup());
    g_nextIdeologyIndex = 1;
    while (NextBlockEntry(reader)) {
        auto* group = new CIdeologyGroup(reader.GetKey().text, m_groups.GetSize());
        reader.ReadObject(group);
        AddGroup(group);
    }
    LogIdeologies();
    FinishGroups();
}

void CIdeologyDataBase::AddGroup(CIdeologyGroup* group)
{
    const CString& key = group->GetKey();
    // When a key occurs twice the later group takes the slot, whereas GetIdeologyGroupByName
    // returns the earlier one.
    if (key == "fascism")
        m_fascism = group;
    else if (key == "democracy")
        m_democracy = group;
    else if (key == "communism")
        m_communism = group;
    m_groups.Add(group);
    // Ideologies are added in the order they were read, the same order in which they were
    // numbered.
    for (const auto* node = group->GetIdeologies().GetHead(); node; node = node->next)
        AddItem(node->value);
}

void CIdeologyDataBase::LogIdeologies() const
{
    for (int index = 0; index < GetCount(); ++index) {
        const CIdeology* ideology = GetByIndex(index);
        LogPoliticalItem("Ideology", index, ideology->GetKey(), ideology->GetLocalisedName(),
                         " group = " + ideology->GetGroup()->GetName());
    }
}

// The factions' modifiers learn the susceptibility types added while loading.
// The sums are wide: positions may hold any 32-bit value.
void CIdeologyDataBase::FinishGroups()
{
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    int count = 0;
    for (CIdeologyGroup* group : m_groups) {
        // The null group is left out of the mean, as its point of 0, 0 would pull the centre
        // towards the origin.
        if (group->IsValid()) {
            sumX += group->GetX();
            sumY += group->GetY();
            ++count;
        }
        // Groups without a faction all reach the shared null faction, so it can be grown several
        // times in one pass.
        group->GetFaction()->GrowModifier();
    }
    // The division truncates towards 0: x values 10, 20 and 25 sum to 55 and give 18.
    m_centreX = count == 0 ? -1 : static_cast<int>(sumX / count);
    m_centreY = count == 0 ? -1 : static_cast<int>(sumY / count);
}

CIdeologyGroup* CIdeologyDataBase::GetIdeologyGroupByName(const CString& key) const
{
    for (CIdeologyGroup* group : m_groups) {
        if (group->GetKey() == key)
            return group;
    }
    return nullptr;
}

CFaction* CIdeologyDataBase::GetFactionByName(const CString& name) const
{
    for (const CIdeologyGroup* group : m_groups) {
        if (group->GetFaction()->GetTag() == name)
            return group->GetFaction();
    }
    return GetNullFaction();
}

CIdeologyDataBase& GetIdeologyDataBase()
{
    if (!g_ideologyDataBase)
        g_ideologyDataBase = std::make_unique<CIdeologyDataBase>();
    return *g_ideologyDataBase;
}

void DestroyIdeologyDataBase()
{
    g_ideologyDataBase.reset();
}

int GetDataBaseCount(const CIdeologyDataBase& dataBase)
{
    return dataBase.GetCount();
}

void LoadIdeologies(std::unique_ptr<CTokenReader> reader)
{
    GetIdeologyDataBase().Load(*reader);
}
