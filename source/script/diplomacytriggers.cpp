/*
 * Tests script conditions on how the scope's own country stands towards another, words them for
 * display and, for some, turns them into weighted AI goals. A link condition is driven by a
 * keyword row: the shared class finds the other country the way the row asks, then calls the row's
 * test. The threat and relation conditions compare a number in the status record instead, and the
 * last one counts owned provinces. Values must be parsed first, since tests, lines and goals read
 * what parsing stored. IsTrue knows nothing of negation; that flag only picks texts and steers
 * goals.
 */
#include "source/script/diplomacytriggers.h"

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

// Raw fixed-point units in one whole point, so a script value of 25 is compared as 25000.
constexpr int kScale = 1000;

// The status method is a template argument, so each instantiation is a plain function whose
// address fits a row's test pointer. Without a status record towards the target the link counts as
// absent.
template <bool (CDiplomacyStatus::*TTest)() const>
bool HasInStatus(const CCountry& country, const CCountryTag& target)
{
    const CDiplomacyStatus* status = country.GetRelation(target);
    return status && (status->*TTest)();
}

bool IsEnemyOf(const CCountry& country, const CCountryTag& target)
{
    return country.IsEnemy(target);
}

bool IsVassalOf(const CCountry& country, const CCountryTag& target)
{
    // An independent country fails here before its overlord is compared.
    return country.IsSubject() && country.GetOverlord() == target;
}

// The question is put to the other country, so its tag must first lead to a country; if it leads
// to none, the answer is false.
bool IsNeighbourOf(const CCountry& country, const CCountryTag& target)
{
    const CCountry* other = CountryOf(target);
    return other && other->IsNeighbour(country.GetCountryTag());
}

// The scope's country is the would-be overlord here and the target the vassal, the reverse of
// IsVassalOf.
bool IsPossibleVassalOf(const CCountry& country, const CCountryTag& target)
{
    return country.GetPossiblePuppets().Contains(target);
}

// This row and the next two stay out of the table below because classes with AI goals pass them to
// their own constructors. The trigger keeps a reference to its row, so a row must have static
// lifetime.
constexpr CCountryLinkKeyword kWarWith{"CWarWithTrigger", IsEnemyOf, kTargetStandard, "IS_AT_WAR_WITH",
                                       "IS_AT_PEACE_WITH", kLineKeyThenTarget};
constexpr CCountryLinkKeyword kAllianceWith{"CAllianceWithTrigger", HasInStatus<&CDiplomacyStatus::HasAlliance>,
                                            kTargetStandard, "HAVE_ALLIANCE_WITH", "HAVE_N0T_ALLIANCE_WITH",
                                            kLineKeyThenTarget};
constexpr CCountryLinkKeyword kVassalOf{"CVassalOfTrigger", IsVassalOf, kTargetStandard, "IS_VASSAL_OF",
                                        "IS_NOT_VASSAL_OF", kLineKeyThenTarget};

// The links without goals of their own.
constexpr CCountryLinkKeyword kCountryLinkKeywords[] = {
    {"CTruceWithTrigger", HasInStatus<&CDiplomacyStatus::HasTruce>, kTargetStandard, "HAS_TRUCE_WITH",
     "HAS_NO_TRUCE_WITH", kLineKeyThenTarget},
    {"CGuaranteeTrigger", HasInStatus<&CDiplomacyStatus::IsGuaranting>, kTargetStandard, "IS_GUARANTEEING_TRIGGER",
     "IS_NOT_GUARANTEEING_TRIGGER", kLineBothVariables},
    {"CNonAgggressionPactTrigger", HasInStatus<&CDiplomacyStatus::HasNap>, kTargetStandard,
     "NON_AGGRESSION_PACT_WITH_TRIGGER", "NO_NON_AGGRESSION_PACT_WITH", kLineBothVariables},
    {"CGrantsMilitaryAccessTrigger", HasInStatus<&CDiplomacyStatus::HasMilitaryAccess>, kTargetStandard,
     "MILITARY_ACCESS_WITH_TRIGGER", "NO_MILITARY_ACCESS_WITH_TRIGGER", kLineBothVariables},
    {"CCasusBelliTrigger", HasInStatus<&CDiplomacyStatus::HasCasusBelli>, kTargetDirect, "HAVE_CASUS_BELLI_AGAINST",
     "HAVE_NOT_CASUS_BELLI_AGAINST", kLineKeyThenTarget},
    {"CNeighbourTrigger", IsNeighbourOf, kTargetDirect, "IS_NEIGHBOUR_WITH", "IS_NOT_NEIGHBOUR_WITH",
     kLineKeyThenTarget},
    {"CIsPossibleVassalTrigger", IsPossibleVassalOf, kTargetLiteral, "IS_A_POSSIBLE_VASSAL",
     "IS_NOT_A_POSSIBLE_VASSAL", kLineTargetThenKey},
};

// The key's text with the two countries' names.
CString RenderWithCountries(const char* key, const CEventScope& scope, const CCountryTag& target)
{
    CInternationalizedText text = GetScriptTemplate(key);
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("TARGET_COUNTRY", target.GetName());
    return RenderScriptText(text);
}

// The sides rule: a goal only when the AI country is one of the two, aimed
// at the other.
bool FindOtherSide(const CAIStrategy& strategy, const CCountryTag& own, const CCountryTag& target, CCountryTag& other)
{
    const CCountryTag& ai = strategy.GetTag();
    // With own A and target B, an AI playing B gets A and an AI playing A gets B. For a third
    // country the output is left unwritten, so callers must check the result first.
    if (!(ai == own) && !(ai == target))
        return false;
    other = ai == target ? own : target;
    return true;
}

// The controller of the province, or the null tag.
CCountryTag ControllerOf(int province)
{
    const CProvince* found = FindScopeProvince(province);
    return found ? found->GetController() : kNullCountryTag;
}

} // namespace

// The row decides how THIS is read. The literal case leaves the switch and returns the parsed tag
// without consulting the scope.
CCountryTag CCountryLinkTrigger::GetTarget(const CEventScope& scope) const
{
    switch (m_keyword.target) {
    case kTargetStandard:
        return GetTag(scope);
    case kTargetDirect:
        return GetDirectTag(scope);
    case kTargetLiteral:
        break;
    }
    return GetStoredTag();
}

bool CCountryLinkTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // The target goes to the test as a bare tag that may have no country behind it, so each test
    // has to cope with that itself.
    return country && m_keyword.test(*country, GetTarget(scope));
}

CString CCountryLinkTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const char* key = negated ? m_keyword.negatedKey : m_keyword.key;
    const CCountryTag target = GetTarget(scope);
    switch (m_keyword.line) {
    case kLineKeyThenTarget:
        return GetScriptText(key) + Highlighted(target.GetName()) + "\n";
    case kLineTargetThenKey:
        return Highlighted(target.GetName()) + GetScriptText(key) + "\n";
    case kLineBothVariables:
        break;
    }
    // Here the template places both names itself, while the two layouts above join the pieces and
    // add the line break.
    return RenderWithCountries(key, scope, target);
}

CWarWithTrigger::CWarWithTrigger() : CCountryLinkTrigger(kWarWith) {}

// A negated condition yields no goal, as peace needs no antagonism.
void CWarWithTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    CCountryTag other;
    if (!negated && FindOtherSide(*strategy, scope.GetOwnCountry(), GetTarget(scope), other))
        strategy->AddAntagonize(other, weight);
}

CAllianceWithTrigger::CAllianceWithTrigger() : CCountryLinkTrigger(kAllianceWith) {}

void CAllianceWithTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    CCountryTag other;
    if (!FindOtherSide(*strategy, scope.GetOwnCountry(), GetTarget(scope), other))
        return;
    // One sign drives both goals in opposite directions: weight 10 gives befriend 10 and
    // antagonize -10, and negated it gives befriend -10 and antagonize 10.
    const int signedWeight = negated ? -weight : weight;
    strategy->AddBefriend(other, signedWeight);
    strategy->AddAntagonize(other, -signedWeight);
}

CVassalOfTrigger::CVassalOfTrigger() : CCountryLinkTrigger(kVassalOf) {}

void CVassalOfTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    // Only the AI named as overlord acts, unlike the two-sided rule of the other links, and only
    // while the vassalage does not yet hold.
    if (negated || !(GetTarget(scope) == strategy->GetTag()) || IsTrue(scope))
        return;
    const CCountryTag& own = scope.GetOwnCountry();
    strategy->AddVassal(own, weight);
    // A diplomat courts its vassal to be; others press it.
    const int pressure = strategy->IsDiplomat() ? -weight : weight;
    // With weight 10 a diplomat adds antagonize -10 and befriend 10; any other AI adds 10 and -10.
    // The vassal goal itself is 10 for both.
    strategy->AddAntagonize(own, pressure);
    strategy->AddBefriend(own, -pressure);
}

void CThreatTrigger::HandleToken(CTokenReader& reader, int key)
{
    const CToken& value = reader.GetValue();
    // A nested block is skipped whole whatever its key, so its contents are not read as keys of
    // this condition.
    if (value.IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordWhich)
        HandleValue(value);
    else if (key == kKeywordValue)
        m_value = value.GetInt();
}

bool CThreatTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    const CDiplomacyStatus* status = country ? country->GetRelation(GetTag(scope)) : nullptr;
    // The product is widened because a large script value times 1000 would overflow an int. A
    // value of 25 holds at raw 25000 and fails at 24999. Without a status record the condition
    // fails even for a value of 0.
    return status && status->GetThreat().GetRaw() >= static_cast<long long>(m_value) * kScale;
}

CString CThreatTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text =
        GetScriptTemplate(negated ? "THREAT_IS_NOT_TRIGGER" : "THREAT_IS_ATLEAST_WITH_TRIGGER");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("TARGET_COUNTRY", GetTag(scope).GetName());
    text.AddString("VALUE", CString::FromInt(m_value));
    return RenderScriptText(text);
}

void CRelationTrigger::HandleToken(CTokenReader& reader, int key)
{
    const CToken& value = reader.GetValue();
    if (value.IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordWho)
        HandleValue(value);
    else if (key == kKeywordValue)
        m_value = value.GetInt();
}

// Both THIS and FROM are read from the THIS scope, not from the scope being tested. The fallback
// is the province's controller, who may differ from its owner, and it gives the null tag when the
// province is not found.
CCountryTag CRelationTrigger::GetTarget(const CEventScope& scope) const
{
    const CEventScope& origin = scope.GetThisScope();
    if (IsThisValue())
        return origin.GetOwnCountry().IsNull() ? ControllerOf(origin.GetProvince()) : origin.GetOwnCountry();
    if (IsFromValue())
        return origin.GetFromCountry().IsNull() ? ControllerOf(origin.GetFromProvince()) : origin.GetFromCountry();
    return GetStoredTag();
}

bool CRelationTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    const CDiplomacyStatus* status = country ? country->GetRelation(GetTarget(scope)) : nullptr;
    // Same whole-point comparison as for threat, here on the relation value; a negative script
    // value works too, -50 being met from raw -50000 upwards.
    return status && status->GetValue().GetRaw() >= static_cast<long long>(m_value) * kScale;
}

// The number stands between two separately rendered texts, so both must switch together when
// negated.
CString CRelationTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText relation =
        GetScriptTemplate(negated ? "HAVE_LESS_DIPLOMATIC_RELATION" : "HAVE_DIPLOMATIC_RELATION");
    CInternationalizedText with = GetScriptTemplate(negated ? "WITHL" : "WITHG");
    return Highlighted(scope.GetOwnCountry().GetName()) + " " + RenderScriptText(relation) + " " +
           Highlighted(CString::FromInt(m_value)) + " " + RenderScriptText(with) + " " +
           Highlighted(GetTarget(scope).GetName()) + "\n";
}

// Unlike an alliance, this adds a single goal and keeps the weight's sign: weight 10 befriends by
// 10, or antagonizes by 10 when negated.
void CRelationTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    CCountryTag other;
    if (!FindOtherSide(*strategy, scope.GetOwnCountry(), GetTarget(scope), other))
        return;
    if (negated)
        strategy->AddAntagonize(other, weight);
    else
        strategy->AddBefriend(other, weight);
}

void CExistsTrigger::HandleValue(const CToken& value)
{
    m_value = value.IsType(kKeywordYes);
    // A null tag marks the yes/no form for the other methods, so it is set for both words before
    // any tag lookup is tried.
    m_tag = m_value || value.IsType(kKeywordNo) ? kNullCountryTag : LookupCountryTag(value.text);
}

bool CExistsTrigger::IsTrue(CEventScope& scope)
{
    if (!m_tag.IsNull()) {
        const CCountry* country = CountryOf(m_tag);
        return country && country->GetNumberOfOwnedProvinces() > 0;
    }
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // A missing country counts as one without provinces, so "no" holds for a scope that has no
    // country and "yes" fails.
    return (country && country->GetNumberOfOwnedProvinces() > 0) == m_value;
}

CString CExistsTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const bool tagForm = !m_tag.IsNull();
    // In the yes/no form negation flips the word: "no" negated shows as existing, as does plain
    // "yes", while "yes" negated and plain "no" show as not existing.
    const bool shownExisting = tagForm ? !negated : negated != m_value;
    const CCountryTag& tested = tagForm ? m_tag : scope.GetOwnCountry();
    return Highlighted(tested.GetName()) + GetScriptText(shownExisting ? "EXISTS" : "DOSNT_EXISTS") + "\n";
}

// IsTrue is asked again so that the goal is added only while the tag's country still owns a
// province.
void CExistsTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    // The yes/no form names no country to fight.
    if (negated && !m_tag.IsNull() && IsTrue(scope))
        strategy->AddAntagonize(m_tag, weight);
}

// Each call allocates a new trigger bound to its table row. The names of the three rows kept
// outside the table are not found here and give null.
CTrigger* MakeCountryLinkTrigger(const char* className)
{
    const CCountryLinkKeyword* keyword = FindRowOfClass(kCountryLinkKeywords, className);
    return keyword ? new CCountryLinkTrigger(*keyword) : nullptr;
}
