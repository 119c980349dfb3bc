/*
 * Gives script tests a world whose countries have governments, laws, ideologies and ministers.
 * SetUp loads the politics databases from the fixture folder, makes the countries anew so that
 * their tables fit, sets the date and then fills in Germany and France by setters and by script
 * text. The error lines logged up to that point are counted, and ScriptErrors leaves them out.
 * TearDown takes the pieces down in an order that lets the users go before what they use.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/units/leader.h"
#include "tests/source/economy/politicsworld.h"
#include "tests/source/script/scriptworld.h"
#include "tests/support/fixturepath.h"

// The script world with the politics of tests/fixtures/script/politics and
// the state that tests/fixtures/script/politics.txt describes: Germany a
// republic ruled by liberals with two ministers, a leader and a modifier,
// France a dictatorship. The date is 1936.3.1.
class CPoliticsScriptTest : public CLoggedScriptTest
{
protected:
    static constexpr unsigned int kLeaderId = 5;

    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        const std::string folder = std::string(FixturesDir()) + "/script/politics/";
        LoadIdeologies(OpenDataFile((folder + "ideologies.txt").c_str()));
        LoadMinisterTypes(OpenDataFile((folder + "minister_types.txt").c_str()));
        LoadGovernmentPositions(OpenDataFile((folder + "government_positions.txt").c_str()));
        LoadGovernments(OpenDataFile((folder + "governments.txt").c_str()));
        LoadLaws(OpenDataFile((folder + "laws.txt").c_str()));
        LoadNamesakeTechnologies();
        // Has to follow the loads, which fix the table sizes, and precede SetUpGermany and
        // SetUpFrance, whose settings would be lost with the replaced countries.
        RemakeCountries();
        GetCurrentGameState().SetDate(CKovDate(1936, 3, 1));
        SetUpGermany(Country(kGer));
        SetUpFrance(Country(kFra));
        // Counted last, so that the lines from the loads, the remade countries and both country
        // set-ups fall before the mark.
        m_setUpErrors = Errors().size();
    }

    // The countries made again go before the politics databases they use,
    // and their areas and the game state that lists them before them.
    void TearDown() override
    {
        DestroyAllOwnerAreas();
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        DestroyPoliticsDataBases();
        CLoggedScriptTest::TearDown();
    }

    // Dereferences the lookup, as Position and Group do, so the key has to be one the fixture
    // texts define. Law hands on the pointer itself.
    static CIdeology& Ideology(const char* key) { return *GetIdeologyDataBase().GetIdeologyByName(key); }
    static const CGovernmentPosition& Position(const char* key) { return *GetGovernmentPositionDataBase().GetByName(key); }
    static CLawGroup& Group(const char* key) { return *GetLawDataBase().GetLawGroupByName(key); }
    static CLaw* Law(const char* key) { return GetLawDataBase().GetLawByName(key); }

    // The error lines since the world was set up (made again, the countries
    // speak of their missing colours and cultures).
    std::vector<std::string> ScriptErrors() const
    {
        // Skips the first m_setUpErrors lines: with 4 logged during set-up and 6 by now, the last
        // 2 come back. With nothing new the result is empty.
        const std::vector<std::string> errors = Errors();
        return std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(m_setUpErrors), errors.end());
    }

    // A raw value counts thousandths, so Raw(12500) is 12.5 and Raw(5000) is 5.
    static CFixedPoint Raw(int raw)
    {
        CFixedPoint value;
        value.SetRaw(raw);
        return value;
    }

private:
    std::size_t m_setUpErrors = 0;

    // The countries again, now that their politics tables can take the
    // databases' sizes.
    static void RemakeCountries()
    {
        ShutdownCountryDataBase();
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        // The game state is handed the new pointers, in the database's index order, before
        // Country() is used on them.
        GetCurrentGameState().SetCountries(countries);
    }

    static void SetUpGermany(CCountry& germany)
    {
        germany.SetGovernment(GetGovernmentByName("republic"));
        germany.SetRulingIdeology(&Ideology("liberal"));
        germany.AccessIdeologyOrganization().SetValue(Ideology("liberal"), Raw(12500), kCauseHistory);
        germany.AccessIdeologyOrganization().SetValue(Ideology("conservative"), Raw(5000), kCauseHistory);
        germany.AccessIdeologyPopularity().SetValue(Ideology("liberal"), Raw(30000), kCauseHistory);
        germany.SetLaw(Group("draft"), Law("conscripts"));
        germany.SetLaw(Group("economy"), Law("civil"));
        // The first block defines the ministers that FindMinister looks up below, so it has to be
        // read before the SetMinister calls. On the world's date, 1936.3.1, Anne is between her
        // start and death dates, while Paul's start in 1937 is still ahead.
        ReadFromText(germany, "ministers = {\n"
                              "  7 = { name = \"Anne\" ideology = liberal start_date = 1930.1.1 death_date = 1936.6.1 head = calm }\n"
                              "  8 = { name = \"Paul\" ideology = liberal start_date = 1937.1.1 foreign = bold head = bold }\n"
                              "}\n"
                              "ministers = { 7 8 }\n");
        germany.SetMinister(Position("head"), FindMinister(7));
        germany.SetMinister(Position("foreign"), FindMinister(8));
        germany.GetTechnologyStatus().SetLevel(*GetTechnologyDataBase().GetTechnologyByName("northland"), 2);
        auto* leader = new CLeader();
        // The id is set before AddLeader, because the active_leaders text below names the leader
        // by number. That 5 has to stay equal to kLeaderId.
        leader->SetID(CID{CLeader::kIdType, kLeaderId});
        leader->SetName("Erwin Rommel");
        germany.AddLeader(leader);
        ReadFromText(germany, "active_leaders = { 5 = { } }");
        germany.AddTimedModifier("overseas", 30);
    }

    static void SetUpFrance(CCountry& france)
    {
        france.SetGovernment(GetGovernmentByName("dictatorship"));
        france.SetRulingIdeology(&Ideology("autocrat"));
    }
};
