/*
 * Keeps a country's research levels and points, and derives from them the build modifiers, the
 * unit and building types it may build and the base-class statistics. The derived part is rebuilt
 * by clearing it and adding each researched technology again, scaled by its level; completing a
 * level adds one more share in place. Only levels and progress are written out, so after reading
 * entries or setting a level the derived values are stale until Recompute runs. Costs draw on the
 * owner's modifiers and abilities and on the research efficiency summed here.
 */
#include "source/economy/technologystatus.h"

#include <algorithm>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologylevelentry.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdatabase.h"

namespace {

bool g_instantResearch = false;

template <class T>
void Fill(CArray<T>& values, const T& value)
{
    // The size is read first because RemoveAll empties the array. The value must not refer to an
    // element of the same array, since those are gone before SetSize uses it.
    const int size = values.GetSize();
    values.RemoveAll();
    values.SetSize(size, value);
}

template <class T>
CArray<T> SizedArray(int size)
{
    CArray<T> values;
    values.SetSize(size);
    return values;
}

// sums[i] += increments[i] x factor over the elements both have.
void AddScaledArray(CArray<CFixedPoint>& sums, const CArray<CFixedPoint>& increments, CFixedPoint factor)
{
    // A technology's array may be shorter than the sums, or empty; the types beyond its end then
    // get nothing from it.
    const int count = std::min(sums.GetSize(), increments.GetSize());
    for (int index = 0; index < count; ++index)
        sums.SetAt(index, sums.GetAt(index) + increments.GetAt(index) * factor);
}

// An index with no slot answers false, so a type outside the sized range counts as not available.
bool IsAvailable(const CArray<unsigned char>& flags, int index)
{
    return index >= 0 && index < flags.GetSize() && flags.GetAt(index) != 0;
}

// Only ever sets a flag. Taking availability back needs ClearDerived.
void MakeAvailable(CArray<unsigned char>& flags, int index)
{
    if (index >= 0 && index < flags.GetSize())
        flags.SetAt(index, 1);
}

int CurrentYear()
{
    return GetCurrentGameState().GetDate().GetYear();
}

} // namespace

bool IsInstantResearchOn()
{
    return g_instantResearch;
}

void SetInstantResearch(bool on)
{
    g_instantResearch = on;
}

// The arrays get their sizes here and keep them, so the technology, sub-unit and building
// databases must be filled first.
CTechnologyStatus::CTechnologyStatus(const CCountry* owner)
    : m_levels(SizedArray<int>(GetTechnologyDataBase().GetNumberOfTechnologies())),
      m_progress(SizedArray<CFixedPoint>(GetTechnologyDataBase().GetNumberOfTechnologies())),
      m_owner(owner),
      m_buildCostIC(SizedArray<CFixedPoint>(GetSubUnitDataBase().GetCount())),
      m_buildCostMP(SizedArray<CFixedPoint>(GetSubUnitDataBase().GetCount())),
      m_buildTime(SizedArray<CFixedPoint>(GetSubUnitDataBase().GetCount())),
      m_unitAvailable(SizedArray<unsigned char>(GetSubUnitDataBase().GetCount())),
      m_buildingAvailable(SizedArray<unsigned char>(GetBuildingDataBase().GetBuildingCount()))
{
    // Needed even with no research done: active sub-unit types are available from the start.
    ClearDerived();
}

int CTechnologyStatus::GetLevel(const CTechnology& technology) const
{
    return m_levels.GetAt(technology.GetIndex());
}

void CTechnologyStatus::SetLevel(const CTechnology& technology, int level)
{
    m_levels.SetAt(technology.GetIndex(), level);
}

CFixedPoint CTechnologyStatus::GetProgress(const CTechnology& technology) const
{
    return m_progress.GetAt(technology.GetIndex());
}

// One fixed-point step at a time, in this order: every machine must get
// the same thousandths.
CFixedPoint CTechnologyStatus::GetCost(const CTechnology& technology, int level) const
{
    // Example: difficulty 5 gives 125 x 1.5 = 187.5; efficiencies of 0.2 in all make it 150; a
    // category bonus of 0.2 makes it 120; a level two years ahead doubles that to 240.
    const CFixedPoint one(1);
    const CFixedPoint tenth(0.1f);
    CFixedPoint cost = CFixedPoint(125) * (one + tenth * CFixedPoint(technology.GetDifficulty()));

    const CFixedPoint countryEfficiency = m_owner->GetGlobalModifier().GetValue(kModifierResearchEfficiency);
    // The two efficiencies are added, not multiplied, and a tenth of the cost remains at least: a
    // total of 0.95 still leaves a factor of 0.1, not 0.05.
    const CFixedPoint reduction = std::max(one - countryEfficiency - GetValue(kTechResearchEfficiency), tenth);
    cost = cost * reduction;

    CFixedPoint bonus;
    // Each category's bonus counts by its weight. The sum can be negative for an owner of low
    // ability and then raises the cost: -0.5 means x1.5. Only the upper side is capped, at 0.9.
    for (const auto* node = technology.GetResearchBonus().GetHead(); node; node = node->next)
        bonus += node->value.weight * GetCategoryBonus(*node->value.category);
    cost = cost * (one - std::min(bonus, CFixedPoint(0.9f)));

    // Each year ahead of the level's own year adds half the cost. A level whose year has come or
    // passed gets no discount.
    const int yearsAhead = GetYear(technology, level) - CurrentYear();
    if (yearsAhead > 0)
        cost = cost * (one + CFixedPoint(0.5f) * CFixedPoint(yearsAhead));
    return std::max(cost, one);
}

int CTechnologyStatus::GetYear(const CTechnology& technology, int level)
{
    // The first offset is itself the year of level 2; the start year is not added to it. With a
    // first offset of 1938 and an additional one of 2, level 4 falls in 1938 + 2 x 2 = 1942.
    if (level <= 1)
        return technology.GetStartYear();
    return technology.GetFirstOffset() + (level - 2) * technology.GetAdditionalOffset();
}

int CTechnologyStatus::GetEffectiveYear(const CTechnology& technology) const
{
    // The year of the level already reached, not of the next one; level 0 gives the start year.
    return GetYear(technology, GetLevel(technology));
}

bool CTechnologyStatus::CanResearch(const CTechnology& technology) const
{
    return !technology.IsOneLevelOnly() || GetLevel(technology) <= 0;
}

// Linear below an ability of 6, the square root above: the first years of
// experience count most.
CFixedPoint CTechnologyStatus::GetCategoryBonus(const CTechnologyCategory& category) const
{
    // Ability 0 gives -0.5, 5 gives 0, 6 gives 0.1 and 14 gives 0.3. The two branches meet at 6,
    // where the root of 1 is 1, and the root is never taken of a negative number.
    const CFixedPoint ability = std::clamp(m_owner->GetAbility(category), CFixedPoint(), CFixedPoint(20));
    const CFixedPoint above = ability - CFixedPoint(5);
    const CFixedPoint tenth(0.1f);
    if (above <= CFixedPoint(1))
        return above * tenth;
    return above.Sqrt() * tenth;
}

bool CTechnologyStatus::AddResearchProgress(const CTechnology& technology, CFixedPoint points)
{
    const int index = technology.GetIndex();
    // The cost belongs to the next level, so it must be taken before the level is raised below.
    const CFixedPoint cost = GetCost(technology, GetLevel(technology) + 1);
    m_progress.SetAt(index, m_progress.GetAt(index) + points);
    if (m_progress.GetAt(index) < cost && !IsInstantResearchOn())
        return false;
    // Points beyond the cost count towards the next level: 110 held plus 30 against a cost of 120
    // leaves 20.
    m_progress.SetAt(index, m_progress.GetAt(index) - cost);
    m_levels.SetAt(index, m_levels.GetAt(index) + 1);
    // One level's share on top of the earlier ones gives the same sums as Recompute with the full
    // level, without a rebuild.
    AddTechnology(technology, CFixedPoint(1));
    // No further level could use the surplus, so it is dropped.
    if (technology.IsOneLevelOnly())
        m_progress.SetAt(index, CFixedPoint());
    return true;
}

bool CTechnologyStatus::IsUnitAvailable(const CSubUnitDefinition& type) const
{
    return IsAvailable(m_unitAvailable, type.GetIndex());
}

bool CTechnologyStatus::IsBuildingAvailable(const CBuilding& building) const
{
    return IsAvailable(m_buildingAvailable, building.GetIndex());
}

CFixedPoint CTechnologyStatus::GetBuildCostICModifier(const CSubUnitDefinition& type) const
{
    // The index is passed on without a range check here, unlike in the availability queries, so
    // the type must be one the arrays were sized for.
    return m_buildCostIC.GetAt(type.GetIndex());
}

CFixedPoint CTechnologyStatus::GetBuildCostMPModifier(const CSubUnitDefinition& type) const
{
    return m_buildCostMP.GetAt(type.GetIndex());
}

CFixedPoint CTechnologyStatus::GetBuildTimeModifier(const CSubUnitDefinition& type) const
{
    return m_buildTime.GetAt(type.GetIndex());
}

void CTechnologyStatus::Recompute()
{
    // Without this the contributions would be added on top of the old ones and count twice.
    ClearDerived();
    const CArray<CTechnology*>& technologies = CTechnologyDataBase::GetTechnologies();
    const int count = std::min(technologies.GetSize(), m_levels.GetSize());
    for (int index = 0; index < count; ++index) {
        const int level = m_levels.GetAt(index);
        // Level 0 must be skipped, not added with a factor of 0: AddTechnology makes the enabled
        // unit and building available whatever the factor.
        if (level > 0)
            AddTechnology(*technologies.GetAt(index), CFixedPoint(level));
    }
}

void CTechnologyStatus::Reset()
{
    // The availability flags and the base-class statistics keep their old values here, so
    // ClearDerived or Recompute has to follow.
    Fill(m_levels, 0);
    Fill(m_progress, CFixedPoint());
    Fill(m_buildCostIC, CFixedPoint());
    Fill(m_buildCostMP, CFixedPoint());
    Fill(m_buildTime, CFixedPoint());
}

void CTechnologyStatus::ClearDerived()
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const int count = std::min(types.GetCount(), m_unitAvailable.GetSize());
    for (int index = 0; index < count; ++index)
        m_unitAvailable.SetAt(index, types.GetByIndex(index)->IsInactive() ? 0 : 1);
    Fill(m_buildingAvailable, static_cast<unsigned char>(0));
    Fill(m_buildCostIC, CFixedPoint());
    Fill(m_buildCostMP, CFixedPoint());
    Fill(m_buildTime, CFixedPoint());
    // Zeroes the statistics, flags and order values held by the base class; levels and progress
    // stay untouched.
    Clear();
}

void CTechnologyStatus::AddTechnology(const CTechnology& technology, CFixedPoint factor)
{
    AddScaledArray(m_buildCostIC, technology.GetBuildCostICModifiers(), factor);
    AddScaledArray(m_buildCostMP, technology.GetBuildCostMPModifiers(), factor);
    AddScaledArray(m_buildTime, technology.GetBuildTimeModifiers(), factor);
    // Both pointers are used without a null test, so a technology that enables nothing must still
    // hold an object, which IsValid or IsReal turns down.
    if (technology.GetEnableUnit()->IsValid())
        MakeAvailable(m_unitAvailable, technology.GetEnableUnit()->GetIndex());
    if (technology.GetEnableBuilding()->IsReal())
        MakeAvailable(m_buildingAvailable, technology.GetEnableBuilding()->GetIndex());
    AddScaled(technology, factor);
}

void CTechnologyStatus::WriteFields(CTokenWriter& writer)
{
    // ReadField finds entries by key text, not by position, so the order written here carries no
    // meaning.
    const CArray<CTechnology*>& technologies = CTechnologyDataBase::GetTechnologies();
    const int count = std::min(technologies.GetSize(), m_levels.GetSize());
    for (int index = 0; index < count; ++index)
        WriteTechnologyLevelEntry(writer, technologies.GetAt(index)->GetKeywordId(), m_levels.GetAt(index),
                                  m_progress.GetAt(index));
}

void CTechnologyStatus::ReadField(CTokenReader& reader, int)
{
    const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByText(reader.GetKey().text);
    const bool known = technology && technology->GetIndex() < m_levels.GetSize();
    // An unknown key's block is skipped whole, which leaves the reader at the next pair. An
    // unknown key with a plain value goes on to ReadTechnologyLevelEntry, which logs it and
    // answers false.
    if (!known && reader.GetValue().type == kTokenOpenBrace) {
        reader.SkipValue();
        return;
    }
    int level = 0;
    CFixedPoint progress;
    // The entry is read into locals, so a refused one leaves the stored level and progress as they
    // were.
    if (!ReadTechnologyLevelEntry(reader, level, progress) || !known)
        return;
    m_levels.SetAt(technology->GetIndex(), level);
    m_progress.SetAt(technology->GetIndex(), progress);
}
