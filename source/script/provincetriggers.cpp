/*
 * Answers script conditions about provinces: who owns, controls or has a core on one, what state
 * it is in, and how many cities or ports a country has. Simple conditions are table rows pairing a
 * class name with a function and text keys, and MakeProvinceTrigger wraps the matching row in a
 * general trigger. Conditions with their own reading rules or AI goals have classes of their own.
 * Values are settled on reading, but provinces and countries are looked up at each test, so
 * answers follow the game. The ownership triggers also turn an unmet condition into a province for
 * the AI to conquer.
 */
#include "source/script/provincetriggers.h"

#include <cstring>

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/aistrategy.h"
#include "source/common/datafile.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/rebelfaction.h"
#include "source/script/countrystandingtriggers.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

CString ProvinceName(int id)
{
    const CProvince* province = FindScopeProvince(id);
    // An id without a province is shown as its number, so the line still tells what the script
    // asked for.
    return province ? province->GetName() : CString::FromInt(id);
}

bool IsOwnedByScopeCountry(const CEventScope& scope, int id)
{
    const CProvince* province = FindScopeProvince(id);
    return province && province->GetOwner() == scope.GetOwnCountry();
}

bool IsControlledByScopeCountry(const CEventScope& scope, int id)
{
    const CProvince* province = FindScopeProvince(id);
    return province && province->GetController() == scope.GetOwnCountry();
}

bool IsScopeProvince(const CEventScope& scope, int id)
{
    // Equal ids are not enough: the id must also name a province. A scope that carries an id
    // without a province thus does not match a value of that same id.
    return FindScopeProvince(id) && scope.GetProvince() == id;
}

bool IsScopeCountrysCapital(const CEventScope& scope, int id)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // The capital id is compared only once the value is known to name a province and the country
    // exists.
    return FindScopeProvince(id) && country && country->GetTrueCapital() == id;
}

// Kept out of the table below because COwnsTrigger, which adds AI goals, passes it to the base
// class itself. MakeProvinceTrigger therefore does not build this one.
constexpr CProvinceIdKeyword kOwns{"COwnsTrigger", IsOwnedByScopeCountry, "OWNS", "DO_NOT_OWN", true};

constexpr CProvinceIdKeyword kProvinceIdKeywords[] = {
    {"CControlsTrigger", IsControlledByScopeCountry, "HAVE_CONTROL_OVER", "HAVENT_CONTROL_OVER", true},
    {"CProvinceIdTrigger", IsScopeProvince, "PROVINCE_IS", "PROVINCE_IS_NOT", false},
    {"CCapitalTrigger", IsScopeCountrysCapital, "THE_CAPITAL_IS", "THE_CAPITAL_IS_NOT", true},
};

bool IsCapital(const CEventScope&, const CProvince& province)
{
    // Only the owner's capital counts, so a province without an owner is not a capital.
    const CCountry* owner = CountryOf(province.GetOwner());
    return owner && owner->GetTrueCapital() == province.GetId();
}

bool IsEmpty(const CEventScope&, const CProvince& province)
{
    return province.GetOwner().IsNull();
}

bool HasEmptyNeighbour(const CEventScope&, const CProvince& province)
{
    bool found = false;
    // The callback cannot end the walk, so the flag has to hold its value once set. For neighbours
    // owned, empty, owned it goes false, true, true, and the last one is no longer asked for its
    // owner.
    ForEachNeighbour(province, false, [&](const CProvince& neighbour) { found = found || neighbour.GetOwner().IsNull(); });
    return found;
}

// These rows count for a country and not for a province, so they go to CStandingCountTrigger
// instead of the province triggers.
constexpr CStandingCountKeyword kPortCountKeywords[] = {
    {"CNumOfPortsTrigger", [](const CCountry& country) { return country.GetNumOfPorts(); }, "HAVE_MORE_PORTS_THAN",
     "HAVE_LESS_PORTS_THAN", false},
    {"CTotalNumOfPortsTrigger", [](const CCountry& country) { return country.GetPorts(); },
     "HAVE_MORE_TOTAL_PORTS_THAN", "HAVE_LESS_TOTAL_PORTS_THAN", false},
};

bool HasPort(const CEventScope&, const CProvince& province)
{
    return province.GetPort() != nullptr;
}

bool IsBlockaded(const CEventScope&, const CProvince& province)
{
    return province.IsBlockaded();
}

// The last field tells GetDescription where the province's name goes, as the texts are not all
// built alike: some need it in front, one at the end, and one does without.
constexpr CProvinceStateKeyword kProvinceStateKeywords[] = {
    {"CIsCapitalTrigger", IsCapital, "IS_CAPITAL", "IS_NOT_CAPITAL", CProvinceNamePlace::kBefore},
    {"CEmptyTrigger", IsEmpty, "IS_EMPTY", "IS_NOT_EMPTY", CProvinceNamePlace::kBefore},
    {"CHasEmptyAdjacentProvinceTrigger", HasEmptyNeighbour, "HAVE_EMPTY_ADJACENT_PROVINCE",
     "HAVE_NO_EMPTY_ADJACENT_PROVINCE", CProvinceNamePlace::kNowhere},
    {"CPortTrigger", HasPort, "HAVE_A_PORT_IN", "HAVE_NOT_A_IN", CProvinceNamePlace::kAfter},
    {"CIsBlockadedTrigger", IsBlockaded, "HAVE_BLOCKADE_IN", "HAVE_NO_BLOCKADED", CProvinceNamePlace::kBeforeSpaced},
};

// A province id of a value must name a province of the list.
void CheckProvinceId(CTokenReader& reader, int id)
{
    // The id is reported but kept. Tests that look it up later find no province and come out
    // false.
    if (!FindScopeProvince(id))
        LogDataError(reader, CString("The province ") + reader.GetValue().text + " of " + reader.GetKey().text +
                                 " is not on the map");
}

} // namespace

void CProvinceIdTrigger::ReadValue(CTokenReader& reader)
{
    // The base class has to read first, since the lines below depend on the value and scope word
    // it leaves. The check is made only for rows that ask for it, and not for a scope word, which
    // is no province id.
    CIntTrigger::ReadValue(reader);
    if (m_keyword.namesProvince && !IsThisValue() && !IsFromValue())
        CheckProvinceId(reader, m_value);
}

bool CProvinceIdTrigger::IsTrue(CEventScope& scope)
{
    return m_keyword.test(scope, m_value);
}

CString CProvinceIdTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetScriptText(negated ? m_keyword.negatedKey : m_keyword.key) + Highlighted(ProvinceName(m_value)) + "\n";
}

COwnsTrigger::COwnsTrigger() : CProvinceIdTrigger(kOwns) {}

void COwnsTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    // The strategy belongs to one country, so a goal is set only when that country is the one that
    // should own the province. The id is checked as well, because IsTrue is also false for an id
    // without a province.
    if (!negated && strategy->GetTag() == scope.GetOwnCountry() && FindScopeProvince(m_value) && !IsTrue(scope))
        strategy->AddConquerProvince(m_value, weight);
}

bool COwnedByTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return province && province->GetOwner() == GetTag(scope);
}

CString COwnedByTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    return GetScriptText(negated ? "NOT_OWNED_BY" : "OWNED_BY") + Highlighted(GetTag(scope).GetName()) + "\n";
}

// The owner to be conquers; a province that should not be its owner's is
// conquered by the AI country from it.
void COwnedByTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    if (!FindScopeProvince(scope.GetProvince()))
        return;
    const bool isAI = GetTag(scope) == strategy->GetTag();
    // Covers both senses at once. Not negated, the AI must be the country named and not yet own
    // the province. Negated, the AI must be another country while the one named does own it, so
    // that taking the province makes the condition come true.
    if (isAI != negated && IsTrue(scope) == negated)
        strategy->AddConquerProvince(scope.GetProvince(), weight);
}

void CControlledByTrigger::HandleValue(const CToken& value)
{
    // The word "owner" is not a tag, so it is caught before the base class could read it as one.
    // The flag is set on every reading, so a later tag clears it.
    m_owner = std::strcmp(value.text, "owner") == 0;
    if (!m_owner)
        CTagTrigger::HandleValue(value);
}

bool CControlledByTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // With "owner", the controller is compared with the province's present owner, so a province
    // held by another country than its owner fails.
    return province && province->GetController() == (m_owner ? province->GetOwner() : GetTag(scope));
}

CString CControlledByTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CString who = m_owner ? GetScriptText("ITS_OWNER") : GetTag(scope).GetName();
    return GetScriptText(negated ? "NOT_CONTROLLED_BY" : "CONTROLLED_BY") + Highlighted(who) + "\n";
}

void CIsCoreTrigger::HandleValue(const CToken& value)
{
    // The order of the cases decides the meaning. Scope words and "REB" come first, so that
    // neither is looked up as a country tag; then a number other than 0 names a province, and
    // whatever is left is taken as a tag. A value of 151, for example, sets m_value to 151 and
    // never reaches the tag lookup.
    m_value = 0;
    m_rebel = false;
    if (ReadScopeWord(value))
        return;
    if (std::strcmp(value.text, "REB") == 0)
        m_rebel = true;
    else if (value.GetInt() != 0)
        m_value = value.GetInt();
    else
        m_tag = LookupCountryTag(value.text);
}

void CIsCoreTrigger::ReadValue(CTokenReader& reader)
{
    CIntTrigger::ReadValue(reader);
    // Zero means that the value named no province, so there is no id to check.
    if (m_value != 0)
        CheckProvinceId(reader, m_value);
}

CCountryTag CIsCoreTrigger::GetCountry(const CEventScope& scope, const CProvince* province) const
{
    if (IsThisValue())
        return scope.GetCountry();
    if (IsFromValue())
        return scope.GetFromCountry();
    if (m_rebel) {
        // Rebels have no fixed tag here: the country comes from the scope's faction, which is
        // given the province to answer for. Without a faction the result is the null tag, and
        // IsTrue fails.
        const CRebelFaction* faction = FindRebelFactionById(scope.GetRebelFaction());
        return faction ? faction->GetScriptCountry(province) : kNullCountryTag;
    }
    // A province number sets no tag, so the scope's own country is the one asked about its core
    // there.
    return m_tag.IsNull() ? scope.GetOwnCountry() : m_tag;
}

const CProvince* CIsCoreTrigger::GetProvince(const CEventScope& scope) const
{
    // A number in the value takes the place of the scope's province; every other form of value
    // tests the scope's own.
    return FindScopeProvince(m_value != 0 ? m_value : scope.GetProvince());
}

bool CIsCoreTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = GetProvince(scope);
    const CCountryTag country = GetCountry(scope, province);
    return province && !country.IsNull() && province->IsCore(country);
}

CString CIsCoreTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    // The line is worded from the side that the value leaves open. A number tells of the country
    // having a core in that province, and other values tell of the province being a core of that
    // country, with no line when there is none.
    if (m_value > 0)
        return GetScriptText(negated ? "HAVENT_CORE" : "HAVE_CORE_IN") + Highlighted(ProvinceName(m_value)) + "\n";
    const CCountryTag country = GetCountry(scope, GetProvince(scope));
    if (country.IsNull())
        return CString();
    CInternationalizedText text = GetScriptTemplate(negated ? "IS_NOT_COUNTRY_CORE" : "IS_COUNTRY_CORE");
    text.AddString("COUNTRYADJ", Highlighted(country.GetAdjective()));
    return RenderScriptText(text) + "\n";
}

int CNumOfCitiesTrigger::GetReferenceCount(const CEventScope& scope) const
{
    if (!IsThisValue() && !IsFromValue())
        return m_value;
    const CCountry* other = CountryOf(IsThisValue() ? scope.GetCountry() : scope.GetFromCountry());
    // A THIS or FROM country that does not exist counts as having 0 cities, which any existing
    // country reaches.
    return other ? other->GetNumberOfOwnedProvinces() : 0;
}

bool CNumOfCitiesTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // An equal count is enough: with a value of 5, a country with 5 cities passes and one with 4
    // fails.
    return country && country->GetNumberOfOwnedProvinces() >= GetReferenceCount(scope);
}

CString CNumOfCitiesTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CString shown = CString::FromInt(m_value);
    if (IsThisValue() || IsFromValue())
        shown = (IsThisValue() ? scope.GetCountry() : scope.GetFromCountry()).GetName();
    return GetScriptText(negated ? "HAVE_LESS_CITIES_THAN" : "HAVE_MORE_CITIES_THAN") + Highlighted(shown) + "\n";
}

bool CProvinceStateTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // The value is the state wanted, so "no" holds when the state is absent. Without a province
    // the trigger fails for "yes" and "no" alike.
    return province && m_keyword.read(scope, *province) == m_value;
}

CString CProvinceStateTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    // A negated "no" reads as a plain "yes". The positive text is used when exactly one of the two
    // flags is set: a negated false gives true and so the positive key, a negated true the other.
    const CString text = GetScriptText(negated != m_value ? m_keyword.key : m_keyword.notKey);
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    const CString name = Highlighted(NameOrEmpty(province));
    switch (m_keyword.namePlace) {
    case CProvinceNamePlace::kBefore:
        return name + text + "\n";
    case CProvinceNamePlace::kBeforeSpaced:
        return name + " " + text + "\n";
    case CProvinceNamePlace::kAfter:
        return text + name + "\n";
    case CProvinceNamePlace::kNowhere:
        break;
    }
    return text + "\n";
}

// The province's owner is asked, else the scope's own country.
bool CFoWRemovedTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    const CCountry* tested = CountryOf(province ? province->GetOwner() : scope.GetOwnCountry());
    // The fog is that of the tested country, lifted for the scope's country, whose index is
    // passed. Without a tested country it counts as not lifted, so a value of "no" then holds.
    const bool lifted = tested && tested->HasFogOfWarRemovedFor(scope.GetCountry().GetIndex());
    return lifted == m_value;
}

CString CFoWRemovedTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetScriptText(negated != m_value ? "FOW_IS_LIFTED" : "FOW_IS_NOT_LIFTED") + "\n";
}

CTrigger* MakeProvinceTrigger(const char* className)
{
    // The class names differ between the three tables, so at most one of them matches and the
    // order of the searches does not change the result.
    if (const CProvinceIdKeyword* keyword = FindRowOfClass(kProvinceIdKeywords, className))
        return new CProvinceIdTrigger(*keyword);
    if (const CProvinceStateKeyword* keyword = FindRowOfClass(kProvinceStateKeywords, className))
        return new CProvinceStateTrigger(*keyword);
    if (const CStandingCountKeyword* keyword = FindRowOfClass(kPortCountKeywords, className))
        return new CStandingCountTrigger(*keyword);
    return nullptr;
}
