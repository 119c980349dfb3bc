#pragma once

#include <array>
#include <map>
#include <memory>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"
#include "source/app/unitmapobject.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterstack.h"
#include "source/render/shield3dobject.h"

class C3dObject;
class CCounterObject;
class CGraphicalMap;
class CUnit;

// The markers of the units in one province: the anchors of the five
// categories, a counter stack per category, made when first needed, and a
// row of seven shields per category (source/map/unitmarkers.cpp). While a
// graphical map exists the shields and stacks stand in its layers under the
// province's scene object, and each unit's stack holds its avatar's close
// counter, which the avatar owns; a headless game has no avatars and links
// nothing.
struct CUnitMarkers
{
    static constexpr int kCategoryCount = CProvinceTemplate::kMarkerCategoryCount;
    static constexpr int kRowSize = 7;
    static constexpr int kShieldLayer = 12;
    static constexpr int kCounterLayer = 3;

    struct CEntry
    {
        const CUnit* unit = nullptr;
        std::unique_ptr<CShield3dObject> shield;
    };
    using CRow = std::array<CEntry, kRowSize>;

    ~CUnitMarkers();

    CEntry* FindFreeEntry(int category);
    CEntry* FindEntry(int category, const CUnit& unit);
    // Compacts the row, then fans its shields out over the anchor.
    void LayOutRow(int category);
    CCounterStack& GetStack(int category);
    // Hides the stack when it is left empty.
    void TakeFromStack(int category, const CUnit& unit);
    // Puts the unit and its avatar's close counter, when it has one, on the
    // stack.
    void PutOnStack(int category, const CUnit& unit);
    // The stack of the unit's category holds the avatar's close counter now.
    void RenewCounter(const CUnit& unit);
    // Shows or hides the stack by the province's display level.
    static void ApplyVisibility(CCounterStack& stack, int displayLevel);
    void RefreshVisibility(int displayLevel) const;

    // Links the markers into the current graphical map, once one exists.
    void ConnectToMap(int provinceId, CPoint<int> centre);
    // Unlinks every marker, deletes the shields and lets go of the
    // counters: the map goes.
    void DisconnectFromMap();
    void Link(C3dObject& object, int layer) const;
    static void Unlink(C3dObject& object);
    void Place(C3dObject& object, const glm::vec3& position) const;
    // The unit's map object, under the stack's anchor; the avatar's close
    // counter shows the unit as it is now.
    void MakeMapObject(CUnit& unit, int category);
    void PlaceMapObject(const CUnit& unit, int category);
    void DeleteShield(CEntry& entry);

    std::array<glm::vec3, kCategoryCount> anchors{};
    std::array<std::unique_ptr<CCounterStack>, kCategoryCount> stacks;
    std::map<const CUnit*, int> categories;
    std::map<const CUnit*, std::unique_ptr<CUnitMapObject>> mapObjects;
    std::array<CRow, kCategoryCount> rows;
    CGraphicalMap* map = nullptr;
    int provinceId = 0;
    // From the province's centre, where the anchors count from, to its
    // scene object's anchor, where the map's objects count from.
    glm::vec3 mapShift{0.0f};
};
