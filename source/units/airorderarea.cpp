/*
 * Works out which provinces an air order covers. The setters change the area's angle, range or
 * width, and BuildArea then empties m_targets and fills it again around the home province: with
 * that province alone, with its region, or by a search outward over adjacencies. SetTarget can
 * also toggle single provinces in m_targets, and those choices last until the next rebuild.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/units/airorder.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

constexpr float kThreeHalfPi = 4.71238911151886f;
constexpr float kTwoPi = 6.2831854820251465f;

// A fixed-point map distance as the area's float.
float AreaDistance(CFixedPoint distance)
{
    return static_cast<float>(distance.GetRaw()) / 1000.0f;
}

} // namespace

float GetAirBearing(const CProvince& from, const CProvince& to)
{
    const CPoint<int>& a = from.GetTemplate()->GetCentre();
    const CPoint<int>& b = to.GetTemplate()->GetCentre();
    // atan2 gives -pi to pi, so the sum runs from about 1.57 to 7.85 and stays positive for the
    // later fmod. A target with a larger x and the same y gives 3.14 + 4.71 = 7.85, which wraps to
    // 1.57.
    return std::atan2(static_cast<float>(b.y) - static_cast<float>(a.y),
                      static_cast<float>(a.x) - static_cast<float>(b.x)) +
           kThreeHalfPi;
}

bool IsBearingInCone(float bearing, float angle, float width)
{
    const float half = width * 0.5f;
    const float lower = std::fmod(angle - half, kTwoPi);
    const float upper = std::fmod(angle + half, kTwoPi);
    const float c = std::fmod(bearing, kTwoPi);
    // A cone that straddles a full turn has its ends reversed, and passing one of the two tests is
    // then enough. Angle 6.2 and width 1.0 give 5.7 and 0.42, so bearings 6.0 and 0.2 are inside
    // and 3.0 is not.
    if (upper > lower)
        return lower <= c && c <= upper;
    return c >= lower || c <= upper;
}

void CAirOrder::SetTarget(CProvince* province, bool adding)
{
    CProvince* home = GetTargetProvince();
    if (province == home)
        return;
    if (adding) {
        if (!province)
            return;
        // Picking a province again takes it out. Range is checked for adding but not for removing.
        const auto found = std::find(m_targets.begin(), m_targets.end(), province);
        if (found == m_targets.end() && IsInRange(*province))
            m_targets.push_back(province);
        else if (found != m_targets.end())
            m_targets.erase(found);
        return;
    }
    m_areaReference = province;
    // Without a province or a home, the old range and angle stay and the rebuild uses them.
    if (province && home) {
        const float range = AreaDistance(GetUnit()->GetStatistics().GetStatistic(kStatRange));
        m_range = std::min(AreaDistance(home->GetDistanceTo(*province)), range);
        m_angle = GetAirBearing(*home, *province);
    }
    BuildArea();
}

void CAirOrder::SetAngle(float angle)
{
    m_angle = angle;
    if (m_shape == kShapeCone)
        BuildArea();
}

void CAirOrder::SetRange(float range)
{
    m_range = range;
    if (m_shape == kShapeCircle || m_shape == kShapeCone)
        BuildArea();
}

void CAirOrder::SetWidth(float width)
{
    m_width = width;
    if (m_shape == kShapeCone)
        BuildArea();
}

void CAirOrder::BuildArea()
{
    m_targets.clear();
    CProvince* home = GetTargetProvince();
    if (!home)
        return;
    switch (m_shape) {
    case kShapeSingle:
        if (IsInRange(*home))
            m_targets.push_back(home);
        break;
    case kShapeCircle:
    case kShapeCone:
        // Back to raw thousandths. The added half unit keeps a float just under its true value
        // from losing one: 2.345 held as 2.34499 still gives 2345.
        SearchArea(*home, static_cast<int>(std::floor((m_range + 0.0005f) * 1000.0f)));
        break;
    case kShapeRegion: {
        const CRegion* region = home->GetFirstRegion();
        if (!region) {
            if (IsInRange(*home))
                m_targets.push_back(home);
            break;
        }
        for (const auto* node = region->GetHead(); node; node = node->next) {
            CProvince* member = GetCurrentGameState().GetProvince(node->value);
            if (member && IsInRange(*member))
                m_targets.push_back(member);
        }
        break;
    }
    default:
        break;
    }
}

bool CAirOrder::SpreadsTo(const CProvince& home, const CProvince& province, int limit) const
{
    if (!GetUnit()->CanMoveTo(province) || !IsInRange(province) || home.GetDistanceTo(province).GetRaw() > limit)
        return false;
    return m_shape != kShapeCone || IsBearingInCone(GetAirBearing(home, province), m_angle, m_width);
}

// Depth-first with its own stack. SpreadsTo depends on home and the province, not on the path
// taken, so one verdict per province is enough and refused ones are marked too.
void CAirOrder::SearchArea(CProvince& home, int limit)
{
    const CCurrentGameState& state = GetCurrentGameState();
    std::vector<char> marked(static_cast<std::size_t>(std::max(state.GetNumProvinces(), 0)), 0);
    const auto mark = [&marked](const CProvince& province) {
        const auto id = static_cast<std::size_t>(province.GetId());
        if (id >= marked.size())
            marked.resize(id + 1, 0);
        marked[id] = 1;
    };
    const auto isMarked = [&marked](const CProvince& province) {
        const auto id = static_cast<std::size_t>(province.GetId());
        return id < marked.size() && marked[id] != 0;
    };
    // Each frame is a province being searched and its next adjacency.
    std::vector<std::pair<CProvince*, int>> stack;
    const auto enter = [&](CProvince& province) {
        mark(province);
        if (IsInRange(province))
            m_targets.push_back(&province);
        stack.emplace_back(&province, 0);
    };
    // Home skips the SpreadsTo test, so the search starts even where home itself is out of range
    // and not listed.
    enter(home);
    while (!stack.empty()) {
        // These are references into the stack. enter may reallocate it, so next is advanced
        // beforehand and neither name is used after that call.
        auto& [province, next] = stack.back();
        const CProvinceTemplate& provinceTemplate = *province->GetTemplate();
        if (next >= provinceTemplate.GetAdjacencyCount()) {
            stack.pop_back();
            continue;
        }
        CProvince* neighbour = state.GetProvince(provinceTemplate.GetAdjacency(next++).province);
        if (!neighbour || isMarked(*neighbour))
            continue;
        mark(*neighbour);
        if (SpreadsTo(home, *neighbour, limit))
            enter(*neighbour);
    }
}
