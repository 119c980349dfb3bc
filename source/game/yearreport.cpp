#include "source/game/yearreport.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "morvanelib/io/discfile.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/goodspool.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/deployment.h"

namespace
{

// The stockpile's goods in the order of the columns.
constexpr int kStockpileGoods[] = {kGoodsSupplies, kGoodsFuel,  kGoodsMoney,         kGoodsCrudeOil,
                                   kGoodsMetal,    kGoodsEnergy, kGoodsRareMaterials};
// The goods of the years-of-use columns: money is spent on trade alone, which
// is no use of the country's own.
constexpr int kUsedGoods[] = {kGoodsSupplies, kGoodsFuel,   kGoodsCrudeOil,
                              kGoodsMetal,    kGoodsEnergy, kGoodsRareMaterials};

constexpr int kDaysPerYear = 365;

const std::vector<std::string> kColumns = {
    "year", "country", "ic", "runnable_ic", "research", "units_built", "units_deployed", "provinces", "dissent",
    "supplies", "fuel", "money", "crude_oil", "metal", "energy", "rare_materials", "missions", "conquered",
    "by_peace", "longest_wait", "supplies_years", "fuel_years", "crude_oil_years", "metal_years", "energy_years",
    "rare_materials_years"};

std::string Whole(CFixedPoint value)
{
    return std::to_string(value.GetRounded());
}

// Tenths as a decimal text: 25 is "2.5", -3 is "-0.3".
std::string Tenths(std::int64_t tenths)
{
    const std::int64_t magnitude = std::llabs(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

// What the country used of the goods today: burnt by its industry and its
// units, and refined or converted into other goods; trade and debts are
// not its own use.
std::int64_t OwnUseToday(const CCountry& country, int goods)
{
    return std::int64_t{country.GetLedger(kLedgerUsage).Get(goods).GetRaw()} +
           country.GetLedger(kLedgerConvertedFrom).Get(goods).GetRaw();
}

// The stock's years of a year's use at the days' rate, rounded to tenths;
// "-" when the days used none.
std::string YearsOfUse(CFixedPoint stock, std::int64_t used, int days)
{
    if (used <= 0 || days <= 0)
        return "-";
    const std::int64_t numerator = std::int64_t{stock.GetRaw()} * 10 * days;
    const std::int64_t denominator = used * kDaysPerYear;
    const std::int64_t half = denominator / 2;
    return Tenths(numerator >= 0 ? (numerator + half) / denominator : -((half - numerator) / denominator));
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
            text += std::string(widths[column] - line[column].size(), ' ') + line[column];
        }
        text += "\n";
    }
    return text;
}

} // namespace

CYearReport::CYearReport(const CString& heading)
    : m_heading(heading), m_start(GetCurrentGameState().GetDate()), m_lastRows(m_start)
{
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (!country || country->GetNumberOfOwnedProvinces() == 0 || country->GetCountryTag().IsRebelTag())
            continue;
        const std::string tag = country->GetCountryTag().GetLetters();
        m_counts[tag] = SCounts();
        m_researchLevels[tag] = CountResearchLevels(*country);
    }
    GetGameStatisticsObservers().AddObserver(this);
}

CYearReport::~CYearReport()
{
    GetGameStatisticsObservers().RemoveObserver(this);
}

void CYearReport::CountDay()
{
    static_assert(std::size(kUsedGoods) == kUsedGoodsCount);
    for (auto& [tag, counts] : m_counts) {
        const CCountry& country = *LookupCountryTag(tag.c_str()).GetCountry();
        for (std::size_t column = 0; column < counts.use.size(); ++column)
            counts.use[column] += OwnUseToday(country, kUsedGoods[column]);
    }
    ++m_days;
}

void CYearReport::CloseYear()
{
    TakeRows(GetCurrentGameState().GetDate().GetYear() - 1);
}

void CYearReport::Finish()
{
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

CYearReport::SCounts* CYearReport::FindCounts(const CCountryTag& country)
{
    const auto counts = m_counts.find(country.GetLetters());
    return counts == m_counts.end() ? nullptr : &counts->second;
}

void CYearReport::OnUnitFinished(const CDeployment& deployment)
{
    m_finished[&deployment] = GetCurrentGameState().GetDate();
    if (SCounts* counts = FindCounts(deployment.GetCountryTag()))
        ++counts->unitsFinished;
}

void CYearReport::OnUnitDeployed(const CDeployment& deployment)
{
    const int waited = GetDaysWaited(deployment);
    m_finished.erase(&deployment);
    if (SCounts* counts = FindCounts(deployment.GetCountryTag())) {
        ++counts->unitsDeployed;
        counts->longestWait = std::max(counts->longestWait, waited);
    }
}

void CYearReport::OnMissionCompleted(const CCountryTag& country)
{
    if (SCounts* counts = FindCounts(country))
        ++counts->missions;
}

void CYearReport::OnProvinceConquered(const CCountryTag& country)
{
    if (SCounts* counts = FindCounts(country))
        ++counts->conquered;
}

void CYearReport::OnProvinceCeded(const CCountryTag& country)
{
    if (SCounts* counts = FindCounts(country))
        ++counts->ceded;
}

void CYearReport::TakeRows(int year)
{
    for (auto& [tag, counts] : m_counts) {
        CCountry& country = *LookupCountryTag(tag.c_str()).GetCountry();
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
        for (int count : {counts.missions, counts.conquered, counts.ceded, GetLongestWait(country, counts)})
            row.push_back(std::to_string(count));
        for (std::string& years : GetStockpileYears(pool, counts))
            row.push_back(std::move(years));
        m_rows.push_back(std::move(row));
        m_researchLevels[tag] = levels;
        counts = SCounts();
    }
    m_days = 0;
    m_lastRows = GetCurrentGameState().GetDate();
}

int CYearReport::GetLongestWait(const CCountry& country, const SCounts& counts) const
{
    int longest = counts.longestWait;
    for (const auto* node = country.GetDeploymentQueue().GetHead(); node; node = node->next) {
        if (node->value->GetType() == kKeywordUnitDeployment)
            longest = std::max(longest, GetDaysWaited(*node->value));
    }
    return longest;
}

int CYearReport::GetDaysWaited(const CDeployment& deployment) const
{
    const auto finished = m_finished.find(&deployment);
    const CKovDate& since = finished == m_finished.end() ? m_start : finished->second;
    return GetCurrentGameState().GetDate().GetTotalDays() - since.GetTotalDays();
}

std::vector<std::string> CYearReport::GetStockpileYears(const CGoodsPool& pool, const SCounts& counts) const
{
    std::vector<std::string> years;
    for (std::size_t column = 0; column < counts.use.size(); ++column)
        years.push_back(YearsOfUse(pool.Get(kUsedGoods[column]), counts.use[column], m_days));
    return years;
}

int CYearReport::CountResearchLevels(const CCountry& country)
{
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    int levels = 0;
    for (int index = 0; index < technologies.GetNumberOfTechnologies(); ++index) {
        if (const CTechnology* technology = technologies.GetTechnology(index))
            levels += country.GetTechnologyStatus().GetLevel(*technology);
    }
    return levels;
}
