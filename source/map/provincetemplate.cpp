/*
 * Keeps the fixed map side of a province: pixels, bounds, marker positions and links to its
 * neighbours. AddToBounds has to see the pixels before FinishGeometry derives the centre and
 * default positions from the box. ComputeCrossingCosts comes after adjacencies and positions are
 * in place, because it walks the map between the markers of two templates. Write stores the
 * markers for the map data and leaves out those still resting on the centre.
 */
#include "source/map/provincetemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/map.h"
#include "source/map/unitmarkers.h"

namespace {

// River bitmap values up to this one are rivers.
const int kHighestRiverValue = 253;

// Rounds halves upwards: 12.34 becomes 12.3, 12.25 becomes 12.3 and -0.25 becomes -0.2.
void RoundToTenths(CMapPoint& point)
{
    point.x = std::floor(point.x * 10.0f + 0.5f) / 10.0f;
    point.y = std::floor(point.y * 10.0f + 0.5f) / 10.0f;
}

void WriteText(CTokenWriter& writer, const CString& text)
{
    CToken token;
    writer.WriteToken(token.SetString(text));
}

const CMapPoint& GetUnplacedPoint()
{
    // Static, so that GetBuildingPosition can return a reference to it that stays valid.
    static const CMapPoint origin;
    return origin;
}

}  // namespace

// Makes one position and one nudge per building type, so the building types must be loaded first.
// A type added later lies past the end of both vectors and has no slot.
CProvinceTemplate::CProvinceTemplate(int id, int colour, bool isLand)
    : m_isLand(isLand), m_colour(colour), m_id(id)
{
    const int buildings = GetBuildingDataBase().GetBuildingCount();
    m_buildingPositions.resize(buildings);
    m_buildingNudges.resize(buildings, 0.0f);
    m_adjacencies.reserve(10);
    LoadName();
}

// Province 42 looks up the key PROV42; id 0 has a key of its own.
void CProvinceTemplate::LoadName()
{
    m_name = GetLocalisedText(CSourceLocation(__FILE__, __LINE__),
                              m_id == 0 ? CString("ANY_ALL") : "PROV" + CString::FromInt(m_id));
}

// Grows the box to take in one more pixel. After (10, 5) the box starts at x 10 with width 1; x 7
// moves the start to 7 and the width to 4; x 12 then widens it to 12 - 7 + 1 = 6. Lowering the
// minimum widens the box by the same amount, which keeps the right edge in place.
void CProvinceTemplate::AddToBounds(int x, int y)
{
    if (!m_hasBounds) {
        m_bounds = {x, y, 1, 1};
        m_hasBounds = true;
        return;
    }
    if (x < m_bounds.minX) {
        m_bounds.width += m_bounds.minX - x;
        m_bounds.minX = x;
    }
    if (m_bounds.minX + m_bounds.width < x + 1)
        m_bounds.width = x - m_bounds.minX + 1;
    if (y < m_bounds.minY) {
        m_bounds.height += m_bounds.minY - y;
        m_bounds.minY = y;
    }
    if (m_bounds.minY + m_bounds.height < y + 1)
        m_bounds.height = y - m_bounds.minY + 1;
}

// Meant to run once, after the last AddToBounds. It shifts the pixels in place to be relative to
// the centre, so a second run would shift them again, and it also resets the marker positions to
// their defaults.
void CProvinceTemplate::FinishGeometry()
{
    m_centre = {m_bounds.minX + m_bounds.width / 2, m_bounds.minY + m_bounds.height / 2};
    for (CPoint<int>& pixel : m_pixels) {
        pixel.x -= m_centre.x;
        pixel.y -= m_centre.y;
    }
    const int extent = m_bounds.width + m_bounds.height;
    // The limits apply to width plus height: 20 by 9 is class 1, 30 by 30 is class 3.
    m_sizeClass = extent <= 29 ? 1 : extent <= 59 ? 2 : extent <= 89 ? 3 : 4;
    // A province without pixels, such as id 0, sits at (1, 1).
    if (m_centre.x == 0 || m_centre.y == 0)
        m_centre = {1, 1};
    // Taken after the fallback to (1, 1), so that the markers share the corrected centre.
    const CMapPoint centre(m_centre);
    m_unitPosition = m_centre;
    m_cityPosition = centre;
    m_textPosition = CMapPoint(centre.x, centre.y - 2.0f);
    std::fill(m_buildingPositions.begin(), m_buildingPositions.end(), centre);
    std::fill(m_buildingNudges.begin(), m_buildingNudges.end(), 0.0f);
}

// Gives -1 when there is no link, which callers must rule out before using the result as an index.
int CProvinceTemplate::GetAdjacencyIndex(int province) const
{
    for (std::size_t index = 0; index < m_adjacencies.size(); ++index) {
        if (m_adjacencies[index].province == province)
            return static_cast<int>(index);
    }
    return -1;
}

// The first link to a province wins; a later one is dropped even if its kind differs.
// SetAdjacencyKind changes an existing link.
void CProvinceTemplate::AddAdjacency(const CAdjacency& adjacency)
{
    if (!IsAdjacentTo(adjacency.province))
        m_adjacencies.push_back(adjacency);
}

// The index is not checked and must come from an existing adjacency.
void CProvinceTemplate::SetAdjacencyKind(int index, int kind, int through)
{
    m_adjacencies[index].kind = kind;
    m_adjacencies[index].through = through;
}

// A crossing from land to sea leaves from the naval base's position; in other cases, the sea side
// included, it uses the unit position.
CPoint<int> CProvinceTemplate::GetCrossingEnd(const CProvinceTemplate& other) const
{
    if (m_isLand && !other.m_isLand)
        return GetNavalBasePosition().ToIntPoint();
    return m_unitPosition;
}

// Costs are set from scratch, and a link to an unknown province stays at 0. The kind goes in by
// reference, so the walk can turn a plain link into a river crossing.
void CProvinceTemplate::ComputeCrossingCosts(const CMap& map)
{
    for (CAdjacency& adjacency : m_adjacencies) {
        adjacency.crossingCost = 0;
        const CProvinceTemplate* other = map.GetProvinceTemplate(adjacency.province);
        if (!other)
            continue;
        adjacency.crossingCost =
            WalkCrossing(map, GetCrossingEnd(*other), other->GetCrossingEnd(*this), adjacency.kind);
    }
}

// Steps diagonally until one coordinate is reached, then straight; across
// the east-west seam when that way is shorter. Pixels outside the map add
// nothing, and a walk towards a point outside it ends after one lap.
int CProvinceTemplate::WalkCrossing(const CMap& map, CPoint<int> from, CPoint<int> to, int& kind) const
{
    const int width = map.GetMapWidth();
    // The longest walk allowed is one full lap east to west plus the vertical distance, which
    // bounds the loop when the target cannot be reached.
    const int steps = width + std::abs(to.y - from.y) + 1;
    int cost = 0;
    CPoint<int> at = from;
    // The starting pixel is charged and the final one is not: from (0, 0) to (3, 1) the walk pays
    // for (0, 0), (1, 1) and (2, 1). The two directions of one border can therefore cost different
    // amounts.
    for (int step = 0; step < steps && !(at == to); ++step) {
        cost += map.GetMovementCostAt(at.x, at.y);
        // Only a plain link becomes a river; other kinds keep theirs even when the walk touches
        // one.
        if (kind == kAdjacencyPlain && map.GetRiverValueAt(at.x, at.y) <= kHighestRiverValue)
            kind = kAdjacencyRiver;
        const int dx = to.x - at.x;
        if (dx != 0 && width > 0) {
            // With a width of 100, going from 95 to 5 gives dx = -90. That is more than half the
            // map, so the step is +1, and the addition of width before the remainder wraps 99 to 0
            // and keeps a step left from 0 in range.
            const int direction = (dx > 0) == (std::abs(dx) > width / 2) ? -1 : 1;
            at.x = (at.x + direction + width) % width;
        }
        if (to.y != at.y)
            at.y += to.y > at.y ? 1 : -1;
    }
    return cost;
}

// Land without a known land neighbour, which includes land without any links.
bool CProvinceTemplate::IsIsland(const CMap& map) const
{
    if (!m_isLand)
        return false;
    return std::none_of(m_adjacencies.begin(), m_adjacencies.end(), [&](const CAdjacency& adjacency) {
        const CProvinceTemplate* other = map.GetProvinceTemplate(adjacency.province);
        return other && other->IsLand();
    });
}

// Mirrors IsIsland for water, except that a marked lake is enclosed whatever it borders.
bool CProvinceTemplate::IsEnclosedWater(const CMap& map) const
{
    if (m_isLand)
        return false;
    if (m_isLake)
        return true;
    return std::none_of(m_adjacencies.begin(), m_adjacencies.end(), [&](const CAdjacency& adjacency) {
        const CProvinceTemplate* other = map.GetProvinceTemplate(adjacency.province);
        return other && !other->IsLand();
    });
}

void CProvinceTemplate::MarkCoastal()
{
    if (m_isLand)
        m_coastalLandMark = true;
    else
        m_coastalSeaMark = true;
}

// Guards both vectors against types without an entry; -1 makes the getters return defaults and the
// setters do nothing.
int CProvinceTemplate::GetBuildingSlot(const CBuilding& building) const
{
    const int index = building.GetIndex();
    return index >= 0 && index < static_cast<int>(m_buildingPositions.size()) ? index : -1;
}

void CProvinceTemplate::SetUnitPosition(int x, int y)
{
    // The province's local day is worked out again after the move; a template may have no province
    // attached yet.
    m_unitPosition = {x, y};
    if (m_province)
        m_province->UpdateLocalDay();
}

const CMapPoint& CProvinceTemplate::GetBuildingPosition(const CBuilding& building) const
{
    const int slot = GetBuildingSlot(building);
    return slot < 0 ? GetUnplacedPoint() : m_buildingPositions[slot];
}

void CProvinceTemplate::SetBuildingPosition(const CBuilding& building, const CMapPoint& position)
{
    const int slot = GetBuildingSlot(building);
    if (slot >= 0)
        m_buildingPositions[slot] = position;
}

float CProvinceTemplate::GetBuildingNudge(const CBuilding& building) const
{
    const int slot = GetBuildingSlot(building);
    return slot < 0 ? 0.0f : m_buildingNudges[slot];
}

void CProvinceTemplate::SetBuildingNudge(const CBuilding& building, float nudge)
{
    const int slot = GetBuildingSlot(building);
    if (slot >= 0)
        m_buildingNudges[slot] = nudge;
}

// Falls back to the centre when the database has no naval base type at all.
CMapPoint CProvinceTemplate::GetNavalBasePosition() const
{
    const CBuilding* navalBase = GetBuildingDataBase().GetNavalBaseType();
    return navalBase ? GetBuildingPosition(*navalBase) : CMapPoint(m_centre);
}

CMapPoint CProvinceTemplate::GetAirBasePosition() const
{
    const CBuilding* airBase = GetBuildingDataBase().GetAirBaseType();
    return airBase ? GetBuildingPosition(*airBase) : CMapPoint(m_centre);
}

// Not const, because positions are rounded in place on the way out, leaving the values in memory
// equal to those in the output.
void CProvinceTemplate::Write(CTokenWriter& writer)
{
    const CMapPoint centre(m_centre);
    WriteText(writer, "#" + m_name);
    writer.WriteTokenId(kTokenLineBreak);
    WriteText(writer, CString::FromInt(m_id));
    writer.WriteTokenId(kTokenEquals);
    writer.BeginBlock();
    if (!(m_unitPosition == m_centre))
        writer.WriteFloatPoint(kKeywordUnit, static_cast<float>(m_unitPosition.x), static_cast<float>(m_unitPosition.y));
    // Rounded before the comparison, so a shift that vanishes in rounding is not written.
    RoundToTenths(m_textPosition);
    if (!(m_textPosition == centre))
        writer.WriteFloatPoint(kKeywordTextPosition, m_textPosition.x, m_textPosition.y);
    if (m_textRotation != 0.0f)
        writer.WriteFloat(kKeywordTextRotation, m_textRotation);
    if (m_textScale != 0.0f)
        writer.WriteFloat(kKeywordTextScale, m_textScale);
    RoundToTenths(m_cityPosition);
    // Compared as an integer point, so an offset too small to survive that conversion is not
    // written.
    if (!(m_cityPosition.ToIntPoint() == m_centre))
        writer.WriteFloatPoint(kKeywordCity, m_cityPosition.x, m_cityPosition.y);
    if (m_isLand)
        WriteBuildingPositions(writer);
    WriteBuildingNudges(writer);
    writer.EndBlock();
}

// Index 0, the type that stands for no building, is never written.
void CProvinceTemplate::WriteBuildingPositions(CTokenWriter& writer)
{
    const CMapPoint centre(m_centre);
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    writer.WriteKey(kKeywordBuildingPosition);
    writer.BeginBlock();
    for (int index = 1; index < static_cast<int>(m_buildingPositions.size()); ++index) {
        const CBuilding& building = *buildings.GetBuilding(index);
        CMapPoint& position = m_buildingPositions[index];
        // A marker still at the centre has its default place and needs no entry.
        if (!building.IsOnMap() || position == centre)
            continue;
        RoundToTenths(position);
        // The origin stands for an unplaced building, as in GetUnplacedPoint, so a position that
        // rounds to it is left out.
        if (!(position == CMapPoint()))
            writer.WriteFloatPoint(building.GetKeywordId(), position.x, position.y);
    }
    writer.EndBlock();
}

// Written for sea provinces too, unlike the positions. The block appears even when every nudge is
// zero, and index 0 is skipped here as well.
void CProvinceTemplate::WriteBuildingNudges(CTokenWriter& writer) const
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    writer.WriteKey(kKeywordBuildingNudge);
    writer.BeginBlock();
    for (int index = 1; index < static_cast<int>(m_buildingNudges.size()); ++index) {
        if (m_buildingNudges[index] != 0.0f)
            writer.WriteFloat(buildings.GetBuilding(index)->GetKeywordId(), m_buildingNudges[index]);
    }
    writer.EndBlock();
}

