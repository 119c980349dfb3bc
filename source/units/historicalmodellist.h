#pragma once

#include "morvanelib/core/array.h"
#include "source/country/countrytag.h"

class CHistoricalModel;
class CSubUnitDefinition;

// A country's historical models of one sub-unit type; a model's place is its
// number.
class CHistoricalModelList
{
public:
    CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type) : m_tag(tag), m_type(type) {}
    CHistoricalModelList(const CHistoricalModelList&) = delete;
    CHistoricalModelList& operator=(const CHistoricalModelList&) = delete;
    ~CHistoricalModelList() { Clear(); }

    const CCountryTag& GetTag() const { return m_tag; }
    const CSubUnitDefinition* GetType() const { return m_type; }
    int GetCount() const { return m_models.GetSize(); }
    // Null when no model has that number.
    CHistoricalModel* GetByIndex(int number) const;
    // A new model of the list's type with the next number.
    CHistoricalModel* AddModel();
    void Clear();
    // Logs every model that does not give a level for each technology of the type.
    void Verify() const;

private:
    CArray<CHistoricalModel*> m_models;
    CCountryTag m_tag;
    const CSubUnitDefinition* m_type;
};
