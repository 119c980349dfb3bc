#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/fwd.hpp>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/map/mappoint.h"

class CBuilding;
class CCounterObject;
class CCounterStack;
class CMap;
class CProvince;
class CShield3dObject;
class CTerrain;
class CTokenWriter;
class CUnit;
struct CUnitMarkers;

enum EAdjacencyKind
{
    kAdjacencyPlain = 0,
    kAdjacencySea = 1,
    kAdjacencyRiver = 2,
    kAdjacencyImpassable = 3,
};

// One neighbour of a province, as the adjacency cache stores it.
struct CAdjacency
{
    int kind = kAdjacencyPlain;
    int province = 0;
    // The province a crossing passes through, 0 for none.
    int through = 0;
    // Raw thousandths of the movement costs along the line between the two.
    int crossingCost = 0;

    friend bool operator==(const CAdjacency&, const CAdjacency&) = default;
};

struct CBounds
{
    int minX = 0;
    int minY = 0;
    int width = 0;
    int height = 0;
};

// The static description of one province, derived from the map files: its
// extent, neighbours and the places where its unit, name, city and
// buildings are drawn.
class CProvinceTemplate : public CPersistent
{
public:
    CProvinceTemplate(int id, int colour, bool isLand);
    ~CProvinceTemplate() override;

    // The province's record of the positions file, leaving out what is at
    // its default; written positions are rounded to one decimal first.
    void Write(CTokenWriter& writer) override;

    void LoadName();
    void SetName(const CString& name) { m_name = name; }
    const CString& GetName() const { return m_name; }
    int GetId() const { return m_id; }
    int GetColour() const { return m_colour; }
    bool IsLand() const { return m_isLand; }
    bool IsLake() const { return m_isLake; }
    void SetLake() { m_isLake = true; }
    bool IsStraitPassage() const { return m_isStraitPassage; }
    void SetStraitPassage(bool passage) { m_isStraitPassage = passage; }
    CFixedPoint GetClimate() const { return m_climate; }
    void SetClimate(CFixedPoint climate) { m_climate = climate; }
    CTerrain* GetTerrain() const { return m_terrain; }
    void SetTerrain(CTerrain* terrain) { m_terrain = terrain; }
    CProvince* GetProvince() const { return m_province; }
    void SetProvince(CProvince* province) { m_province = province; }
    int GetSizeClass() const { return m_sizeClass; }

    // Absolute map pixels while the map loads; relative to the centre once
    // FinishGeometry has run.
    std::vector<CPoint<int>>& GetPixels() { return m_pixels; }
    const CBounds& GetBounds() const { return m_bounds; }
    // Starts the extent at the first pixel or grows it to hold another.
    void AddToBounds(int x, int y);
    // Centre, size class and default positions from the bounds.
    void FinishGeometry();
    const CPoint<int>& GetCentre() const { return m_centre; }

    const std::vector<CAdjacency>& GetAdjacencies() const { return m_adjacencies; }
    int GetAdjacencyCount() const { return static_cast<int>(m_adjacencies.size()); }
    const CAdjacency& GetAdjacency(int index) const { return m_adjacencies[index]; }
    // -1 when no record leads to the province.
    int GetAdjacencyIndex(int province) const;
    bool IsAdjacentTo(int province) const { return GetAdjacencyIndex(province) >= 0; }
    // Nothing happens when a record towards the same province exists.
    void AddAdjacency(const CAdjacency& adjacency);
    void SetAdjacencyKind(int index, int kind, int through);
    // Sums the movement costs along the line to each neighbour and marks
    // plain crossings of a river.
    void ComputeCrossingCosts(const CMap& map);

    bool IsIsland(const CMap& map) const;
    bool IsEnclosedWater(const CMap& map) const;
    void MarkCoastal();
    bool IsCoastalLand() const { return m_coastalLandMark; }
    bool IsCoastalSea() const { return m_coastalSeaMark; }

    const CPoint<int>& GetUnitPosition() const { return m_unitPosition; }
    // The province keeps the local day the position gives.
    void SetUnitPosition(int x, int y);
    const CMapPoint& GetTextPosition() const { return m_textPosition; }
    void SetTextPosition(const CMapPoint& position) { m_textPosition = position; }
    float GetTextRotation() const { return m_textRotation; }
    void SetTextRotation(float rotation) { m_textRotation = rotation; }
    float GetTextScale() const { return m_textScale; }
    void SetTextScale(float scale) { m_textScale = scale; }
    const CMapPoint& GetCityPosition() const { return m_cityPosition; }
    void SetCityPosition(const CMapPoint& position) { m_cityPosition = position; }

    const CMapPoint& GetBuildingPosition(const CBuilding& building) const;
    void SetBuildingPosition(const CBuilding& building, const CMapPoint& position);
    float GetBuildingNudge(const CBuilding& building) const;
    void SetBuildingNudge(const CBuilding& building, float nudge);
    CMapPoint GetNavalBasePosition() const;
    CMapPoint GetAirBasePosition() const;

    bool HasNavalBaseSeaZone() const { return m_navalBaseSeaZone != 0; }
    int GetNavalBaseSeaZone() const { return m_navalBaseSeaZone; }
    void SetNavalBaseSeaZone(int seaZone) { m_navalBaseSeaZone = seaZone; }
    int GetNavalIndex() const { return m_navalIndex; }
    void SetNavalIndex(int index) { m_navalIndex = index; }
    // Whether the local player sees the province, for the map renderer.
    bool IsVisible() const { return m_isVisible; }
    void SetVisible(bool visible) { m_isVisible = visible; }
    int GetRenderMark() const { return m_renderFlag; }
    void SetRenderMark(int mark) { m_renderFlag = mark; }
    // How much of the province's units the local player's side sees, 0 to 9:
    // below 2 their counter stacks are hidden, at 2 shown, above 2 shown in
    // detail (source/map/unitmarkers.cpp).
    int GetDisplayLevel() const { return m_displayLevel; }
    void SetDisplayLevel(int level);
    // Stored only when above the current level.
    void RaiseDisplayLevel(int level);

    // The markers of the units in the province (source/map/unitmarkers.cpp):
    // a shield per unit, fanned out over the anchor of its category, and a
    // counter stack per category. Categories: 0 standing, 1 moving, 2
    // attacking and 3 defending in a battle, 4 air units in flight. Naval
    // units in a land province and air units at their base get none.
    static constexpr int kMarkerCategoryCount = 5;
    // The anchors from the unit position, at the map's height on land.
    void ComputeModelAnchors();
    // The anchor of a category, as (x, height, z) from the centre.
    glm::vec3 GetUnitPosition(int category) const;
    // A unit that finds its category's seven shields taken gets none. On a
    // graphical map the unit gets its counter and map object here.
    void PlaceUnitModel(CUnit& unit);
    // Files the unit under its category anew, after it started or stopped
    // moving or fighting.
    void UpdateUnitModelSlot(const CUnit& unit);
    void RemoveUnitModel(const CUnit& unit);
    // A placed unit's stack takes its avatar's close counter in place of the
    // one it held, which goes with the old avatar: the selection shown
    // stays. Nothing for a unit not placed here.
    void RenewUnitCounter(const CUnit& unit);
    // The unit's counter here, its avatar's close counter; null without one.
    CCounterObject* GetUnitCounter(const CUnit& unit) const;
    // Whether the ray hits any of the counter stacks.
    bool HitTestCounters(const glm::vec3& origin, const glm::vec3& direction) const;
    // Deletes every shield and empties the stacks, which stay.
    void ClearModels();
    // Null for a unit without a shield, or a category without a stack.
    const CShield3dObject* GetUnitShield(const CUnit& unit) const;
    const CCounterStack* GetCounterStack(int category) const;

private:
    // Made when a unit first takes a marker or the anchors are computed.
    CUnitMarkers& GetMarkers();

    // An index into the building vectors, or -1 for a type they do not hold.
    int GetBuildingSlot(const CBuilding& building) const;
    int WalkCrossing(const CMap& map, CPoint<int> from, CPoint<int> to, int& kind) const;
    CPoint<int> GetCrossingEnd(const CProvinceTemplate& other) const;
    void WriteBuildingPositions(CTokenWriter& writer);
    void WriteBuildingNudges(CTokenWriter& writer) const;

    CFixedPoint m_climate;
    CTerrain* m_terrain = nullptr;
    CProvince* m_province = nullptr;
    bool m_isLake = false;
    bool m_isStraitPassage = false;
    bool m_isLand;
    int m_sizeClass = 1;
    int m_colour;
    CPoint<int> m_centre;
    CMapPoint m_textPosition;
    float m_textRotation = 0.0f;
    float m_textScale = 1.0f;
    CMapPoint m_cityPosition;
    CPoint<int> m_unitPosition;
    std::vector<CPoint<int>> m_pixels;
    int m_id;
    CBounds m_bounds;
    bool m_hasBounds = false;
    std::vector<CAdjacency> m_adjacencies;
    bool m_coastalLandMark = false;
    bool m_coastalSeaMark = false;
    int m_navalBaseSeaZone = 0;
    int m_renderFlag = 0;
    int m_displayLevel = 0;
    bool m_isVisible = false;
    int m_navalIndex = -1;
    CString m_name;
    std::vector<CMapPoint> m_buildingPositions;
    std::vector<float> m_buildingNudges;
    std::unique_ptr<CUnitMarkers> m_markers;
};
