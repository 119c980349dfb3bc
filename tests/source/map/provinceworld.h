#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/tokens/id.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/modifiers/modifierdatabase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

// The provinces of the test world (tests/fixtures/world) in the game state,
// with the building types and static modifiers of tests/fixtures/province
// and the countries 1 GER, 2 FRA, 3 ITA and 4 REB.
class CProvinceWorldTest : public CMapTest
{
protected:
    static constexpr int kGer = 1;
    static constexpr int kFra = 2;
    static constexpr int kIta = 3;
    static constexpr int kReb = 4;

    static constexpr int kWestmark = 1;
    static constexpr int kNorthcape = 2;
    static constexpr int kHighcrag = 3;
    static constexpr int kStonepeak = 4;
    static constexpr int kLakeland = 5;
    static constexpr int kEastmark = 6;
    static constexpr int kIsle = 7;
    static constexpr int kRiverbend = 8;
    static constexpr int kMidfield = 9;
    static constexpr int kSandreach = 10;
    static constexpr int kOpenSea = 11;
    static constexpr int kNarrows = 12;
    static constexpr int kStillBay = 13;
    static constexpr int kStillLake = 14;
    static constexpr int kProvinceCount = 15;

    void SetUp() override
    {
        CMapTest::SetUp();
        const std::string folder = std::string(FixturesDir()) + "/province/";
        GetBuildingDataBase().Load(OpenDataFile((folder + "buildings.txt").c_str()));
        LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile((folder + "static_modifiers.txt").c_str()));
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { }\nFRA = { }\nITA = { }\nREB = { }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        GetCurrentGameState().SetCountries(countries);
        PrepareMapFolder();
        CMap* map = CreateMap(nullptr);
        std::vector<CProvince*> provinces;
        for (int id = 0; id < map->GetNumProvinces(); ++id)
            provinces.push_back(map->GetProvince(id));
        GetCurrentGameState().SetProvinces(provinces);
    }

    void TearDown() override
    {
        DestroyAllOwnerAreas();
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
        DestroyStaticModifierDataBase();
        DestroyDefines();
        CMapTest::TearDown();
    }

    // The map's files are copied and the map is not built yet: a test may
    // change what the build reads.
    virtual void PrepareMapFolder() {}

    CProvince& Province(int id) { return *GetMap()->GetProvince(id); }
    static CCountry& Country(int index) { return *GetCountryDataBase().GetCountry(index); }
    static CCountryTag Tag(int index) { return GetCountryDataBase().GetTagOfIndex(index); }
    static CBuilding* Building(const char* name) { return GetBuildingDataBase().GetBuildingByName(name); }

    void SetHolders(int id, int owner, int controller)
    {
        Province(id).SetOwner(Tag(owner), CKovDate(), false, false);
        Province(id).SetController(Tag(controller), CKovDate(), false, false);
    }

    // Every land province owned and controlled by the country.
    void GiveAllLandTo(int country)
    {
        for (int id = 1; id < kProvinceCount; ++id) {
            if (Province(id).IsLand())
                SetHolders(id, country, country);
        }
    }

    // Countries at war with each other, in both directions.
    void DeclareWar(int a, int b)
    {
        Country(a).GetRelation(Tag(b))->SetWar(&m_war);
        Country(b).GetRelation(Tag(a))->SetWar(&m_war);
    }

    // An owner area holding the provinces, each told its area and taken from
    // its former one; deleted with the others at the end of the test.
    COwnerArea& MakeArea(const std::vector<int>& ids)
    {
        auto* area = new COwnerArea();
        for (int id : ids) {
            LeaveFormerArea(Province(id));
            area->AddProvince(&Province(id));
            Province(id).SetOwnerArea(area);
        }
        return *area;
    }

    // The province leaves its area, which goes when emptied, as in the game:
    // an area that no province points to is never deleted, and one that
    // still lists a province given to another misleads the area updates.
    static void LeaveFormerArea(CProvince& province)
    {
        COwnerArea* former = province.GetOwnerArea();
        if (!former)
            return;
        former->RemoveProvince(&province);
        province.SetOwnerArea(nullptr);
        if (former->GetSize() > 0)
            return;
        for (const auto* node = former->GetNeighbours().GetHead(); node; node = node->next)
            node->value.area->RemoveNeighbour(former);
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            Country(index).RemoveOwnerArea(former);
        delete former;
    }

    // Military defines by index, the others 0.
    static void SetMilitaryDefines(const std::vector<std::pair<int, const char*>>& values)
    {
        ReadFromText(*GetDefines(), DefinesGroupText("military", CDefines::kMilitaryCount, values) + "}");
    }

    // The Open Sea becomes a passage that Midfield's controller closes to
    // its enemies, and France holds Midfield at war with Germany. Whoever
    // takes Midfield from France opens it again.
    void CloseOpenSeaToGermany()
    {
        ReadFromText(*GetDefines(), DefinesGroupText("map", CDefines::kMapCount, {{0, "11"}, {1, "9"}}) + "}");
        SetHolders(kMidfield, kFra, kFra);
        DeclareWar(kGer, kFra);
    }

    // How often the province lists the convoy.
    int ConvoyListings(int id, const CConvoy& convoy)
    {
        int count = 0;
        for (const auto* node = Province(id).GetConvoys().GetHead(); node; node = node->next)
            count += node->value == &convoy ? 1 : 0;
        return count;
    }

    // Reads modifier values such as "global_revolt_risk = 1.5" into a modifier.
    static void SetValues(CModifier& modifier, const std::string& values)
    {
        modifier.Clear();
        ReadFromText(modifier, values + " }");
    }

private:
    CWar m_war;
};
