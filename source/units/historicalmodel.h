#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"

class CSubUnit;
class CSubUnitDefinition;
class CTechnology;

// One equipment generation of a sub-unit type for one country: the technology
// levels it stands for, numbered by its place in the country's list.
class CHistoricalModel : public CPersistent
{
public:
    struct CLevel
    {
        const CTechnology* technology;
        int level;
    };

    CHistoricalModel(const CCountryTag& country, int number) : m_country(country), m_number(number) {}

    void SetType(const CSubUnitDefinition* type) { m_type = type; }
    const CSubUnitDefinition* GetType() const { return m_type; }
    const CCountryTag& GetCountry() const { return m_country; }
    int GetNumber() const { return m_number; }
    const CList<CLevel>& GetLevels() const { return m_levels; }

    void AddLevel(const CTechnology* technology, int level) { m_levels.AddTail({technology, level}); }
    void ClearLevels() { m_levels.RemoveAll(); }
    // Sets the sub-unit's level of each technology of the model it carries;
    // a later pair of a technology wins.
    void ApplyToSubUnit(CSubUnit& subUnit) const;
    // The country's own name of the model, its faction leader's, the generic
    // one, else the type's name with the model's Roman number.
    CString GetName() const;

    // Each key a technology of the type's, its value the level; others are
    // logged and skipped.
    void ReadField(CTokenReader& reader, int key) override;

private:
    CCountryTag m_country;
    const CSubUnitDefinition* m_type = nullptr;
    CList<CLevel> m_levels;
    int m_number;
};
