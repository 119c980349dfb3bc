#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/goodspool.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/yearreport.h"
#include "source/units/deployment.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/game/statisticsrecorder.h"

namespace
{

const std::vector<std::string> kColumns = {
    "year", "country", "ic", "runnable_ic", "research", "units_built", "units_deployed", "provinces", "dissent",
    "supplies", "fuel", "money", "crude_oil", "metal", "energy", "rare_materials", "missions", "conquered",
    "by_peace", "longest_wait", "supplies_years", "fuel_years", "crude_oil_years", "metal_years", "energy_years",
    "rare_materials_years"};

const std::vector<std::string> kYearsColumns = {"supplies_years", "fuel_years",   "crude_oil_years",
                                                "metal_years",    "energy_years", "rare_materials_years"};

// A row of the table by column name.
using CRow = std::map<std::string, std::string>;

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The header's columns and the rows under it; comment lines are passed over.
struct STable
{
    std::vector<std::string> header;
    std::vector<CRow> rows;
};

STable ParseReport(const std::string& text)
{
    STable table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> words = Words(line);
        if (table.header.empty()) {
            table.header = words;
            continue;
        }
        CRow row;
        for (std::size_t column = 0; column < words.size() && column < table.header.size(); ++column)
            row[table.header[column]] = words[column];
        EXPECT_EQ(words.size(), table.header.size()) << line;
        table.rows.push_back(row);
    }
    return table;
}

int Number(const CRow& row, const std::string& column)
{
    return std::stoi(row.at(column));
}

// The tags of the countries that own provinces, rebels left out.
std::set<std::string> LandedCountries()
{
    std::set<std::string> tags;
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry& country = *countries.GetCountry(index);
        if (country.GetNumberOfOwnedProvinces() > 0 && !country.GetCountryTag().IsRebelTag())
            tags.insert(country.GetCountryTag().GetLetters());
    }
    return tags;
}

class YearReportTest : public CSampleGameTest
{
protected:
    CHeadlessGame m_game;
};

// Takes the year's rows on the new year's first hour, as the driver does.
class CYearEndGame : public CHeadlessGame
{
public:
    bool OnDay() override
    {
        if (report)
            report->CountDay();
        return CHeadlessGame::OnDay();
    }
    bool OnYear() override
    {
        if (report)
            report->CloseYear();
        return CHeadlessGame::OnYear();
    }

    std::optional<CYearReport> report;
};

class YearReportBoundaryTest : public CSampleGameTest
{
protected:
    CYearEndGame m_game;
};

// Ninety days of the sample give one row for each country that owns land,
// under the header, with values in their ranges; a second finish on the same
// date adds nothing.
TEST_F(YearReportTest, NinetyDaysOfTheSampleGiveARowPerCountryWithValuesInRange)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    const std::set<std::string> landed = LandedCountries();
    CYearReport report("Ninety days");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 4, 1)));
    report.Finish();
    report.Finish();

    const std::string text = report.GetText();
    EXPECT_THAT(text, testing::StartsWith("# Ninety days, from 1936.1.1.0 to 1936.4.1.0\n"));
    const STable table = ParseReport(text);
    EXPECT_EQ(table.header, kColumns);
    std::set<std::string> tags;
    int built = 0;
    int deployed = 0;
    for (const CRow& row : table.rows) {
        const std::string& tag = row.at("country");
        tags.insert(tag);
        EXPECT_EQ(row.at("year"), "1936");
        const CCountry& country = *LookupCountryTag(tag.c_str()).GetCountry();
        EXPECT_EQ(Number(row, "ic"), country.GetMaxIC()) << tag;
        EXPECT_EQ(Number(row, "provinces"), country.GetNumberOfControlledProvinces()) << tag;
        EXPECT_GE(Number(row, "runnable_ic"), 0) << tag;
        EXPECT_GE(Number(row, "research"), 0) << tag;
        for (const char* goods : {"supplies", "fuel", "crude_oil", "metal", "energy", "rare_materials"})
            EXPECT_GE(Number(row, goods), 0) << tag << " " << goods;
        EXPECT_GE(std::stod(row.at("dissent")), 0.0) << tag;
        for (const char* count : {"missions", "conquered", "by_peace"})
            EXPECT_GE(Number(row, count), 0) << tag << " " << count;
        EXPECT_THAT(Number(row, "longest_wait"), testing::AllOf(testing::Ge(0), testing::Le(91))) << tag;
        for (const std::string& years : kYearsColumns)
            EXPECT_TRUE(row.at(years) == "-" || std::stod(row.at(years)) >= 0.0) << tag << " " << years;
        built += Number(row, "units_built");
        deployed += Number(row, "units_deployed");
    }
    EXPECT_EQ(tags, landed);
    EXPECT_EQ(table.rows.size(), landed.size()) << "one row a country";
    EXPECT_GT(built, 0) << "the sample's production queues finish units within three months";
    EXPECT_GT(deployed, 0) << "and the AI places some of them";
}

// The row of a country in the report's text.
CRow RowOf(const STable& table, const std::string& tag)
{
    for (const CRow& row : table.rows) {
        if (row.at("country") == tag)
            return row;
    }
    ADD_FAILURE() << "no row of " << tag;
    return CRow();
}

// A unit waiting on the queue counts the days since it was finished, and
// one placed keeps the days it waited; each stockpile but money reads in
// years of the days' own use, "-" where the days used none.
TEST_F(YearReportTest, TheLongestWaitCountsWaitingUnitsAndStockpilesReadInYearsOfTheDaysUse)
{
    m_game.StartNewGame();
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    CCountry& italy = *LookupCountryTag("ITA").GetCountry();
    germany.GetPool()->Set(kGoodsMetal, CFixedPoint(730));
    germany.GetPool()->Set(kGoodsEnergy, CFixedPoint(100));
    germany.GetPool()->Set(kGoodsRareMaterials, CFixedPoint(50));
    CYearReport report("Waits and stockpiles");
    CKovDate date = m_game.GetState().GetDate();
    auto* waiting = new CUnitDeployment(germany.GetCountryTag());
    germany.AddToDeploymentQueue(std::unique_ptr<CDeployment>(waiting));
    CUnitDeployment placed(italy.GetCountryTag());
    GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnUnitFinished, std::cref<CDeployment>(*waiting));
    GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnUnitFinished, std::cref<CDeployment>(placed));
    for (int day = 1; day <= 40; ++day) {
        germany.ResetDailyUsage();
        germany.AddUsage(kGoodsMetal, CFixedPoint(2));
        germany.AddUsage(kGoodsEnergy, CFixedPoint(1));
        date.AddHours(24);
        m_game.GetState().SetDate(date);
        report.CountDay();
        if (day == 12)
            GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnUnitDeployed,
                                                   std::cref<CDeployment>(placed));
    }
    report.Finish();

    const STable table = ParseReport(report.GetText());
    const CRow german = RowOf(table, "GER");
    EXPECT_EQ(german.at("longest_wait"), "40") << "still on the queue after forty days";
    EXPECT_EQ(RowOf(table, "ITA").at("longest_wait"), "12") << "placed on the twelfth day";
    EXPECT_EQ(german.at("metal_years"), "1.0") << "730 in stock at 730 a year";
    EXPECT_EQ(german.at("energy_years"), "0.3") << "100 in stock at 365 a year";
    EXPECT_EQ(german.at("rare_materials_years"), "-");
    germany.RemoveDeployment(waiting);
}

// A run across the new year gives the old year's rows when it comes and the
// new year's at the end; research done after the new year counts in the new
// year's rows only.
TEST_F(YearReportBoundaryTest, TheNewYearClosesTheOldYearsRowsAndTheNewYearCountsItsOwnResearch)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    m_game.GetState().SetDate(CKovDate(1936, 12, 1));
    m_game.report.emplace("Across the new year");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1)));
    const STable closed = ParseReport(m_game.report->GetText());
    // Two levels of radar that only the new year may count.
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const CTechnology& radar = *GetTechnologyDataBase().GetTechnologyByName("radar");
    germany.GetTechnologyStatus().SetLevel(radar, germany.GetTechnologyStatus().GetLevel(radar) + 2);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 2, 1)));
    m_game.report->Finish();

    const STable table = ParseReport(m_game.report->GetText());
    const std::size_t countries = LandedCountries().size();
    ASSERT_EQ(closed.rows.size(), countries);
    ASSERT_EQ(table.rows.size(), 2 * countries);
    for (std::size_t index = 0; index < countries; ++index) {
        EXPECT_EQ(table.rows[index], closed.rows[index]) << "the old year's rows stay as they were taken";
        EXPECT_EQ(table.rows[index].at("year"), "1936");
        EXPECT_EQ(table.rows[countries + index].at("year"), "1937");
        EXPECT_EQ(table.rows[countries + index].at("country"), table.rows[index].at("country"));
        if (table.rows[index].at("country") == "GER") {
            EXPECT_GE(Number(table.rows[countries + index], "research"), 2);
        }
    }
}

// The five-year cases run apart from the others (their label is "year").
class YearAheadReportTest : public YearReportBoundaryTest
{
};

// Five years of the sample as the driver's report shows them: the
// factories of all but a few minors without resources run at every year's
// end, no stock of crude oil or energy of a country holding land outgrows ten
// years of its own use of it, every great power completes ten technologies a
// year and every minor fewer, nobody researches past the tree's last dated
// year, every finished unit leaves the deployment queue, no country's dissent
// stands above 50 and no country completes more than a mission per three
// months on average.
TEST_F(YearAheadReportTest, FiveYearsOfTheSampleKeepIndustryResearchDeploymentAndOrder)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    m_game.report.emplace("Five years");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1941, 1, 1)));
    const STable table = ParseReport(m_game.report->GetText());
    const std::set<std::string> greatPowers = {"ENG", "FRA", "GER", "ITA", "SOV"};
    std::map<std::string, int> running;
    std::map<std::string, int> missions;
    std::map<std::string, int> fewestOfAGreatPower;
    std::map<std::string, int> mostOfAMinor;
    int built = 0;
    int deployed = 0;
    for (const CRow& row : table.rows) {
        const std::string& tag = row.at("country");
        const std::string& year = row.at("year");
        running[year] += Number(row, "runnable_ic") > 0 ? 1 : 0;
        const int research = Number(row, "research");
        if (greatPowers.count(tag) > 0) {
            EXPECT_GE(research, 10) << tag << " in " << year;
            const auto fewest = fewestOfAGreatPower.emplace(year, research).first;
            fewest->second = std::min(fewest->second, research);
        } else {
            mostOfAMinor[year] = std::max(mostOfAMinor[year], research);
        }
        EXPECT_LE(std::stod(row.at("dissent")), 50.0) << tag << " in " << row.at("year");
        missions[tag] += Number(row, "missions");
        if (Number(row, "provinces") > 0) {
            for (const char* years : {"crude_oil_years", "energy_years"}) {
                if (row.at(years) != "-") {
                    EXPECT_LE(std::stod(row.at(years)), 10.0) << tag << " " << years << " in " << row.at("year");
                }
            }
        }
        built += Number(row, "units_built");
        deployed += Number(row, "units_deployed");
    }
    for (const auto& [tag, completed] : missions)
        EXPECT_LE(completed, 5 * 4) << tag << "'s missions completed in five years";
    ASSERT_EQ(running.size(), 5u);
    for (const auto& [year, most] : mostOfAMinor)
        EXPECT_LT(most, fewestOfAGreatPower[year]) << "a minor's research in " << year;
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    for (const std::string& tag : LandedCountries()) {
        const CTechnologyStatus& status = LookupCountryTag(tag.c_str()).GetCountry()->GetTechnologyStatus();
        for (int index = 1; index < technologies.GetNumberOfTechnologies(); ++index) {
            const CTechnology& technology = *technologies.GetTechnology(index);
            EXPECT_LE(status.GetYear(technology, status.GetLevel(technology)), 1944)
                << tag << " " << technology.GetKey().GetString();
        }
    }
    for (const auto& [year, countries] : running)
        EXPECT_GE(countries, 25) << "countries whose factories run at the end of " << year;
    EXPECT_GT(built, 500) << "the AI keeps its production queue filled";
    EXPECT_GE(deployed, built - built / 100) << "only the last days' units may wait to be placed";
}

} // namespace
