#pragma once

#include "morvanelib/tokens/token.h"
#include "source/country/countrytag.h"
#include "source/script/eventscope.h"

// The key of a scoped block: a country tag, a province number or a scope
// word ("owner", "ally" ...), and the rule that derives the block's scope
// from the current one.
class CScopeKey
{
public:
    explicit CScopeKey(const CToken& key);

    const CToken& GetToken() const { return m_token; }
    int GetProvince() const { return m_province; }
    const CCountryTag& GetCountry() const { return m_country; }
    // The key is a number, which names a province even when it is 0.
    bool IsNumber() const { return m_isNumber; }

    // A copy of the scope with country and province set as the key says;
    // "ally" and "local_enemy" draw once from the given scope when there is
    // a candidate, and leave the result invalid when there is none. A key
    // naming nothing leaves it invalid with the unknown-key flag.
    CEventScope MakeScope(CEventScope& scope) const
    {
        CEventScope result(scope);
        Derive(result, scope);
        return result;
    }

private:
    void Derive(CEventScope& result, CEventScope& scope) const;
    // "ally" and "local_enemy": one of the candidates, drawn.
    void DeriveByDraw(CEventScope& result, CEventScope& scope) const;

    CToken m_token;
    int m_province = 0;
    CCountryTag m_country;
    bool m_isNumber = false;
};

class CTokenReader;

// Whether the reader's key can form a scope: a number outside the province
// list is logged as bad data and names nothing; false also for a key that
// names no scope, which the caller reports in its own words.
bool IsScopeKeyUsable(CTokenReader& reader, const CScopeKey& key);
