// A unit agent in the country AI's save: what a later hour reads before it
// rewrites it, so that a loaded game's agents go on as the saved ones would.

#include <bit>

#include "morvanelib/tokens/id.h"
#include "source/ai/aisavedagent.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"

namespace
{

// Carries the exact bit pattern, so nothing is rounded in the integer lists: 1.0f is stored as
// 1065353216, and Real turns that back into exactly 1.0f.
int Bits(float value)
{
    return std::bit_cast<int>(value);
}

float Real(int bits)
{
    return std::bit_cast<float>(bits);
}

int ProvinceId(const CProvince* province)
{
    // Null becomes 0, which FindProvince maps back to null, so a missing province survives the
    // round trip.
    return province != nullptr ? province->GetId() : 0;
}

CProvince* FindProvince(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

std::vector<int> ProvinceIds(const CList<CProvince*>& provinces)
{
    std::vector<int> ids;
    // Each entry is dereferenced for its id, so the list must hold no null pointers.
    for (const auto* node = provinces.GetHead(); node; node = node->next)
        ids.push_back(node->value->GetId());
    return ids;
}

// A province that no longer exists is left out.
void RestoreProvinces(CList<CProvince*>& provinces, const std::vector<int>& ids)
{
    provinces.RemoveAll();
    for (int id : ids) {
        if (CProvince* province = FindProvince(id))
            provinces.AddTail(province);
    }
}

// An id takes two slots, type then number. IdAt rebuilds it in that order, which is why the loops
// over such lists step by two.
void AddId(std::vector<int>& ids, const CID& id)
{
    ids.push_back(static_cast<int>(id.type));
    ids.push_back(static_cast<int>(id.number));
}

std::vector<int> UnitIds(const CList<CUnit*>& units)
{
    std::vector<int> ids;
    for (const auto* node = units.GetHead(); node; node = node->next)
        AddId(ids, node->value->GetID());
    return ids;
}

std::vector<int> Ids(const CList<CID>& list)
{
    std::vector<int> ids;
    for (const auto* node = list.GetHead(); node; node = node->next)
        AddId(ids, node->value);
    return ids;
}

CID IdAt(const std::vector<int>& ids, std::size_t index)
{
    // The caller must make sure that index + 1 still lies inside the list.
    return CID{static_cast<unsigned int>(ids[index]), static_cast<unsigned int>(ids[index + 1])};
}

// A unit of the country that still exists, or null.
CUnit* FindOwnUnit(const CID& id, const CCountryTag& country)
{
    // An id that finds nothing and one that finds another kind of object both end as null here.
    auto* unit = dynamic_cast<CUnit*>(LookupPersistentObject(id));
    return unit != nullptr && unit->GetOwner().GetIndex() == country.GetIndex() ? unit : nullptr;
}

void RestoreUnits(CList<CUnit*>& units, const std::vector<int>& ids, const CCountryTag& country)
{
    units.RemoveAll();
    // Testing index + 1 ignores a lone trailing number: five numbers give two ids and the fifth is
    // dropped.
    for (std::size_t index = 0; index + 1 < ids.size(); index += 2) {
        if (CUnit* unit = FindOwnUnit(IdAt(ids, index), country))
            units.AddTail(unit);
    }
}

// Unlike RestoreUnits, this looks nothing up, so a restored id may name an object that no longer
// exists.
void RestoreIds(CList<CID>& list, const std::vector<int>& ids)
{
    list.RemoveAll();
    for (std::size_t index = 0; index + 1 < ids.size(); index += 2)
        list.AddTail(IdAt(ids, index));
}

// The result is a reference, so the empty fallback needs static storage. A save with fewer lists
// than expected restores the rest as empty instead of keeping their old contents.
const std::vector<int>& ListAt(const std::vector<std::vector<int>>& lists, std::size_t index)
{
    static const std::vector<int> kNone;
    return index < lists.size() ? lists[index] : kNone;
}

} // namespace

void CAIUnit::SaveTo(CSavedAgent& saved) const
{
    saved.id = GetID();
    saved.parent = GetParent() != nullptr ? GetParent()->GetID() : CID();
    saved.theatre = m_theatreId;
    saved.unit = m_unit != nullptr ? m_unitId : CID();
    // Position is the format here: RestoreFrom reads these 18 values by index, from the countdown
    // at 0 to the needed strength at 17. Any change must be made in both places, and kSavedScalars
    // must agree, because CAITacticalUnit finds its own values from that index on.
    saved.scalars = {GetCountdown(),
                     IsActive() ? 1 : 0,
                     IsReleased() ? 1 : 0,
                     IsFinished() ? 1 : 0,
                     m_axisSet ? 1 : 0,
                     m_structureResult ? 1 : 0,
                     m_valuesBuilt ? 1 : 0,
                     m_firstPass ? 1 : 0,
                     m_atFront ? 1 : 0,
                     m_transportWeightNeeded,
                     m_convoyRaidWeight,
                     m_divisionsNeeded,
                     m_divisionsAvailable,
                     Bits(m_frontThreat),
                     Bits(m_enemyNavalStrength),
                     Bits(m_ownNavalStrength),
                     Bits(m_availableStrength),
                     Bits(m_neededStrength)};
    saved.provinceLists = {ProvinceIds(m_areaProvinces),  ProvinceIds(m_secondLineProvinces),
                           ProvinceIds(m_facingProvinces), ProvinceIds(m_bombingTargets),
                           ProvinceIds(m_fleetTargetLocations), ProvinceIds(m_invasionTargets),
                           ProvinceIds(m_corridorEnemyProvinces), ProvinceIds(m_pocketProvinces)};
    // The nine unit lists must come before the four plain id lists, since RestoreFrom reads the
    // latter at an offset equal to the number of unit lists.
    saved.idLists = {UnitIds(m_fleets),          UnitIds(m_transportFleets),    UnitIds(m_airUnits),
                     UnitIds(m_transportAirUnits), UnitIds(m_landUnits),        UnitIds(m_availableDivisions),
                     UnitIds(m_subCommands),     UnitIds(m_reserveDivisions),   UnitIds(m_paratroopDivisions),
                     Ids(m_requestedUnits),      Ids(m_convoyTargets),          Ids(m_fleetTargets),
                     Ids(m_attackedConvoys)};
    // Pairs are flattened into one list as province id, value, province id, value. The scores
    // below use the same layout, with the float kept as bits.
    std::vector<int> values;
    for (const auto* node = m_provinceValues.GetHead(); node; node = node->next) {
        values.push_back(node->value->GetId());
        values.push_back(node->value->GetValue());
    }
    std::vector<int> scores;
    for (const auto& [province, score] : m_targetScores) {
        scores.push_back(province);
        scores.push_back(Bits(score));
    }
    saved.pairLists = {values, scores};
}

bool CAIUnit::RestoreFrom(const CSavedAgent& saved)
{
    const CCountryTag& country = GetCountryTag();
    // Every check that can fail comes before the first assignment, so a false return leaves the
    // agent unchanged.
    if (saved.scalars.size() < kSavedScalars)
        return false;
    // A default id means that no theatre was saved and passes. A named theatre must still exist
    // and belong to this country.
    if (!(saved.theatre == CID())) {
        const auto* theatre = dynamic_cast<const CTheatre*>(LookupPersistentObject(saved.theatre));
        if (theatre == nullptr || theatre->GetCountry().GetIndex() != country.GetIndex())
            return false;
    }
    CUnit* unit = nullptr;
    // The lookup is assigned inside the condition. An agent saved without a unit goes on with
    // null, while one whose unit is gone or has changed owner is refused.
    if (!(saved.unit == CID()) && (unit = FindOwnUnit(saved.unit, country)) == nullptr)
        return false;
    const std::vector<int>& s = saved.scalars;
    m_theatreId = saved.theatre;
    RestoreAgentFlags(s[1] != 0, s[2] != 0, s[3] != 0);
    // Activation runs before the countdown and the other fields are restored, so the saved values
    // overwrite whatever it may set in them.
    if (IsActive())
        Activate();
    SetCountdown(s[0]);
    m_axisSet = s[4] != 0;
    m_structureResult = s[5] != 0;
    m_valuesBuilt = s[6] != 0;
    m_firstPass = s[7] != 0;
    m_atFront = s[8] != 0;
    m_transportWeightNeeded = s[9];
    m_convoyRaidWeight = s[10];
    m_divisionsNeeded = s[11];
    m_divisionsAvailable = s[12];
    m_frontThreat = Real(s[13]);
    m_enemyNavalStrength = Real(s[14]);
    m_ownNavalStrength = Real(s[15]);
    m_availableStrength = Real(s[16]);
    m_neededStrength = Real(s[17]);
    if (unit != nullptr) {
        m_unit = unit;
        m_unitId = saved.unit;
        // A released or finished agent remembers its unit but does not register itself as that
        // unit's agent.
        if (!IsReleased() && !IsFinished())
            unit->SetAIUnit(this);
    }
    // The order must match the one in which SaveTo fills provinceLists, as the lists are paired by
    // index alone.
    CList<CProvince*>* provinceLists[] = {&m_areaProvinces,  &m_secondLineProvinces,  &m_facingProvinces,
                                          &m_bombingTargets, &m_fleetTargetLocations, &m_invasionTargets,
                                          &m_corridorEnemyProvinces, &m_pocketProvinces};
    for (std::size_t index = 0; index < std::size(provinceLists); ++index)
        RestoreProvinces(*provinceLists[index], ListAt(saved.provinceLists, index));
    CList<CUnit*>* unitLists[] = {&m_fleets,      &m_transportFleets,    &m_airUnits,
                                  &m_transportAirUnits, &m_landUnits, &m_availableDivisions,
                                  &m_subCommands, &m_reserveDivisions,   &m_paratroopDivisions};
    for (std::size_t index = 0; index < std::size(unitLists); ++index)
        RestoreUnits(*unitLists[index], ListAt(saved.idLists, index), country);
    CList<CID>* idLists[] = {&m_requestedUnits, &m_convoyTargets, &m_fleetTargets, &m_attackedConvoys};
    // The offset is 9, the number of unit lists, so the requested units are read from list 9 and
    // the attacked convoys from list 12.
    for (std::size_t index = 0; index < std::size(idLists); ++index)
        RestoreIds(*idLists[index], ListAt(saved.idLists, std::size(unitLists) + index));
    // The entries are created with new below, so the list is emptied with DeleteAll and not with
    // RemoveAll as the pointer lists are.
    m_provinceValues.DeleteAll();
    const std::vector<int>& values = ListAt(saved.pairLists, 0);
    for (std::size_t index = 0; index + 1 < values.size(); index += 2) {
        if (FindProvince(values[index]) != nullptr)
            m_provinceValues.AddTail(new CProvinceValue(values[index], values[index + 1]));
    }
    m_targetScores.clear();
    const std::vector<int>& scores = ListAt(saved.pairLists, 1);
    for (std::size_t index = 0; index + 1 < scores.size(); index += 2) {
        // Scores of provinces that no longer exist are dropped. Should an id occur twice, the
        // later score wins.
        if (FindProvince(scores[index]) != nullptr)
            m_targetScores[scores[index]] = Real(scores[index + 1]);
    }
    return true;
}

void CAITacticalUnit::SaveTo(CSavedAgent& saved) const
{
    // The base call has to come first, because it assigns the whole scalar list and would wipe
    // anything appended earlier.
    CAIUnit::SaveTo(saved);
    saved.scalars.push_back(ProvinceId(m_targetProvince));
    saved.scalars.push_back(ProvinceId(m_embarkProvince));
    saved.scalars.push_back(m_transportDirty ? 1 : 0);
}

bool CAITacticalUnit::RestoreFrom(const CSavedAgent& saved)
{
    // The length is tested before the base call, so a list without the three extra values is
    // refused before any member changes.
    if (saved.scalars.size() < kSavedScalars + 3 || !CAIUnit::RestoreFrom(saved))
        return false;
    m_targetProvince = FindProvince(saved.scalars[kSavedScalars]);
    m_embarkProvince = FindProvince(saved.scalars[kSavedScalars + 1]);
    m_transportDirty = saved.scalars[kSavedScalars + 2] != 0;
    return true;
}
