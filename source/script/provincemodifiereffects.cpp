/*
 * Puts timed modifiers on the scope's province or its own country, or takes them off. The class
 * name picks a row of kModifierKeywords, which settles both the action and the kind of holder.
 * Reading the script leaves a pointer to the static modifier, null for an unknown name, and such
 * an effect then does nothing and shows nothing. The holder is looked up through FindHolder
 * whenever the effect runs or is described. Adding asks CanAdd in both cases, so its line appears
 * just when the modifier would be added.
 */
#include "source/script/provincemodifiereffects.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/staticmodifier.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"

namespace
{

constexpr CModifierHolderKeyword kModifierKeywords[] = {
    {"CAddProvinceModifierEffect", true, true},
    {"CAddCountryModifierEffect", true, false},
    {"CRemoveProvinceModifierEffect", false, true},
    {"CRemoveCountryModifierEffect", false, false},
};

// The province or the country of the scope that holds the modifiers; at
// most one of them is set.
struct CModifierHolder
{
    CProvince* province = nullptr;
    CCountry* country = nullptr;

    // Has, Add, Remove and GetName take a null province to mean the country and use that pointer
    // unchecked, so callers must ask this first.
    bool Exists() const { return province || country; }

    bool Has(const CStaticModifier& modifier) const
    {
        return province ? province->HasProvinceModifier(&modifier) : country->HasCountryModifier(&modifier);
    }

    void Add(const CStaticModifier& modifier, int days) const
    {
        if (province)
            province->AddTimedModifier(modifier.GetKey(), days);
        else
            country->AddTimedModifier(modifier.GetKey(), days);
    }

    void Remove(const CStaticModifier& modifier) const
    {
        if (province) {
            // The recalculation comes after the removal, so that it works from the modifiers that
            // are left.
            province->RemoveTimedModifiersOf(&modifier);
            province->RecalculateModifiers();
        } else {
            country->RemoveCountryModifier(&modifier);
        }
    }

    // A province's name as a name, a country's plain.
    CString GetName() const { return province ? Highlighted(province->GetName()) : country->GetCountryTag().GetName(); }
};

CModifierHolder FindHolder(const CEventScope& scope, bool onProvince)
{
    // Both pointers start null, and a failed lookup leaves them so; Exists then tells the caller
    // that nobody is there.
    CModifierHolder holder;
    if (onProvince)
        holder.province = FindScopeProvince(scope.GetProvince());
    else
        holder.country = CountryOf(scope.GetOwnCountry());
    return holder;
}

// The static modifier of the value; an unknown name is logged with its
// place and names none.
const CStaticModifier* ReadModifier(CTokenReader& reader)
{
    const CString name = reader.GetValue().text;
    const CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(name);
    if (!modifier)
        LogDataError(reader, "Unknown modifier-type '" + name + "'.");
    return modifier;
}

const CKovDate& Today()
{
    return GetCurrentGameState().GetDate();
}

// Whole days from today to the game's end, none once it has passed.
int DaysToEnd()
{
    // The subtraction is done in 64 bits to keep it from overflowing, and a negative rest becomes
    // 0. The division drops a part of a day: with 24-hour days, 47 hours left count as 1 day.
    const std::int64_t hours = std::int64_t{GetDefines()->GetEndDate().GetHourCount()} - Today().GetHourCount();
    return static_cast<int>(std::max<std::int64_t>(hours, 0) / CKovDate::kHoursPerDay);
}

CInternationalizedText ChangeText(const char* key, const CModifierHolder& holder, const CStaticModifier& modifier)
{
    // Fills in only what both kinds of effect share. The holder must exist, since its name is read
    // here; adding puts in its date and effect afterwards.
    CInternationalizedText text = GetScriptTemplate(key);
    text.AddString("WHERE", holder.GetName());
    text.AddString("WHAT", modifier.GetName());
    return text;
}

} // namespace

void CAddModifierEffect::HandleToken(CTokenReader& reader, int key)
{
    const CToken& value = reader.GetValue();
    // Neither key takes a block, so one is skipped whole, and its inner keys are not mistaken for
    // this effect's own. The name and the duration may come in either order.
    if (value.IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordName)
        m_modifier = ReadModifier(reader);
    else if (key == kKeywordDuration)
        m_duration = value.GetInt();
}

int CAddModifierEffect::GetDays() const
{
    // The cut depends on today's date, so it is made when asked for and not on reading. With 100
    // days left, 400 becomes 100 and 30 stays 30, while -1 passes through unchanged.
    return m_duration < 0 ? m_duration : std::min(m_duration, DaysToEnd());
}

bool CAddModifierEffect::CanAdd(const CEventScope& scope) const
{
    const CModifierHolder holder = FindHolder(scope, m_keyword.onProvince);
    // The order matters: Has needs both a modifier to refer to and a holder that exists.
    return m_modifier && holder.Exists() && !holder.Has(*m_modifier);
}

void CAddModifierEffect::Execute(CEventScope& scope, int)
{
    if (CanAdd(scope))
        FindHolder(scope, m_keyword.onProvince).Add(*m_modifier, GetDays());
}

// A modifier for less than a day is shown to last the game.
CString CAddModifierEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    if (!CanAdd(scope))
        return CString();
    const CModifierHolder holder = FindHolder(scope, m_keyword.onProvince);
    CKovDate end = GetDefines()->GetEndDate();
    // The duration as written decides, not the cut one, so a modifier cut to 0 days shows today.
    // The date is a copy, and adding days to it leaves the game's own date alone.
    if (m_duration >= 1) {
        end = Today();
        end.AddDays(GetDays());
    }
    CInternationalizedText text = ChangeText("MODIFIER_ADDED", holder, *m_modifier);
    text.AddString("DATE", end.ToDisplayText());
    text.AddString("EFFECT", m_modifier->GetDescription());
    return RenderScriptText(text);
}

void CRemoveModifierEffect::ReadValue(CTokenReader& reader)
{
    m_modifier = ReadModifier(reader);
}

void CRemoveModifierEffect::Execute(CEventScope& scope, int)
{
    const CModifierHolder holder = FindHolder(scope, m_keyword.onProvince);
    // The holder is not asked whether it has the modifier; only the description asks, so that no
    // line promises a removal that changes nothing.
    if (m_modifier && holder.Exists())
        holder.Remove(*m_modifier);
}

CString CRemoveModifierEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CModifierHolder holder = FindHolder(scope, m_keyword.onProvince);
    if (!m_modifier || !holder.Exists() || !holder.Has(*m_modifier))
        return CString();
    CInternationalizedText text = ChangeText("MODIFIER_REMOVED", holder, *m_modifier);
    return RenderScriptText(text);
}

CEffect* MakeModifierEffect(const char* className)
{
    const CModifierHolderKeyword* keyword = FindRowOfClass(kModifierKeywords, className);
    if (!keyword)
        return nullptr;
    // Both kinds of effect keep a reference to the row, which lasts because the table is static.
    if (keyword->adds)
        return new CAddModifierEffect(*keyword);
    return new CRemoveModifierEffect(*keyword);
}
