/*
 * Gathers statistics per country and year and lays them out as an aligned text table. The
 * constructor fixes the set of countries and notes their technology levels. Unit callbacks then
 * raise the running counts, and CloseYear or Finish has TakeRows combine these with the live game
 * state into rows and start the counts again. GetText formats the stored rows and Write saves that
 * text. The report is on the list of unit production observers from construction to destruction,
 * and it needs a current game state from the start.
 */
#include "source/game/yearreport.h"

#include <algorithm>
#include <cstddef>

#include "morvanelib/io/discfile.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/config/defines.h"
#include "source/economy/goodspool.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"

namespace
{

// The stockpile's goods in the order of the columns.
constexpr int kStockpileGoods[] = {kGoodsSupplies, kGoodsFuel,  kGoodsMoney,         kGoodsCrudeOil,
                                   kGoodsMetal,    kGoodsEnergy, kGoodsRareMaterials};

// The order must match the row built in TakeRows: nine leading entries, seven stockpiles and the
// years of stock make 17. FormatTable sizes its widths from this list, so no row may be longer.
const std::vector<std::string> kColumns = {
    "year",  "country",  "ic",    "runnable_ic", "research", "units_built", "units_deployed", "provinces",
    "dissent", "supplies", "fuel", "money",       "crude_oil", "metal",      "energy",         "rare_materials",
    "stock_years"};

// The tradeable goods whose stockpile is weighed against the country's use.
constexpr int kUsedGoods[] = {kGoodsMoney, kGoodsCrudeOil, kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials};
// A stock that nothing uses counts as this many years.
const CFixedPoint kUnusedStockYears(999.9);
const CFixedPoint kDaysAYear(365);

std::string Whole(CFixedPoint value)
{
    return std::to_string(value.GetRounded());
}

// The columns right-aligned to the widest entry, two spaces apart.
std::string FormatTable(const std::vector<std::vector<std::string>>& lines)
{
    std::vector<std::size_t> widths(kColumns.size(), 0);
    for (const std::vector<std::string>& line : lines) {
        for (std::size_t column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], line[column].size());
    }
    std::string text;
    for (const std::vector<std::string>& line : lines) {
        for (std::size_t column = 0; column < line.size(); ++column) {
            text += column == 0 ? "" : "  ";
            // Padding goes in front: in a column whose widest entry has four characters, "ic" gets
            // two spaces. The subtraction cannot go below zero, as the widths were taken from
            // these same lines.
            text += std::string(widths[column] - line[column].size(), ' ') + line[column];
        }
        text += "\n";
    }
    return text;
}

// A day's use of each tradeable goods: what the whole industry burns, what
// the refinery takes of crude oil, and, of money, what that industry's
// resources cost at their base prices, as money buys them.
CGoodsPool DailyUse(const CCountry& country)
{
    // A copy of the ledger, in which two goods are then replaced. The price is summed before money
    // is set, because money is itself one of the goods in the loop. Using only 10 metal at cost 2
    // and 5 energy at cost 1 gives 25 money.
    CGoodsPool use = country.GetLedger(kLedgerUsedIndustry);
    CFixedPoint price;
    for (int goods : kUsedGoods)
        price += use.Get(goods) * GetDefines()->GetGoodsCost(goods);
    use.Set(kGoodsMoney, price);
    use.Set(kGoodsCrudeOil, country.GetLedger(kLedgerConvertedFrom).Get(kGoodsCrudeOil));
    return use;
}

// The largest of the tradeable stockpiles in years of the country's use.
CFixedPoint LargestStockInYears(CCountry& country)
{
    const CGoodsPool& pool = *country.GetPool();
    const CGoodsPool use = DailyUse(country);
    CFixedPoint largest;
    for (int goods : kUsedGoods) {
        const CFixedPoint stock = pool.Get(goods);
        // Goods without stock are passed over, so an unused good counts as 999.9 years only if
        // some of it is held. With no stock at all the result is zero.
        if (stock <= CFixedPoint())
            continue;
        // A stock of 7300 used at 10 a day gives 7300 / 3650 = 2 years. The test for a positive
        // yearly use also keeps the division from meeting zero.
        const CFixedPoint yearly = use.Get(goods) * kDaysAYear;
        largest = std::max(largest, yearly > CFixedPoint() ? std::min(stock / yearly, kUnusedStockYears)
                                                           : kUnusedStockYears);
    }
    return largest;
}

} // namespace

CYearReport::CYearReport(const CString& heading)
    : m_heading(heading), m_start(GetCurrentGameState().GetDate()), m_lastRows(m_start)
{
    const CCurrentGameState& state = GetCurrentGameState();
    // The choice made here is final: a country that gains its first province later gets no rows,
    // while one that loses all of its provinces still does.
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (!country || country->GetNumberOfOwnedProvinces() == 0 || country->GetCountryTag().IsRebelTag())
            continue;
        const std::string tag = country->GetCountryTag().GetLetters();
        m_counts[tag] = SCounts();
        // The starting level, so that technologies known beforehand do not count as the first
        // year's research.
        m_researchLevels[tag] = CountResearchLevels(*country);
    }
    GetUnitProductionObservers().AddObserver(this);
}

CYearReport::~CYearReport()
{
    // The observer list was given a pointer to this object, which must not stay there once the
    // object is gone.
    GetUnitProductionObservers().RemoveObserver(this);
}

void CYearReport::CloseYear()
{
    // The date already shows the new year when this is called, so on the first day of 1937 the
    // rows are labelled 1936.
    TakeRows(GetCurrentGameState().GetDate().GetYear() - 1);
}

void CYearReport::Finish()
{
    // Equal dates mean that rows were just taken, or that no time has passed since the start,
    // where both dates begin equal.
    if (GetCurrentGameState().GetDate() != m_lastRows)
        TakeRows(GetCurrentGameState().GetDate().GetYear());
}

std::string CYearReport::GetText() const
{
    std::vector<std::vector<std::string>> lines = {kColumns};
    lines.insert(lines.end(), m_rows.begin(), m_rows.end());
    return "# " + m_heading.GetString() + ", from " + m_start.ToString().GetString() + " to " +
           m_lastRows.ToString().GetString() + "\n" + FormatTable(lines);
}

void CYearReport::Write(const CString& path) const
{
    CDiscFile file(path, 0, true);
    file.WriteString(CString(GetText().c_str()));
}

void CYearReport::OnUnitFinished(const CCountryTag& country)
{
    // Looked up with find, as operator[] would add countries that the constructor left out.
    const auto counts = m_counts.find(country.GetLetters());
    if (counts != m_counts.end())
        ++counts->second.unitsFinished;
}

void CYearReport::OnUnitDeployed(const CCountryTag& country)
{
    const auto counts = m_counts.find(country.GetLetters());
    if (counts != m_counts.end())
        ++counts->second.unitsDeployed;
}

void CYearReport::TakeRows(int year)
{
    for (auto& [tag, counts] : m_counts) {
        CCountry& country = *LookupCountryTag(tag.c_str()).GetCountry();
        // Research is the difference from the total kept at the last rows: 42 now against 39 then
        // prints 3.
        const int levels = CountResearchLevels(country);
        const CGoodsPool& pool = *country.GetPool();
        std::vector<std::string> row = {std::to_string(year),
                                        tag,
                                        std::to_string(country.GetMaxIC()),
                                        std::to_string(country.GetTotalIC()),
                                        std::to_string(levels - m_researchLevels[tag]),
                                        std::to_string(counts.unitsFinished),
                                        std::to_string(counts.unitsDeployed),
                                        std::to_string(country.GetNumberOfControlledProvinces()),
                                        CString::FromFixedPointDecimals(country.GetDissent(), 1).GetString()};
        for (int goods : kStockpileGoods)
            row.push_back(Whole(pool.Get(goods)));
        row.push_back(CString::FromFixedPointDecimals(LargestStockInYears(country), 1).GetString());
        m_rows.push_back(std::move(row));
        // The new baseline and the cleared counts must follow the row, which still reads the old
        // values.
        m_researchLevels[tag] = levels;
        counts = SCounts();
    }
    m_lastRows = GetCurrentGameState().GetDate();
}

int CYearReport::CountResearchLevels(const CCountry& country)
{
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    int levels = 0;
    // Adds up levels, not technologies: two technologies at levels 3 and 1 make 4.
    for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index) {
        if (const CTechnology* technology = technologies.GetTechnology(index))
            levels += country.GetTechnologyStatus().GetLevel(*technology);
    }
    return levels;
}
