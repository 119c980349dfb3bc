#pragma once

#include "source/country/countrytag.h"

class CSubUnitDefinition;

// Stand-in until units come: a country's historical model names of one
// sub-unit type.
class CHistoricalModelList
{
public:
    CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type) : m_tag(tag), m_type(type) {}

    const CCountryTag& GetTag() const { return m_tag; }
    const CSubUnitDefinition* GetType() const { return m_type; }

private:
    CCountryTag m_tag;
    const CSubUnitDefinition* m_type;
};
