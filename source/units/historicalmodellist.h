#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "source/country/countrytag.h"

class CHistoricalModel;
class CSubUnit;
class CSubUnitDefinition;

// A country's historical models of one sub-unit type; a model's place is its
// number.
class CHistoricalModelList
{
public:
    // Models 0 to HISTORICAL_MODEL_MAX - 1, model i at level i in each
    // technology that has no conditions or has several levels, else at 0.
    CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type);
    // The first `count` of those models.
    CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type, int count);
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
    // The first model whose levels the sub-unit has, counting those it
    // cannot change as met; null when none.
    CHistoricalModel* FindForSubUnit(const CSubUnit& subUnit) const;
    // The model nearest to the sub-unit's changeable levels, the lower number
    // on a tie; null for an empty list.
    CHistoricalModel* FindClosestForWing(const CSubUnit& subUnit) const;
    // The same for a sub-unit at the country's present levels.
    CHistoricalModel* FindCurrentModel() const;
    CHistoricalModel* FindCurrentWingModel() const;
    // Logs every model that does not give a level for each technology of the type.
    void Verify() const;

private:
    std::unique_ptr<CSubUnit> MakeCurrentSubUnit() const;

    CArray<CHistoricalModel*> m_models;
    CCountryTag m_tag;
    const CSubUnitDefinition* m_type;
};
