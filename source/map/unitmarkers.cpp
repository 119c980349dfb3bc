/*
 * Shows a province's units on the graphical map. A unit is sorted into a category by what it is
 * doing, joins that category's counter stack and, while the row has room, gets a shield in it.
 * PlaceUnitModel enters a unit, UpdateUnitModelSlot moves it and RemoveUnitModel takes it out; all
 * three go by the categories map, which tells the unit's row and stack. Everything is placed by
 * anchors that count from the province's centre, with mapShift added once a map is linked. A
 * static set of linked markers lets the whole map be let go in one call.
 */
#include "source/map/unitmarkers.h"

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/unitmarkerlinks.h"
#include "source/render/counterobject.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/render/provinceobjects.h"
#include "source/render/unitcounter.h"
#include "source/units/unit.h"

namespace {

// The values index anchors, stacks, rows and kAnchorOffsets, so their order must match that table
// and their number kCategoryCount.
enum EMarkerCategory
{
    kStanding,
    kMoving,
    kAttacking,
    kDefending,
    kInFlight,
};

constexpr int kCategories = CUnitMarkers::kCategoryCount;
constexpr int kRowSize = CUnitMarkers::kRowSize;
// An empty entry below this one takes the first filled entry after it, up
// to this one; the last entry never moves up.
constexpr int kLastCompacted = 5;
constexpr float kShieldWidth = 1.0f;
constexpr float kShieldHeight = 0.7f;
constexpr float kArmyShieldLift = 5.5f;
constexpr float kOtherShieldLift = 2.5f;
constexpr float kAnchorLift = 0.5f;
// Each category's anchor from the standing one.
constexpr float kBattleSpread = 3.0f * 0.8f;
// In category order. The battle spread is 3 x 0.8 = 2.4, so attackers stand at -2.4 and defenders
// at 2.4 on both ground axes, on opposite sides of the standing anchor.
const glm::vec3 kAnchorOffsets[kCategories] = {{0.0f, 0.0f, 0.0f},
                                               {2.5f, 0.0f, 1.0f},
                                               {-kBattleSpread, 0.0f, -kBattleSpread},
                                               {kBattleSpread, 0.0f, kBattleSpread},
                                               {0.0f, 0.0f, 0.0f}};
// The fan of a row's shields around their anchor.
const glm::vec3 kFanOffsets[kRowSize] = {{0.0f, 0.0f, 1.0f},  {0.3f, -0.1f, 1.0f}, {-0.3f, -0.2f, 1.0f},
                                         {0.6f, -0.3f, 1.0f}, {-0.6f, -0.4f, 1.0f}, {0.9f, -0.5f, 1.0f},
                                         {-0.9f, -0.5f, 1.0f}};
constexpr int kLevelShown = 2;

// The markers linked into the graphical map now.
std::set<CUnitMarkers*>& GetConnectedMarkers()
{
    // The pointers are bare: ConnectToMap adds one and DisconnectFromMap, which the destructor
    // also calls, erases it, so no destroyed markers stay listed.
    static std::set<CUnitMarkers*> connected;
    return connected;
}

// Half the size of a counter, in map pixels.
constexpr float kPickRadius = 1.0f;

// Whether the ray, never behind its origin, passes within the pick radius.
bool IsNearRay(const glm::vec3& position, const glm::vec3& origin, const glm::vec3& direction)
{
    const float length = glm::dot(direction, direction);
    if (length <= 0.0f)
        return false;
    // How far along the ray the nearest point lies, in lengths of the direction. With origin 0,
    // direction (0, 0, 2) and position (0.6, 0, 4) it is 8 / 4 = 2; the nearest point is (0, 0,
    // 4), the squared distance 0.36, and the ray hits.
    const float along = glm::dot(position - origin, direction) / length;
    const glm::vec3 offset = position - (origin + direction * (along > 0.0f ? along : 0.0f));
    return glm::dot(offset, offset) <= kPickRadius * kPickRadius;
}

CCounterObject* GetCloseCounter(const CUnit& unit)
{
    const CBrelAvatar* avatar = unit.GetMapObject();
    return avatar ? avatar->GetCloseCounter() : nullptr;
}

int GetGroundCategory(const CUnit& unit)
{
    // Combat is asked first, so a unit that fights while moving stands with the attackers or
    // defenders.
    if (unit.IsInCombat())
        return unit.IsAttackerInCombat() ? kAttacking : kDefending;
    return unit.IsMoving() ? kMoving : kStanding;
}

} // namespace

CUnitMarkers::~CUnitMarkers()
{
    // Runs while the stacks and shields still exist, since the map's layers draw them without
    // owning them and the connected set points here.
    DisconnectFromMap();
}

// Null when all seven entries have a unit; the unit then goes without a shield.
CUnitMarkers::CEntry* CUnitMarkers::FindFreeEntry(int category)
{
    for (CEntry& entry : rows[category]) {
        if (!entry.unit)
            return &entry;
    }
    return nullptr;
}

CUnitMarkers::CEntry* CUnitMarkers::FindEntry(int category, const CUnit& unit)
{
    for (CEntry& entry : rows[category]) {
        if (entry.unit == &unit)
            return &entry;
    }
    return nullptr;
}

void CUnitMarkers::LayOutRow(int category)
{
    CRow& row = rows[category];
    for (int empty = 0; empty < kLastCompacted; ++empty) {
        // The swap carries the shield along with its unit. With units in entries 0, 2 and 3, entry
        // 1 takes the one from 2 and entry 2 then the one from 3, so their order is kept; the loop
        // condition ends the search once the entry is filled.
        for (int filled = empty + 1; !row[empty].unit && filled <= kLastCompacted; ++filled) {
            if (row[filled].unit)
                std::swap(row[empty], row[filled]);
        }
    }
    for (int slot = 0; slot < kRowSize; ++slot) {
        const CEntry& entry = row[slot];
        // A shield stands only in an entry that has a unit, so this test also guards the use of
        // the unit below.
        if (!entry.shield)
            continue;
        const float lift = entry.unit->IsArmy() ? kArmyShieldLift : kOtherShieldLift;
        Place(*entry.shield, anchors[category] + kFanOffsets[slot] + glm::vec3(0.0f, lift, 0.0f));
    }
}

CCounterStack& CUnitMarkers::GetStack(int category)
{
    if (!stacks[category]) {
        stacks[category] = std::make_unique<CCounterStack>();
        Place(*stacks[category], anchors[category]);
        Link(*stacks[category], kCounterLayer);
    }
    return *stacks[category];
}

void CUnitMarkers::TakeFromStack(int category, const CUnit& unit)
{
    if (CCounterStack* stack = stacks[category].get()) {
        stack->RemoveUnit(&unit);
        if (stack->GetUnitCount() == 0)
            stack->Hide();
    }
}

void CUnitMarkers::PutOnStack(int category, const CUnit& unit)
{
    GetStack(category).AddCounter(&unit, GetCloseCounter(unit));
}

void CUnitMarkers::RenewCounter(const CUnit& unit)
{
    const auto found = categories.find(&unit);
    CCounterStack* stack = found == categories.end() ? nullptr : stacks[found->second].get();
    if (!stack)
        return;
    CCounterObject* counter = GetCloseCounter(unit);
    const CCounterObject* old = stack->GetCounter(&unit);
    // A selected unit keeps its selected look: the new counter takes the old one's state as its
    // frame, read before the old one is replaced.
    if (counter && old)
        counter->SetFrame(old->GetSelectionState());
    stack->ReplaceCounter(&unit, counter);
}

void CUnitMarkers::ApplyVisibility(CCounterStack& stack, int displayLevel)
{
    // Levels below 2 hide the stack, 2 shows it closed and anything higher shows it expanded.
    if (displayLevel < kLevelShown)
        stack.Hide();
    else
        stack.Show();
    stack.SetExpanded(displayLevel > kLevelShown);
}

void CUnitMarkers::RefreshVisibility(int displayLevel) const
{
    for (const std::unique_ptr<CCounterStack>& stack : stacks) {
        if (stack)
            ApplyVisibility(*stack, displayLevel);
    }
}

void CUnitMarkers::ConnectToMap(int id, CPoint<int> centre)
{
    CGraphicalMap* current = GetCurrentGraphicalMap();
    const CProvinceGraphics* record = current ? current->GetProvinceObject(id) : nullptr;
    // Nothing changes when already linked, without a graphical map or when the map has no object
    // for the province, so PlaceUnitModel can call this each time.
    if (map || !record)
        return;
    map = current;
    GetConnectedMarkers().insert(this);
    provinceId = id;
    const CPoint<int>& anchor = record->GetMeshObject()->GetAnchor();
    // With the centre at (110, 50) and the scene object's anchor at (100, 40) the shift is (10, 0,
    // 10), and a stack at (2, 0, 3) from the centre is put at (12, 0, 13). It must be set before
    // the loop, as Place adds it.
    mapShift = glm::vec3(static_cast<float>(centre.x - anchor.x), 0.0f, static_cast<float>(centre.y - anchor.y));
    for (int category = 0; category < kCategoryCount; ++category) {
        if (stacks[category]) {
            Place(*stacks[category], anchors[category]);
            Link(*stacks[category], kCounterLayer);
        }
        for (CEntry& entry : rows[category]) {
            if (entry.shield)
                Link(*entry.shield, kShieldLayer);
        }
        LayOutRow(category);
    }
}

void CUnitMarkers::DisconnectFromMap()
{
    if (!map)
        return;
    for (std::unique_ptr<CCounterStack>& stack : stacks) {
        if (stack) {
            // The stacks and the categories themselves stay, so a later ConnectToMap can link the
            // stacks again.
            stack->DropCounters();
            Unlink(*stack);
        }
    }
    // The shields hold the map's graphics: they go with it.
    for (CRow& row : rows) {
        for (CEntry& entry : row)
            DeleteShield(entry);
    }
    mapObjects.clear();
    map = nullptr;
    mapShift = glm::vec3(0.0f);
    GetConnectedMarkers().erase(this);
}

void DisconnectAllUnitMarkers()
{
    // A copy, because DisconnectFromMap erases from the set and would invalidate the iterator of a
    // loop over it.
    const std::set<CUnitMarkers*> connected = GetConnectedMarkers();
    for (CUnitMarkers* markers : connected)
        markers->DisconnectFromMap();
}

bool IsTopOfACounterStack(const CCounterObject& counter)
{
    for (const CUnitMarkers* markers : GetConnectedMarkers()) {
        for (const std::unique_ptr<CCounterStack>& stack : markers->stacks) {
            if (stack && stack->IsTopCounter(&counter))
                return true;
        }
    }
    return false;
}

// The layer draws the object without owning it: the markers do.
void CUnitMarkers::Link(C3dObject& object, int layer) const
{
    if (!map)
        return;
    object.SetGroup(&map->GetLayer(layer));
    map->AttachObjectToProvince(provinceId, object, false);
}

void CUnitMarkers::Unlink(C3dObject& object)
{
    if (C3dObjectGroup* group = object.GetGroup())
        group->RemoveObject(&object);
    object.DetachFromParent();
    object.SetGroup(nullptr);
}

void CUnitMarkers::Place(C3dObject& object, const glm::vec3& position) const
{
    object.SetPosition3d(position + mapShift);
}

void CUnitMarkers::MakeMapObject(CUnit& unit, int category)
{
    if (!map)
        return;
    if (CCounterObject* counter = GetCloseCounter(unit))
        FillUnitCounter(map->GetGraphics(), *counter, unit);
    mapObjects[&unit] = std::make_unique<CUnitMapObject>(unit);
    PlaceMapObject(unit, category);
}

void CUnitMarkers::PlaceMapObject(const CUnit& unit, int category)
{
    const auto found = mapObjects.find(&unit);
    if (!map || found == mapObjects.end())
        return;
    C3dObject& model = found->second->GetModel();
    Place(model, anchors[category]);
    map->AttachObjectToProvince(provinceId, model, false);
}

void CUnitMarkers::DeleteShield(CEntry& entry)
{
    if (!entry.shield)
        return;
    entry.shield->Hide();
    // The layer must let go of the shield before it is freed. The entry's unit is left alone;
    // clearing it is up to the caller.
    Unlink(*entry.shield);
    entry.shield.reset();
}

namespace {

// Ships in port and planes at their base show nothing on the map.
bool GetsMarker(const CUnit& unit, bool inLandProvince)
{
    return !(unit.IsNavy() && inLandProvince) && !(unit.IsAir() && unit.IsAtBase());
}

} // namespace

// Defaulted here, where CUnitMarkers is a complete type, as freeing m_markers needs.
CProvinceTemplate::~CProvinceTemplate() = default;

CUnitMarkers& CProvinceTemplate::GetMarkers()
{
    if (!m_markers)
        m_markers = std::make_unique<CUnitMarkers>();
    return *m_markers;
}

// Fills in the anchors, which are zero until then; shields and stacks already placed stay where
// they are until something places them again. With the centre at (100, 50) and the unit position
// at (105, 60) the standing anchor is (5, 0, 10), the moving one (7.5, 0, 11), and on land its
// height is read at map point (107.5, 61).
void CProvinceTemplate::ComputeModelAnchors()
{
    CUnitMarkers& markers = GetMarkers();
    const glm::vec3 standing(static_cast<float>(m_unitPosition.x - m_centre.x), 0.0f,
                             static_cast<float>(m_unitPosition.y - m_centre.y));
    const CMap* map = GetMap();
    for (int category = 0; category < kCategories; ++category) {
        glm::vec3& anchor = markers.anchors[category];
        anchor = standing + kAnchorOffsets[category];
        if (m_isLand && map && category != kInFlight) {
            const float x = static_cast<float>(m_centre.x) + anchor.x;
            const float z = static_cast<float>(m_centre.y) + anchor.z;
            anchor.y = map->GetHeightAtPoint(x, z) + kAnchorLift;
        }
    }
    // Needs the standing height from the loop above; at sea both stay 0.
    markers.anchors[kInFlight].y = markers.anchors[kStanding].y;
}

glm::vec3 CProvinceTemplate::GetUnitPosition(int category) const
{
    if (!m_markers || category < 0 || category >= kCategories)
        return glm::vec3(0.0f);
    return m_markers->anchors[category];
}

void CProvinceTemplate::PlaceUnitModel(CUnit& unit)
{
    if (!GetsMarker(unit, m_isLand))
        return;
    // Placed again, a unit first leaves its old row and stack, so that no
    // entry keeps it once it is gone.
    if (GetMarkers().categories.count(&unit) != 0)
        RemoveUnitModel(unit);
    CUnitMarkers& markers = GetMarkers();
    markers.ConnectToMap(GetId(), m_centre);
    const int category = unit.IsAir() ? kInFlight : GetGroundCategory(unit);
    markers.categories[&unit] = category;
    // An eighth unit of a category finds no entry: it gets no shield but still joins the stack.
    if (CUnitMarkers::CEntry* entry = markers.FindFreeEntry(category)) {
        entry->unit = &unit;
        CGraphicalMap* map = markers.map;
        entry->shield = std::make_unique<CShield3dObject>(map ? &map->GetGraphics() : nullptr,
                                                          map ? &map->GetGraphics().GetFlags() : nullptr, nullptr,
                                                          true, kShieldWidth, kShieldHeight);
        entry->shield->SetCountry(unit.GetOwner());
        entry->shield->SetFrame(unit.IsRetreating() ? CShield3dObject::kRetreatFrame : 0);
        entry->shield->Show();
        markers.Link(*entry->shield, CUnitMarkers::kShieldLayer);
        markers.LayOutRow(category);
    }
    // What the player sees of the unit the province shows at least; only
    // the intelligence pass lowers it.
    markers.MakeMapObject(unit, category);
    markers.PutOnStack(category, unit);
    RaiseDisplayLevel(unit.GetIntelLevel());
    // Needed even though a raised level refreshes too: when the level does not rise, a stack just
    // made would not follow it yet.
    markers.RefreshVisibility(m_displayLevel);
}

// A stack that was left empty and hidden shows again as the unit joins it.
void CProvinceTemplate::UpdateUnitModelSlot(const CUnit& unit)
{
    if (!m_markers || !GetsMarker(unit, m_isLand))
        return;
    CUnitMarkers& markers = *m_markers;
    const auto found = markers.categories.find(&unit);
    if (found == markers.categories.end())
        return;
    const int oldCategory = found->second;
    const int newCategory = GetGroundCategory(unit);
    found->second = newCategory;
    markers.TakeFromStack(oldCategory, unit);
    markers.PutOnStack(newCategory, unit);
    CUnitMarkers::ApplyVisibility(markers.GetStack(newCategory), m_displayLevel);
    markers.PlaceMapObject(unit, newCategory);

    CUnitMarkers::CEntry* entry = markers.FindEntry(oldCategory, unit);
    if (!entry)
        return;
    std::unique_ptr<CShield3dObject> shield = std::move(entry->shield);
    entry->unit = nullptr;
    shield->SetFrame(unit.IsRetreating() ? CShield3dObject::kRetreatFrame : 0);
    // The old entry is free by now, so a unit whose category has not changed finds room even in a
    // full row.
    if (CUnitMarkers::CEntry* freeEntry = markers.FindFreeEntry(newCategory)) {
        freeEntry->unit = &unit;
        freeEntry->shield = std::move(shield);
    } else {
        // The new row is full: the shield leaves its layer and is freed at the end of the
        // function, and the unit has none until PlaceUnitModel enters it again.
        CUnitMarkers::Unlink(*shield);
    }
    markers.LayOutRow(oldCategory);
    markers.LayOutRow(newCategory);
}

void CProvinceTemplate::RemoveUnitModel(const CUnit& unit)
{
    // Unlike GetsMarker this lets a plane at its base through: it may have got its markers in
    // flight and must still be taken out.
    if (!m_markers || (unit.IsNavy() && m_isLand))
        return;
    CUnitMarkers& markers = *m_markers;
    const auto found = markers.categories.find(&unit);
    if (found == markers.categories.end())
        return;
    const int category = found->second;
    markers.TakeFromStack(category, unit);
    if (CUnitMarkers::CEntry* entry = markers.FindEntry(category, unit)) {
        markers.DeleteShield(*entry);
        entry->unit = nullptr;
    }
    markers.mapObjects.erase(&unit);
    markers.categories.erase(found);
}

void CProvinceTemplate::SetDisplayLevel(int level)
{
    m_displayLevel = std::min(level, kMaxIntelLevel);
    if (m_markers)
        m_markers->RefreshVisibility(m_displayLevel);
}

void CProvinceTemplate::RaiseDisplayLevel(int level)
{
    // The limit is applied before comparing, or a level above it would count as a rise on every
    // call.
    if (std::min(level, kMaxIntelLevel) > m_displayLevel)
        SetDisplayLevel(level);
}

bool CProvinceTemplate::HitTestCounters(const glm::vec3& origin, const glm::vec3& direction) const
{
    if (!m_markers)
        return false;
    for (const std::unique_ptr<CCounterStack>& stack : m_markers->stacks) {
        // Taking off mapShift makes the position count from the province's centre, so the ray must
        // be given from there too.
        if (stack && stack->IsShown() && IsNearRay(stack->GetPosition3d() - m_markers->mapShift, origin, direction))
            return true;
    }
    return false;
}

void CProvinceTemplate::ClearModels()
{
    if (!m_markers)
        return;
    for (CUnitMarkers::CRow& row : m_markers->rows) {
        for (CUnitMarkers::CEntry& entry : row) {
            m_markers->DeleteShield(entry);
            entry.unit = nullptr;
        }
    }
    m_markers->categories.clear();
    for (const std::unique_ptr<CCounterStack>& stack : m_markers->stacks) {
        if (stack)
            stack->RemoveAllUnits();
    }
    m_markers->mapObjects.clear();
}

const CShield3dObject* CProvinceTemplate::GetUnitShield(const CUnit& unit) const
{
    if (!m_markers)
        return nullptr;
    const auto found = m_markers->categories.find(&unit);
    if (found == m_markers->categories.end())
        return nullptr;
    const CUnitMarkers::CEntry* entry = m_markers->FindEntry(found->second, unit);
    // Null for a unit without a place in the row, and once the shield has gone with the map.
    return entry ? entry->shield.get() : nullptr;
}

void CProvinceTemplate::RenewUnitCounter(const CUnit& unit)
{
    if (m_markers)
        m_markers->RenewCounter(unit);
}

CCounterObject* CProvinceTemplate::GetUnitCounter(const CUnit& unit) const
{
    if (!m_markers)
        return nullptr;
    const auto found = m_markers->categories.find(&unit);
    if (found == m_markers->categories.end())
        return nullptr;
    const CCounterStack* stack = m_markers->stacks[found->second].get();
    return stack ? stack->GetCounter(&unit) : nullptr;
}

const CCounterStack* CProvinceTemplate::GetCounterStack(int category) const
{
    if (!m_markers || category < 0 || category >= kCategories)
        return nullptr;
    return m_markers->stacks[category].get();
}
