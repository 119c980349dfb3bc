#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "morvanelib/core/string.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/game/kovdate.h"

class CCountry;
class CGoodsPool;

// Statistics of a running game by country and year, for a person to read and
// a test to parse: a table of whitespace-separated columns under a header line
// that starts with "year"; lines starting with "#" are comments. A row gives
// the country's state at the year's end (or at the report's end, for the year
// in progress) and what the year added: technology levels researched, units
// finished and units placed, missions completed, provinces taken by battle
// and gained by peace, the longest a finished unit waited to be placed, and
// each stockpile but money in years of the country's own use that year. The
// report only reads the game.
class CYearReport : private TGameStatisticsObserver
{
public:
    // Begins on the running game's date with the countries that own
    // provinces then, rebels left out; the heading is the first comment.
    explicit CYearReport(const CString& heading);
    ~CYearReport() override;
    CYearReport(const CYearReport&) = delete;
    CYearReport& operator=(const CYearReport&) = delete;

    // The day's use of goods: called once the day's step has run.
    void CountDay();
    // The rows of the year that ended: called on the new year's first hour.
    void CloseYear();
    // The rows of the year in progress, unless no hour passed since the last
    // rows were taken.
    void Finish();
    std::string GetText() const;
    // Throws a CFileException when the file cannot be written.
    void Write(const CString& path) const;

private:
    // The goods that a country uses itself: all of the stockpile's but money.
    static constexpr int kUsedGoodsCount = 6;

    // What the year so far added, per country.
    struct SCounts
    {
        int unitsFinished = 0;
        int unitsDeployed = 0;
        int missions = 0;
        int conquered = 0;
        int ceded = 0;
        int longestWait = 0;
        // Raw fixed-point sums of the days' own use, by goods used.
        std::array<std::int64_t, kUsedGoodsCount> use{};
    };

    void OnUnitFinished(const CDeployment& deployment) override;
    void OnUnitDeployed(const CDeployment& deployment) override;
    void OnMissionCompleted(const CCountryTag& country) override;
    void OnProvinceConquered(const CCountryTag& country) override;
    void OnProvinceCeded(const CCountryTag& country) override;
    // The counts of a country in the report, else null.
    SCounts* FindCounts(const CCountryTag& country);
    void TakeRows(int year);
    // The year's longest wait or the longest of the units waiting now.
    int GetLongestWait(const CCountry& country, const SCounts& counts) const;
    int GetDaysWaited(const CDeployment& deployment) const;
    std::vector<std::string> GetStockpileYears(const CGoodsPool& pool, const SCounts& counts) const;
    static int CountResearchLevels(const CCountry& country);

    CString m_heading;
    CKovDate m_start;
    CKovDate m_lastRows;
    // Days counted since the last rows were taken.
    int m_days = 0;
    // By tag, in the order of the tags' letters.
    std::map<std::string, SCounts> m_counts;
    std::map<std::string, int> m_researchLevels;
    // The day each waiting unit was finished, only looked up: a unit that
    // waited since before the report counts from its start.
    std::map<const CDeployment*, CKovDate> m_finished;
    std::vector<std::vector<std::string>> m_rows;
};
