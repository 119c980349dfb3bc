#pragma once

#include <map>
#include <utility>

#include "morvanelib/core/string.h"

class CHistoricalModel;
class CSubUnit;

// Texts that many rows of a unit page share, each made once a page: the
// localised names of types and models are looked up afresh on every call.
class CSubUnitTextCache
{
public:
    const CString& GetShortName(const CSubUnit& subUnit);
    // The builder's model nearest to the sub-unit, "+*" when no exact
    // match; the type's name when the builder has no model of it.
    const CString& GetModelName(const CSubUnit& subUnit);

private:
    // Types by key: each sub-unit holds a copy of its type. Models by
    // address, looked up only, never walked in order.
    std::map<CString, CString> m_shortNames;
    std::map<CString, CString> m_typeNames;
    std::map<std::pair<const CHistoricalModel*, bool>, CString> m_modelNames;
};
