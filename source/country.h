#pragma once

#include <map>

#include "morvanelib/fixedpoint.h"
#include "morvanelib/list.h"
#include "morvanelib/persistent.h"
#include "source/countrytag.h"
#include "source/diplomacy.h"
#include "source/modifier.h"
#include "source/technologystatus.h"

class CProvince;

// One country of the game. So far only its tag, the little of its record
// that the saved game needs to show that a country block survives saving
// and loading (the capital and the manpower pool), and what the provinces
// ask of it.
class CCountry : public CPersistent
{
public:
    explicit CCountry(const CCountryTag& tag) : m_tag(tag) {}

    void WriteFields(CTokenWriter& writer) override;
    // Keys of the record that is not built yet are passed over.
    void ReadField(CTokenReader& reader, int key) override;
    void Reset();

    const CCountryTag& GetTag() const { return m_tag; }
    int GetCapital() const { return m_capital; }
    void SetCapital(int province) { m_capital = province; }
    CFixedPoint GetManpower() const { return m_manpower; }
    void SetManpower(CFixedPoint manpower) { m_manpower = manpower; }

    // Never towards itself; always between the rebels and anyone.
    bool IsEnemy(const CCountryTag& tag) const;
    // Itself, and with allies its allies.
    bool IsFriend(const CCountryTag& tag, bool withAllies) const;
    CDiplomacyStatus& GetRelation(const CCountryTag& tag) { return m_relations[tag.GetIndex()]; }

    // The summed national modifier, one value per modifier type.
    CModifier& GetGlobalModifier() { return m_globalModifier; }
    const CModifier& GetGlobalModifier() const { return m_globalModifier; }
    CTechnologyStatus& GetTechnologyStatus() { return m_technologyStatus; }

    // Null while the country has no acting capital.
    CProvince* GetActingCapitalLocation() const { return m_actingCapital; }
    void SetActingCapital(CProvince* province) { m_actingCapital = province; }

    // Lists of province ids, without duplicates.
    void AddCoreProvince(int provinceId);
    const CList<int>& GetCoreProvinces() const { return m_coreProvinces; }
    void AddRadarProvince(int provinceId);
    void RemoveRadarProvince(int provinceId) { m_radarProvinces.Remove(provinceId); }
    const CList<int>& GetRadarProvinces() const { return m_radarProvinces; }

    // The share of blockaded ports near the acting capital; recomputed with
    // the country's supply.
    void UpdateBlockadeRatio() {}
    // The province through which the province reaches this country's
    // capital: the capital's id, a linking province's id or 0. So far only
    // the owner area of the acting capital connects.
    int FindCapitalConnection(CProvince* province, CList<int>& visited, const CCountryTag& start);

private:
    CCountryTag m_tag;
    int m_capital = 0;
    CFixedPoint m_manpower;
    std::map<int, CDiplomacyStatus> m_relations;
    CModifier m_globalModifier;
    CTechnologyStatus m_technologyStatus;
    CProvince* m_actingCapital = nullptr;
    CList<int> m_coreProvinces;
    CList<int> m_radarProvinces;
};
