/*
 * Turns the key of a scoped block into the scope its contents work in. The constructor sorts the
 * key into number, country tag or bare token; MakeScope copies the current scope and Derive
 * overwrites country and province in the copy, testing for a tag, then a number, then a scope
 * word. The lookup helpers accept a null country or province and answer with a null tag, 0 or an
 * empty list, so Derive needs no null checks. IsScopeKeyUsable builds a trial scope to check a key
 * while reading.
 */
#include "source/script/scopekey.h"

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

namespace
{

CCountry* OwnCountryOf(const CEventScope& scope)
{
    return CountryOf(scope.GetOwnCountry());
}

// The units in the province that fight there against its owner, one entry
// per unit.
CList<CCountryTag> FindLocalEnemies(const CProvince* province)
{
    CList<CCountryTag> enemies;
    if (province == nullptr)
        return enemies;
    for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
        const CUnit* unit = node->value;
        // A country with two units in combat here is listed twice, so beside a country with one
        // unit it takes two of the three draw remainders.
        if (unit->IsInCombat() && !(unit->GetOwner() == province->GetOwner()))
            enemies.AddTail(unit->GetOwner());
    }
    return enemies;
}

// One candidate drawn from the scope's generator; without candidates the
// result is invalid and nothing is drawn.
void DrawCountry(const CList<CCountryTag>& candidates, CEventScope& result, CEventScope& scope)
{
    if (candidates.IsEmpty()) {
        result.MarkInvalid();
        return;
    }
    // The early return keeps this modulo from dividing by zero. With three candidates a draw of 7
    // gives index 1, the second node.
    int index = scope.DrawInteger() % candidates.GetSize();
    const auto* node = candidates.GetHead();
    while (index-- > 0)
        node = node->next;
    result.SetCountry(node->value);
}

CCountryTag OwnerOf(const CProvince* province)
{
    return province ? province->GetOwner() : kNullCountryTag;
}

CCountryTag ControllerOf(const CProvince* province)
{
    return province ? province->GetController() : kNullCountryTag;
}

const CList<CCountryTag>& AlliesOf(CCountry* country)
{
    // The result is a reference, so the empty list must outlive the call, which static ensures.
    static const CList<CCountryTag> none;
    return country ? country->GetAllies() : none;
}

int CapitalOf(const CCountry* country)
{
    return country ? country->GetTrueCapital() : 0;
}

CCountryTag OverlordOf(const CCountry* country)
{
    return country ? country->GetOverlord() : kNullCountryTag;
}

int SeaZoneOf(const CProvince* province)
{
    const CProvinceTemplate* shape = province ? province->GetTemplate() : nullptr;
    return shape ? shape->GetNavalBaseSeaZone() : 0;
}

void SetCountryAndProvince(CEventScope& result, const CCountryTag& country, int province)
{
    // The result begins as a copy of the current scope; setting both halves keeps an old province
    // from staying beside a new country.
    result.SetCountry(country);
    result.SetProvince(province);
}

} // namespace

CScopeKey::CScopeKey(const CToken& key) : m_token(key)
{
    const int number = key.GetInt();
    // The type test lets the key "0" count as a number, which its value alone would not. A string
    // whose lookup gives a null tag ends in the default case of Derive.
    if (key.IsType(kTokenNumber) || number != 0) {
        m_isNumber = true;
        m_province = number;
    } else if (key.IsType(kTokenString)) {
        m_country = LookupCountryTag(key.text);
    }
}

void CScopeKey::Derive(CEventScope& result, CEventScope& scope) const
{
    if (!m_country.IsNull()) {
        SetCountryAndProvince(result, m_country, 0);
        return;
    }
    if (m_isNumber) {
        // An id the map lacks names nothing; the scope keeps no trace of it.
        const bool known = IsScopeProvinceId(m_province);
        SetCountryAndProvince(result, kNullCountryTag, known ? m_province : 0);
        if (!known)
            result.MarkInvalid();
        return;
    }
    switch (m_token.type) {
    case kKeywordOwner:
        SetCountryAndProvince(result, OwnerOf(FindScopeProvince(scope.GetProvince())), 0);
        break;
    case kKeywordController:
        SetCountryAndProvince(result, ControllerOf(FindScopeProvince(scope.GetProvince())), 0);
        break;
    case kKeywordFrom:
        SetCountryAndProvince(result, scope.GetFromCountry(), scope.GetFromProvince());
        break;
    case kKeywordThis:
        SetCountryAndProvince(result, scope.GetThisScope().GetOwnCountry(), scope.GetThisScope().GetProvince());
        break;
    case kKeywordAlly:
    case kKeywordLocalEnemy:
        DeriveByDraw(result, scope);
        break;
    case kKeywordCapitalScope:
        SetCountryAndProvince(result, kNullCountryTag, CapitalOf(OwnCountryOf(scope)));
        break;
    case kKeywordSeaZone:
        SetCountryAndProvince(result, kNullCountryTag, SeaZoneOf(FindScopeProvince(scope.GetProvince())));
        break;
    case kKeywordOverlord:
        SetCountryAndProvince(result, OverlordOf(OwnCountryOf(scope)), 0);
        break;
    default:
        result.MarkUnknownKey();
        break;
    }
}

void CScopeKey::DeriveByDraw(CEventScope& result, CEventScope& scope) const
{
    if (m_token.type == kKeywordAlly)
        DrawCountry(AlliesOf(OwnCountryOf(scope)), result, scope);
    else
        DrawCountry(FindLocalEnemies(FindScopeProvince(scope.GetProvince())), result, scope);
}

bool IsScopeKeyUsable(CTokenReader& reader, const CScopeKey& key)
{
    if (key.IsNumber() && !IsScopeProvinceId(key.GetProvince())) {
        LogDataError(reader, CString("No province has the id ") + reader.GetKey().text);
        return false;
    }
    // An unknown word is told by its flag, not by validity, since "ally" without candidates is
    // invalid too and yet a proper key. The trial has a scope of its own, so no draw is taken from
    // one in use.
    CEventScope blank(0);
    return !key.MakeScope(blank).IsUnknownKey();
}
