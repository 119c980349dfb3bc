#pragma once

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/source/config/definestext.h"
#include "tests/source/country/countryworld.h"

// The countries 1 GER, 2 CZE, 3 HUN and 4 SWE of the country database in the
// current game state on 1936.1.1, with the texts of the war names.
class CDiplomacyWorldTest : public CCountryWorldTest
{
protected:
    static constexpr int kGer = 1;
    static constexpr int kCze = 2;
    static constexpr int kHun = 3;
    static constexpr int kSwe = 4;

    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        CreateTextDatabase(MakeBuffer("GER_ADJ;German;x\nCZE_ADJ;Czech;x\nHUN_ADJ;Hungarian;x\n"
                                      "NORMAL_WAR_NAME;$ORDER$$FIRST$-$SECOND$ War;x\n"
                                      "AGRESSION_WAR_NAME;$FIRST$ Aggression;x\nND;nd;x\nTH;th;x\nST;st;x\nRD;rd;x\n"),
                           1);
        LoadCountries(CountryDefinitions());
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        GetCurrentGameState().SetCountries(countries);
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    }

    // The four countries; a test may add more after them.
    virtual std::string CountryDefinitions() const
    {
        return "GER = { color = { 1 2 3 } }\nCZE = { color = { 4 5 6 } }\nHUN = { color = { 7 8 9 } }\n"
               "SWE = { color = { 1 5 9 } }\n";
    }

    void TearDown() override
    {
        CCurrentGameState::DestroyInstance();
        DestroyDefines();
        SetTextDatabase(nullptr);
        CCountryWorldTest::TearDown();
    }

    static CCountryTag Tag(int index) { return GetCountryDataBase().GetTagOfIndex(index); }
    static CCountry& Country(int index) { return *GetCountryDataBase().GetCountry(index); }
    static CDiplomacyStatus& Status(int from, int to) { return *Country(from).GetRelation(Tag(to)); }
    static CDiplomacy& Diplomacy() { return GetCurrentGameState().GetDiplomacy(); }
    static void SetDate(const CKovDate& date) { GetCurrentGameState().SetDate(date); }
    static CKovDate HoursAfter(CKovDate date, int hours)
    {
        date.AddHours(hours);
        return date;
    }
    static void GiveLand(int index) { Country(index).AddOwnedProvince(index); }

    // A relation of the kind between the two, appended and registered as the
    // save reader does.
    template <class TKind>
    static TKind* Add(int first, int second, const CKovDate& start = CKovDate(1936, 1, 1))
    {
        auto* relation = new TKind();
        relation->Init(Tag(first), Tag(second), start);
        Diplomacy().AddRelation(relation);
        relation->Register();
        return relation;
    }

    // A war of the first against the second, in the game's active wars.
    static CWar* StartWarBetween(int attacker, int defender)
    {
        auto* war = new CWar();
        GetCurrentGameState().GetActiveWars().AddTail(war);
        war->AddAttacker(Tag(attacker), false, false);
        war->AddDefender(Tag(defender), false, false);
        return war;
    }

    // Diplomacy and goods-cost defines by index and the sample's daily trade
    // (50), the others 0.
    static void SetDefines(const std::vector<std::pair<int, const char*>>& diplomacy, const char* goodsCost = "0")
    {
        std::vector<std::pair<int, const char*>> costs;
        for (int goods = 0; goods < CDefines::kGoodsCostCount; ++goods)
            costs.emplace_back(goods, goodsCost);
        ReadFromText(*GetDefines(), DefinesGroupText("diplomacy", CDefines::kDiplomacyCount, diplomacy) +
                                        DefinesGroupText("goods_cost", CDefines::kGoodsCostCount, costs) +
                                        DefinesGroupText("economy", CDefines::kEconomyCount, {{15, "50"}}) + "}");
    }
};
