#pragma once

// The country of index 1 of the generated world of 10,000 provinces
// (bench/countryworld.h) with a theatre of its first land provinces, a
// front of 60 of them and a theatre headquarters of 60 divisions, commanded
// by a tactical agent.

#include <optional>

#include "bench/countryworld.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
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
        front->isFront = true;
        front->localEnemy = GetCountryDataBase().GetCountry(2)->GetCountryTag();
        for (const auto* node = m_country->GetOwnedProvinces().GetHead(); node; node = node->next) {
            CProvince* province = GetCurrentGameState().GetProvince(node->value);
            if (province == nullptr || !province->IsLand())
                continue;
            if (m_theatre->GetProvinces().GetSize() < theatreProvinces)
                m_theatre->AddProvince(province);
            if (front->GetSize() < kFrontProvinces)
                front->AddTail(province);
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

private:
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

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    CCountry* m_country = nullptr;
    std::optional<CKovAI> m_ai;
    std::optional<CTheatre> m_theatre;
    CUnit* m_headquarters = nullptr;
    std::optional<CAITacticalUnit> m_agent;
};

