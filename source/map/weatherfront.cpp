/*
 * Moves a low-pressure front over the province graph, one call of Move an hour. A step replaces
 * the whole province list: provinces still below the default pressure pick neighbours by pressure
 * and bearing and pass their weather on, and the old ones are released. The front pointer kept in
 * each province is shared by all fronts and decides which provinces are free. A save restores the
 * list, the marks and the countdown.
 */
#include "source/map/weatherfront.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weatherconstants.h"
#include "source/map/weathergeometry.h"

namespace {

constexpr int kPressureDropSite = 1193;

// The drawn part of the drop is in whole millibar below the offset; an
// offset below one leaves no range, and the drop is the base alone.
CFixedPoint DrawPressureDrop()
{
    // Drawn even when the range turns out empty, so the number of draws does not depend on the
    // defines. With the built-in 100 and 100, a draw of 250 leaves 50 and the drop is 150.
    const int draw = GetRandomInteger(kPressureDropSite);
    const int range = GetWeatherConstant(kLowPressureOffset).GetTruncated();
    const int extra = range > 0 ? draw % range : 0;
    return GetWeatherConstant(kLowPressureBase) + CFixedPoint(extra);
}

} // namespace

CWeatherFront::CWeatherFront(const CGameState& state) : m_state(state) {}

CWeatherFront::CWeatherFront(const CGameState& state, CProvince& home, CFixedPoint direction, CFixedPoint rotation)
    : m_state(state), m_direction(direction), m_provinces{&home}, m_home(&home), m_rotation(rotation)
{
    CWeather& weather = home.GetWeather();
    weather.SetPressure(weather.GetPressure() - DrawPressureDrop());
    // The drop can leave the valid range: 1013 less 150 is 863, under the built-in minimum of 870.
    weather.Clamp();
}

CWeatherFront::~CWeatherFront()
{
    for (CProvince* province : m_provinces) {
        // Another front may have marked the province since, and its mark must stay.
        if (province->GetWeatherFront() == this)
            province->SetWeatherFront(nullptr);
    }
}

// Wider while the front is small, narrower once it is large.
CFixedPoint CWeatherFront::GetStepWidth() const
{
    // The width counts to either side of the bearing: 0.35 for one or two provinces, 0.2 up to 30,
    // 0.1 beyond.
    CFixedPoint width = Thousandths(200);
    if (m_provinces.size() < 3)
        width += Thousandths(150);
    if (m_provinces.size() > 30)
        width = width / CFixedPoint(2);
    return width;
}

bool CWeatherFront::Move()
{
    // A new front starts at 0, so its first call already steps. With a delay of 4, three calls
    // then only renew the marks and the fourth steps again.
    if (--m_hoursToMove > 0) {
        for (CProvince* province : m_provinces)
            province->SetWeatherFront(this);
        return true;
    }
    m_hoursToMove = GetWeatherConstant(kWeatherMovementDelay).GetTruncated();
    // Taken before the list is moved out, as it depends on the number of provinces.
    const CFixedPoint width = GetStepWidth();
    m_direction += m_rotation;
    // A rotation of 0.1 turns the front by 0.1, 0.08, 0.064 and so on, about half a turn in total.
    m_rotation = m_rotation * Thousandths(800);
    const std::vector<CProvince*> left = std::move(m_provinces);
    m_provinces.clear();
    // The old provinces stay marked through the whole step, so that the front cannot take them
    // again; this also keeps them apart from the new list, whose marks survive the release below.
    for (CProvince* province : left)
        province->SetWeatherFront(this);
    for (CProvince* province : left) {
        if (province->GetWeather().GetPressure() < GetWeatherConstant(kPressureDefault))
            SpreadFrom(*province, width);
    }
    for (CProvince* province : left)
        province->SetWeatherFront(nullptr);
    return !m_provinces.empty();
}

void CWeatherFront::SpreadFrom(CProvince& province, CFixedPoint width)
{
    std::vector<CWeather*> reached;
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies()) {
        CProvince* neighbour = m_state.GetProvince(adjacency.province);
        if (neighbour == nullptr || neighbour->GetWeatherFront() == this || !CanTake(province, *neighbour, width))
            continue;
        // Marked at once, so that no later province of this step takes it a second time.
        neighbour->SetWeatherFront(this);
        m_provinces.push_back(neighbour);
        reached.push_back(&neighbour->GetWeather());
    }
    province.GetWeather().SpreadTo(reached);
}

// A free neighbour in the cone of the heading whose pressure is at most the
// threshold above the province's.
bool CWeatherFront::CanTake(const CProvince& from, const CProvince& to, CFixedPoint width) const
{
    if (to.GetWeatherFront() != nullptr || to.GetTemplate() == nullptr)
        return false;
    const CFixedPoint pressure = from.GetWeather().GetPressure();
    const CFixedPoint neighbourPressure = to.GetWeather().GetPressure();
    // The neighbour's pressure may not be lower either: from 900, with the built-in threshold, it
    // has to lie between 900 and 1050.
    if (neighbourPressure < pressure || neighbourPressure > pressure + GetWeatherConstant(kPressureThreshold))
        return false;
    const CPoint<int>& a = from.GetTemplate()->GetUnitPosition();
    const CPoint<int>& b = to.GetTemplate()->GetUnitPosition();
    return IsInAngleWindow(m_direction, GetBearing(a.x, a.y, b.x, b.y, GetMap()->GetMapWidth()), width);
}

CString CWeatherFront::GetTooltip() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "WEATHER_FRONT", "DIR",
                            GetDirectionName(m_direction));
}

void CWeatherFront::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordDirection, m_direction);
    writer.WriteFixedPoint(kKeywordRotation, m_rotation);
    writer.WriteInt(kKeywordSpeed, m_hoursToMove);
    if (m_home != nullptr)
        writer.WriteInt(kKeywordHome, m_home->GetId());
    // The order is kept, since earlier provinces choose their neighbours first in the next step.
    CList<int> ids;
    for (const CProvince* province : m_provinces)
        ids.AddTail(province->GetId());
    writer.WriteIntList(kKeywordProvinces, ids);
}

CProvince& CWeatherFront::ProvinceOfSave(int id) const
{
    // The template is required here because a step reads adjacencies and positions from it
    // unchecked.
    CProvince* province = id > 0 ? m_state.GetProvince(id) : nullptr;
    if (province == nullptr || province->GetTemplate() == nullptr)
        throw CFileException(__LINE__, __FILE__,
                             "weather front province " + CString::FromInt(id) + ", which the map does not have");
    return *province;
}

void CWeatherFront::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDirection:
        reader.ReadFixedPoint(m_direction);
        break;
    case kKeywordRotation:
        reader.ReadFixedPoint(m_rotation);
        break;
    case kKeywordSpeed:
        reader.ReadInt(m_hoursToMove);
        break;
    case kKeywordHome: {
        int id = 0;
        reader.ReadInt(id);
        m_home = &ProvinceOfSave(id);
        break;
    }
    case kKeywordProvinces: {
        CArray<int> ids;
        reader.ReadIntVectorAppend(ids);
        for (int id : ids) {
            CProvince& province = ProvinceOfSave(id);
            province.SetWeatherFront(this);
            m_provinces.push_back(&province);
        }
        break;
    }
    default:
        reader.SkipValue();
        break;
    }
}
