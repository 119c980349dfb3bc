/*
 * Tests the scope's province against a number or against a named thing, and words each test as a
 * line of text. The named tests split the work in two: on reading,
 * CProvinceNamedTrigger::ReadValue keeps the name and has the subclass's Resolve turn it into a
 * pointer, and later IsTrue finds the province and asks the subclass's Holds. IsTrue therefore
 * relies on ReadValue having run. A scope without a province fails these tests. The level triggers
 * share one class and differ by their row of kProvinceLevelKeywords.
 */
#include "source/script/provincefeaturetriggers.h"

#include <cstdint>

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/ai/aistrategy.h"
#include "source/common/datafile.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/map/building.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/region.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/staticmodifier.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

// Raw units of a CFixedPoint that make one whole point, so a script value of 3 is compared as
// 3000.
constexpr std::int64_t kScale = 1000;

// Each trigger keeps a reference to its row, not a copy, so the rows must stay in static storage
// for as long as triggers live.
constexpr CProvinceLevelKeyword kProvinceLevelKeywords[] = {
    {"CRevoltRiskTrigger", [](const CProvince& province) { return province.GetRevoltRisk(); },
     "REVOLT_RISK_HIGHER_THAN", "REVOLT_RISK_LOWER_THAN"},
    {"CPureRevoltRiskTrigger", [](const CProvince& province) { return province.GetEffectiveRevoltRisk(); },
     "PURE_REVOLT_RISK_HIGHER_THAN", "PURE_REVOLT_RISK_LOWER_THAN"},
    {"CNationalismTrigger", [](const CProvince& province) { return province.GetNationalism(); },
     "NATIONALISM_HIGHER_THAN", "NATIONALISM_LOWER_THAN"},
};

CString ScopeProvinceName(const CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return Highlighted(NameOrEmpty(province));
}

// The continent of the capital the country names.
const CContinent* CapitalContinent(const CCountryTag& tag)
{
    // Either step can come up empty: no country behind the tag, or a capital id that names no
    // province. Both give a null continent.
    const CCountry* country = CountryOf(tag);
    const CProvince* capital = country ? FindScopeProvince(country->GetTrueCapital()) : nullptr;
    return capital ? capital->GetContinent() : nullptr;
}

} // namespace

bool CProvinceLevelTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    // The whole value is raised to raw units in 64 bits, so a large one does not overflow, and
    // fractions of the level still count. With a value of 5, a raw level of 5000 fails and 5001
    // passes.
    return province && m_keyword.read(*province).GetRaw() > static_cast<std::int64_t>(m_value) * kScale;
}

CString CProvinceLevelTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetScriptText(negated ? m_keyword.negatedKey : m_keyword.key) + Highlighted(CString::FromInt(m_value)) +
           "\n";
}

void CProvinceNamedTrigger::ReadValue(CTokenReader& reader)
{
    CTrigger::ReadValue(reader);
    // A scope word stands for whatever the scope holds at the time of the test, so it is neither
    // looked up now nor logged as unknown.
    if (IsThisValue() || IsFromValue())
        return;
    m_name = reader.GetValue().text;
    m_resolved = Resolve(m_name);
    // An unknown name is only reported; the trigger stays in use with its pointer null, so the
    // subclasses have to allow for that.
    if (!m_resolved)
        LogDataError(reader, CString("Unknown ") + GetEntryKind() + " '" + m_name + "' referred to in " +
                                 reader.GetKey().text + " trigger.");
}

bool CProvinceNamedTrigger::IsTrue(CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return province && Holds(scope, *province);
}

CString CProvinceNamedTrigger::ShownName(const CString& entryName) const
{
    return Highlighted(m_resolved ? entryName : m_name);
}

void CContinentTrigger::HandleValue(const CToken& value)
{
    // A THIS or FROM value leaves ReadValue before Resolve could replace the pointer, so a
    // continent from an earlier value has to be dropped here.
    m_continent = nullptr;
    ReadScopeWord(value);
}

bool CContinentTrigger::Resolve(const CString& name)
{
    // With no map there is nothing to search, so the name counts as unknown.
    m_continent = GetMap() ? GetMap()->FindContinent(name) : nullptr;
    return m_continent != nullptr;
}

const CContinent* CContinentTrigger::GetContinent(const CEventScope& scope) const
{
    // Worked out at each call rather than stored, so the answer follows the country when its
    // capital moves.
    if (IsThisValue())
        return CapitalContinent(scope.GetThisScope().GetOwnCountry());
    if (IsFromValue())
        return CapitalContinent(scope.GetFromCountry());
    return m_continent;
}

// Without a continent named, the province must lie on none.
bool CContinentTrigger::Holds(const CEventScope& scope, const CProvince& province) const
{
    return province.GetContinent() == GetContinent(scope);
}

CString CContinentTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    const CContinent* continent = GetContinent(scope);
    // ShownName falls back to the name as written, which a scope word does not set. Such a value
    // shows the continent found, or an empty name when there is none.
    const CString shown = IsThisValue() || IsFromValue()
                              ? Highlighted(continent ? continent->GetLocalisedName() : CString())
                              : ShownName(continent ? continent->GetLocalisedName() : CString());
    return ScopeProvinceName(scope) + GetScriptText(negated ? "IS_NOT_ON_THE_CONTINET" : "IS_ON_THE_CONTINET") +
           shown + "\n";
}

bool CRegionTrigger::Resolve(const CString& name)
{
    m_region = GetMap() ? GetMap()->GetRegionByName(name) : nullptr;
    return m_region != nullptr;
}

bool CRegionTrigger::Holds(const CEventScope&, const CProvince& province) const
{
    // A region that was not found holds for no province.
    return m_region && province.GetRegions().Contains(m_region);
}

CString CRegionTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    return ScopeProvinceName(scope) + GetScriptText(negated ? "IS_NOT_IN_THE_REGION" : "IS_IN_REGION") +
           ShownName(NameOrEmpty(m_region)) + "\n";
}

bool CHasBuildingTrigger::Resolve(const CString& name)
{
    m_building = GetBuildingDataBase().GetBuildingByName(name);
    return m_building != nullptr;
}

bool CHasBuildingTrigger::Holds(const CEventScope&, const CProvince& province) const
{
    return m_building && province.HasBuilding(m_building);
}

CString CHasBuildingTrigger::GetDescription(CEventScope& scope, bool negated, int)
{
    CInternationalizedText text = GetScriptTemplate(negated ? "DONT_HAVE_A_X_INY" : "HAVE_A_X_INY");
    text.AddString("X", ShownName(NameOrEmpty(m_building)));
    text.AddString("Y", ScopeProvinceName(scope));
    return RenderScriptText(text) + "\n";
}

// The AI is not asked whether it owns the province.
void CHasBuildingTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    // IsTrue is also false when the scope has no province, so that is checked separately;
    // otherwise a building would be asked for in no place. A negated trigger sets no goal, as
    // nothing needs to be built for it.
    if (!negated && m_building && !IsTrue(scope) && FindScopeProvince(scope.GetProvince()))
        strategy->AddBuildingProvince(m_building->GetKey(), scope.GetProvince(), weight);
}

bool CHasProvinceModifierTrigger::Resolve(const CString& name)
{
    m_modifier = GetStaticModifierDataBase().GetModifier(name);
    return m_modifier != nullptr;
}

bool CHasProvinceModifierTrigger::Holds(const CEventScope&, const CProvince& province) const
{
    return m_modifier && province.HasProvinceModifier(m_modifier);
}

CString CHasProvinceModifierTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return GetScriptText(negated ? "DONT_HAVE_THE_PROVICEN_MODIFIER" : "HAVE_THE_PROVINCE_MODIFIER") +
           ShownName(NameOrEmpty(m_modifier)) + "\n";
}

CTrigger* MakeProvinceLevelTrigger(const char* className)
{
    // The class name alone picks the level to read and the text keys; a name outside the table
    // gives null.
    const CProvinceLevelKeyword* keyword = FindRowOfClass(kProvinceLevelKeywords, className);
    return keyword ? new CProvinceLevelTrigger(*keyword) : nullptr;
}
