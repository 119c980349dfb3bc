/*
 * Tests and describes the diplomatic standing of the scope's own country: its state, its counts,
 * the threat from its neighbours and its faction. Plain yes/no and count keywords are rows of two
 * tables, each row pairing a reader function with its text keys, and one trigger class per table
 * serves all its rows. The factory finds the row by class name and builds the trigger on it. The
 * remaining triggers have logic of their own and are not made by that factory.
 */
#include "source/script/countrystandingtriggers.h"

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/token.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

bool IsInFaction(const CCountry& country)
{
    // The faction pointer is used unchecked here and below, so a country outside any faction must
    // still return an object, one whose IsValid() is false.
    return country.GetFaction()->IsValid();
}

int CountFactionMembers(const CCountry& country)
{
    const CFaction& faction = *country.GetFaction();
    return faction.IsValid() ? faction.GetNumberOfMembers() : 0;
}

// Triggers keep a reference to their row, so the rows must outlive them; static storage sees to
// that. The lambdas capture nothing, which lets them convert to the plain function pointer in the
// row.
constexpr CStandingStateKeyword kStateKeywords[] = {
    {"CAtWarTrigger", [](const CCountry& country) { return country.IsAtWar(); }, "ATWAR", "ATPEACE", true},
    {"CIsSubjectTrigger", [](const CCountry& country) { return country.IsSubject(); }, "IS_SUBJECT",
     "IS_NOT_SUBJECT", true},
    {"CCanCreateVassalsTrigger", [](const CCountry& country) { return !country.GetPossiblePuppets().IsEmpty(); },
     "CAN_CREATE_VASSAL", "CANT_CREATE_VASSAL", true},
    {"CIsInAnyFactionTrigger", IsInFaction, "IS_IN_FACTION_TRIGGER", "IS_NOT_IN_FACTION_TRIGGER", false},
};

constexpr CStandingCountKeyword kCountKeywords[] = {
    {"CNumOfAlliesTrigger", [](const CCountry& country) { return country.GetNumOfAllies(); },
     "HAVE_MORE_ALLIES_THAN", "HAVE_LESS_ALLIES_THAN", false},
    {"CNumOfVassalsTrigger", [](const CCountry& country) { return country.GetNumOfVassals(); },
     "HAVE_MORE_VASSALS_THAN", "HAVE_LESS_VASSALS_THAN", false},
    {"CNumInFactionTrigger", CountFactionMembers, "IS_NUM_IN_FACTION_TRIGGER", "IS_BELOW_NUM_IN_FACTION_TRIGGER",
     true},
};

} // namespace

bool CStandingStateTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // The reader runs only with a country, so a missing one fails for "no" as well as for "yes".
    return country && m_keyword.read(*country) == m_value;
}

CString CStandingStateTrigger::GetDescription(CEventScope&, bool negated, int)
{
    // Negation and a "no" value cancel out: negated with value false shows the key for the state
    // holding, as does not negated with value true.
    const CString text = GetScriptText(negated != m_value ? m_keyword.key : m_keyword.notKey);
    return m_keyword.endsLine ? text + "\n" : text;
}

bool CStandingCountTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // The bound is included: a value of 3 holds for a count of 3 and fails for 2.
    return country && m_keyword.read(*country) >= m_value;
}

CString CStandingCountTrigger::GetDescription(CEventScope&, bool negated, int)
{
    // The count is put either behind the text, highlighted and with a line break, or into the text
    // as VAL, as the row's asVariable says.
    const char* key = negated ? m_keyword.negatedKey : m_keyword.key;
    if (!m_keyword.asVariable)
        return GetScriptText(key) + Highlighted(CString::FromInt(m_value)) + "\n";
    CInternationalizedText text = GetScriptTemplate(key);
    text.AddString("VAL", CString::FromInt(m_value));
    return RenderScriptText(text);
}

bool CIsThreatendTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = CountryOf(scope.GetOwnCountry());
    if (country == nullptr)
        return false;
    // One neighbour at or above the value is enough, so the walk stops at the first. Without
    // neighbours the result is false.
    for (const auto* node = country->GetNeighbours().GetHead(); node; node = node->next) {
        const CDiplomacyStatus* status = country->GetRelation(node->value);
        // A neighbour without a relation record is passed over rather than ending the search.
        if (status && status->GetThreat() >= m_value)
            return true;
    }
    return false;
}

CString CIsThreatendTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = GetScriptTemplate(negated ? "IS_NOT_THREATEND_TRIGGER" : "IS_THREATEND_TRIGGER");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("VALUE", CString::FromFixedPoint(m_value));
    return RenderScriptText(text);
}

bool CFactionProgressTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return country && country->GetFaction()->GetProgressPercent() >= m_value;
}

CString CFactionProgressTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // Without a country the null faction stands in, so that the text still has a faction to name.
    const CFaction& faction = country ? *country->GetFaction() : *GetNullFaction();
    CInternationalizedText text =
        GetScriptTemplate(negated ? "FACTION_PROGRESS_IS_NOT_TRIGGER" : "FACTION_PROGRESS_IS_ATLEAST_TRIGGER");
    text.AddString("FACTION", faction.GetName());
    text.AddString("VALUE", CString::FromFixedPoint(m_value) + "%");
    return RenderScriptText(text);
}

void CFactionTrigger::HandleValue(const CToken& value)
{
    CFaction* faction = GetIdeologyDataBase().GetFactionByName(value.text);
    // An unknown name is stored as the null faction, which keeps it apart from nullptr, the state
    // before any value is read.
    m_faction = faction ? faction : GetNullFaction();
}

bool CFactionTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // Factions are compared by address, not by name. A trigger that was given no value fails.
    return country && m_faction && country->GetFaction() == m_faction;
}

CString CFactionTrigger::GetDescription(CEventScope&, bool negated, int)
{
    CInternationalizedText text =
        GetScriptTemplate(negated ? "IS_NOT_MEMBER_OF_FACTION_TRIGGER" : "IS_MEMBER_OF_FACTION_TRIGGER");
    text.AddString("FACTION", (m_faction ? m_faction : GetNullFaction())->GetName());
    return RenderScriptText(text);
}

CTrigger* MakeCountryStandingTrigger(const char* className)
{
    // States are searched before counts, so a class name in both tables would yield a state
    // trigger. The caller receives a newly allocated object.
    if (const CStandingStateKeyword* keyword = FindRowOfClass(kStateKeywords, className))
        return new CStandingStateTrigger(*keyword);
    if (const CStandingCountKeyword* keyword = FindRowOfClass(kCountKeywords, className))
        return new CStandingCountTrigger(*keyword);
    return nullptr;
}
