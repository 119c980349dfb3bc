/*
 * Makes each text on its first request and keeps it in a map, so later rows with the same key get
 * the stored string. The returned references stay valid while the cache lives, since a std::map
 * does not move its entries.
 */
#include "source/views/ledger/subunittextcache.h"

#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"

namespace
{

template <class TKey, class TMake>
const CString& FindOrMake(std::map<TKey, CString>& texts, const TKey& key, TMake make)
{
    auto found = texts.find(key);
    if (found == texts.end())
        found = texts.emplace(key, make()).first;
    return found->second;
}

} // namespace

const CString& CSubUnitTextCache::GetShortName(const CSubUnit& subUnit)
{
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    return FindOrMake(m_shortNames, type.GetKey(), [&type] { return type.GetShortName(); });
}

const CString& CSubUnitTextCache::GetModelName(const CSubUnit& subUnit)
{
    const CSubUnitModelMatch match = FindSubUnitModel(subUnit);
    if (match.model == nullptr) {
        const CSubUnitDefinition& type = subUnit.GetDefinition();
        return FindOrMake(m_typeNames, type.GetKey(), [&type] { return type.GetName(); });
    }
    // The exact flag is part of the key because one model can give two texts, with and without the
    // mark of an inexact match.
    return FindOrMake(m_modelNames, std::make_pair(match.model, match.exact),
                      [&match] { return GetModelMatchName(match); });
}
