#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "source/render/unitarrow.h"

class C3dObject;
class CAnimatedMapTextObject;
class CCountryTag;
class CGraphicalMap;
class CString;
class CUnit;

// The points of an arrow along provinces at the positions: the start of
// every step, the first province's therefore twice, then the last
// province's and a point a quarter of the last step beyond it.
std::vector<glm::ivec2> BuildPathArrowPoints(const std::vector<glm::ivec2>& positions);

// A finished arrow of the type along the provinces, hung under the first
// one and drawn in the layer; null for an empty path, a province without
// a map object or a type no ".gfx" file defines.
std::unique_ptr<CUnitArrow> BuildPathArrow(CGraphicalMap& map, const std::vector<int>& path, const CString& type,
                                           int layer);

// What the map shows of the plans of the player's automated units: the
// provinces and objectives of every plan, marked apart for the unit asked
// about, and the planned paths of headquarters. Each showing replaces the
// last.
class CAutomationDisplay
{
public:
    CAutomationDisplay();
    CAutomationDisplay(const CAutomationDisplay&) = delete;
    CAutomationDisplay& operator=(const CAutomationDisplay&) = delete;
    ~CAutomationDisplay();

    // Null only clears, and so does a unit of another country; a unit of
    // the player's that is not automated is marked plain.
    void Show(CGraphicalMap* map, const CCountryTag& player, const CUnit* unit);
    void Clear();

    const std::vector<std::unique_ptr<CUnitArrow>>& GetArrows() const { return m_arrows; }
    const std::vector<std::unique_ptr<CAnimatedMapTextObject>>& GetMarkers() const { return m_markers; }
    // The objective icons shown that their provinces still hold.
    std::vector<C3dObject*> GetIcons() const;

private:
    void ShowPlan(CGraphicalMap& map, const CUnit& unit, bool own);
    void ShowIcon(CGraphicalMap& map, int province, short state);
    void AddMarker(CGraphicalMap& map, int province, bool own);

    // The provinces whose objective icons are shown. The icons are the
    // provinces': an update deletes the icon of a province without an owner,
    // so they are found again through the map rather than kept.
    CGraphicalMap* m_map = nullptr;
    std::vector<int> m_iconProvinces;
    std::vector<std::unique_ptr<CAnimatedMapTextObject>> m_markers;
    std::vector<std::unique_ptr<CUnitArrow>> m_arrows;
};
