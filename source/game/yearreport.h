#pragma once

#include <map>
#include <string>
#include <vector>

#include "morvanelib/core/string.h"
#include "source/game/kovdate.h"
#include "source/units/unitproductionobserver.h"

class CCountry;

// Statistics of a running game by country and year, for a person to read and
// a test to parse: a table of whitespace-separated columns under a header line
// that starts with "year"; lines starting with "#" are comments. A row gives
// the country's state at the year's end (or at the report's end, for the year
// in progress) and what the year added: technology levels researched, units
// finished and units placed. The report only reads the game.
class CYearReport : private TUnitProductionObserver
{
public:
    // Begins on the running game's date with the countries that own
    // provinces then, rebels left out; the heading is the first comment.
    explicit CYearReport(const CString& heading);
    ~CYearReport() override;
    CYearReport(const CYearReport&) = delete;
    CYearReport& operator=(const CYearReport&) = delete;

    // The rows of the year that ended: called on the new year's first hour.
    void CloseYear();
    // The rows of the year in progress, unless no hour passed since the last
    // rows were taken.
    void Finish();
    std::string GetText() const;
    // Throws a CFileException when the file cannot be written.
    void Write(const CString& path) const;

private:
    // What the year so far added, per country.
    struct SCounts
    {
        int research = 0;
        int unitsFinished = 0;
        int unitsDeployed = 0;
    };

    void OnUnitFinished(const CCountryTag& country) override;
    void OnUnitDeployed(const CCountryTag& country) override;
    void TakeRows(int year);
    static int CountResearchLevels(const CCountry& country);

    CString m_heading;
    CKovDate m_start;
    CKovDate m_lastRows;
    // By tag, in the order of the tags' letters.
    std::map<std::string, SCounts> m_counts;
    std::map<std::string, int> m_researchLevels;
    std::vector<std::vector<std::string>> m_rows;
};
