#pragma once

#include <array>
#include <map>
#include <memory>

#include <glm/vec3.hpp>

#include "source/app/counterstack.h"
#include "source/app/shield3dobject.h"
#include "source/map/provincetemplate.h"

class CUnit;

// The markers of the units in one province: the anchors of the five
// categories, a counter stack per category, made when first needed, and a
// row of seven shields per category (source/map/unitmarkers.cpp).
struct CUnitMarkers
{
    static constexpr int kCategoryCount = CProvinceTemplate::kMarkerCategoryCount;
    static constexpr int kRowSize = 7;

    struct CEntry
    {
        const CUnit* unit = nullptr;
        std::unique_ptr<CShield3dObject> shield;
    };
    using CRow = std::array<CEntry, kRowSize>;

    CEntry* FindFreeEntry(int category);
    CEntry* FindEntry(int category, const CUnit& unit);
    // Compacts the row, then fans its shields out over the anchor.
    void LayOutRow(int category);
    CCounterStack& GetStack(int category);
    // Hides the stack when it is left empty.
    void TakeFromStack(int category, const CUnit& unit);
    // Shows or hides the stack by the detail level.
    void ApplyVisibility(CCounterStack& stack) const;
    void RefreshVisibility();

    std::array<glm::vec3, kCategoryCount> anchors{};
    std::array<std::unique_ptr<CCounterStack>, kCategoryCount> stacks;
    std::map<const CUnit*, int> categories;
    std::array<CRow, kCategoryCount> rows;
    int detailLevel = 0;
};
