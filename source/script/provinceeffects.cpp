/*
 * Carries out and describes script effects on provinces: cores, capitals, revolts, buildings,
 * names and fog of war. Numbers are held in thousandths, so an effect that needs a whole number or
 * an id divides by kScale. Values are read first; Execute and GetDescription then find the
 * province or country from the scope on every call and share helpers such as Resolve and GetSize,
 * so that the text agrees with the change. A missing province or country makes Execute do nothing.
 */
#include "source/script/provinceeffects.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/common/colourmark.h"
#include "source/common/datafile.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebelmessages.h"
#include "source/map/rebeltype.h"
#include "source/render/graphicalmap.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

constexpr int kScale = 1000;

CProvince* ScopeProvince(const CEventScope& scope)
{
    return FindScopeProvince(scope.GetProvince());
}

// A province id of a value must name a province of the list; the effect
// then does nothing.
void CheckProvinceId(CTokenReader& reader, int id)
{
    // This only logs. The id is kept, so the effects look the province up again before they act on
    // it.
    if (!FindScopeProvince(id))
        LogDataError(reader, CString("The province ") + reader.GetValue().text + " of " + reader.GetKey().text +
                                 " is not on the map");
}

constexpr CCoreKeyword kCoreKeywords[] = {
    {"CAddCoreEffect", true, "NEW_CORE_EFFECT", "NEW"},
    {"CRemCoreEffect", false, "LOSE_CORE_EFFECT", "LOSE"},
};

} // namespace

void CCoreEffect::HandleValue(const CToken& value)
{
    // Scope words are tried first, so that such a word is not looked up as a country tag. The
    // number is read in either case, and stays 0 for a value that holds none.
    if (!ReadScopeWord(value))
        m_country = LookupCountryTag(value.text);
    m_province = value.GetInt();
}

void CCoreEffect::ReadValue(CTokenReader& reader)
{
    CEffect::ReadValue(reader);
    // 0 means that no province was named; Resolve then takes the scope's province, so there is no
    // id to check.
    if (m_province != 0)
        CheckProvinceId(reader, m_province);
}

// "REB" names the country the scope's rebel faction frees or hands the
// province to; none without a faction.
CCoreEffect::CTarget CCoreEffect::Resolve(const CEventScope& scope) const
{
    CTarget target;
    // Later steps override earlier ones: a named id beats the scope's province, and FROM beats
    // both. For the country, a named tag beats the scope's own country, and THIS replaces either.
    int province = m_province != 0 ? m_province : scope.GetProvince();
    if (IsFromValue())
        province = scope.GetFromProvince();
    target.province = FindScopeProvince(province);
    target.country = m_country.IsNull() ? scope.GetOwnCountry() : m_country;
    if (IsThisValue())
        target.country = scope.GetCountry();
    // This comes last because any of the choices above may yield the rebel tag, and because the
    // faction's answer depends on the province already found.
    if (target.country.IsRebelTag()) {
        const CRebelFaction* faction = FindRebelFactionById(scope.GetRebelFaction());
        target.country = faction ? faction->GetScriptCountry(target.province) : kNullCountryTag;
    }
    return target;
}

bool CCoreEffect::Changes(const CTarget& target) const
{
    // A core is changed only when its presence differs from what the keyword wants: adding needs
    // IsCore to be false, removing needs it to be true. Repeating the effect therefore does
    // nothing.
    return target.province && !target.country.IsNull() && target.province->IsCore(target.country) != m_keyword.adds;
}

void CCoreEffect::Execute(CEventScope& scope, int)
{
    const CTarget target = Resolve(scope);
    if (!Changes(target))
        return;
    if (m_keyword.adds)
        target.province->AddCore(target.country, true);
    else
        target.province->RemoveCore(target.country, true);
    // The relation lists are updated after the core has changed, and only if the tag leads to a
    // country.
    if (CCountry* country = CountryOf(target.country))
        country->UpdateRelationLists();
}

// An empty text means that nothing would change; GetDescription relies on this to leave the line
// out.
CString CCoreEffect::GetMergeText(CEventScope& scope)
{
    const CTarget target = Resolve(scope);
    return Changes(target) ? target.province->GetName() : CString();
}

CString CCoreEffect::GetDescription(CEventScope& scope, const CString& prefix, int)
{
    const CString item = GetMergeText(scope);
    if (item.IsEmpty())
        return CString();
    CInternationalizedText text = GetScriptTemplate(m_keyword.key);
    text.AddString(m_keyword.variable, Highlighted(prefix + item));
    return RenderScriptText(text);
}

void CCapitalEffect::ReadValue(CTokenReader& reader)
{
    CIntEffect::ReadValue(reader);
    // The base class must have read m_value first. It is in thousandths, so province 12 is stored
    // as 12000 and divided back here.
    CheckProvinceId(reader, m_value / kScale);
}

void CCapitalEffect::Execute(CEventScope& scope, int)
{
    const int province = m_value / kScale;
    CCountry* country = CountryOf(scope.GetOwnCountry());
    if (!country || !FindScopeProvince(province))
        return;
    // Both the true and the acting capital are set, so the two agree afterwards.
    country->SetCapital(province, true);
    country->SetActingCapitalId(province);
}

CString CCapitalEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const int province = m_value / kScale;
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    // No line is shown when the province is already the true capital. The acting capital is not
    // compared.
    if (country && country->GetTrueCapital() == province)
        return CString();
    CInternationalizedText text = GetScriptTemplate("CAPITAL_CHANGE");
    text.AddString("NEW", Highlighted(NameOrEmpty(FindScopeProvince(province))));
    return RenderScriptText(text);
}

void CRevoltRiskEffect::Execute(CEventScope& scope, int)
{
    // The value is added to the base risk, and the sum is stored as the province's revolt risk.
    if (CProvince* province = ScopeProvince(scope))
        province->SetRevoltRisk(province->GetBaseRevoltRisk() + m_value, true);
}

CString CRevoltRiskEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    return GetValueDescription(scope, "REVOLTRISK_EFFECT");
}

// Manpower in thousandths times the value in thousandths, in 64 bits; a
// size beyond 32 bits stops there.
int CCreateRevoltEffect::GetSize(const CEventScope& scope) const
{
    const CProvince* province = ScopeProvince(scope);
    if (!province)
        return 0;
    // Both factors carry a scale of 1000, so it is divided out twice: manpower 2.5 with value 1.5
    // gives 2500 * 1500 = 3750000, then 3750, then 3. Widening one factor first matters, as the
    // product can pass 32 bits before it is divided.
    const std::int64_t size = std::int64_t{province->GetManpower().GetRaw()} * m_value / kScale / kScale;
    return static_cast<int>(std::clamp<std::int64_t>(size, INT_MIN, INT_MAX));
}

void CCreateRevoltEffect::Execute(CEventScope& scope, int)
{
    CProvince* province = ScopeProvince(scope);
    if (!province)
        return;
    // A null type is a valid state: the handler then picks the default type, and the description
    // uses the key that takes no type.
    if (m_type)
        GetRebelMessageHandler().StartRevolt(*province, *m_type, GetSize(scope));
    else
        GetRebelMessageHandler().StartRevoltOfDefaultType(*province, GetSize(scope));
}

CString CCreateRevoltEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate(m_type ? "CREATE_REBELS" : "CREATE_REVOLT");
    text.AddString("WHERE", Highlighted(NameOrEmpty(ScopeProvince(scope))));
    text.AddString("SIZE", CString(kColourBad) + CString::FromInt(GetSize(scope)) + kColourEnd);
    if (m_type)
        text.AddString("TYPE", CString(kColourBad) + m_type->GetTitle() + kColourEnd);
    return RenderScriptText(text);
}

// The built level gains the value; a province without a record of the type
// only gains levels.
void CBuildingEffect::Execute(CEventScope& scope, int)
{
    CProvince* province = ScopeProvince(scope);
    if (!province)
        return;
    const CProvinceBuilding* record = province->GetProvinceBuilding(&m_building);
    const std::int64_t built = record ? record->GetSize().GetRaw() : 0;
    // A loss has nothing to take from here, so no building level is set.
    if (!record && m_value <= 0)
        return;
    // Keeping the upper bound at 0 or more means the clamp below never gets bounds in the wrong
    // order, and its result fits the int that SetRaw is given.
    const std::int64_t highest = std::clamp<std::int64_t>(std::int64_t{m_building.GetMaxLevel()} * kScale, 0, INT_MAX);
    CFixedPoint level;
    // With level 3 built, a value of 2 and a maximum of 4, 3000 + 2000 is cut to 4000; a value of
    // -5 gives -2000 and ends at 0.
    level.SetRaw(static_cast<int>(std::clamp<std::int64_t>(built + m_value, 0, highest)));
    province->SetBuildingLevel(&m_building, level, true);
}

CString CBuildingEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate(m_value < 0 ? "REMOVE_BUILDING_EFFECT" : "ADD_BUILDING_EFFECT");
    CFixedPoint levels;
    levels.SetRaw(m_value);
    text.AddString("BUILDING", m_building.GetName());
    text.AddString("PROVINCE", NameOrEmpty(ScopeProvince(scope)));
    text.AddString("VALUE", CString::FromFixedPoint(levels));
    return RenderScriptText(text);
}

void CRenameProvinceEffect::HandleValue(const CToken& value)
{
    m_name = value.text;
}

void CRenameProvinceEffect::Execute(CEventScope& scope, int)
{
    CProvince* province = ScopeProvince(scope);
    if (!province)
        return;
    // The name must change before the map refreshes its text for the province. The refresh is
    // skipped when there is no idler or it has no graphical map, but the new name stays.
    province->SetName(m_name);
    const CKovIdler* idler = GetCurrentIdler();
    if (CGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr)
        map->RefreshProvinceText(province->GetId());
}

CString CRenameProvinceEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate("RENAME_PROV_EFF");
    text.AddString("OLD", NameOrEmpty(ScopeProvince(scope)));
    text.AddString("NEW", m_name);
    return RenderScriptText(text);
}

namespace
{

// The owner of the scope's province, else the scope's own country.
CCountryTag FoWLifter(const CEventScope& scope)
{
    const CProvince* province = ScopeProvince(scope);
    return province ? province->GetOwner() : scope.GetOwnCountry();
}

} // namespace

void CRemoveFoWEffect::Execute(CEventScope& scope, int)
{
    // The country found by FoWLifter does the lifting, for the benefit of the scope's GetCountry,
    // which may be a different one. Months are whole: a raw 2500 gives 2.
    if (CCountry* lifter = CountryOf(FoWLifter(scope)))
        lifter->RemoveFogOfWarFor(scope.GetCountry(), m_value / kScale);
}

CString CRemoveFoWEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate("REMOVE_FOW");
    text.AddString("COUNTRY", Highlighted(FoWLifter(scope).GetName()));
    text.AddString("MONTHS", Highlighted(CString::FromInt(m_value / kScale)));
    return RenderScriptText(text);
}

// Finds the keyword's row by class name and returns a newly allocated effect, or null when no row
// has that name, so the caller must check the result.
CEffect* MakeCoreEffect(const char* className)
{
    const CCoreKeyword* keyword = FindRowOfClass(kCoreKeywords, className);
    return keyword ? new CCoreEffect(*keyword) : nullptr;
}
