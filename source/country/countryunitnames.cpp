/*
 * Finds unused names for units and sub-units. A name comes first from the type's own list in
 * m_unitNames, where the level or type allows it, and otherwise from a numbered text pattern that
 * is rendered with rising numbers until a free name turns up. m_modelCounters remembers the place
 * in each list and m_nameSearchStarts the number to start from for each pattern. The methods
 * return a name without marking it as used; that is done through AddUsedName, and until then a
 * further call can return the same name.
 */
#include <algorithm>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/units/unitname.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/theatre.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// Indexed by unit level, so the order must match the level numbers, with the theatre at 0.
constexpr const char* kLevelNameKeys[] = {"THEATRE_NAME", "ARMYGROUP_NAME", "ARMY_NAME", "CORPS_NAME",
                                          "DIVISION_NAME", "NAVY_NAME", "AIR_NAME"};
constexpr int kTheatreLevel = 0;

const char* LevelNameKey(int level)
{
    // A level outside the table, negative or too high, gets the division pattern.
    return level >= 0 && level < static_cast<int>(std::size(kLevelNameKeys)) ? kLevelNameKeys[level]
                                                                             : kLevelNameKeys[kDivisionLevel];
}

CString Render(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

// The pattern of the key with the number's text, its ordinal suffix and the
// short name of the type; a home province adds its name.
CString RenderNumbered(const char* key, int number, const CSubUnitDefinition* type, const CProvince* home)
{
    const CSourceLocation here(__FILE__, __LINE__);
    CInternationalizedText text = GetText(here, key);
    // The number is looked up as a text key of its own, not written in directly.
    CInternationalizedText numberText = GetText(here, CString::FromInt(number));
    text.AddString("NUM", Render(numberText));
    CInternationalizedText order = GetText(here, GetOrdinalSuffixKey(number));
    text.AddString("ORDER", Render(order));
    CInternationalizedText typeText = GetText(here, (type ? type->GetKey() : CString()) + "_short");
    text.AddString("TYPE", Render(typeText));
    if (home)
        text.AddString("HOME", home->GetName());
    return Render(text);
}

std::int64_t TheatreNameScore(const CProvince& province)
{
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    const bool hasNavalBase = navalBase && navalBase->GetSize() > CFixedPoint();
    // Two victory points with a naval base and a modifier total of 3 score 20000 + 5000 + 3000 =
    // 28000. The total counts in raw thousandths, so a naval base weighs as much as 5 of it and a
    // victory point as much as 10.
    return std::int64_t{province.GetVictoryPoints()} * 10000 + (hasNavalBase ? 5000 : 0) +
           province.GetModifierTotal(kModifierIc).GetRaw();
}

// The most important province of the province's theatre; null without one.
const CProvince* FindTheatreNameProvince(const CProvince& province)
{
    const auto* theatre = dynamic_cast<const CTheatre*>(LookupPersistentObject(province.GetTheatre()));
    const CProvince* best = nullptr;
    std::int64_t bestScore = 0;
    for (const auto* node = theatre ? theatre->GetProvinces().GetHead() : nullptr; node; node = node->next) {
        const std::int64_t score = TheatreNameScore(*node->value);
        // The first province is taken whatever its score; after that just a higher score wins, so
        // ties stay with the earlier one.
        if (!best || score > bestScore) {
            best = node->value;
            bestScore = score;
        }
    }
    return best;
}

CString NamedTheatre(const CProvince& province)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "NAMED_THEATHRE");
    text.AddString("PROV", province.GetName());
    return Render(text);
}

// What a generated sub-unit name is made of besides its number, as the key
// of the number its search starts from: the country's used names only grow
// between two searches of one pattern, so the numbers whose names were in
// use at the last search still are.
CString NamePattern(const char* key, const CSubUnitDefinition& type, const CProvince* home)
{
    // Render uses the same settings, so the grammar tags belong in the key: a change of language
    // starts a new search instead of skipping numbers that may be free in the new texts.
    const CGrammarTags tags = GetSettings()->GetGuiBlock();
    CString pattern = CString(key) + "|" + CString::FromInt(type.GetIndex()) + "|" +
                      CString::FromInt(tags.m_language) + "." + CString::FromInt(tags.m_number) + "." +
                      CString::FromInt(tags.m_case) + "." + CString::FromInt(tags.m_gender);
    // The name goes in beside the id, since a renamed home renders other names.
    if (home)
        pattern += "|" + CString::FromInt(home->GetId()) + "|" + home->GetName();
    return pattern;
}

} // namespace

bool CCountry::IsNameTaken(const CString& name, const CHashTable<CString>* filter) const
{
    return IsNameUsed(name) || (filter && filter->Find(name));
}

CString CCountry::FindFreeListName(const CSubUnitDefinition& type, const CHashTable<CString>* filter)
{
    const int index = type.GetIndex();
    // An empty result, here or when the whole list is taken, makes the callers fall back to a
    // generated name.
    if (index < 0 || index >= m_unitNames.GetSize())
        return CString();
    const CArray<CString>& names = m_unitNames.GetAt(index);
    int position = m_modelCounters.GetAt(index);
    // Starts at the stored place and wraps, testing each entry at most once: with 3 names and a
    // start of 2 the order is 2, 0, 1.
    for (int tried = 0; tried < names.GetSize(); ++tried, ++position) {
        if (position < 0 || position >= names.GetSize())
            position = 0;
        // The stored place is that of the name being tried, not the one after it, so a name
        // released in the meantime can be given out again.
        m_modelCounters.SetAt(index, position);
        if (!IsNameTaken(names.GetAt(position), filter))
            return names.GetAt(position);
    }
    return CString();
}

CString CCountry::GetSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                 const CHashTable<CString>* filter)
{
    if (!type.IsRegiment()) {
        if (CString listed = FindFreeListName(type, filter); !listed.IsEmpty())
            return listed;
    }
    const char* key = type.IsRegiment() ? "REGIMENT_NAME" : "SUBUNIT_NAME";
    // Other types do not show the home; leaving it out lets them share one number search across
    // provinces.
    const CProvince* shownHome = type.IsRegiment() ? home : nullptr;
    const CString pattern = NamePattern(key, type, shownHome);
    // The filter counts for this search alone, and a later call may bring another. The second test
    // therefore leaves it out and knows just the names the country uses.
    const CGeneratedName found = FindGeneratedNameFrom(
        [&](int number) { return RenderNumbered(key, number, &type, shownHome); },
        [&](const CString& name) { return IsNameTaken(name, filter); },
        [&](const CString& name) { return IsNameUsed(name); }, std::max(m_nameSearchStarts.Find(pattern), 1));
    // RemoveUsedName clears these starts once a name is no longer used, as lower numbers may then
    // be free.
    m_nameSearchStarts.Add(pattern, found.nextStart);
    return found.name;
}

CString CCountry::GetUnitNameByType(const CSubUnitDefinition* type, int level, const CProvince* province)
{
    if (level == kDivisionLevel && type) {
        if (CString listed = FindFreeListName(*type, nullptr); !listed.IsEmpty())
            return listed;
    }
    const char* key = LevelNameKey(level);
    return FindGeneratedName(
        [&](int number) {
            // Number 1 of a theatre takes the name of its most important province, if one is
            // found; when that name is in use, the search goes on with the numbered pattern from
            // 2.
            const CProvince* named =
                level == kTheatreLevel && province && number == 1 ? FindTheatreNameProvince(*province) : nullptr;
            return named ? NamedTheatre(*named) : RenderNumbered(key, number, type, nullptr);
        },
        [&](const CString& name) { return IsNameUsed(name); });
}

CString CCountry::GetUnitName(const CUnit& unit, const CProvince* province)
{
    const CSubUnitDefinition* type = unit.GetFirstSubUnitDefinition();
    // A unit without a first sub-unit definition gets an empty name, whatever its level.
    return type ? GetUnitNameByType(type, unit.GetLevel(), province) : CString();
}
