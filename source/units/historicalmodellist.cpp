/*
 * Builds and owns the numbered models of one sub-unit type for one country, and finds the one that
 * fits a given sub-unit. Exact search takes the first full match, while the wing search takes the
 * smallest sum of level differences. The searches for the country's present state first make a
 * temporary sub-unit at its current levels and then run the same two searches.
 */
#include "source/units/historicalmodellist.h"

#include <cstdlib>
#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/units/historicalmodel.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"

namespace {

// Distances from this on never win.
constexpr int kNoDistance = 999999;

// Counts down from the number of technologies the sub-unit carries and matches at zero. With three
// entries, two equal levels and one technology that cannot change, the count goes 3, 2, 1, 0. A
// technology missing from the model leaves the count above zero, and a sub-unit without entries
// matches the first model. The count relies on each technology appearing once in the model, since
// a repeated pair would be subtracted twice.
bool Matches(const CHistoricalModel& model, const CSubUnit& subUnit)
{
    int unmatched = static_cast<int>(subUnit.GetTechnologyEntries().size());
    for (const auto* node = model.GetLevels().GetHead(); node; node = node->next) {
        for (const CSubUnit::CTechnologyEntry& entry : subUnit.GetTechnologyEntries()) {
            if (entry.technology == node->value.technology &&
                (!entry.technology->CanChange() || entry.level == node->value.level))
                --unmatched;
        }
    }
    return unmatched == 0;
}

// Adds up the absolute level gaps: entries at 4 and 2 against a model at 3 and 3 give 1 + 1 = 2.
// Technologies the sub-unit lacks or cannot change add nothing, so unlike Matches this does not
// rule a model out for them.
int Distance(const CHistoricalModel& model, const CSubUnit& subUnit)
{
    int distance = 0;
    for (const auto* node = model.GetLevels().GetHead(); node; node = node->next) {
        const CSubUnit::CTechnologyEntry* entry = subUnit.FindEntry(*node->value.technology);
        if (entry && node->value.technology->CanChange())
            distance += std::abs(entry->level - node->value.level);
    }
    return distance;
}

} // namespace

CHistoricalModelList::CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type)
    : CHistoricalModelList(tag, type, GetDefines()->GetMilitary(kMilitaryHistoricalModelMax).GetTruncated())
{
}

CHistoricalModelList::CHistoricalModelList(const CCountryTag& tag, const CSubUnitDefinition* type, int count)
    : m_tag(tag), m_type(type)
{
    for (int number = 0; number < count; ++number) {
        CHistoricalModel* model = AddModel();
        for (const auto* node = type->GetTechnologies().GetHead(); node; node = node->next) {
            const CTechnology* technology = node->value;
            // Model 3 thus gets level 3 in a technology that follows the number, but 0 in a
            // one-level technology with allow conditions.
            const bool follows = !technology->HasAllowConditions() || !technology->IsOneLevelOnly();
            model->AddLevel(technology, follows ? number : 0);
        }
    }
}

CHistoricalModel* CHistoricalModelList::GetByIndex(int number) const
{
    if (number < 0 || number >= m_models.GetSize())
        return nullptr;
    return m_models.GetAt(number);
}

CHistoricalModel* CHistoricalModelList::AddModel()
{
    // The size is read before the model is added, so the number equals the index it is about to
    // take; GetByIndex depends on this.
    auto* model = new CHistoricalModel(m_tag, m_models.GetSize());
    model->SetType(m_type);
    m_models.Add(model);
    return model;
}

CHistoricalModel* CHistoricalModelList::FindForSubUnit(const CSubUnit& subUnit) const
{
    for (CHistoricalModel* model : m_models) {
        if (Matches(*model, subUnit))
            return model;
    }
    return nullptr;
}

CHistoricalModel* CHistoricalModelList::FindClosestForWing(const CSubUnit& subUnit) const
{
    CHistoricalModel* closest = nullptr;
    int closestDistance = kNoDistance;
    for (CHistoricalModel* model : m_models) {
        const int distance = Distance(*model, subUnit);
        // The strict comparison keeps the earlier model when two are equally near.
        if (distance < closestDistance) {
            closest = model;
            closestDistance = distance;
        }
    }
    return closest;
}

// A sub-unit of the list's type at the country's present levels.
std::unique_ptr<CSubUnit> CHistoricalModelList::MakeCurrentSubUnit() const
{
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnitFor(*m_type);
    subUnit->SetDefinition(*m_type);
    // Without a country the entries keep the levels they had after SetDefinition.
    if (const CCountry* country = m_tag.GetCountry()) {
        for (CSubUnit::CTechnologyEntry& entry : subUnit->GetTechnologyEntries())
            entry.level = country->GetTechnologyStatus().GetLevel(*entry.technology);
    }
    // Rebuilt after the levels are written, so that the definition is made from the country's
    // levels and not the initial ones.
    subUnit->RebuildDefinition();
    return subUnit;
}

CHistoricalModel* CHistoricalModelList::FindCurrentModel() const
{
    // The temporary sub-unit lives until the search returns; the result points into this list, not
    // into the sub-unit.
    return FindForSubUnit(*MakeCurrentSubUnit());
}

CHistoricalModel* CHistoricalModelList::FindCurrentWingModel() const
{
    return FindClosestForWing(*MakeCurrentSubUnit());
}

void CHistoricalModelList::Clear()
{
    // The array holds raw pointers that this list owns, so pointers handed out earlier by the
    // searches or AddModel dangle after this.
    for (CHistoricalModel* model : m_models)
        delete model;
    m_models.RemoveAll();
}

void CHistoricalModelList::Verify() const
{
    const int wanted = m_type->GetTechnologies().GetSize();
    for (const CHistoricalModel* model : m_models) {
        // Only the number of pairs is compared, not which technologies they name.
        if (model->GetLevels().GetSize() != wanted)
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Not all technologies for " << m_tag.GetLetters() << " #" << model->GetNumber() << " - "
                << m_type->GetKey() << " are defined.\n";
    }
}
