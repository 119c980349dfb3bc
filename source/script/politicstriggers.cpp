/*
 * Tests conditions on the politics of one country and words them for display. The fields are
 * filled first, while the script is read: names become pointers there, while minister ids stay
 * numbers that are looked up again at each test. IsTrue then compares those fields with the
 * country that ScopeCountry finds, and changes nothing. It takes no account of negation; the
 * negated flag reaches only GetDescription, where it picks between two text keys. A failed lookup
 * can leave a null pointer, so the tests rule out null before they compare.
 */
#include "source/script/politicstriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/staticmodifier.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "source/script/politicsvalues.h"
#include "source/units/leader.h"

namespace
{

// Raw fixed-point units in one whole: a raw 1500 is 1.5.
constexpr int kScale = 1000;

// Gives null when the scope's own country tag leads to no country, so a caller must check the
// result before using it.
CCountry* ScopeCountry(const CEventScope& scope)
{
    return CountryOf(scope.GetOwnCountry());
}

// The source location handed on is that of this helper, whichever trigger asked for the text.
CInternationalizedText KeyText(bool negated, const char* key, const char* negatedKey)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), negated ? negatedKey : key);
}

CString Render(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The key's text, then the name in yellow and a line break.
CString NamedLine(bool negated, const char* key, const char* negatedKey, const CString& name)
{
    return Localised(negated ? negatedKey : key) + kColourNeutral + name + kColourEnd + "\n";
}

CString MissingMinisterText()
{
    return CString(kColourBad) + Localised("COULD_NOT_FIND_MINISTER");
}

// A whole number of the block, in thousandths within the 32-bit bounds.
CFixedPoint ReadWholeThreshold(const CToken& value)
{
    CFixedPoint threshold;
    // Integer division drops the fraction and the multiplication restores the scale: 2.75 is raw
    // 2750, then 2, then 2000. It rounds toward zero, so -0.5 becomes 0. The product is never
    // further from zero than the clamped input, so it cannot overflow.
    threshold.SetRaw(ReadClampedFixedPoint(value).GetRaw() / kScale * kScale);
    return threshold;
}

} // namespace

void CGovernmentTrigger::HandleValue(const CToken& value)
{
    m_government = GetGovernmentByName(value.text);
}

bool CGovernmentTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    // Without the check of m_government, an unknown name would match a country whose government is
    // null, as two null pointers are equal.
    return country && m_government && country->GetGovernment() == m_government;
}

CString CGovernmentTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return NamedLine(negated, "HAVE", "HAVE_NOT", NameOrEmpty(m_government));
}

void CIdeologyGroupTrigger::HandleValue(const CToken& value)
{
    m_group = GetIdeologyDataBase().GetIdeologyGroupByName(value.text);
}

// Two countries with different ruling ideologies can both pass, since only the groups are
// compared. RulingIdeologyOf has already turned the null ideology into a null pointer, so GetGroup
// is asked only of a real one.
bool CIdeologyGroupTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    const CIdeology* ruling = country ? RulingIdeologyOf(*country) : nullptr;
    return m_group && ruling && ruling->GetGroup() == m_group;
}

CString CIdeologyGroupTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = KeyText(negated, "IDEOLOGYG_IS_EQUAL_TO_TRIGGER", "IDEOLOGYG_IS_NOT_TRIGGER");
    // An unknown group has no object to ask for a name, so the red "no such ideology" text takes
    // its place.
    text.AddString("NAME", m_group ? m_group->GetName() : IdeologyNameIn(nullptr, scope));
    return Render(text);
}

void CIsIdeologyEqualTrigger::HandleValue(const CToken& value)
{
    // The base class must run first, because the lookup below reads m_value rather than the token.
    CStringTrigger::HandleValue(value);
    m_ideology = GetIdeologyDataBase().GetIdeologyByName(m_value);
}

bool CIsIdeologyEqualTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    // Compares the ideology pointers themselves, not their groups as the group trigger does. The
    // check of m_ideology keeps an unknown name from matching a country that has no ruling
    // ideology.
    return country && m_ideology && country->GetRulingIdeology() == m_ideology;
}

CString CIsIdeologyEqualTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = KeyText(negated, "IDEOLOGY_IS_EQUAL_TO_TRIGGER", "IDEOLOGY_IS_NOT_TRIGGER");
    text.AddString("COUNTRY", scope.GetOwnCountry().GetName());
    text.AddString("NAME", IdeologyNameIn(m_ideology, scope));
    return Render(text);
}

// Starting from the null law instead of a null pointer lets GetDescription use m_law without a
// check, even after a name that was not found.
CLawTrigger::CLawTrigger(CLawGroup& group) : m_group(group), m_law(GetNullLaw()) {}

void CLawTrigger::ReadValue(CTokenReader& reader)
{
    const CString name = reader.GetValue().text;
    // m_law is replaced only when the lookup succeeds, so a bad name never puts a null pointer in
    // it.
    if (CLaw* law = GetLawDataBase().GetLawByName(name))
        m_law = law;
    else
        LogDataError(reader, "Unknown law '" + name + "' in trigger.");
}

bool CLawTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    return country && country->GetLaw(m_group) == m_law;
}

CString CLawTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = KeyText(negated, "IS_LAW_TRIGGER", "IS_NOT_LAW_TRIGGER");
    text.AddString("LAW", m_law->GetCountryName(scope.GetOwnCountry()));
    text.AddString("GROUP", m_group.GetName());
    return Render(text);
}

// The scope plays no part: the answer depends on the minister and the current game date, so it can
// change as the game runs. An id that finds no minister fails the test.
bool CIsMinisterAliveTrigger::IsTrue(CEventScope&)
{
    const CMinister* minister = MinisterOfId(m_value);
    return minister && minister->IsAliveOn(GetCurrentGameState().GetDate());
}

CString CIsMinisterAliveTrigger::GetDescription(CEventScope&, bool negated, int)
{
    const CMinister* minister = MinisterOfId(m_value);
    // Without a minister there is no name to insert, so the same notice is shown whether or not
    // the condition is negated.
    if (!minister)
        return MissingMinisterText();
    CInternationalizedText text = KeyText(negated, "MINISTER_ALIVE_TRIGGER", "MINISTER_IS_NOT_ALIVE_TRIGGER");
    text.AddString("NAME", minister->GetName());
    return Render(text);
}

bool CGovernmentPositionTrigger::IsTrue(CEventScope& scope)
{
    const CMinister* minister = MinisterOfId(m_value);
    const CCountry* country = ScopeCountry(scope);
    // The minister is checked as well as the country: if GetMinister gave null for an empty
    // position, an unknown id would otherwise count as holding it.
    return minister && country && country->GetMinister(m_position) == minister;
}

CString CGovernmentPositionTrigger::GetDescription(CEventScope&, bool negated, int)
{
    const CMinister* minister = MinisterOfId(m_value);
    if (!minister)
        return MissingMinisterText();
    CInternationalizedText text = KeyText(negated, "GOVERNMENT_POSITION_TRIGGER", "GOVERNMENT_POSITION_NOT_TRIGGER");
    text.AddString("NAME", minister->GetName());
    text.AddString("POSITION", m_position.GetName());
    return Render(text);
}

// The fields follow the order of CKind: class name, table function, key, negated key. Triggers
// keep a reference to their row, so a row must outlive them; these are static and do.
const CRulingPartyTrigger::CKind CRulingPartyTrigger::kOrganisation = {
    "CRulingOrganisationTrigger", OrganisationOf, "ORGANISATION_IS_ATLEAST_TRIGGER", "ORGANISATION_IS_NOT_TRIGGER"};
const CRulingPartyTrigger::CKind CRulingPartyTrigger::kPopularity = {
    "CRulingPopularityTrigger", PopularityOf, "POPULARITY_IS_ATLEAST_TRIGGER", "POPULARITY_IS_NOT_TRIGGER"};

bool CRulingPartyTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = ScopeCountry(scope);
    const CIdeology* ruling = country ? RulingIdeologyOf(*country) : nullptr;
    // A non-null ruling ideology implies a non-null country, which is why the country is
    // dereferenced here without a check of its own. The comparison includes equality: a value of
    // exactly the threshold passes.
    return ruling && m_kind.table(*country).GetValue(*ruling) >= m_value;
}

CString CRulingPartyTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CCountry* country = ScopeCountry(scope);
    CInternationalizedText text = KeyText(negated, m_kind.key, m_kind.negatedKey);
    // With no country or no valid ruling ideology, the name becomes the red notice and the line is
    // still shown.
    text.AddString("IDEOLOGY", IdeologyNameIn(country ? RulingIdeologyOf(*country) : nullptr, scope));
    text.AddString("VALUE", CString::FromFixedPoint(m_value));
    return Render(text);
}

void CAllOrganisationPopularityTrigger::HandleToken(CTokenReader& reader, int key)
{
    // The check for a block comes before the keys, so "organisation" followed by a brace is
    // skipped whole and leaves its threshold as it was. Unknown keys have their value skipped too,
    // which keeps the reader in step with the block.
    if (reader.GetValue().IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordOrganisation)
        m_organisation = ReadWholeThreshold(reader.GetValue());
    else if (key == kKeywordPopularity)
        m_popularity = ReadWholeThreshold(reader.GetValue());
    else
        reader.SkipValue();
}

bool CAllOrganisationPopularityTrigger::IsTrue(CEventScope& scope)
{
    CCountry* country = ScopeCountry(scope);
    // One value is enough: with thresholds of 20 and 30, a party at 25 and 10 passes on the first
    // alone, and one at 19 and 29 fails.
    return country && (country->AccessIdeologyOrganization().GetValue(m_ideology) >= m_organisation ||
                       country->AccessIdeologyPopularity().GetValue(m_ideology) >= m_popularity);
}

CString CAllOrganisationPopularityTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = KeyText(negated, "ALL_ORG_POP_IS_ATLEAST_TRIGGER", "ALL_ORG_POP_IS_NOT_TRIGGER");
    text.AddString("IDEOLOGY", IdeologyNameIn(&m_ideology, scope));
    text.AddString("ORGANISATION", CString::FromFixedPoint(m_organisation));
    text.AddString("POPULARITY", CString::FromFixedPoint(m_popularity));
    return Render(text);
}

bool CHasLeaderTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    if (!country)
        return false;
    // Walks the linked list from its head and stops at the first match, so leaders who share a
    // name make no difference. An empty list has a null head and falls through to false.
    for (const auto* node = country->GetActiveLeaders().GetHead(); node; node = node->next) {
        if (node->value->GetName() == m_value)
            return true;
    }
    return false;
}

CString CHasLeaderTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return NamedLine(negated, "HAVE_THE_LEADER", "HAVE_NOT_THE_LEADER", m_value);
}

void CHasCountryModifierTrigger::ReadValue(CTokenReader& reader)
{
    // The name is kept as well as the pointer, since GetDescription needs it when the lookup finds
    // nothing.
    m_name = reader.GetValue().text;
    m_modifier = GetStaticModifierDataBase().GetModifier(m_name);
    if (!m_modifier)
        LogDataError(reader, "Unknown modifier '" + m_name + "' referred to in has_country_modifier trigger.");
}

bool CHasCountryModifierTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    return country && m_modifier && country->HasCountryModifier(m_modifier);
}

CString CHasCountryModifierTrigger::GetDescription(CEventScope&, bool negated, int)
{
    // An unknown modifier is shown by the localised text of the name in the script, so the line
    // still tells which one was meant.
    const CString name = m_modifier ? m_modifier->GetName() : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_name);
    return NamedLine(negated, "HAVE_THE_MODIFIER", "DONT_HAVE_THE_MODIFIER", name);
}

bool CTechnologyTrigger::IsTrue(CEventScope& scope)
{
    const CCountry* country = ScopeCountry(scope);
    return country && country->GetTechnologyStatus().GetLevel(m_technology) >= m_value;
}

CString CTechnologyTrigger::GetDescription(CEventScope&, bool negated, int)
{
    // The technology's name comes before the key's text, unlike in the other lines built with
    // NamedLine, which adds the level and the line break.
    return CString(kColourNeutral) + m_technology.GetName() + kColourEnd +
           NamedLine(negated, "TECHNOLOGY_HIGHER_THAN", "TECHNOLOGY_LOWER_THAN", CString::FromInt(m_value));
}
