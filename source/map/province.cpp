/*
 * Holds a province's state from its start values through save and load to the changes made in
 * play. WriteFields leaves out most values still at their start, so ReadField counts on a province
 * that has been Reset. Many setters also keep what hangs on the field: the infrastructure base,
 * the template's visibility, the history, the shared area and port stamp. Intel levels go their
 * own way: InitIntelLevels sizes them by the number of countries, SetIntelLevel notes those
 * leaving the reset level, and ResetIntelLevels need put back just these. With kLeavesWorld, the
 * template's visibility and the countries' core lists stay untouched.
 */
#include "source/map/province.h"

#include <algorithm>
#include <utility>

#include "morvanelib/core/prefetch.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/combat/combat.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/port.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/map/provinceunitorder.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/unitbase.h"

namespace {

// Shared by all provinces. Its value means nothing by itself; a reader keeps the one it last saw
// and compares.
std::uint64_t g_areaAndPortStamp = 0;

// The map's fog refresh of the changed provinces.
constexpr int kRefreshFog = 4;
constexpr int kRefreshDeselect = 0x200;

// Null while there is no map; the province then counts as sea and has no terrain.
CProvinceTemplate* FindTemplate(int id)
{
    CMap* map = GetMap();
    return map ? map->GetProvinceTemplate(id) : nullptr;
}

// An empty pool leaves no key in the save, so after a load it is empty because Reset cleared it.
void WritePoolIfAny(CTokenWriter& writer, int key, CGoodsPool& pool)
{
    if (pool.HasAny())
        writer.WriteObject(key, pool);
}

bool SameAmounts(const CGoodsPool& first, const CGoodsPool& second)
{
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (first.Get(goods) != second.Get(goods))
            return false;
    }
    return true;
}

void WriteTagIfReal(CTokenWriter& writer, int key, const CCountryTag& tag)
{
    if (!tag.IsNull())
        writer.WriteString(key, tag.GetLetters());
}

// Rounded to thousandths through a float, as history entries store values.
CFixedPoint RoundedThroughFloat(CFixedPoint value)
{
    // The raw value counts thousandths: 12345 becomes 12.345. A float holds whole numbers exactly
    // up to 16,777,216, so a larger raw value may lose its last digits here.
    return CFixedPoint(static_cast<float>(value.GetRaw()) / 1000.0f);
}

} // namespace

// Members are initialised in the order the class declares them, so m_template must stay declared
// ahead of m_isLand, which reads it.
CProvince::CProvince(int id, EWorldUse worldUse)
    : m_template(FindTemplate(id)), m_isLand(m_template && m_template->IsLand()), m_modifiers(this), m_airBase(std::make_unique<CUnitBaseProvince>(this)),
      m_navalBase(std::make_unique<CUnitBaseProvince>(this)), m_id(id), m_worldUse(worldUse), m_history(this)
{
    // Follows the making of both unit bases, whose lists it empties, and makes the buildings if
    // their types are loaded.
    Reset();
    RefreshInfrastructure();
    UpdateLocalDay();
}

// Null for a province that must leave the world alone, so callers test the result before they
// change anything through it.
CProvinceTemplate* CProvince::GetChangeableTemplate() const
{
    return m_worldUse == kChangesWorld ? m_template : nullptr;
}

// These lists hold bare pointers that belong to the province; the buildings, the port and the unit
// bases go with their own members.
CProvince::~CProvince()
{
    m_ownedModifiers.DeleteAll();
    m_timedModifiers.DeleteAll();
}

// Leaves alone the province's place in the world: its template, id, port, regions, continent and
// interface. The number of intel levels stays too; just their values go back.
void CProvince::Reset()
{
    SetSelected(false);
    m_isOrderTarget = false;
    m_nationalism = CFixedPoint();
    m_season = 0;
    m_weatherFront = nullptr;
    m_weather.Reset();
    m_drawn.Clear();
    m_lastDrawn.Clear();
    m_throughput.Clear();
    m_lastThroughput.Clear();
    m_convoys.RemoveAll();
    m_lastConvoyAttack = CKovDate();
    m_infrastructureBase = 0;
    // Buildings are made once and then reused, so pointers to them outlast a reset. A province
    // made before the building types were loaded gets its buildings at a later reset.
    if (m_buildings.GetSize() == 0)
        CreateBuildings();
    for (CProvinceBuilding* building : m_buildings) {
        building->SetSize(CFixedPoint());
        building->SetLevel(CFixedPoint());
    }
    m_capitalConnection = 0;
    m_savedCapitalConnection = kNoSavedConnection;
    m_supplyDistance = 0;
    m_lastPool.Clear();
    m_logisticsValue = 0;
    m_givenName = CString();
    m_revoltType = 0;
    m_revoltSize = 0;
    m_points = 0;
    // Goes through the setter so that the stamp moves if the province had an area.
    SetOwnerArea(nullptr);
    m_pool.Clear();
    m_currentProducing.Clear();
    m_maxProducing.Clear();
    m_history.DeleteAll();
    m_combats.RemoveAll();
    m_mainCombat = nullptr;
    m_manpower = CFixedPoint();
    m_leadership = CFixedPoint();
    m_revoltRisk = CFixedPoint();
    m_suppression = CFixedPoint();
    m_owner = CCountryTag();
    // Has to come before the controller is cleared: it is the old controller's kept sum that no
    // longer holds.
    MarkControllerTotalsStale();
    m_controller = CCountryTag();
    m_isBlockaded = false;
    m_timedModifiers.DeleteAll();
    ClearModifierTotals();
    // A load adds the cores again, into the nodes kept.
    m_cores.RemoveAllKeepingNodes();
    // The units are dropped from the lists and not deleted, unlike the timed modifiers above: the
    // province does not own them.
    m_units.RemoveAll();
    m_displayUnits.RemoveAll();
    m_airBase->GetUnits().RemoveAll();
    m_navalBase->GetUnits().RemoveAll();
    m_isVisible = false;
    if (CProvinceTemplate* shown = GetChangeableTemplate())
        shown->SetVisible(false);
    ResetIntelLevels();
    // Without this, a later ApplySavedIntelLevels would bring back the levels of the save loaded
    // before.
    m_savedIntelLevels = CString();
}

std::uint64_t GetAreaAndPortStamp()
{
    return g_areaAndPortStamp;
}

void AdvanceAreaAndPortStamp()
{
    ++g_areaAndPortStamp;
}

void CProvince::SetOwnerArea(COwnerArea* area)
{
    // Setting the same area again leaves the stamp alone and so spares the theatres a rebuild of
    // their lists.
    if (area != m_ownerArea)
        AdvanceAreaAndPortStamp();
    m_ownerArea = area;
}

// Nothing while the building types are not loaded.
void CProvince::CreateBuildings()
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const int count = buildings.GetBuildingCount();
    // The room is reserved whole, so that no building moves.
    m_buildingStore.reserve(static_cast<std::size_t>(count));
    // A building's place in the array is its type's index, by which GetProvinceBuilding finds it.
    m_buildings.SetSize(count);
    for (int index = 0; index < count; ++index)
        m_buildings.SetAt(index, &m_buildingStore.emplace_back(buildings.GetBuilding(index), this));
    if (m_buildings.GetSize() == 0)
        return;
    // Kept as plain pointers, which hold because the store was reserved whole and is not refilled
    // while it has entries.
    m_airBaseBuilding = GetProvinceBuilding(buildings.GetAirBaseType());
    m_navalBaseBuilding = GetProvinceBuilding(buildings.GetNavalBaseType());
    AdvanceAreaAndPortStamp();
}

void CProvince::ClearModifierTotals()
{
    // The controller's sum is marked before the totals go, and the kept infrastructure is worked
    // out again after them, since it comes from the totals.
    MarkControllerTotalsStale();
    m_modifiers.Clear();
    RefreshInfrastructure();
}

// The order of the fields counts in places: the last pool has to follow the pool, whose reading
// overwrites it.
void CProvince::WriteFields(CTokenWriter& writer)
{
    if (!m_givenName.IsEmpty())
        writer.WriteString(kKeywordName, m_givenName);
    WriteTagIfReal(writer, kKeywordOwner, m_owner);
    WriteTagIfReal(writer, kKeywordController, m_controller);
    for (const auto* node = m_cores.GetHead(); node; node = node->next)
        writer.WriteString(kKeywordCore, node->value.GetLetters());
    // The first pair names its type and so settles it for the braces after it. Values of zero are
    // left out and come back as zero from Reset.
    for (const auto& [key, value] : {std::pair{kKeywordManpower, m_manpower}, {kKeywordLeadership, m_leadership},
                                     {kKeywordRevoltRisk, m_revoltRisk}, {kKeywordSuppression, m_suppression}}) {
        if (value > CFixedPoint())
            writer.WriteFixedPoint(key, value);
    }
    // A building is saved under its own type's keyword, which ReadField has no case for and looks
    // up by name.
    for (CProvinceBuilding* building : m_buildings) {
        if (building->GetSize() > CFixedPoint())
            writer.WriteObject(building->GetBuilding()->GetKeywordId(), *building);
    }
    // Held from one blockade check to the next whatever fleets come and go
    // meanwhile: a load must not look at the sea zone anew.
    if (m_isBlockaded)
        writer.WriteBool(kKeywordIsBlockaded, true);
    if (m_history.GetEntryCount() > 0)
        writer.WriteObject(kKeywordHistory, m_history);
    writer.WriteInt(kKeywordPoints, m_points);
    if (m_nationalism != CFixedPoint())
        writer.WriteFixedPoint(kKeywordNationalism, m_nationalism);
    WritePoolIfAny(writer, kKeywordPool, m_pool);
    // The last request step's copy caps tomorrow's draws from this province;
    // since then units and the country's production may have changed the
    // pool, and a loaded game must draw as the running one.
    if (!SameAmounts(m_lastPool, m_pool))
        writer.WriteObject(kKeywordPrevious, m_lastPool);
    WritePoolIfAny(writer, kKeywordThroughput, m_throughput);
    WritePoolIfAny(writer, kKeywordLastThroughput, m_lastThroughput);
    WritePoolIfAny(writer, kKeywordDrawn, m_drawn);
    WritePoolIfAny(writer, kKeywordLastDrawn, m_lastDrawn);
    // Left out for an unowned province; the load then finds kNoSavedConnection and checks the
    // connection anew.
    if (!m_owner.IsNull())
        writer.WriteInt(kKeywordCapitalConnection, m_capitalConnection);
    WritePoolIfAny(writer, kKeywordCurrentProducing, m_currentProducing);
    WritePoolIfAny(writer, kKeywordMaxProducing, m_maxProducing);
    writer.WriteObject(kKeywordWeather, m_weather);
    WriteIntelLevels(writer);
    // A date in year 1 or before counts as no attack.
    if (m_lastConvoyAttack.GetYear() > 1)
        writer.WriteString(kKeywordLastConvoyAttack, m_lastConvoyAttack.ToString());
    for (const auto* node = m_timedModifiers.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordModifier, *node->value);
    WriteUnitOrder(writer, m_units);
}

// Expects the keys in the order WriteFields gives them, on a province with its start values. A
// value that is not wanted must still be skipped, or the reader would take it for the next key.
void CProvince::ReadField(CTokenReader& reader, int key)
{
    CString text;
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_givenName);
        break;
    case kKeywordHistory:
        reader.ReadObject(&m_history);
        break;
    case kKeywordOwner:
        // Goes through the setter so that the country's province list follows, but adds no history
        // entry: the history is read from its own block.
        SetOwner(ReadCountryTag(reader), CKovDate(), false, false);
        break;
    case kKeywordController:
        SetController(ReadCountryTag(reader), CKovDate(), false, false);
        break;
    case kKeywordCore:
        AddCore(ReadCountryTag(reader), false);
        break;
    case kKeywordManpower:
        reader.ReadFixedPoint(m_manpower);
        break;
    case kKeywordLeadership:
        reader.ReadFixedPoint(m_leadership);
        break;
    case kKeywordRevoltRisk:
        reader.ReadFixedPoint(m_revoltRisk);
        break;
    case kKeywordSuppression:
        reader.ReadFixedPoint(m_suppression);
        break;
    case kKeywordIsBlockaded:
        reader.ReadBool(m_isBlockaded);
        break;
    case kKeywordNationalism:
        reader.ReadFixedPoint(m_nationalism);
        break;
    case kKeywordPoints:
        reader.ReadInt(m_points);
        break;
    case kKeywordLastConvoyAttack:
        reader.ReadString(text);
        m_lastConvoyAttack.Parse(text);
        break;
    case kKeywordWeather:
        reader.ReadObject(&m_weather);
        break;
    case kKeywordPool:
        // The last pool is saved after the pool only where the two differ.
        reader.ReadObject(&m_pool);
        m_lastPool = m_pool;
        break;
    case kKeywordPrevious:
        // The pool's case has just copied its amounts here. With a pool of 5 and a last pool of 0,
        // the 5 could stay if it were not cleared first.
        m_lastPool.Clear();
        reader.ReadObject(&m_lastPool);
        break;
    case kKeywordThroughput:
        reader.ReadObject(&m_throughput);
        break;
    case kKeywordLastThroughput:
        reader.ReadObject(&m_lastThroughput);
        break;
    case kKeywordDrawn:
        reader.ReadObject(&m_drawn);
        break;
    case kKeywordLastDrawn:
        reader.ReadObject(&m_lastDrawn);
        break;
    case kKeywordCapitalConnection:
        // Kept twice: the saved value tells a later restore that the save held one, the other is
        // the working value.
        reader.ReadInt(m_savedCapitalConnection);
        m_capitalConnection = m_savedCapitalConnection;
        break;
    case kKeywordCurrentProducing:
        reader.ReadObject(&m_currentProducing);
        break;
    case kKeywordMaxProducing:
        reader.ReadObject(&m_maxProducing);
        break;
    case kKeywordModifier:
        ReadTimedModifier(reader);
        break;
    case kKeywordIntelLevels:
        ReadIntelLevels(reader);
        break;
    case kKeywordUnit:
        ReadUnitOrderEntry(reader, m_id);
        break;
    default:
        // What matches no keyword may be the name of a building type; anything else is skipped.
        if (CBuilding* building = GetBuildingDataBase().GetBuildingByName(reader.GetKey().text))
            ReadBuilding(reader, building);
        else
            reader.SkipValue();
        break;
    }
}

// Without fog of war every level is the highest, as any load computes it.
// The zeros at the end are left out, but one digit stays, so that a save
// from before the levels were kept (none at all) keeps the load's own
// computation.
void CProvince::WriteIntelLevels(CTokenWriter& writer) const
{
    if (!GetCurrentGameState().IsFogOfWar() || m_intelLevels.GetSize() == 0)
        return;
    int length = m_intelLevels.GetSize();
    // Levels 2 0 3 0 0 are written as "203", and five zeros as "0".
    while (length > 1 && m_intelLevels.GetAt(length - 1) == 0)
        --length;
    CString digits;
    for (int index = 0; index < length; ++index)
        digits += CString::FromInt(m_intelLevels.GetAt(index));
    writer.WriteString(kKeywordIntelLevels, digits);
}

// Levels for more countries than there are, or other than digits, are
// dropped and the load's own computation stands. A save only being checked
// holds no levels, so that the check does not report them again.
void CProvince::ReadIntelLevels(CTokenReader& reader)
{
    if (IsCheckingSaveGame()) {
        reader.SkipValue();
        return;
    }
    CString digits;
    reader.ReadString(digits);
    const int length = digits.GetLength();
    const char* const text = digits.GetCharPtr();
    // The levels must have been sized by InitIntelLevels before the load, or a good text is
    // refused here as too long.
    bool valid = length >= 1 && length <= m_intelLevels.GetSize();
    for (int index = 0; valid && index < length; ++index)
        valid = text[index] >= '0' && text[index] <= '0' + kMaxIntelLevel;
    if (valid) {
        // The digits are kept after they are applied, so that the load can apply them again over
        // its own computation.
        m_savedIntelLevels = std::move(digits);
        ApplySavedIntelLevels();
    } else
        LogDataError(reader, "bad intel levels \"" + digits + "\" of province " + CString::FromInt(GetId()));
}

void CProvince::ApplySavedIntelLevels()
{
    if (m_savedIntelLevels.IsEmpty())
        return;
    // The levels are about to differ from the last reset without being noted in
    // m_raisedIntelLevels, so the next reset has to set them all.
    m_intelResetLevel = -1;
    // The levels are set in place: the count of them stays.
    const int count = m_intelLevels.GetSize();
    // With five countries, the saved "203" gives 2 0 3, and the loop after it sets the two left
    // out to 0.
    const int saved = std::min(count, m_savedIntelLevels.GetLength());
    const char* const digits = m_savedIntelLevels.GetCharPtr();
    for (int index = 0; index < saved; ++index)
        m_intelLevels.SetAt(index, digits[index] - '0');
    for (int index = saved; index < count; ++index)
        m_intelLevels.SetAt(index, 0);
}

// A modifier whose name the static modifiers no longer hold is dropped.
void CProvince::ReadTimedModifier(CTokenReader& reader)
{
    // The pointer frees a modifier that is dropped; release() hands a kept one to the list, which
    // deletes it in the end.
    auto timed = std::make_unique<CTimedModifier>();
    reader.ReadObject(timed.get());
    if (timed->GetModifier())
        m_timedModifiers.AddTail(timed.release());
}

void CProvince::ReadBuilding(CTokenReader& reader, CBuilding* building)
{
    CProvinceBuilding* provinceBuilding = GetProvinceBuilding(building);
    // The type has no place in this province's array, so its value is passed over.
    if (!provinceBuilding) {
        reader.SkipValue();
        return;
    }
    reader.ReadObject(provinceBuilding);
    // The base is derived from the building's size and has to be set again after the size is read.
    SetInfrastructureBase(*provinceBuilding);
}

void CProvince::SetInfrastructureBase(const CProvinceBuilding& building)
{
    const CBuilding* type = building.GetBuilding();
    // Stored as raw thousandths: a size of 5 with a value of 0.2 per level makes 1.0, kept as
    // 1000. Other building types leave the base as it is.
    if (type->type->IsValid() && type->type->GetIndex() == kModifierInfrastructure)
        m_infrastructureBase = (building.GetSize() * type->value).GetRaw();
}

void CProvince::InitIntelLevels()
{
    m_intelLevels.SetSize(GetCountryDataBase().GetCount());
    // Forces the full reset below; otherwise a level equal to the last one would set just the
    // noted countries and leave new entries as SetSize made them.
    m_intelResetLevel = -1;
    ResetIntelLevels();
}

CString CProvince::GetTemplateName() const
{
    return NameOrEmpty(m_template);
}

// The province tooltip comes with the tooltips of the map.
void CProvince::OnSelect(CSelection&)
{
    CKovIdler* currentIdler = GetCurrentIdler();
    // Without an interface, a land province is treated as a sea province is: the click clears the
    // selection.
    if (m_interface && IsLand())
        m_interface->SelectProvince(this);
    else if (currentIdler)
        currentIdler->ClearSelection();
    PostRefreshToCurrentIdler(kRefreshDeselect);
}

void CProvince::OnDeselect()
{
    PostRefreshToCurrentIdler(kRefreshDeselect);
    if (m_interface)
        m_interface->OnDeselect();
}

void CProvince::PostRefreshToCurrentIdler(int bits) const
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->PostRefresh(bits, m_id);
}

CString CProvince::GetName() const
{
    return m_givenName.IsEmpty() ? GetTemplateName() : m_givenName;
}

CTerrain* CProvince::GetTerrain() const
{
    return m_template ? m_template->GetTerrain() : nullptr;
}

// No country, as an unknown tag gives, makes no core.
void CProvince::AddCore(const CCountryTag& tag, bool recordHistory)
{
    if (tag.IsNull() || IsCore(tag))
        return;
    // Reached for a new core only, so adding the same core twice makes one history entry.
    if (recordHistory)
        RecordChange<CAddCoreChange>(tag);
    m_cores.AddTail(tag);
    // The province itself keeps the core, but the country belongs to the running game and is not
    // told.
    if (m_worldUse == kLeavesWorld)
        return;
    if (CCountry* country = tag.GetCountry())
        country->AddCoreProvince(m_id);
}

template <typename TEntry, typename TValue>
void CProvince::RecordChange(const TValue& value)
{
    // The entry gets its value before the history does, and is dated with the game's current day.
    // It is not deleted here: the history holds it from then on.
    TEntry* entry = new TEntry(this);
    entry->SetNewValue(value);
    AddHistoryEntry(entry, GetCurrentGameState().GetDate());
}

void CProvince::SetManpower(CFixedPoint manpower, bool recordHistory)
{
    // Cut off at 0 before it is recorded, so that the history shows what was stored: -3 is stored
    // and recorded as 0.
    m_manpower = std::max(manpower, CFixedPoint());
    if (recordHistory)
        RecordChange<CManpowerChange>(RoundedThroughFloat(m_manpower));
}

void CProvince::SetLeadership(CFixedPoint leadership, bool recordHistory)
{
    m_leadership = std::max(leadership, CFixedPoint());
    if (recordHistory)
        RecordChange<CLeadershipChange>(RoundedThroughFloat(m_leadership));
}

void CProvince::SetRevoltRisk(CFixedPoint revoltRisk, bool recordHistory)
{
    m_revoltRisk = std::max(revoltRisk, CFixedPoint());
    if (recordHistory)
        RecordChange<CRevoltRiskChange>(RoundedThroughFloat(m_revoltRisk));
}

void CProvince::SetRevolt(int type, int size)
{
    m_revoltType = type;
    m_revoltSize = size;
}

void CProvince::AddHistoryEntry(CHistoryEntry* entry, const CKovDate& date)
{
    // Dated first, so that the history is not handed an entry without its date.
    entry->SetDate(date);
    m_history.AddEntry(entry);
}

CKovDate CProvince::GetLastControlDate(const CCountryTag& tag) const
{
    // Walks from the newest end and stops at the first match: with control going to A, B and A
    // again, asking for A gives the date of the third change.
    for (const auto* node = m_history.GetEntries().GetTail(); node; node = node->prev) {
        // Has to come before the cast, which is valid for controller changes alone.
        if (node->value->GetToken() != kKeywordController)
            continue;
        const auto* change = static_cast<const CControllerChange*>(node->value);
        if (change->GetNewValue() == tag)
            return change->GetDate();
    }
    return CKovDate();
}

CProvinceBuilding* CProvince::GetProvinceBuilding(const CBuilding* building) const
{
    const int index = building->GetIndex();
    // The building must not be null, but its index may lie past the array when its type was loaded
    // after the province was made.
    return index >= 0 && index < m_buildings.GetSize() ? m_buildings.GetAt(index) : nullptr;
}

bool CProvince::HasBuilding(const CBuilding* building) const
{
    const CProvinceBuilding* provinceBuilding = GetProvinceBuilding(building);
    return provinceBuilding && provinceBuilding->GetSize() > CFixedPoint();
}

void CProvince::SetBuildingLevel(const CBuilding* building, CFixedPoint level, bool rebuildTotals)
{
    CProvinceBuilding* provinceBuilding = GetProvinceBuilding(building);
    if (!provinceBuilding)
        return;
    // Size is what was built and level what stands of it now; setting both alike leaves the
    // building undamaged.
    provinceBuilding->SetSize(level);
    provinceBuilding->SetLevel(level);
    SetInfrastructureBase(*provinceBuilding);
    // A caller that sets several buildings can pass false and rebuild once at the end; until then
    // the totals are those from before.
    if (rebuildTotals)
        RecalculateModifiers();
}

void CProvince::CreatePort(int seaZoneId)
{
    // A second call destroys the former port and its list of fleets, so a pointer from GetPort()
    // must not be kept across it.
    m_port = std::make_unique<CPort>(seaZoneId);
}

bool CProvince::IsNavalBase() const
{
    // Asks for the size built, where IsUsablePort asks for the level standing: a base of size 3
    // bombed down to level 0 passes here and fails there.
    return !m_owner.IsNull() && m_port && m_navalBaseBuilding && m_navalBaseBuilding->GetSize() > CFixedPoint();
}

bool CProvince::HasCombatOfKind(int kind) const
{
    for (const auto* node = m_combats.GetHead(); node; node = node->next) {
        if (node->value->GetKind() == kind)
            return true;
    }
    return false;
}

void CProvince::SetMainCombat(CCombat* combat)
{
    // A later battle is ignored until ClearMainCombat makes room for it.
    if (!m_mainCombat)
        m_mainCombat = combat;
}

bool CProvince::OpenMainCombat()
{
    if (!m_mainCombat)
        return false;
    if (CKovIdler* idler = GetCurrentIdler()) {
        idler->ClearSelection();
        idler->SelectAndShowCombat(m_mainCombat);
    }
    // Tells whether there is a battle, not whether it was shown: without an idler the answer is
    // still true.
    return true;
}

CRegion* CProvince::GetFirstRegion() const
{
    return m_regions.IsEmpty() ? nullptr : m_regions.GetHeadData();
}

void CProvince::SetVisible(bool visible)
{
    // Compared before the field is overwritten. The template is set in either case, the fog
    // refresh is posted on a change.
    const bool changed = visible != m_isVisible;
    m_isVisible = visible;
    if (CProvinceTemplate* shown = GetChangeableTemplate())
        shown->SetVisible(visible);
    if (changed && m_interface && m_id != 0)
        m_interface->PostRefresh(kRefreshFog, m_id);
}

int CProvince::GetIntelLevel(const CCountryTag& country) const
{
    const int index = country.GetIndex();
    // A country without a place in the array, such as one with a negative index, knows nothing of
    // the province.
    return index >= 0 && index < m_intelLevels.GetSize() ? m_intelLevels.GetAt(index) : 0;
}

void CProvince::SetIntelLevel(const CCountryTag& country, int level)
{
    const int index = country.GetIndex();
    if (index < 0 || index >= m_intelLevels.GetSize())
        return;
    // Capped at the top only; callers must not pass a negative level.
    const int value = std::min(level, kMaxIntelLevel);
    // Noted as it leaves the reset level: going from 0 to 3 and on to 5 notes the country once.
    // Without the note, the next quick reset would miss it.
    if (m_intelLevels.GetAt(index) == m_intelResetLevel && value != m_intelResetLevel)
        m_raisedIntelLevels.push_back(index);
    m_intelLevels.SetAt(index, value);
}

void CProvince::RaiseIntelLevel(const CCountryTag& country, int level)
{
    // Compares the capped level, so that asking for 12 where 9 is stored changes nothing.
    if (std::min(level, kMaxIntelLevel) > GetIntelLevel(country))
        SetIntelLevel(country, level);
}

void CProvince::PrefetchIntelLines() const
{
    Prefetch(this);
    Prefetch(&m_units);
    // Takes in what the class declares from m_intelLevels to m_intelResetLevel; the three intel
    // members have to stay together in that order.
    PrefetchRange(&m_intelLevels, &m_intelResetLevel + 1);
}

void CProvince::PrefetchIntelLevel(const CCountryTag& country) const
{
    const int index = country.GetIndex();
    // The range is checked first because even taking the address reads the element's place in the
    // array.
    if (index >= 0 && index < m_intelLevels.GetSize())
        Prefetch(&m_intelLevels.GetAt(index));
}

void CProvince::PrefetchRaisedIntelLevels() const
{
    if (!m_raisedIntelLevels.empty())
        Prefetch(m_raisedIntelLevels.data());
}

// Each day resets the levels of every province for every country, though
// few countries see into a province.
void CProvince::ResetIntelLevels()
{
    const int level = GetCurrentGameState().IsFogOfWar() ? 0 : kMaxIntelLevel;
    // The quick way: if two of a hundred countries were raised since the last reset, two levels
    // are written. It holds only while every change away from the reset level is noted.
    if (level == m_intelResetLevel) {
        for (const int index : m_raisedIntelLevels)
            m_intelLevels.SetAt(index, level);
    } else {
        // Read before RemoveAll, which would leave a count of 0. This way is taken after
        // InitIntelLevels, after saved levels were applied and when the fog of war was switched.
        const int count = m_intelLevels.GetSize();
        m_intelLevels.RemoveAll();
        m_intelLevels.SetSize(count, level);
        m_intelResetLevel = level;
    }
    // Both ways leave the levels at the reset level, so no country is noted any more.
    m_raisedIntelLevels.clear();
}

void CProvince::AddConvoy(CConvoy* convoy)
{
    // The game state is told at the first convoy alone; once the list has been emptied, the next
    // convoy tells it again.
    if (m_convoys.IsEmpty())
        GetCurrentGameState().NoteConvoyProvince(m_id);
    m_convoys.AddTail(convoy);
}

bool CProvince::IsHiddenByFogOfWar() const
{
    const CCurrentGameState& state = GetCurrentGameState();
    // Level 1 still hides the province and level 2 shows it; without fog of war nothing is hidden.
    return state.IsFogOfWar() && GetIntelLevel(state.GetPlayerCountry()) < 2;
}

bool CProvince::HasProvinceModifier(const CStaticModifier* modifier) const
{
    for (const auto* node = m_timedModifiers.GetHead(); node; node = node->next) {
        // Modifiers are told apart by address, so the caller has to pass the very object the timed
        // modifier refers to.
        if (node->value->GetModifier() == modifier)
            return true;
    }
    return false;
}

bool CProvince::IsUsablePort() const
{
    const CProvinceBuilding* base = GetNavalBaseBuilding();
    // A raw 1 is a thousandth of a level, so a badly damaged base still serves as long as
    // something of it stands.
    return !GetOwner().IsNull() && GetPort() && base && base->GetLevel().GetRaw() >= 1;
}
