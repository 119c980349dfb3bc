#pragma once

// The country of index 1 of the generated world of 10,000 provinces
// (bench/countryworld.h) with a theatre of its land along its border and
// behind it, with roads, a front of 60 border provinces and a theatre
// headquarters of 60 divisions, commanded by a tactical agent.

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "bench/countryworld.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/building.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

// The world's date and owner areas, made once for every theatre world.
inline void PrepareCountryWorld()
{
    static const bool prepared = [] {
        GetCountryWorld();
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        BuildAllOwnerAreas();
        return true;
    }();
    (void)prepared;
}

constexpr int kDivisions = 60;
constexpr int kFrontProvinces = 60;

class CTheatreWorld
{
public:
    explicit CTheatreWorld(int theatreProvinces)
    {
        PrepareCountryWorld();
        m_country = GetCountryDataBase().GetCountry(1);
        m_ai.emplace(m_country->GetCountryTag().GetLetters(), m_country->GetCountryTag().GetIndex());
        m_theatre.emplace(m_country->GetCountryTag());
        m_theatre->AssignNewID();
        auto* front = new CAreaBorder();
        m_front = front;
        front->isFront = true;
        front->localEnemy = GetCountryDataBase().GetCountry(2)->GetCountryTag();
        const std::vector<CProvince*> border = FindBorderProvinces();
        for (std::size_t index = 0; index < border.size() && front->GetSize() < kFrontProvinces; ++index)
            front->AddTail(border[index]);
        for (CProvince* province : GrowInland(border, theatreProvinces)) {
            m_theatre->AddProvince(province);
            BuildRoads(*province);
        }
        m_theatre->AddFront(front, false);
        m_theatre->RebuildAreas();
        m_headquarters = Place(nullptr, 0);
        for (int index = 0; index < kDivisions; ++index)
            Place(m_headquarters, index + 1);
        m_agent.emplace(*m_ai);
        m_agent->SetTheatreId(m_theatre->GetID());
        m_agent->AttachUnit(m_headquarters);
    }

    CAITacticalUnit& Agent() { return *m_agent; }
    CUnit& Headquarters() { return *m_headquarters; }
    CTheatre& Theatre() { return *m_theatre; }

    // Without enemies the planners find no target and the valuation no
    // threat: the country goes to war with the controller of every foreign
    // province beside its front, each of which gets a division of its own.
    void MakeWarAcrossTheFront()
    {
        std::set<int> faced;
        for (const auto* node = m_front->GetHead(); node; node = node->next) {
            ForEachNeighbour(*node->value, true, [&](CProvince& next) {
                if (IsForeignLand(next, m_country->GetCountryTag()) && faced.insert(next.GetId()).second)
                    PlaceEnemy(next);
            });
        }
    }

private:
    static bool IsForeignLand(const CProvince& province, const CCountryTag& owner)
    {
        return province.IsLand() && !(province.GetOwner() == owner);
    }

    // The country's land provinces beside another country's land, in the
    // order of its province list.
    std::vector<CProvince*> FindBorderProvinces() const
    {
        std::vector<CProvince*> border;
        const CCountryTag owner = m_country->GetCountryTag();
        for (const auto* node = m_country->GetOwnedProvinces().GetHead(); node; node = node->next) {
            CProvince* province = GetCurrentGameState().GetProvince(node->value);
            bool foreign = false;
            if (province != nullptr && province->IsLand())
                ForEachNeighbour(*province, true, [&](CProvince& next) { foreign |= IsForeignLand(next, owner); });
            if (foreign)
                border.push_back(province);
        }
        return border;
    }

    // The border and the country's land behind it, breadth first, so that
    // the theatre's front faces the neighbours.
    std::vector<CProvince*> GrowInland(const std::vector<CProvince*>& border, int count) const
    {
        std::vector<CProvince*> grown;
        std::set<int> seen;
        const CCountryTag owner = m_country->GetCountryTag();
        for (CProvince* province : border) {
            if (seen.insert(province->GetId()).second)
                grown.push_back(province);
        }
        for (std::size_t next = 0; next < grown.size(); ++next) {
            ForEachNeighbour(*grown[next], true, [&](CProvince& province) {
                if (province.IsLand() && province.GetOwner() == owner && seen.insert(province.GetId()).second)
                    grown.push_back(&province);
            });
        }
        grown.resize(std::min(grown.size(), static_cast<std::size_t>(count)));
        return grown;
    }

    // Roads in the province and the land beside it, enough for the planners
    // to take them into an area or face them.
    static void BuildRoads(CProvince& province)
    {
        CBuilding* roads = GetBuildingDataBase().GetBuildingByName("infrastructure");
        province.SetBuildingLevel(roads, CFixedPoint(kRoadLevel), true);
        ForEachNeighbour(province, true, [&](CProvince& next) {
            if (next.IsLand())
                next.SetBuildingLevel(roads, CFixedPoint(kRoadLevel), true);
        });
    }

    static constexpr int kRoadLevel = 5;

    CUnit* Place(CUnit* parent, int index)
    {
        const CList<CProvince*>& provinces = m_theatre->GetProvinces();
        CProvince* province = provinces.GetHeadData();
        int step = 0;
        for (const auto* node = provinces.GetHead(); node && step <= index; node = node->next, ++step)
            province = node->value;
        auto* army = new CArmy();
        army->SetLevel(parent == nullptr ? 0 : kDivisionLevel);
        army->SetOwner(m_country->GetCountryTag());
        AddSubUnitOf(*army, m_brigade);
        army->SetLocation(province);
        m_country->AddUnit(army);
        RegisterUnitIdentity(*army);
        if (parent != nullptr)
            army->AttachChild(*parent);
        return army;
    }

    void PlaceEnemy(CProvince& province)
    {
        CCountry* enemy = GetCountryDataBase().GetCountry(province.GetController().GetIndex());
        if (enemy == nullptr)
            return;
        m_country->GetRelation(enemy->GetCountryTag())->SetWar(&m_war);
        enemy->GetRelation(m_country->GetCountryTag())->SetWar(&m_war);
        // Both count as at war, as the daily war step would have them.
        m_country->RebuildWarList();
        enemy->RebuildWarList();
        auto* division = new CArmy();
        division->SetLevel(kDivisionLevel);
        division->SetOwner(enemy->GetCountryTag());
        AddSubUnitOf(*division, m_brigade);
        division->SetLocation(&province);
        enemy->AddUnit(division);
        RegisterUnitIdentity(*division);
    }

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    CWar m_war;
    const CAreaBorder* m_front = nullptr;
    CCountry* m_country = nullptr;
    std::optional<CKovAI> m_ai;
    std::optional<CTheatre> m_theatre;
    CUnit* m_headquarters = nullptr;
    std::optional<CAITacticalUnit> m_agent;
};

