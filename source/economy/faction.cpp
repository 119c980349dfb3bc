/*
 * Keeps the factions of the ideology groups: who belongs to them, how far they have progressed,
 * and how both are saved and loaded. The same ReadField takes a faction's fixed data, such as tag
 * and rules, and the progress and members of a saved game. The tag has to be read first, because
 * its keyword id is what links a saved entry to its faction. The free functions at the end reach
 * the factions through the ideology database, where the shared null faction can stand in for a
 * group.
 */
#include "source/economy/faction.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"

namespace {

// Below this lead no faction counts as leading.
constexpr int kLeadingProgressRaw = 10;

} // namespace

CString CFactionModifier::GetName() const
{
    return m_faction.GetName();
}

// The modifier keeps a reference to this faction, which is still under construction here, and uses
// it only later for the name. A member-by-member copy of a faction would therefore carry a
// modifier that refers to the faction it was copied from.
CFaction::CFaction(CIdeologyGroup* group) : m_group(group), m_modifier(*this)
{
}

// Saves only what changes during play; the tag becomes the key of the block in WriteFactions.
// Members go out from head to tail, so the leader comes first.
void CFaction::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordProgress, m_progress);
    for (const auto* node = m_members.GetHead(); node; node = node->next)
        writer.WriteString(kKeywordCountry, node->value.GetString());
}

void CFaction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordTag:
        reader.ReadString(m_tag);
        // FindFactionByKeyword compares this id and WriteFactions writes under it; while it is -1
        // the faction is not saved.
        m_tagKeywordId = GetOrAddKeywordId(m_tag);
        return;
    case kKeywordIcon:
        reader.ReadInt(m_icon);
        return;
    case kKeywordCountry:
        ReadMember(reader);
        return;
    case kKeywordProgress:
        reader.ReadFixedPoint(m_progress);
        return;
    case kKeywordNeutrality:
        reader.ReadFixedPoint(m_neutrality);
        // A negative neutrality in the data is raised to 0.
        m_neutrality = std::max(m_neutrality, CFixedPoint());
        return;
    case kKeywordInfluence:
        reader.ReadString(m_influence);
        return;
    case kKeywordRule:
        if (ExpectBlock(reader))
            reader.ReadObject(&m_rules);
        return;
    case kKeywordModifier:
        if (ExpectBlock(reader))
            reader.ReadObject(&m_modifier);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

// A country joins through its own operation, which leaves its old faction
// first; one not yet in the game, or already a member, is only listed. A
// save only being checked leaves the countries as they are, and the load
// reports a member that names none.
void CFaction::ReadMember(CTokenReader& reader)
{
    if (IsCheckingSaveGame())
        return;
    const CCountryTag country = LookupCountryTag(reader.GetValue().text);
    if (country.IsNull()) {
        LogDataError(reader, "faction '" + m_tag + "' names no country '" + reader.GetValue().text + "'");
        return;
    }
    CCountry* member = CountryOf(country);
    if (member && member->GetFaction() != this)
        member->JoinFaction(this);
    else
        AddMember(country, false);
}

CString CFaction::GetName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_tag);
}

CCountryTag CFaction::GetFactionLeader() const
{
    return m_members.IsEmpty() ? kNullCountryTag : m_members.GetHeadData();
}

CStaticModifier* CFaction::GetInfluenceModifier() const
{
    return GetStaticModifierDataBase().GetModifier(m_influence);
}

CString CFaction::GetAlignTowardsKey() const
{
    return "align_towards_" + m_tag;
}

CString CFaction::GetDetailsText() const
{
    return m_rules.GetDescription() + "\n" + m_modifier.GetDescription();
}

// The division comes first and keeps three decimals, so the result moves in steps of 0.1: a
// progress of 1 out of 3 gives 0.333 and then 33.3.
CFixedPoint CFaction::GetProgressPercent(CFixedPoint total) const
{
    const CFixedPoint share = total.GetRaw() == 0 ? m_progress : m_progress / total;
    return share * CFixedPoint(100);
}

CFixedPoint CFaction::GetProgressPercent() const
{
    return GetProgressPercent(GetMapPointsTotal());
}

CFixedPoint CFaction::GetNormalizedProgress() const
{
    // Starts below any threshold, so that with no valid faction the check after the loop answers 0
    // and nothing is divided by -1.
    CFixedPoint best(-1);
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CFaction* faction = ideologies.GetGroupByIndex(index)->GetFaction();
        if (faction->IsValid())
            best = std::max(best, faction->GetProgress());
    }
    if (best.GetRaw() < kLeadingProgressRaw)
        return CFixedPoint();
    // With a leader at 50, a faction at 40 gets 0.8 and the leader itself 1.
    return m_progress / best;
}

CString CFaction::GetProgressText() const
{
    // Computed once and passed on, since GetMapPointsTotal walks all provinces on each call.
    const CFixedPoint total = GetMapPointsTotal();
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "FACTION_PROGRESS_DESC");
    text.AddString("PERCENT", CString::FromFixedPointDecimals(GetProgressPercent(total), 2));
    text.AddString("OUR", CString::FromFixedPointDecimals(m_progress, 0));
    text.AddString("TOTAL", CString::FromFixedPointDecimals(total, 0));
    text.AddString("WHO", GetName());
    return text.GetString(GetSettings()->GetGuiBlock());
}

// Because a listed country is left alone, atHead does not turn an existing member into the leader;
// it has to be removed and added again.
void CFaction::AddMember(const CCountryTag& country, bool atHead)
{
    if (m_members.Contains(country))
        return;
    if (atHead)
        m_members.AddHead(country);
    else
        m_members.AddTail(country);
    m_changed = true;
}

void CFaction::RemoveMember(const CCountryTag& country)
{
    m_members.Remove(country);
    m_changed = true;
}

// Progress counts points held by members, so it goes back to 0 together with the list.
void CFaction::ClearMembers()
{
    m_members.RemoveAll();
    m_progress = CFixedPoint();
}

// Reading the flag clears it, so only the first caller after a change learns of it.
bool CFaction::TakeMembersChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

// It reads no tag, so its keyword id stays -1, and being invalid it is passed over by the keyword
// search, the leading progress and the saving.
CNullFaction::CNullFaction() : CFaction(GetNullIdeologyGroup())
{
}

CFaction* GetNullFaction()
{
    // A single object gives a single address, which lets GetFactionList recognise the null faction
    // by pointer.
    static CNullFaction nullFaction;
    return &nullFaction;
}

CFixedPoint GetMapPointsTotal()
{
    const CCurrentGameState& state = GetCurrentGameState();
    CFixedPoint total;
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        // Ids without a province are skipped.
        if (const CProvince* province = state.GetProvince(id))
            total += CFixedPoint(province->GetVictoryPoints());
    }
    return total;
}

namespace {

// Calls the function once per group, not once per faction, so a faction shared by several groups
// is met repeatedly. Callers must bear that, as the clearing functions do by setting the same
// values again. The faction pointer is not tested, so every group has to supply one.
template <typename TFunction>
void ForEachFaction(TFunction&& function)
{
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index)
        function(*ideologies.GetGroupByIndex(index)->GetFaction());
}

// The first match in group order wins, and the null faction is never returned.
CFaction* FindFactionByKeyword(int keywordId)
{
    CFaction* found = nullptr;
    ForEachFaction([&](CFaction& faction) {
        if (!found && faction.IsValid() && faction.GetTagKeywordId() == keywordId)
            found = &faction;
    });
    return found;
}

// The game state's "faction" block. A save only being checked is read into
// a copy of each faction, so that the running game's stay as they are.
class CFactionBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        CFaction* faction = FindFactionByKeyword(key);
        if (!faction) {
            LogDataError(reader, CString("saved faction '") + reader.GetKey().text + "' is unknown");
            // The unknown entry's value must be consumed, or the reader would take its contents
            // for further faction keys.
            reader.SkipValue();
        } else if (ExpectBlock(reader)) {
            ReadInto(reader, *faction);
        }
    }

private:
    static void ReadInto(CTokenReader& reader, CFaction& faction)
    {
        if (!IsCheckingSaveGame()) {
            reader.ReadObject(&faction);
            return;
        }
        // Built from the group alone, without tag or rules, and dropped with everything read into
        // it when the function ends.
        CFaction copy(faction.GetIdeologyGroup());
        reader.ReadObject(&copy);
    }
};

} // namespace

std::vector<CFaction*> GetFactionList()
{
    // With the null faction already in the list, groups that share it add nothing, and the others
    // keep their group order.
    std::vector<CFaction*> factions{GetNullFaction()};
    ForEachFaction([&](CFaction& faction) {
        if (std::find(factions.begin(), factions.end(), &faction) == factions.end())
            factions.push_back(&faction);
    });
    return factions;
}

void ClearFactionProgress()
{
    ForEachFaction([](CFaction& faction) { faction.SetProgress(CFixedPoint()); });
}

void ClearFactionMembers()
{
    ForEachFaction([](CFaction& faction) { faction.ClearMembers(); });
}

void WriteFactions(CTokenWriter& writer)
{
    ForEachFaction([&](CFaction& faction) {
        // Without a keyword id there is no key to write the block under.
        if (faction.IsValid() && faction.GetTagKeywordId() >= 0)
            writer.WriteObject(faction.GetTagKeywordId(), faction);
    });
}

// The block object is only a dispatcher; the values land in the factions themselves. Loading adds
// to the member lists without emptying them first, so members listed earlier remain.
void ReadFactions(CTokenReader& reader)
{
    CFactionBlock block;
    reader.ReadObject(&block);
}
