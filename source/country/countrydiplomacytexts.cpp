#include <algorithm>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/namelists.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"

namespace
{

// The kinds of standing of the summary after the wars, in its order: the
// key of each line and whether the other country belongs on it, from this
// country's record towards it (own) and its record towards this country
// (theirs).
struct CStandingKind
{
    const char* key;
    bool (*holds)(const CDiplomacyStatus& own, const CDiplomacyStatus& theirs, const CCountryTag& self);
};

bool HasEmbargoImposedBy(const CDiplomacyStatus& own, const CCountryTag& imposer)
{
    const CRelation* embargo = own.GetSlot(kSlotEmbargo);
    return embargo != nullptr && embargo->GetFirst() == imposer;
}

const CStandingKind kStandingKinds[] = {
    {"TRUCEWITH", [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.HasTruce(); }},
    {"INFLUENCEFROM",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsBeingInfluenced(); }},
    {"ALIGNINGTOWARDS",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsAligning(); }},
    {"NAPWITH", [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.HasNap(); }},
    {"ALLIEDWITH",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.HasAlliance(); }},
    {"LEADVASSAL",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsOverlord(); }},
    {"AMVASSAL", [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsVassal(); }},
    {"HASCBON",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.HasCasusBelli(); }},
    {"GUARANTEED",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsGuaranteed(); }},
    {"GUARANTING",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.IsGuaranting(); }},
    {"CD_ISEMBARGOED",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) {
         return HasEmbargoImposedBy(own, own.GetTarget());
     }},
    {"CD_ISEMBARGOING",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag& self) {
         return HasEmbargoImposedBy(own, self);
     }},
    {"CD_GIVESACCESS",
     [](const CDiplomacyStatus&, const CDiplomacyStatus& theirs, const CCountryTag&) {
         return theirs.HasMilitaryAccess();
     }},
    {"CD_HASACCESS",
     [](const CDiplomacyStatus& own, const CDiplomacyStatus&, const CCountryTag&) { return own.HasMilitaryAccess(); }},
    {"CD_DEBT",
     [](const CDiplomacyStatus&, const CDiplomacyStatus& theirs, const CCountryTag&) { return theirs.AllowDebts(); }},
};

constexpr int kStandingKindCount = sizeof kStandingKinds / sizeof kStandingKinds[0];

// The side of the war that the country fights; its first country leads it.
const CList<CCountryTag>& OpposingSide(const CWar& war, const CCountryTag& tag)
{
    return war.IsAttacker(tag) ? war.GetDefenders() : war.GetAttackers();
}

// The countries that own land: the summary names no other.
CList<CCountryTag> WithLand(const CList<CCountryTag>& tags)
{
    CList<CCountryTag> kept;
    for (const auto* node = tags.GetHead(); node; node = node->next) {
        const CCountry* country = node->value.GetCountry();
        if (country != nullptr && country->Exists())
            kept.AddTail(node->value);
    }
    return kept;
}

CString ListLine(const char* key, const CList<CCountryTag>& tags, const CList<CCountryTag>* marked)
{
    CString list;
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key, "LIST",
                            FormatCountryNameList(list, tags, marked));
}

} // namespace

std::vector<CString> CCountry::GetDiplomacyTooltip() const
{
    std::vector<const CWar*> wars;
    CList<CCountryTag> listed[kStandingKindCount];
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        const CDiplomacyStatus* own = other && other->Exists() ? GetRelation(other->m_tag) : nullptr;
        const CDiplomacyStatus* theirs = own ? other->GetRelation(m_tag) : nullptr;
        if (theirs == nullptr)
            continue;
        const CWar* war = own->GetWar();
        if (war != nullptr && std::find(wars.begin(), wars.end(), war) == wars.end())
            wars.push_back(war);
        for (int kind = 0; kind < kStandingKindCount; ++kind) {
            if (kStandingKinds[kind].holds(*own, *theirs, m_tag))
                listed[kind].AddTail(other->m_tag);
        }
    }
    CList<CCountryTag> leaders;
    for (const CWar* war : wars) {
        const CList<CCountryTag>& side = OpposingSide(*war, m_tag);
        if (!side.IsEmpty())
            leaders.AddTail(side.GetHead()->value);
    }
    std::vector<CString> lines;
    for (const CWar* war : wars)
        lines.push_back(ListLine("ATWARWITH", WithLand(OpposingSide(*war, m_tag)), &leaders));
    for (int kind = 0; kind < kStandingKindCount; ++kind) {
        if (!listed[kind].IsEmpty())
            lines.push_back(ListLine(kStandingKinds[kind].key, listed[kind], nullptr));
    }
    if (m_activeMission.HasMission())
        lines.push_back(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ON_MISSION") + "'" +
                        m_activeMission.GetName() + "'");
    return lines;
}

CString CCountry::GetDiplomacyStatusText() const
{
    CString text;
    bool white = true;
    for (const CString& line : GetDiplomacyTooltip()) {
        text += CString(white ? kColourEnd : kColourNeutral) + line + "\n";
        white = !white;
    }
    return text;
}

CString& CCountry::GetRelationChangeTooltip(CString& out, const CCountryTag& otherTag) const
{
    out = CString();
    const CDiplomacyStatus* relation = GetRelation(otherTag);
    const CCountry* other = GetCurrentGameState().GetCountryByIndex(otherTag.GetIndex());
    if (relation == nullptr || other == nullptr)
        return out;
    if (relation->GetValue() > CFixedPoint(100) && GetRelationDrift(otherTag.GetIndex()) >= CFixedPoint()) {
        out = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RELATION_CAPPED");
        return out;
    }
    for (const CRelationDriftLine& line : GetRelationDriftLines(*other, *relation))
        FormatRelationChangeLine(out, line.value, line.key);
    return out;
}
