#pragma once

#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/idcounters.h"
#include "source/units/order.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"

// What a mission of a test lets its air group do; it accepts every province.
struct CTestMissionSpec
{
    int type = kKeywordAirSuperiority;
    bool fightsInAir = false;
    bool attacksAir = false;
    bool attacksLand = false;
    bool attacksShips = false;
    bool bombsProvince = false;
    int stockpile = -1;
    int production = -1;
    const CBuilding* building = nullptr;
};

class CTestMission : public COrder
{
public:
    CTestMission(CUnit& unit, const CTestMissionSpec& spec) : COrder(&unit, nullptr), m_spec(spec) {}
    bool CanExecute() override { return true; }
    void OnStart() override {}
    bool HourlyUpdate() override { return true; }
    CString GetStatusText() const override { return CString(); }
    int GetType() const override { return m_spec.type; }
    bool IsActive() const override { return m_spec.type != kKeywordNone; }
    bool FightsInAir() const override { return m_spec.fightsInAir; }
    bool AttacksAirUnits() const override { return m_spec.attacksAir; }
    bool AttacksLandUnits() const override { return m_spec.attacksLand; }
    bool AttacksShips() const override { return m_spec.attacksShips; }
    bool BombsProvince() const override { return m_spec.bombsProvince; }
    bool AcceptsProvince(const CProvince*) const override { return true; }
    bool TargetsStockpile(int goods) const override { return goods == m_spec.stockpile; }
    bool TargetsProduction(int goods) const override { return goods == m_spec.production; }
    bool TargetsBuilding(const CBuilding& building) const override { return &building == m_spec.building; }

private:
    CTestMissionSpec m_spec;
};

// Germany and France at war, with air groups whose wings and missions the
// tests choose; the shared generator seeded.
class CAirWorldTest : public CCombatWorldTest
{
protected:
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        DeclareWar(kGer, kFra);
        Reseed(7);
    }

    static void Reseed(int seed)
    {
        SetGlobalRandomSeed(seed);
        SetGlobalRandomCount(0);
        ResyncGlobalRandom();
    }

    // A wing type of 100 strength with the statistics and the flags of a
    // unit file ("is_bomber = yes").
    static CSubUnitDefinition WingType(CStatisticValues values, const std::string& flags = "")
    {
        CSubUnitDefinition type = MakeSubUnitType(values, "test_wing");
        ReadFromText(type, "type = air " + flags);
        type.SetStatistic(kStatMaxStrength, CFixedPoint(100));
        type.SetStatistic(kStatDefaultOrganisation, CFixedPoint(100));
        return type;
    }

    // An air group of the country with wings of the type under the mission.
    CAir& AirGroup(int country, int province, const CSubUnitDefinition& type, const CTestMissionSpec& mission,
                   int wings = 1)
    {
        CAir& group = Deploy<CAir>(country, province);
        CSubUnit* plain = group.GetSubUnitList().GetHeadData();
        group.RemoveSubUnit(plain);
        delete plain;
        for (int wing = 0; wing < wings; ++wing)
            RegisterUnitIdentity(AddSubUnitOf(group, type));
        RegisterUnitIdentity(group);
        group.SetOrder(new CTestMission(group, mission));
        return group;
    }

    static CSubUnit& FirstSubUnit(const CUnit& unit) { return *unit.GetSubUnitList().GetHeadData(); }
};
