/*
 * Builds the small world in which slider tests run: countries, modifier types, defines read from
 * Lua and an industry of 100 IC for the first country. A test calls SetUpWorld once the base SetUp
 * has run, then reaches the country through the static helpers. Those helpers dereference what
 * they look up, so they work only after SetUpWorld and with an index that exists.
 */
#pragma once

#include <string>

#include "morvanelib/lua/luainterface.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/country/countryworld.h"

// The defines the sliders read and the countries of the list, the first with
// 100 IC.
class CDistributionWorldTest : public CCountryWorldTest
{
protected:
    void SetUpWorld(const std::string& countries)
    {
        LoadCountries(countries);
        RegisterModifierTypes();
        // Tests compute their expected output from these rates, for example 10 IC * 1.5 = 15
        // supplies.
        Lua("defines = { start_date = '1936.1.1', end_date = '1948.12.31', land_combat = 'land', naval_combat = 'naval',"
            " air_combat = 'air', bombing = 'bomb', base_militia = 'militia', economy = { IC_TO_MONEY = 1.0,"
            " CONSUMER_GOODS_DISSENT_MOD = 2.0, IC_TO_SUPPLIES = 1.5, LEADERSHIP_TO_OFFICERS = 10.0,"
            " LEADERSHIP_TO_DIPLOMACY = 0.5, LEADERSHIP_TO_SPIES = 0.05 }, country = { MAX_NUMBER_OF_SPIES = 10 } }");
        // Reads the Lua table, so the script above must have run first.
        GetDefines()->LoadFromLua();
        Germany().SetIndustry(100, 100);
    }

    // Clears the Lua global as well as the loaded defines, so that neither is left for a later
    // test. The base class goes last because its world was set up first.
    void TearDown() override
    {
        Lua("defines = nil");
        DestroyDefines();
        DestroyModifierTypes();
        CCountryWorldTest::TearDown();
    }

    static void Lua(const std::string& text) { GetLuaState(0)->RunString(text.c_str()); }
    static CCountry& Country(int index) { return *GetCountryDataBase().GetCountry(index); }
    // The first country of the loaded list has index 1, not 0.
    static CCountry& Germany() { return Country(1); }
    static CDistributionSetting& Production(int index) { return *Germany().GetProductionDistributionAt(index); }
    static CDistributionSetting& Leadership(int index) { return *Germany().GetLeadershipDistributionAt(index); }
    // Adds to the value already there and does not replace it: 0.200 followed by 0.100 reads as
    // 0.300. The type must be registered before.
    static void SetModifier(int type, CFixedPoint value)
    {
        Germany().GetGlobalModifier().AddValue(CModifierEntry(value, GetModifierDefinition(type)));
    }
    static CFixedPoint Pool(int category) { return Germany().GetPool()->Get(category); }
    static CFixedPoint Ledger(EGoodsLedger ledger, int category) { return Germany().GetLedger(ledger).Get(category); }
};
