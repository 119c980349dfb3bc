#include "source/map/province.h"

#include "morvanelib/core/gregoriandate.h"
#include "morvanelib/core/prefetch.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/climateclock.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kNoon = 12;
constexpr int kMonthsPerYear = 12;

// Hours added to a 12-hour day at full latitude, January first.
constexpr int kDayLengthAtPole[kMonthsPerYear] = {-6, -3, 0, 3, 6, 12, 6, 3, 0, -3, -6, -12};

// From what latitude the winter lasts from when to when, and when spring and
// autumn come; the other months keep the half's default season.
struct CSeasonBand
{
    int minLatitudeRaw;
    int winterEnd;
    int winterStart;
    int springFirst;
    int springLast;
    int autumnFirst;
    int autumnLast;
};
constexpr CSeasonBand kSeasonBands[] = {
    {650, 2, 10, 3, 4, 8, 9},
    {450, 1, 11, 2, 3, 9, 10},
    {250, 0, 12, 1, 2, 10, 11},
};

// The season numbers each half gives its default and its three roles.
struct CSeasonRoles
{
    int usual;
    int winter;
    int spring;
    int autumn;
};
constexpr CSeasonRoles kNorthernSeasons = {2, 4, 1, 3};
constexpr CSeasonRoles kSouthernSeasons = {4, 2, 3, 1};

int SeasonOf(const CSeasonRoles& roles, CFixedPoint latitude, int month)
{
    for (const CSeasonBand& band : kSeasonBands) {
        if (latitude.GetRaw() <= band.minLatitudeRaw)
            continue;
        if (month <= band.winterEnd || month >= band.winterStart)
            return roles.winter;
        if (month >= band.springFirst && month <= band.springLast)
            return roles.spring;
        if (month >= band.autumnFirst && month <= band.autumnLast)
            return roles.autumn;
        return roles.usual;
    }
    return roles.usual;
}

} // namespace

// Provinces of a controller in no faction count for the null faction.
void CProvince::CreditVictoryPoints() const
{
    // Most provinces have none, and adding none changes nothing.
    if (m_points == 0)
        return;
    const CFixedPoint points(m_points);
    CCountry* controller = CountryOf(m_controller);
    CFaction* faction = controller != nullptr ? controller->GetFaction() : nullptr;
    (faction != nullptr ? faction : GetNullFaction())->AddProgress(points);
    if (controller != nullptr)
        controller->AddProvinceVictoryPoints(points);
}

void CProvince::PrefetchHourlyLines() const
{
    PrefetchRange(this, &m_modifiers + 1);
}

// The template's first line holds its climate, terrain and position.
void CProvince::PrefetchHourlyReferences() const
{
    Prefetch(m_template);
}

void CProvince::PrefetchDailyLines() const
{
    PrefetchRange(this, this + 1);
}

// Besides the hourly references, each building, a block of its own.
void CProvince::PrefetchDailyReferences() const
{
    PrefetchHourlyReferences();
    for (const CProvinceBuilding* building : m_buildings)
        Prefetch(building);
}

void CProvince::HourlyUpdate()
{
    CreditVictoryPoints();
    m_isNight = IsNight();
    m_weather.HourlyUpdate(*this);
    const CString* graphic = &m_weather.GetGraphicalType();
    if (graphic != m_weatherGraphic) {
        m_weatherGraphicChanged = true;
        m_weatherGraphic = graphic;
    }
}

bool CProvince::TakeWeatherGraphicChanged()
{
    const bool changed = m_weatherGraphicChanged;
    m_weatherGraphicChanged = false;
    return changed;
}

void CProvince::MonthlyUpdate()
{
    UpdateSeason();
    if (m_nationalism != CFixedPoint()) {
        m_nationalism -= CFixedPoint(0.083f);
        if (m_nationalism < CFixedPoint())
            m_nationalism = CFixedPoint();
    }
}

// A province without a map, as in tests of other subsystems, lies on the
// middle row at the west edge.
bool CProvince::IsInNorthernHalf() const
{
    return m_template != nullptr && m_template->GetUnitPosition().y > GetMap()->GetMapHeight() / 2;
}

int CProvince::ComputeHalfDayHours(int month) const
{
    const int localMonth = IsInNorthernHalf() ? month : (month + kMonthsPerYear / 2) % kMonthsPerYear;
    const CFixedPoint daylight = CFixedPoint(kNoon) + CFixedPoint(kDayLengthAtPole[localMonth]) * m_latitudeFactor;
    return (daylight / CFixedPoint(2)).GetTruncated();
}

void CProvince::UpdateLocalDay()
{
    const int x = m_template != nullptr ? m_template->GetUnitPosition().x : 0;
    const int width = m_template != nullptr ? GetMap()->GetMapWidth() : 1;
    const CFixedPoint longitude = CFixedPoint(x) / CFixedPoint(width) * CFixedPoint(kHoursPerDay);
    m_localHourOffset = longitude.GetTruncated();
    for (int month = 0; month < kMonthsPerYear; ++month)
        m_halfDayHours[month] = static_cast<signed char>(ComputeHalfDayHours(month));
}

bool CProvince::IsNightAtTime(int month, int hour) const
{
    const int localHour = ((m_localHourOffset + hour + kNoon) % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
    const int halfDay = GetHalfDayHours(month);
    return localHour < kNoon - halfDay || localHour > kNoon + halfDay;
}

bool CProvince::IsNight() const
{
    return IsNightAtTime(GetClimateMonth(), GetClimateHour());
}

bool CProvince::IsNightAt(const CGregorianDate& date) const
{
    return IsNightAtTime(date.GetMonthOfYear(), date.GetHour());
}

void CProvince::UpdateNight()
{
    m_isNight = IsNightAt(GetCurrentGameState().GetDate());
}

int CProvince::GetSunriseHour() const
{
    return kNoon - GetHalfDayHours(GetClimateMonth());
}

int CProvince::GetSunsetHour() const
{
    return kNoon + GetHalfDayHours(GetClimateMonth());
}

void CProvince::UpdateSeason()
{
    const CSeasonRoles& roles = IsInNorthernHalf() ? kNorthernSeasons : kSouthernSeasons;
    m_season = SeasonOf(roles, m_latitudeFactor, GetCurrentGameState().GetDate().GetMonthOfYear());
}

void CProvince::UpdateLatitudeFactor()
{
    if (m_template == nullptr)
        return;
    const int half = GetMap()->GetMapHeight() / 2;
    const int distance = m_template->GetCentre().y - half;
    m_latitudeFactor = (CFixedPoint(distance < 0 ? -distance : distance) / CFixedPoint(half)).Abs();
    UpdateLocalDay();
}
