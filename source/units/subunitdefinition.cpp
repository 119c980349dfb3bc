/*
 * Reads a sub-unit type from its block, copies and combines types, and derives ratings from them.
 * Most fields end up in one array of statistics indexed by ESubUnitStatistic, which the arithmetic
 * and the ratings share; the adjusters for night, fort, river, amphibious and terrain follow the
 * same arithmetic. Terrain adjusters are sized from the map when a type is constructed, so the
 * map's terrains must be known by then for their fields to be read. Adding types yields sums, and
 * a separate division afterwards turns the statistics that should be averages into them.
 */
#include "source/units/subunitdefinition.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/economy/technology.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/units/subunitdatabase.h"

namespace {

// The file key of each statistic, in the order of ESubUnitStatistic.
constexpr int kStatisticKeys[kSubUnitStatisticCount] = {
    kKeywordCompletionSize,     kKeywordCombatWidth,      kKeywordMaxStrength,
    kKeywordDefaultOrganisation, kKeywordDefaultMorale,   kKeywordBuildCostIc,
    kKeywordBuildCostManpower,  kKeywordBuildTime,        kKeywordMaximumSpeed,
    kKeywordTransportWeight,    kKeywordSupplyConsumption, kKeywordFuelConsumption,
    kKeywordOfficers,           kKeywordDefensiveness,    kKeywordToughness,
    kKeywordSoftness,           kKeywordAirDefence,       kKeywordSuppression,
    kKeywordSoftAttack,         kKeywordHardAttack,       kKeywordAirAttack,
    kKeywordTransportCapability, kKeywordRange,           kKeywordDistance,
    kKeywordSurfaceDetection,   kKeywordAirDetection,     kKeywordSubDetection,
    kKeywordVisibility,         kKeywordSeaDefence,       kKeywordConvoyAttack,
    kKeywordSeaAttack,          kKeywordSubAttack,        kKeywordShoreBombardment,
    kKeywordSurfaceDefence,     kKeywordHull,             kKeywordStrategicAttack,
    kKeywordRadioStrength,      kKeywordPositioning,      kKeywordCarrierSize,
};

// Answers -1 for a key that is no statistic, as 0 is already the first statistic.
int FindStatistic(int key)
{
    for (int statistic = 0; statistic < kSubUnitStatisticCount; ++statistic) {
        if (kStatisticKeys[statistic] == key)
            return statistic;
    }
    return -1;
}

// Without a map the count is 0; a type made then has no terrain adjusters and recognises no
// terrain fields.
int GetMapTerrainCount()
{
    const CMap* map = GetMap();
    return map ? map->GetTerrainCount() : 0;
}

// Takes the raw stored number, not a whole value: Fixed(500) differs from CFixedPoint(500).
CFixedPoint Fixed(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

void LogAt(const CTokenReader& reader, const char* problem, const CString& name)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << problem << " '" << name << "' in " << reader.GetFileName()
                                              << ":" << reader.GetLineNumber() << "\n";
}

// One term of the similarity: the candidate's share of the reference's
// value; where the reference has none, full when the candidate has none too.
CFixedPoint Ratio(CFixedPoint candidate, CFixedPoint reference)
{
    // Only a positive reference is divided by: 3 against 4 gives 0.75, while 2 against 0 falls to
    // the line below and gives 0.
    if (reference > CFixedPoint())
        return candidate / reference;
    return candidate == CFixedPoint() ? CFixedPoint(1) : CFixedPoint();
}

// Compares indexes rather than addresses, so that a sub-unit's own copy still matches the database
// type it came from.
bool IsSameType(const CSubUnitDefinition& type, const CSubUnitDefinition* other)
{
    return type.GetIndex() == other->GetIndex();
}

// Order and deletion marks count as well as the members: the same technologies in another order
// are a different list.
bool SameTechnologies(const CList<const CTechnology*>& first, const CList<const CTechnology*>& second)
{
    if (first.GetSize() != second.GetSize())
        return false;
    const auto* other = second.GetHead();
    // Both lists are stepped together and other is not tested for null, which relies on the sizes
    // compared above.
    for (const auto* node = first.GetHead(); node; node = node->next, other = other->next) {
        if (node->value != other->value || node->deleted != other->deleted)
            return false;
    }
    return true;
}

} // namespace

// The category starts as the null category, so there is one to point to even when the block names
// none.
CSubUnitDefinition::CSubUnitDefinition(const CString& key, int index)
    : m_key(key), m_index(index), m_completionCategory(GetNullTechnologyCategory()),
      m_terrainAdjusters(GetMapTerrainCount())
{
}

CSubUnitDefinition::CSubUnitDefinition(const CSubUnitDefinition& other)
    : CPersistent(other), m_index(other.m_index), m_completionCategory(other.m_completionCategory)
{
    CopyFrom(other);
}

CSubUnitDefinition& CSubUnitDefinition::operator=(const CSubUnitDefinition& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// The copy constructor and the assignment both rely on this list, so a new member reaches copies
// only once it is added here.
void CSubUnitDefinition::CopyFrom(const CSubUnitDefinition& other)
{
    m_key = other.m_key;
    m_index = other.m_index;
    m_isAir = other.m_isAir;
    m_isLand = other.m_isLand;
    m_isNaval = other.m_isNaval;
    m_isCapital = other.m_isCapital;
    m_isTransport = other.m_isTransport;
    m_isSubmarine = other.m_isSubmarine;
    m_isCag = other.m_isCag;
    m_isRocket = other.m_isRocket;
    m_isBuildable = other.m_isBuildable;
    m_isBomber = other.m_isBomber;
    m_canParadrop = other.m_canParadrop;
    m_completionCategory = other.m_completionCategory;
    // A sub-unit rebuilt from its base type meets the same list again: its
    // nodes are kept rather than freed and made anew.
    if (!SameTechnologies(m_technologies, other.m_technologies))
        m_technologies = other.m_technologies;
    m_night = other.m_night;
    m_fort = other.m_fort;
    m_river = other.m_river;
    m_amphibious = other.m_amphibious;
    m_terrainAdjusters = other.m_terrainAdjusters;
    m_statistics = other.m_statistics;
    m_priority = other.m_priority;
    m_sprite = other.m_sprite;
}

// Keys are tried in order: fixed keywords, then statistics, then terrain names. Only what none of
// them takes is reported as unknown.
void CSubUnitDefinition::ReadField(CTokenReader& reader, int key)
{
    const bool yes = reader.GetValue().IsType(kKeywordYes);
    switch (key) {
    case kKeywordType:
        ReadKind(reader);
        return;
    case kKeywordCapital:
        // Flags of this form can only be switched on: a "no" after a "yes" in the same block does
        // not clear them.
        m_isCapital = m_isCapital || yes;
        return;
    case kKeywordTransport:
        m_isTransport = m_isTransport || yes;
        return;
    case kKeywordIsSub:
        m_isSubmarine = m_isSubmarine || yes;
        return;
    case kKeywordIsCag:
        m_isCag = m_isCag || yes;
        return;
    case kKeywordIsRocket:
        m_isRocket = m_isRocket || yes;
        return;
    case kKeywordIsBomber:
        m_isBomber = m_isBomber || yes;
        return;
    case kKeywordCanParadrop:
        m_canParadrop = m_canParadrop || yes;
        return;
    case kKeywordIsBuildable:
        // Unlike the flags above, the last value given wins here, so a "no" can withdraw an
        // earlier "yes".
        m_isBuildable = yes;
        return;
    case kKeywordActive:
        m_inactive = m_inactive || reader.GetValue().IsType(kKeywordNo);
        return;
    case kKeywordOnCompletion:
        ReadCompletionCategory(reader);
        return;
    case kKeywordSprite:
        reader.ReadString(m_sprite);
        return;
    case kKeywordPriority:
        reader.ReadInt(m_priority);
        return;
    case kKeywordNight:
        ReadBlockInto(reader, m_night);
        return;
    case kKeywordFort:
        ReadBlockInto(reader, m_fort);
        return;
    case kKeywordRiver:
        ReadBlockInto(reader, m_river);
        return;
    case kKeywordAmphibious:
        ReadBlockInto(reader, m_amphibious);
        return;
    default:
        break;
    }
    if (const int statistic = FindStatistic(key); statistic >= 0) {
        // Read straight into the array; a distance of 15 in the file is then stored as 1500.
        reader.ReadFixedPoint(m_statistics[statistic]);
        // The file gives the distance in hundreds.
        if (statistic == kStatDistance)
            m_statistics[statistic] *= CFixedPoint(100);
        return;
    }
    if (ReadTerrainAdjuster(reader))
        return;
    LogAt(reader, "Unknown keyword", reader.GetKey().text);
    // The value still has to be passed over, so that reading goes on with the next field.
    reader.SkipValue();
}

// Sets one kind without clearing the others, so repeated fields add up. Any other value leaves the
// kinds unchanged.
void CSubUnitDefinition::ReadKind(CTokenReader& reader)
{
    const CToken& value = reader.GetValue();
    if (value.IsType(kKeywordLand))
        m_isLand = true;
    else if (value.IsType(kKeywordNaval))
        m_isNaval = true;
    else if (value.IsType(kKeywordAir))
        m_isAir = true;
}

void CSubUnitDefinition::ReadCompletionCategory(CTokenReader& reader)
{
    CString name;
    reader.ReadString(name);
    // Categories are looked up at once, so the technology database must know them before the unit
    // files are read. An unknown name is logged and keeps the category held so far.
    if (const CTechnologyCategory* category = GetTechnologyDataBase().GetCategoryByName(name))
        m_completionCategory = category;
    else
        LogAt(reader, "Unknown on_completion", name);
}

bool CSubUnitDefinition::ReadTerrainAdjuster(CTokenReader& reader)
{
    const CMap* map = GetMap();
    const CTerrain* terrain = map ? map->FindTerrain(reader.GetKey().text) : nullptr;
    // The adjusters were sized at construction, so an index beyond them is refused. Answering
    // false before anything is read lets the caller report the key and skip its value.
    if (!terrain || terrain->GetIndex() >= GetTerrainAdjusterCount())
        return false;
    ReadBlockInto(reader, m_terrainAdjusters[terrain->GetIndex()]);
    return true;
}

CString CSubUnitDefinition::GetName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key);
}

CString CSubUnitDefinition::GetDescription() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "DESCR");
}

CString CSubUnitDefinition::GetShortName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_short");
}

CString CSubUnitDefinition::GetSpeedText() const
{
    return CString::FromFixedPointDecimals(GetStatistic(kStatMaximumSpeed), 0);
}

// A plain sum, but with everything AddScaled does besides: the sprite choice and the floors of the
// build costs apply here too.
CSubUnitDefinition& CSubUnitDefinition::operator+=(const CSubUnitDefinition& other)
{
    AddScaled(other, CFixedPoint(1));
    return *this;
}

// The callback is a plain function pointer, so a lambda passed here cannot capture; whatever it
// needs has to come through value.
void CSubUnitDefinition::ForEachAdjuster(void (*apply)(CUnitAdjuster&, CFixedPoint), CFixedPoint value)
{
    apply(m_night, value);
    apply(m_fort, value);
    apply(m_river, value);
    apply(m_amphibious, value);
    for (CUnitAdjuster& adjuster : m_terrainAdjusters)
        apply(adjuster, value);
}

void CSubUnitDefinition::Scale(CFixedPoint factor)
{
    // The loop starts after the completion size, which scaling leaves as it is. The build cost
    // floors are not applied here, so a factor of 0 brings the costs to 0.
    for (int statistic = kStatCompletionSize + 1; statistic < kSubUnitStatisticCount; ++statistic)
        m_statistics[statistic] *= factor;
    ForEachAdjuster([](CUnitAdjuster& adjuster, CFixedPoint value) { adjuster.Scale(value); }, factor);
}

// Adds the other type's values times the factor: a soft attack of 4 with an increment of 0.5 at
// factor 3 becomes 5.5. The completion size stays this type's own.
void CSubUnitDefinition::AddScaled(const CSubUnitDefinition& other, CFixedPoint factor)
{
    for (int statistic = kStatCompletionSize + 1; statistic < kSubUnitStatisticCount; ++statistic)
        m_statistics[statistic] += other.m_statistics[statistic] * factor;
    // The increment is taken by value, so scaling it leaves the other type unchanged.
    const auto addScaled = [factor](CUnitAdjuster& to, CUnitAdjuster increment) {
        increment.Scale(factor);
        to.Add(increment);
    };
    addScaled(m_night, other.m_night);
    addScaled(m_fort, other.m_fort);
    addScaled(m_river, other.m_river);
    addScaled(m_amphibious, other.m_amphibious);
    // The two types may have been made with different terrain counts; only the terrains both have
    // are added.
    const size_t terrains = std::min(m_terrainAdjusters.size(), other.m_terrainAdjusters.size());
    for (size_t terrain = 0; terrain < terrains; ++terrain)
        addScaled(m_terrainAdjusters[terrain], other.m_terrainAdjusters[terrain]);
    // The sprite goes with the highest priority, whatever the factor: 5 replaces 3 and brings its
    // sprite along, while equal priorities keep the present one.
    if (other.m_priority > m_priority) {
        m_priority = other.m_priority;
        m_sprite = other.m_sprite;
    }
    // Comes last, once negative increments have had their full effect on the costs.
    ClampBuildCosts();
}

// Meant for a sum of count types: softness values of 0.9, 0.9 and 0.3 add up to 2.1, and dividing
// by 3 gives 0.7. The other statistics stay sums. The count must not be zero.
void CSubUnitDefinition::DivideAveragedStatistics(CFixedPoint count)
{
    for (ESubUnitStatistic statistic : {kStatDefaultOrganisation, kStatDefaultMorale, kStatSoftness})
        m_statistics[statistic] /= count;
    ForEachAdjuster([](CUnitAdjuster& adjuster, CFixedPoint value) { adjuster.Divide(value); }, count);
}

void CSubUnitDefinition::ClampBuildCosts()
{
    // The floor is a raw value, a small positive cost, while the build time below is held to at
    // least a whole 1.
    const CFixedPoint costFloor = Fixed(100);
    for (ESubUnitStatistic statistic : {kStatBuildCostIC, kStatBuildCostManpower})
        m_statistics[statistic] = std::max(m_statistics[statistic], costFloor);
    m_statistics[kStatBuildTime] = std::max(m_statistics[kStatBuildTime], CFixedPoint(1));
}

CFixedPoint CSubUnitDefinition::GetCombatValue() const
{
    // Hardness multiplies the whole sum. With softness 0.5, attacks of 4 and 2, defensiveness 12
    // and toughness 8, protection is 2 and the value is 1.5 times 8, or 12.
    if (m_isLand) {
        const CFixedPoint protection =
            (GetStatistic(kStatDefensiveness) + GetStatistic(kStatToughness)) / CFixedPoint(10);
        return (CFixedPoint(2) - GetStatistic(kStatSoftness)) *
               (GetStatistic(kStatSoftAttack) + GetStatistic(kStatHardAttack) + protection);
    }
    // The fixed base gives a wing without air attack or air defence a value above zero.
    if (m_isAir)
        return Fixed(500) + GetStatistic(kStatAirAttack) + GetStatistic(kStatAirDefence);
    // Reached by every type that is neither land nor air. The hull multiplies the base as well, so
    // a hull of 0 makes the whole value 0.
    return (Fixed(500) + GetStatistic(kStatSeaAttack) + GetStatistic(kStatSeaDefence)) * GetStatistic(kStatHull);
}

// Averages the candidate's ratios to this type, so the result depends on which of the two is
// asked: 3 against 4 gives 0.75, 4 against 3 about 1.33.
CFixedPoint CSubUnitDefinition::GetSimilarity(const CSubUnitDefinition& candidate) const
{
    // A candidate of a kind this type lacks is no match at all, whatever its statistics.
    if ((candidate.m_isAir && !m_isAir) || (candidate.m_isNaval && !m_isNaval) ||
        (candidate.m_isLand && !m_isLand))
        return CFixedPoint();
    // A copy changed by technologies keeps its index and so still counts as fully similar.
    if (candidate.m_index == m_index)
        return CFixedPoint(1);
    // These four are compared for every kind, so the divisor below is never zero. A pure land type
    // compares 7 statistics, an air type 8 and a naval type 9.
    std::vector<ESubUnitStatistic> compared = {kStatMaximumSpeed, kStatHardAttack, kStatSoftAttack,
                                               kStatAirDefence};
    if (m_isLand)
        compared.insert(compared.end(), {kStatSoftness, kStatDefensiveness, kStatToughness});
    if (m_isAir)
        compared.insert(compared.end(), {kStatAirAttack, kStatSurfaceDefence});
    if (m_isNaval)
        compared.insert(compared.end(), {kStatHull, kStatVisibility, kStatShoreBombardment});
    if (m_isAir || m_isNaval)
        compared.insert(compared.end(), {kStatSeaAttack, kStatRange});
    CFixedPoint sum;
    for (ESubUnitStatistic statistic : compared)
        sum += Ratio(candidate.GetStatistic(statistic), GetStatistic(statistic));
    // For a land type with six equal statistics and one at half, this is 6.5 / 7, about 0.93.
    return sum / CFixedPoint(static_cast<int>(compared.size()));
}

// The first test that holds decides, so their order is part of the result.
int CSubUnitDefinition::GetBrigadeClass() const
{
    const CSubUnitDataBase& dataBase = GetSubUnitDataBase();
    // Precedes the fixed types, so a radio strength above 1 gives class 0 even to a garrison.
    if (GetStatistic(kStatRadioStrength) > CFixedPoint(1))
        return 0;
    if (IsSameType(*this, dataBase.GetFixedType(kSlotPolice)) ||
        IsSameType(*this, dataBase.GetFixedType(kSlotGarrison)) ||
        IsSameType(*this, dataBase.GetFixedType(kSlotMilitia)))
        return 5;
    if (IsSameType(*this, dataBase.GetFixedType(kSlotBergsjaeger)))
        return 6;
    if (IsSameType(*this, dataBase.GetFixedType(kSlotMarine)))
        return 7;
    if (IsSameType(*this, dataBase.GetFixedType(kSlotParatrooper)))
        return 8;
    // From here on the statistics decide. Hardness comes before width, so a hard brigade without
    // combat width is 3, not 1.
    if (GetStatistic(kStatSoftness) < Fixed(500))
        return 3;
    if (GetStatistic(kStatCombatWidth) < CFixedPoint(1))
        return 1;
    // Left are soft brigades with a width of at least 1: a speed of 4 gives class 2, a speed of 6
    // or more class 4.
    if (GetStatistic(kStatMaximumSpeed) < CFixedPoint(6))
        return 2;
    return 4;
}

// One shared object, made on the first call. Its address identifies it, which is how the database
// knows not to delete it.
const CSubUnitDefinition* GetNullSubUnitDefinition()
{
    static const CNullSubUnitDefinition nullType;
    return &nullType;
}
