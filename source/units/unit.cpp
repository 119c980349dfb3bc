/*
 * Keeps a unit's ties in step while it moves, gains or loses sub-units, and changes leader, base
 * or place in the command tree. Many ties are held on both sides, so a setter undoes the old side
 * before it makes the new one, and the destructors undo what is left. While a unit is being read,
 * changes to its sub-units skip the sums and the map, and AfterRead makes up for that once.
 * Questions about headquarters, leaders and radio range climb the tree by level number, a smaller
 * number standing higher. The last part sorts an army into a composition class from its brigades
 * and keeps the answer until the sub-units change.
 */
#include "source/units/unit.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aiunit.h"
#include "source/ai/unitplan.h"
#include "source/app/brelavatar.h"
#include "source/combat/combat.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unitbase.h"
#include "source/units/unittotals.h"

const CString kUnknownCounterType = "unknown";
const CString kDefaultLandTypeName = "Infantry";
const CString kDefaultNavalTypeName = "Destroyer";
const CString kDefaultAirTypeName = "Fighter";
const CString kDefaultGraphicalCulture = "Generic";

namespace {

// The place in this table is the unit's level, so its order must match EUnitLevel. Air comes last
// as level 6 and has no enumerator there.
constexpr int kLevelTokens[] = {kKeywordTheatre, kKeywordArmygroup, kKeywordArmy, kKeywordCorps,
                                kKeywordDivision, kKeywordNavy,     kKeywordAir};

// The order matters: the code compares levels with less and greater, and uses the land levels as
// indices into the rank and radio tables.
enum EUnitLevel
{
    kTheatre = 0,
    kArmyGroup = 1,
    kArmy = 2,
    kCorps = 3,
    kDivision = 4,
    kFleet = 5,
};

// Below anything but a theatre a unit holds at most this many land children.
constexpr int kMaxLandChildren = 5;

// The leader rank each land level asks for, theatre to division.
constexpr int kLandLeaderRanks[] = {4, 4, 3, 2, 1};

// The lowest leader rank each land level above a division asks for to
// count as qualified.
constexpr int kQualifiedLandRanks[] = {3, 3, 2, 1};

// The defines of the sub-unit counts that leader ranks 1 to 4 need.
constexpr int kNavalRankDefines[] = {102, 103, 104, 105};
constexpr int kAirRankDefines[] = {98, 99, 100, 101};

// The radio range defines of the headquarters levels, theatre to corps.
constexpr int kRadioDistanceDefines[] = {kMilitaryRadioTheathreLeaderDistance, kMilitaryRadioArmygroupLeaderDistance,
                                         kMilitaryRadioArmyLeaderDistance, kMilitaryRadioCorpsLeaderDistance};

} // namespace

int CUnit::GetLevelToken() const
{
    // A level outside the table gives the none keyword instead of a read past the end.
    return m_level >= 0 && m_level < static_cast<int>(std::size(kLevelTokens)) ? kLevelTokens[m_level] : kKeywordNone;
}

int GetUnitLevelFromToken(int keyword)
{
    for (int level = 0; level < static_cast<int>(std::size(kLevelTokens)); ++level) {
        if (kLevelTokens[level] == keyword)
            return level;
    }
    return kNoUnitLevel;
}

// The check flag is fixed here for the unit's life. While it is set, GetOwnerCountry gives null
// and SetLeader leaves the leader's side alone, so a save being checked does not alter countries
// or leaders through them.
CUnit::CUnit(int level)
    : m_checkOnly(IsCheckingSaveGame()), m_statistics(std::make_unique<CSubUnitDefinition>("---", 0)),
      m_attackFactor(CFixedPoint(1)), m_defenceFactor(CFixedPoint(1)), m_supplies(CFixedPoint(1)),
      m_fuel(CFixedPoint(1)), m_level(level),
      m_plan(std::make_unique<CUnitPlan>()), m_expeditionaryDate(GetDefines()->GetEndDate())
{
    // A unit never ordered is idle like one whose mission ended: both hold
    // the null order, so a loaded game acts as the unbroken one.
    m_order = CreateOrderByType(this, kKeywordNone, nullptr);
}

CUnit::~CUnit()
{
    CUnitTotals::Release(*this);
    LeaveAllCombats();
    DetachFromParent();
    // Children are not destroyed with their parent; they stay behind as roots of their own.
    for (const auto* node = m_children.GetHead(); node; node = node->next)
        node->value->m_parent = nullptr;
    NoteCommandChange();
    // The leader may have passed to another unit meanwhile, and that tie must stay.
    if (m_leader && m_leader->GetUnit() == this)
        m_leader->SetUnit(nullptr);
    if (CCountry* owner = GetOwnerCountry())
        owner->RemoveUsedName(m_name);
    // The unit owns its sub-units. Each is unlinked before it is deleted, so the list does not
    // hold a freed pointer.
    while (!m_subUnits.IsEmpty()) {
        CSubUnit* subUnit = m_subUnits.GetHeadData();
        m_subUnits.RemoveHead();
        delete subUnit;
    }
    SetLocation(nullptr);
    SetBase(nullptr);
    ReleaseOrder();
}

CCountry* CUnit::GetOwnerCountry() const
{
    return m_owner.IsNull() || m_checkOnly ? nullptr : m_owner.GetCountry();
}

void CUnit::AfterRead()
{
    RegisterIdentity();
    // The sub-units read are summed once here rather than on every one added.
    if (m_location || !m_subUnits.IsEmpty())
        RecalculateStatistics();
    // From here on, adding or removing a sub-unit recalculates at once.
    m_loading = false;
    RebuildMapObjects();
    // A saved unit keeps the base it was saved with, none included: the
    // running game held it so.
    if (!IsReadingSaveGame())
        AssignNearestBase();
}

void CUnit::RegisterIdentity()
{
    RegisterUnitIdentity(*this);
}

void CUnit::SetExpelled(bool expelled)
{
    // A unit whose owner tag is REB cannot be marked; asking for it clears the flag.
    m_expelled = expelled && m_owner.GetString() != "REB";
}


void CUnit::AddSubUnit(CSubUnit* subUnit)
{
    const bool shown = m_avatar && m_idler && !m_loading;
    // The key must be taken before the list changes, as the counter update below is given the old
    // one.
    const CString oldKey = shown ? GetCounterTypeKey() : CString();
    const int priority = subUnit->GetDefinition().GetPriority();
    auto* node = m_subUnits.GetTail();
    // The list runs from high priority to low, with equals in order of arrival. Adding a 5 to 9,
    // 5, 5, 2 passes the 2 and goes in after the second 5; a 10 passes them all and becomes the
    // head.
    while (node && node->value->GetDefinition().GetPriority() < priority)
        node = node->prev;
    if (node)
        m_subUnits.InsertAfter(subUnit, node);
    else
        m_subUnits.AddHead(subUnit);
    ForgetComposition();
    subUnit->SetOwnerTag(m_owner);
    subUnit->SetUnit(this);
    CUnitTotals::OnSubUnitAdded(*this, *subUnit);
    if (m_loading)
        return;
    RecalculateStatistics();
    if (!shown)
        return;
    UpdateCountersAfterChange(oldKey, true);
    if (m_refresh)
        RebuildMapObjects();
}

void CUnit::RemoveSubUnit(CSubUnit* subUnit)
{
    // A sub-unit that is not in this unit changes nothing. One that is removed is not deleted, so
    // it is then the caller's to keep or free.
    if (!m_subUnits.Remove(subUnit))
        return;
    ForgetComposition();
    subUnit->SetUnit(nullptr);
    CUnitTotals::OnSubUnitRemoved(*this, *subUnit);
    if (m_loading)
        return;
    RecalculateStatistics();
    RebuildMapObjects();
}

const CSubUnitDefinition* CUnit::GetFirstSubUnitDefinition() const
{
    // The head has the highest priority, since AddSubUnit keeps the list sorted.
    return m_subUnits.IsEmpty() ? nullptr : &m_subUnits.GetHeadData()->GetDefinition();
}

bool CUnit::CanAttach(const CUnit& parent) const
{
    if (parent.m_level >= m_level)
        return false;
    // Fleets and air units fit under any land headquarters and do not use up its places: a corps
    // with four divisions and two air units still takes a fifth division.
    if (!IsArmy())
        return parent.m_level <= kCorps;
    return parent.m_level == kTheatre || parent.CountLandChildren() < kMaxLandChildren;
}

void CUnit::AttachChild(CUnit& parent)
{
    // Called on the child, with the parent as argument. A refusal leaves the present parent in
    // place. The limit on land children is not tested here, so a caller who needs it must ask
    // CanAttach first.
    if (parent.m_owner.GetIndex() != m_owner.GetIndex() || parent.m_level >= m_level)
        return;
    DetachFromParent();
    parent.m_children.AddTail(this);
    m_parent = &parent;
    NoteCommandChange();
    ReleaseAgentOfMovedUnit(*this);
}

void CUnit::DetachFromParent()
{
    if (!m_parent)
        return;
    m_parent->m_children.Remove(this);
    ReleaseAgentOfMovedUnit(*this);
    m_parent = nullptr;
    NoteCommandChange();
}

int CUnit::CountLandChildren() const
{
    int count = 0;
    for (const auto* node = m_children.GetHead(); node; node = node->next)
        count += node->value->IsArmy() ? 1 : 0;
    return count;
}

// Counts the children of all kinds except air units based on a carrier. Two divisions, one air
// unit on an ordinary base and one on a carrier give 3.
int CUnit::CountBasedAirChildren() const
{
    int count = 0;
    for (const auto* node = m_children.GetHead(); node; node = node->next)
        count += node->value->IsAir() && node->value->IsBasedOnCarrier() ? 0 : 1;
    return count;
}

CUnit* CUnit::GetRoot()
{
    CUnit* unit = this;
    while (unit->m_parent)
        unit = unit->m_parent;
    return unit;
}

int CountUnitAncestors(const CUnit& unit)
{
    int count = 0;
    for (const CUnit* parent = unit.GetParent(); parent; parent = parent->GetParent())
        ++count;
    return count;
}

const CUnit* CUnit::FindUpwards(int level) const
{
    // The search starts at the unit itself, so a theatre is its own theatre.
    for (const CUnit* unit = this; unit; unit = unit->m_parent) {
        if (unit->m_level == level)
            return unit;
    }
    return nullptr;
}

CUnit* CUnit::GetTheatreUnit()
{
    return const_cast<CUnit*>(FindUpwards(kTheatre));
}

CUnit* CUnit::GetArmyGroup()
{
    return const_cast<CUnit*>(FindUpwards(kArmyGroup));
}

const CUnit* CUnit::GetArmyHQ() const
{
    if (m_level < kArmy || m_level > kDivision)
        return nullptr;
    const CUnit* unit = this;
    // A division may skip the corps level, so at most two steps are taken. One directly under an
    // army finds that army; one in a corps under an army group ends at the army group and gives
    // null.
    if (unit->m_level == kDivision && unit->m_parent && unit->m_parent->m_level == kCorps)
        unit = unit->m_parent;
    if (unit->m_level != kArmy)
        unit = unit->m_parent;
    return unit && unit->m_level == kArmy ? unit : nullptr;
}

CUnit* CUnit::GetArmyHQ()
{
    return const_cast<CUnit*>(std::as_const(*this).GetArmyHQ());
}

const CUnit* CUnit::GetCorps() const
{
    if (m_level == kCorps)
        return this;
    if (m_level == kDivision && m_parent && m_parent->m_level == kCorps)
        return m_parent;
    return nullptr;
}

CUnit* CUnit::GetCorps()
{
    return const_cast<CUnit*>(std::as_const(*this).GetCorps());
}

int CUnit::GetEchelonSize() const
{
    // Theatre gives 5, army group 4, army 3 and corps 2. A division gives 1 once it has two
    // sub-units, a fleet 1 and an air unit 0.
    if (m_level < kDivision)
        return kDivision + 1 - m_level;
    if (m_level == kDivision)
        return GetSubUnitCount() > 1 ? 1 : 0;
    return m_level == kFleet ? 1 : 0;
}

bool CUnit::HasLeader() const
{
    return GetLeader() != GetNullLeader();
}

bool CUnit::CanTakeLeader(const CLeader& leader, bool checkAssignment) const
{
    if (!leader.HasRank())
        return false;
    const bool branchFits = IsArmy() ? leader.IsLand() : IsNavy() ? leader.IsSea() : leader.IsAir();
    if (!branchFits)
        return false;
    // A leader who already commands another unit is refused only if the caller asks for that
    // check; SetLeader would take him from that unit.
    return !checkAssignment || !leader.GetUnit() || leader.GetUnit() == this;
}

bool CUnit::CanAssignLeader(const CLeader& leader, bool checkAssignment) const
{
    if (!CanTakeLeader(leader, checkAssignment))
        return false;
    if (!IsArmy())
        return true;
    // The rank must match exactly, so a corps takes rank 2 and refuses rank 3 as well as rank 1.
    // The level test comes first because it guards the index.
    if (m_level < kTheatre || m_level > kDivision || leader.GetRank() != kLandLeaderRanks[m_level])
        return false;
    // A division with fewer than two sub-units has echelon size 0 and takes no leader.
    return m_level != kDivision || GetEchelonSize() != 0;
}

CFixedPoint CUnit::GetRadioStrength() const
{
    const CFixedPoint radio = m_statistics->GetStatistic(kStatRadioStrength);
    if (m_level < kTheatre || m_level > kCorps)
        return radio;
    return radio * GetDefines()->GetMilitary(kRadioDistanceDefines[m_level]);
}

CFixedPoint CUnit::GetCommandRangeFactor(const CUnit& headquarters) const
{
    // Without a province on either side there is no distance to measure, and a division or lower
    // has no range to keep, so the full factor applies.
    if (headquarters.m_level >= kDivision || !m_location || !headquarters.m_location)
        return CFixedPoint(1);
    const CFixedPoint range = headquarters.GetRadioStrength();
    const CFixedPoint distance = m_location->GetDistanceTo(*headquarters.m_location);
    const CFixedPoint beyond = distance - range;
    if (beyond <= CFixedPoint())
        return CFixedPoint(1);
    // This happens only with a negative range. It also keeps the division below from zero: past
    // this point the distance is at least as large as a positive excess.
    if (beyond > distance)
        return CFixedPoint();
    return (beyond / distance).Negate();
}

CFixedPoint CUnit::GetHeadquartersOrganisation() const
{
    const CUnit* headquarters = GetArmyHQ();
    return headquarters ? CFixedPoint(headquarters->GetLeader()->GetSkill()) * GetCommandRangeFactor(*headquarters)
                        : CFixedPoint();
}

// The value passes down the tree and is halved at each step. With all in range and no other such
// trait, 0.2 on an army's leader gives 0.1 to its corps and 0.05 to a division there. The unit's
// own leader counts in full.
CFixedPoint CUnit::GetLeaderTraitValue(int kind) const
{
    CFixedPoint value;
    if (m_parent) {
        const CFixedPoint inherited = m_parent->GetLeaderTraitValue(kind);
        // A negative total stays with the unit that has it and is not passed down.
        if (inherited > CFixedPoint()) {
            // The range factor can fall below zero; without this floor, distance would turn a
            // helpful trait into a harmful one.
            const CFixedPoint factor = std::max(GetCommandRangeFactor(*m_parent), CFixedPoint());
            value += factor * inherited / CFixedPoint(2);
        }
    }
    for (const auto* node = GetLeader()->GetTraits().GetHead(); node; node = node->next) {
        if (node->value->GetKind() == kind)
            value += node->value->GetValue();
    }
    return value;
}

bool CUnit::HasQualifiedLeader() const
{
    const int rank = GetLeader()->GetRank();
    // Here the rank is a minimum, unlike in CanAssignLeader: an army is content with rank 2
    // although it asks for 3 on assignment.
    if (m_level >= kTheatre && m_level < kDivision)
        return rank >= kQualifiedLandRanks[m_level];
    if (m_level == kDivision || m_level == kNoUnitLevel)
        return true;
    if (m_level > kNoUnitLevel || m_level < kTheatre)
        return false;
    return GetSubUnitCount() >= GetSubUnitsForRank(rank);
}

int CUnit::GetSubUnitsForRank(int rank) const
{
    const int* defines = m_level == kFleet ? kNavalRankDefines : kAirRankDefines;
    // Rank 3 reads the third entry, define 104 for a fleet and 100 otherwise. Ranks outside 2 to 4
    // fall back to the first entry, which keeps the index inside the table.
    const int define = defines[rank >= 2 && rank <= 4 ? rank - 1 : 0];
    return GetDefines()->GetMilitary(define).GetTruncated();
}

bool CUnit::IsOutOfCommandRange() const
{
    // The whole chain is tested, so one distant headquarters is enough even when the direct parent
    // is near.
    for (const CUnit* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (GetCommandRangeFactor(*ancestor) < CFixedPoint(1))
            return true;
    }
    return false;
}

CString CUnit::GetShortName(int maxLength) const
{
    // The dots count towards the length: 14 letters cut to 10 become 7 letters and three dots. A
    // limit of 2 or less has no room for them and returns the full name.
    if (maxLength <= 2 || m_name.GetLength() <= maxLength)
        return m_name;
    return m_name.Mid(0, maxLength - 3) + "...";
}

bool CUnit::IsBasedOnCarrier() const
{
    return m_base && m_base->IsCarrier();
}

void CUnit::SetBase(CUnitBase* base)
{
    // The base's list and the unit's pointer change together. Setting the same base again moves
    // the unit to the end of that list.
    if (m_base)
        m_base->GetUnits().Remove(this);
    m_base = base;
    if (m_base)
        m_base->GetUnits().AddTail(this);
}

int CUnit::GetLocation() const
{
    // 0 stands for no province, which is why SetLocation reports a real province with that number.
    return m_location ? m_location->GetId() : 0;
}

void CUnit::SetLocation(CProvince* province)
{
    if (province && province->GetId() == 0)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << m_name << " is located in illegal province 0!\n";
    if (m_location)
        m_location->RemoveUnit(this, false);
    CProvince* old = m_location;
    // The same province again still leaves and rejoins its unit list, but the map objects and
    // carried units are left alone.
    const bool moved = old != province;
    m_location = province;
    if (m_location)
        m_location->AddUnit(this, false);
    if (moved)
        MoveMapObjects(old);
    if (moved && IsNavy())
        static_cast<CNavy*>(this)->SetAtSea(0);
    // Carried units follow last, once this unit's own location is set.
    if (moved)
        MoveCarriedUnits(old);
}

// The counter and map object follow the unit; they are made only while the
// unit is shown and not being read, and always taken away, so that none
// outlives it.
void CUnit::MoveMapObjects(const CProvince* old)
{
    if (CProvinceTemplate* from = old ? old->GetTemplate() : nullptr)
        from->RemoveUnitModel(*this);
    CProvinceTemplate* to = m_location ? m_location->GetTemplate() : nullptr;
    if (to && m_idler && !m_loading) {
        if (!m_avatar)
            RebuildMapObjects();
        to->PlaceUnitModel(*this);
        RefreshCounterState();
    }
}

void CUnit::SetLeader(CLeader* leader)
{
    // The null leader is stored as a null pointer, so the tests on m_leader mean a real one;
    // GetLeader puts the null leader back for callers.
    if (leader == GetNullLeader())
        leader = nullptr;
    if (!m_checkOnly && m_leader && m_leader->GetUnit() == this)
        m_leader->SetUnit(nullptr);
    m_leader = leader;
    if (m_checkOnly || !m_leader)
        return;
    // A leader commands one unit at a time.
    if (CUnit* previous = m_leader->GetUnit(); previous && previous != this)
        previous->m_leader = nullptr;
    m_leader->SetUnit(this);
}

CLeader* CUnit::GetLeader() const
{
    return m_leader ? m_leader : GetNullLeader();
}

bool CUnit::CanBlockade(const CProvince& province) const
{
    if (IsInCombat() || m_retreating || m_subUnits.IsEmpty())
        return false;
    const CCountry* owner = GetOwnerCountry();
    // What counts is who controls the province, not who owns it. Without an owner country the
    // answer is no.
    return owner && owner->IsEnemy(province.GetController());
}

CCarrierUnit::~CCarrierUnit()
{
    // ReleaseCargo must take the army out of the loaded list, or this loop would not end.
    while (!m_loadedUnits.IsEmpty())
        ReleaseCargo(*m_loadedUnits.GetHeadData()->AsArmy());
}

CArmy::~CArmy()
{
    // The counterpart of the carrier's destructor: whichever goes first releases the tie, so the
    // other keeps no pointer to it.
    if (m_carrier)
        m_carrier->ReleaseCargo(*this);
}

CNavy* CArmy::GetTransport() const
{
    // The carrier's level tells its class. Anything but a fleet is cast to an air unit by
    // GetTransportPlane, so a new kind of carrier would need both methods changed.
    return m_carrier && m_carrier->GetLevel() == kFleet ? static_cast<CNavy*>(m_carrier) : nullptr;
}

CAir* CArmy::GetTransportPlane() const
{
    return m_carrier && m_carrier->GetLevel() != kFleet ? static_cast<CAir*>(m_carrier) : nullptr;
}

namespace {

// The values also serve as bit numbers in CompositionBit, so they must stay below the width of an
// unsigned int.
enum EComposition
{
    kCompositionHeadquarters = 0,
    kCompositionInfantry = 1,
    kCompositionSupport = 2,
    kCompositionArmour = 3,
    kCompositionFast = 4,
    kCompositionPolice = 5,
    kCompositionMountain = 6,
    kCompositionMarines = 7,
    kCompositionParatroopers = 8,
    kCompositionEmpty = 9,
};

// The brigades that name a class by their key alone.
struct CKeyedClass
{
    const char* key;
    EComposition composition;
};

constexpr CKeyedClass kKeyedClasses[] = {
    {"hq_brigade", kCompositionHeadquarters},     {"police_brigade", kCompositionPolice},
    {"garrison_brigade", kCompositionPolice},     {"militia_brigade", kCompositionPolice},
    {"bergsjaeger_brigade", kCompositionMountain}, {"marine_brigade", kCompositionMarines},
    {"paratrooper_brigade", kCompositionParatroopers},
};

unsigned int CompositionBit(EComposition composition)
{
    return 1u << composition;
}

// What decides a division's class, gathered over its brigades in one walk.
class CCompositionTally
{
public:
    // Sums are gathered here and divided by the size later. The key bits are merged, so one
    // brigade of a keyed class marks the whole army.
    void Add(const CCompositionTraits& traits)
    {
        ++m_size;
        m_softness += traits.softness;
        m_speed += traits.speed;
        m_narrow += traits.narrow ? 1 : 0;
        m_keyed |= traits.keyed;
    }

    int GetComposition() const
    {
        // Also keeps the averages below from dividing by zero.
        if (m_size == 0)
            return kCompositionEmpty;
        // The order of the tests settles mixed armies: a headquarters brigade beats everything,
        // and low softness beats the remaining keys, so marines averaging 0.4 count as armour.
        if (Has(kCompositionHeadquarters))
            return kCompositionHeadquarters;
        const CFixedPoint count(m_size);
        // Softness 0.9 and 0.2 average 0.55 and are not armour; a second brigade of 0.2 brings it
        // to about 0.43, which is. Exactly 0.5 is not.
        if (m_softness / count < CFixedPoint(0.5f))
            return kCompositionArmour;
        // With several keys present the first in this list wins, so police with marines counts as
        // police.
        for (EComposition keyed : {kCompositionPolice, kCompositionMountain, kCompositionMarines,
                                   kCompositionParatroopers}) {
            if (Has(keyed))
                return keyed;
        }
        // The limit is strict and in raw units: an average of raw 6000 passes, 5999 does not.
        if (m_speed / count > CFixedPoint::FromRawSaturated(5999))
            return kCompositionFast;
        // At least half the brigades must be narrow for infantry: 2 of 4 is infantry, 1 of 3 is
        // support.
        return m_narrow * 2 < m_size ? kCompositionSupport : kCompositionInfantry;
    }

private:
    bool Has(EComposition composition) const { return (m_keyed & CompositionBit(composition)) != 0; }

    CFixedPoint m_softness;
    CFixedPoint m_speed;
    int m_narrow = 0;
    int m_size = 0;
    unsigned int m_keyed = 0;
};

} // namespace

int CArmy::GetCompositionType() const
{
    // The class is worked out on the first request and then kept. Code that changes the sub-units
    // must call ForgetComposition, as AddSubUnit and RemoveSubUnit do, or the old class would
    // remain.
    if (m_compositionKnown)
        return m_composition;
    CCompositionTally tally;
    for (const auto* node = GetSubUnitList().GetHead(); node; node = node->next)
        tally.Add(node->value->GetCompositionTraits());
    m_composition = tally.GetComposition();
    m_compositionKnown = true;
    return m_composition;
}

int GetTypeCompositionClass(const CSubUnitDefinition& type)
{
    // A single type is judged as an army of one brigade, by the same rules, so the two answers
    // cannot drift apart.
    CCompositionTally tally;
    tally.Add(GetTypeCompositionTraits(type));
    return tally.GetComposition();
}

CCompositionTraits GetTypeCompositionTraits(const CSubUnitDefinition& type)
{
    CCompositionTraits traits;
    traits.softness = type.GetSoftness();
    traits.speed = type.GetStatistic(kStatMaximumSpeed);
    // A combat width of exactly 1 is not narrow.
    traits.narrow = type.GetCombatWidth() < CFixedPoint(1);
    // Compared in place: a text made for each comparison costs more than the rest.
    for (const CKeyedClass& keyed : kKeyedClasses) {
        if (std::strcmp(type.GetKey().GetCharPtr(), keyed.key) == 0) {
            traits.keyed = CompositionBit(keyed.composition);
            break;
        }
    }
    return traits;
}
