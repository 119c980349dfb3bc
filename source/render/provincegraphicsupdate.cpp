/*
 * Keeps the map objects of one province in step with the game state. Update drives it: floating
 * texts and unit counters advance on each call, while the capital, building, depot and base models
 * of an owned province wait for one call in kFramePhases and the weather model takes the calls
 * between. The steps share the model pointers, where null means not created: a step creates what
 * is missing through CreateModel and drops what is no longer wanted through DeleteModel, which
 * nulls the pointer again. The owner and controller seen in the last full round tell the next
 * round whether to rebuild.
 */
#include <array>
#include <optional>
#include <set>
#include <string>

#include "morvanelib/graphics/animatedmaptextobject.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/map/supplydepot.h"
#include "source/render/graphicalmap.h"
#include "source/render/maplayer.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/provinceobjects.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

constexpr int kIconLayer = 14;
constexpr int kWeatherLayer = 15;
constexpr int kResourceLayer = 16;
constexpr int kTextLayer = 17;
// Lowest intel levels of the player at which things show. At level 1 hidden building types appear,
// but unfriendly units and the activity of naval and air bases need 2, and a supply depot needs 6.
constexpr int kUnitsIntel = 2;
constexpr int kStructuresIntel = 1;
constexpr int kDepotIntel = 6;
constexpr float kUnitTimeStep = 0.1f;
constexpr float kTextStart = 0.0f;
constexpr float kTextEnd = 2.0f;
constexpr float kTextStartsNext = 1.0f;
constexpr int kFirstResource = kGoodsCrudeOil;
constexpr int kLastResource = kGoodsRareMaterials;

bool AreCountersAlwaysShown()
{
    return GetSettings()->GetMapRenderingOptions().GetAlwaysCounters();
}

const CCountryTag& GetPlayerTag()
{
    return GetCurrentGameState().GetPlayerCountry();
}

// A type name no ".gfx" file defines is logged the first time only: the
// rebuilds ask for it again and again.
bool IsKnownType(CGraphics& graphics, const CString& typeName)
{
    static std::set<std::string> logged;
    if (graphics.FindObjectType(typeName))
        return true;
    // The second member of the result is true only when the name was not in the set yet. The set
    // is static, so the provinces share it and a missing type costs one log line in total, not one
    // per province.
    if (logged.insert(typeName.GetString()).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No map object type '" << typeName << "'\n";
    return false;
}

// The category whose first unit alone is shown while counters collapse:
// air, attacking, defending, moving, standing.
int GetUnitCategory(const CUnit& unit)
{
    // The order of the tests matters: an air unit in combat is 0, not 1 or 2. The results index
    // the five entries of categoryShown in UpdateUnits, so a new category needs a larger array
    // there.
    if (unit.IsAir())
        return 0;
    if (unit.IsInCombat())
        return unit.IsAttackerInCombat() ? 1 : 2;
    return unit.IsMoving() ? 3 : 4;
}

// Decides what the rules before the categories decide: shown, hidden, or
// none yet.
std::optional<bool> GetFixedVisibility(const CUnit& unit, const CProvince& province, int playerIntel,
                                       CUnitMapObject& object)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    // A carried army that stands still is hidden. One that moves is shown first and then still
    // goes through the rules below, so an unfriendly one under low intel ends up hidden after all.
    if (army && (army->IsOnTransport() || army->IsOnPlane()))
    {
        if (!unit.IsMoving())
            return false;
        object.GetModel().Show();
    }
    if (!unit.IsFriendlyTo(GetPlayerTag()) && playerIntel < kUnitsIntel)
        return false;
    if (unit.IsNavy() && province.IsLand())
        return false;
    // An air unit at its base is drawn only while it fights; in both cases the answer is final and
    // the unit takes no category place.
    if (unit.IsAir() && unit.IsAtBase())
        return unit.IsInCombat();
    return std::nullopt;
}

} // namespace

void CProvinceGraphics::Update(CGraphics&, CMapLayer&, CGraphicalMap& map, bool far)
{
    UpdateTexts(map, GetCurrentGameState().GetClock().GetSpeed() + 1);
    if (m_province)
        UpdateUnits(*m_province, far);
    if (m_weatherModel)
        m_weatherModel->SetAnimationTime(static_cast<float>(map.GetProvinceManager().GetClockSeconds()));
    // The counter splits the work over calls: remainders other than 0 refresh the weather,
    // remainder 0 does the full round. If kFramePhases were 4, calls one to three would handle
    // weather and the fourth the buildings. Without an owner or controller the counter is not
    // reset, but the remainder test works the same on larger values.
    ++m_framePhase;
    if (m_framePhase % kFramePhases != 0)
    {
        if (map.GetShowWeather() && m_province)
        {
            UpdateWeatherModel(*m_province, map);
            if (m_weatherModel && !m_weatherModel->IsShown())
                m_weatherModel->Show();
        }
        else if (m_weatherModel)
        {
            DeleteModel(map, m_weatherModel, kWeatherLayer);
        }
    }
    if (m_province && !m_province->GetOwner().IsNull() && !m_province->GetController().IsNull())
    {
        if (m_framePhase % kFramePhases == 0)
        {
            UpdateNavalBaseModel(*m_province, map);
            UpdateAirBaseModel(*m_province, map);
            UpdateSupplyDepot(*m_province, map, GetPlayerTag());
            UpdateCapitalAndBuildings(*m_province, map, GetPlayerTag());
            m_framePhase = 0;
            // Stored only after UpdateCapitalAndBuildings has run, because that method compares
            // these members with the present owner and controller. Storing them earlier would hide
            // each change from it.
            m_seenOwner = m_province->GetOwner().GetIndex();
            m_seenController = m_province->GetController().GetIndex();
        }
    }
    else
    {
        RemoveIcons(map);
    }
}

// A queued text starts when the one before it is half way up.
void CProvinceGraphics::UpdateTexts(CGraphicalMap& map, int steps)
{
    if (!m_queuedTexts.empty())
    {
        // Only the front of the queue moves; the texts behind it stay hidden as ShowFloatingText
        // left them. With heights from 0 to 2, the front joins the active texts at height 1, which
        // lets the next call start its successor.
        CAnimatedMapTextObject* first = m_queuedTexts.front();
        first->Show();
        first->AdvanceAnimation(static_cast<float>(steps));
        if (first->GetHeight() >= kTextStartsNext)
        {
            m_queuedTexts.pop_front();
            m_activeTexts.push_back(first);
        }
    }
    for (auto text = m_activeTexts.begin(); text != m_activeTexts.end();)
    {
        (*text)->AdvanceAnimation(static_cast<float>(steps));
        if ((*text)->IsFinished())
        {
            // The object goes before its list entry, since the entry holds the only pointer used
            // here to reach it. Erase returns the following entry, so the loop must not step on
            // after a removal.
            map.GetGraphics().DeleteObject(*text, &map.GetLayer(kTextLayer));
            text = m_activeTexts.erase(text);
        }
        else
        {
            ++text;
        }
    }
}

// Stacks draw one model per category unless the camera is near and every
// counter is asked for.
void CProvinceGraphics::UpdateUnits(const CProvince& province, bool far)
{
    const int playerIntel = province.GetIntelLevel(GetPlayerTag());
    const bool showAll = !far && AreCountersAlwaysShown();
    std::array<bool, 5> categoryShown{};
    // Counts down along the list: with three units the head gets 2 and the tail 0. The decrement
    // sits in the loop header so that units without a map object still use up their number.
    int index = province.GetUnits().GetSize() - 1;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next, --index)
    {
        const CUnit& unit = *node->value;
        CUnitMapObject* object = GetUnitMapObject(unit);
        if (!object)
            continue;
        object->Refresh(kUnitTimeStep, far, index);
        C3dObject& model = object->GetModel();
        // Units decided here leave categoryShown alone, so a hidden unit at the head of the list
        // does not keep the next one of its category from being shown.
        if (const std::optional<bool> fixed = GetFixedVisibility(unit, province, playerIntel, *object))
        {
            *fixed ? model.Show() : model.Hide();
            continue;
        }
        // With two moving and one standing unit, the first moving and the standing one are shown
        // and the second moving one is hidden, unless showAll is set.
        bool& firstShown = categoryShown[GetUnitCategory(unit)];
        (!firstShown || showAll) ? model.Show() : model.Hide();
        firstShown = true;
    }
}

// Leaves weather, resources and texts alone. Update calls it on each frame for a province without
// owner or controller, which costs little because DeleteModel returns at once on null; when an
// owner comes back, the null pointers make the next full round create the models anew.
void CProvinceGraphics::RemoveIcons(CGraphicalMap& map)
{
    DeleteModel(map, m_capitalModel, kIconLayer);
    DeleteModel(map, m_supplyDepotModel, kIconLayer);
    DeleteModel(map, m_objectiveIcon, kIconLayer);
    DropBuildingModels(map);
}

void CProvinceGraphics::DropBuildingModels(CGraphicalMap& map)
{
    for (C3dObject*& model : m_buildingModels)
        DeleteModel(map, model, kIconLayer);
}

void CProvinceGraphics::UpdateCapitalAndBuildings(const CProvince& province, CGraphicalMap& map,
                                                  const CCountryTag& playerTag)
{
    // A change of owner or controller throws away the capital and building models, so that they
    // are created again below instead of being kept from the previous holder.
    const bool changed =
        m_seenOwner != province.GetOwner().GetIndex() || m_seenController != province.GetController().GetIndex();
    if (changed)
        DeleteModel(map, m_capitalModel, kIconLayer);
    if (!m_capitalModel)
        m_capitalModel = CreateModelAt(map, "capital", kIconLayer, CMapPoint(m_provinceTemplate->GetCentre()));
    if (m_capitalModel)
    {
        const CCountry* owner = province.GetOwner().GetCountry();
        // The capital model is created in any province that gets here and merely hidden where the
        // owner's acting capital lies elsewhere, so a moved capital needs no new object.
        const bool isCapital = owner && owner->GetActingCapitalLocation() == &province;
        isCapital ? m_capitalModel->Show() : m_capitalModel->Hide();
    }
    const bool intelKnown = province.GetIntelLevel(playerTag) >= kStructuresIntel;
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 1; index < static_cast<int>(m_buildingModels.size()); ++index)
    {
        C3dObject*& model = m_buildingModels[index];
        if (changed)
            DeleteModel(map, model, kIconLayer);
        const CBuilding* type = buildings.GetBuilding(index);
        const bool drawn =
            type && province.HasBuilding(type) && type->IsOnMap() && (intelKnown || type->IsVisible());
        if (!drawn)
        {
            DeleteModel(map, model, kIconLayer);
            continue;
        }
        // An existing model must be left as it is: the nudge below is added to its matrix, and
        // running it again would lift the model a little further on each round.
        if (model)
            continue;
        const CMapPoint& position = m_provinceTemplate->GetBuildingPosition(*type);
        model = CreateModelAt(map, "building_" + type->GetKey(), kIconLayer, position);
        if (!model)
            continue;
        // The naval base position serves as the dividing line: with the base at x 100, an oriented
        // building at x 120 gets the flag and one at x 90 does not.
        if (type->HasOrientation() && position.x > m_provinceTemplate->GetNavalBasePosition().x)
            model->SetFlag2(true);
        glm::mat4 local = model->GetLocalMatrix();
        // glm matrices are indexed by column first, so [3][1] is the y part of the translation,
        // the height. The world transform must be updated afterwards to take in the new local
        // matrix.
        local[3][1] += m_provinceTemplate->GetBuildingNudge(*type);
        model->SetLocalMatrix(local);
        model->UpdateWorldTransform();
    }
}

void CProvinceGraphics::UpdateSupplyDepot(const CProvince& province, CGraphicalMap& map, const CCountryTag& playerTag)
{
    const bool wanted = IsSupplyDepot(province) && province.GetIntelLevel(playerTag) >= kDepotIntel;
    if (!wanted || !map.GetShowSupplyDepots())
    {
        DeleteModel(map, m_supplyDepotModel, kIconLayer);
        return;
    }
    if (!m_supplyDepotModel && (m_supplyDepotModel = CreateModel(map, "supply_depot", kIconLayer)))
        map.PlaceObjectInProvince(*this, *m_supplyDepotModel, true);
    if (m_supplyDepotModel)
        m_supplyDepotModel->Show();
}

void CProvinceGraphics::UpdateNavalBaseModel(const CProvince& province, CGraphicalMap&)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    if (province.GetOwner().IsNull() || !province.GetPort() || !base || base->GetSize().GetRaw() <= 0)
        return;
    const bool active =
        !province.GetPort()->GetUnits().IsEmpty() && province.GetIntelLevel(GetPlayerTag()) >= kUnitsIntel;
    const CBuilding* navalBase = GetBuildingDataBase().GetNavalBaseType();
    // The models are stored under their building index, so the type is looked up per index and
    // compared by pointer. Null entries are skipped: a base whose model does not exist yet gets
    // its parameter in a later round.
    for (std::size_t index = 0; index < m_buildingModels.size(); ++index)
    {
        if (m_buildingModels[index] && GetBuildingDataBase().GetBuilding(static_cast<int>(index)) == navalBase)
            m_buildingModels[index]->SetParameter(active ? 1 : 0);
    }
}

void CProvinceGraphics::UpdateAirBaseModel(const CProvince& province, CGraphicalMap&)
{
    const CProvinceBuilding* base = province.GetAirBaseBuilding();
    if (!base || base->GetSize().GetRaw() <= 0)
        return;
    bool active = false;
    if (province.GetIntelLevel(GetPlayerTag()) >= kUnitsIntel)
    {
        // Ends at the first air unit found at its base. Below the intel level the list is not read
        // and the base is set to inactive.
        for (const auto* node = province.GetUnits().GetHead(); node && !active; node = node->next)
            active = node->value->IsAir() && node->value->IsAtBase();
    }
    const CBuilding* airBase = GetBuildingDataBase().GetAirBaseType();
    for (std::size_t index = 0; index < m_buildingModels.size(); ++index)
    {
        if (m_buildingModels[index] && GetBuildingDataBase().GetBuilding(static_cast<int>(index)) == airBase)
            m_buildingModels[index]->SetParameter(active ? 1 : 0);
    }
}

// The weather shown is the renderer's own copy: the game's changed flag
// stays the game's.
void CProvinceGraphics::UpdateWeatherModel(const CProvince& province, CGraphicalMap& map)
{
    if (!map.GetShowWeather())
        return;
    const CString& graphic = province.GetWeatherGraphic();
    const bool simple = AreCountersAlwaysShown();
    const CString name = graphic.GetLength() > 1 && simple ? graphic + "_simple" : graphic;
    // A graphic name of at most one character counts as no weather. The shown name is cleared
    // along with the model, so the same weather coming back later is built again.
    if (graphic.GetLength() <= 1)
    {
        DeleteModel(map, m_weatherModel, kWeatherLayer);
        m_weatherShown = CString();
        return;
    }
    // Rebuilds only when the name or the counter setting changed, or when no model exists. A
    // graphic "rain" becomes "rain_simple" while counters are always shown, so switching the
    // setting swaps the model.
    if (m_weatherModel && name == m_weatherShown && simple == m_weatherSimple)
        return;
    DeleteModel(map, m_weatherModel, kWeatherLayer);
    m_weatherSimple = simple;
    m_weatherShown = name;
    if ((m_weatherModel = CreateModel(map, name, kWeatherLayer)))
    {
        m_weatherModel->Show();
        map.PlaceObjectInProvince(*this, *m_weatherModel, true);
    }
}

void CProvinceGraphics::UpdateResourceModels(const CProvince& province, CGraphicalMap& map)
{
    m_resourceModels.resize(kResourceSlots, nullptr);
    // Starts from nothing each time: all slots are emptied first, so goods that are no longer
    // produced leave no model behind.
    for (C3dObject*& model : m_resourceModels)
        DeleteModel(map, model, kResourceLayer);
    for (int goods = kFirstResource; goods <= kLastResource; ++goods)
    {
        // The goods number serves three times: as the goods, as the building index that gives
        // position and nudge, and as the slot in m_resourceModels. The last goods must therefore
        // stay below kResourceSlots.
        const CBuilding* slotType = GetBuildingDataBase().GetBuilding(goods);
        if (province.GetResourceOutput(goods).GetRaw() <= 0 || !slotType)
            continue;
        C3dObject*& model = m_resourceModels[goods];
        model = CreateModelAt(map, "resource_" + GetGoodsName(goods), kResourceLayer,
                              m_provinceTemplate->GetBuildingPosition(*slotType));
        if (!model)
            continue;
        glm::mat4 local = model->GetLocalMatrix();
        local[3][1] += m_provinceTemplate->GetBuildingNudge(*slotType);
        model->SetLocalMatrix(local);
        model->UpdateWorldTransform();
    }
}

// Creates the icon on first use, hidden, and leaves showing it to the caller. The result is null
// for an unknown type, and RemoveIcons deletes the object, so ask again instead of keeping the
// pointer.
C3dObject* CProvinceGraphics::GetObjectiveIcon(CGraphicalMap& map)
{
    if (!m_objectiveIcon && (m_objectiveIcon = CreateModel(map, "icon_objective_strip", kIconLayer)))
    {
        m_objectiveIcon->Hide();
        map.PlaceObjectInProvince(*this, *m_objectiveIcon, true);
    }
    return m_objectiveIcon;
}

void CProvinceGraphics::ShowFloatingText(const CString&, CGraphicalMap& map, bool queued, const CString& text)
{
    auto* object = new CAnimatedMapTextObject(text, kTextStart, kTextEnd);
    object->SetCameraView(map.GetActiveView());
    // Hidden before it joins the layer, so a queued text does not appear ahead of its turn.
    // UpdateTexts later deletes the object, whichever list it starts in.
    object->Hide();
    map.GetLayer(kTextLayer).AddObject(object);
    map.PlaceObjectInProvince(*this, *object, true);
    if (queued)
    {
        m_queuedTexts.push_back(object);
        return;
    }
    object->Show();
    m_activeTexts.push_back(object);
}

C3dObject* CProvinceGraphics::CreateModel(CGraphicalMap& map, const CString& typeName, int layer)
{
    if (!IsKnownType(map.GetGraphics(), typeName))
        return nullptr;
    return map.GetGraphics().CreateObjectOfType(typeName, map.GetLayer(layer));
}

C3dObject* CProvinceGraphics::CreateModelAt(CGraphicalMap& map, const CString& typeName, int layer,
                                            const CMapPoint& point)
{
    C3dObject* model = CreateModel(map, typeName, layer);
    if (!model)
        return nullptr;
    model->Show();
    model->SetPosition3d(GetOffsetOf(point));
    map.PlaceObjectInProvince(*this, *model, true);
    return model;
}

// Takes the pointer by reference so that the caller's member becomes null and the next update can
// create the model again. The layer must be the one the model was created in.
void CProvinceGraphics::DeleteModel(CGraphicalMap& map, C3dObject*& model, int layer)
{
    if (!model)
        return;
    map.GetGraphics().DeleteObject(model, &map.GetLayer(layer));
    model = nullptr;
}

// The objects of a province stand relative to its scene object's anchor.
glm::vec3 CProvinceGraphics::GetOffsetOf(const CMapPoint& point) const
{
    // Needs m_meshObject to be set. The map's y becomes the scene's z and the height stays 0: a
    // point (130.5, 80) with the anchor (128, 64) gives (2.5, 0, 16).
    const CPoint<int>& anchor = m_meshObject->GetAnchor();
    return {point.x - static_cast<float>(anchor.x), 0.0f, point.y - static_cast<float>(anchor.y)};
}
