/*
 * Keeps a country's theatre: the fronts it owns, its plain provinces off them, and m_allProvinces,
 * which joins both. Provinces and fronts enter through AddProvince and AddFront, which also stamp
 * the theatre's id on each province. JoinAll, LeaveAll and SetAll make the changes to
 * m_allProvinces and mark the areas and ports derived from it as stale. RebuildAreas then derives
 * them again; the methods that read m_areas do not call it themselves, so it has to run before
 * them. The remaining methods measure distances, compare theatres and choose a headquarters
 * province.
 */
#include "source/map/theatre.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"

namespace
{

// The distance methods return these bounds when there is nothing to measure, so a caller has to
// read them as no result and not as a distance.
constexpr int kNoDistance = 1000000;
constexpr int kNoNavalDistance = 10000000;
constexpr int kNoScore = 10000000;
constexpr int kFewestBound = 100;
// Headquarters like to stand this far behind the front, in map units.
constexpr int kHeadquartersDistance = 150;
const CFixedPoint kMinHeadquartersInfrastructure(0.2f);

int WholeUnits(CFixedPoint distance)
{
    // The raw value counts thousandths, and the integer division drops the fraction: 2.9 is raw
    // 2900 and gives 2.
    return distance.GetRaw() / 1000;
}

bool HasNavalBaseOfOne(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    // A base smaller than size 1 counts as no port, the same as a missing one.
    return base && base->GetSize() >= CFixedPoint(1);
}

bool IsOn(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

// The seed neighbours of the province in its own area.
int CountSeedNeighbours(const CProvince& province, const std::vector<CProvince*>& seeds)
{
    int count = 0;
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        if (neighbour.GetOwnerArea() == province.GetOwnerArea() && IsOn(seeds, &neighbour))
            ++count;
    });
    return count;
}

// The seed not yet on the line with the fewest seed neighbours; one with
// fewer than two is an end and taken at once.
CProvince* PickLineStart(const std::vector<CProvince*>& seeds, const CAreaBorder& line)
{
    CProvince* start = nullptr;
    // The result is null once each seed is on the line, which is how AddFront learns that nothing
    // is left to place.
    int fewest = kFewestBound;
    for (CProvince* seed : seeds) {
        if (line.Contains(seed))
            continue;
        const int count = CountSeedNeighbours(*seed, seeds);
        if (count < fewest) {
            fewest = count;
            start = seed;
        }
        // Earlier seeds all had two or more neighbours, or the loop would have ended, so this seed
        // has just become the start. On a closed ring each seed has two, and the first one is
        // taken.
        if (count < 2)
            break;
    }
    return start;
}

void WalkLine(CProvince* province, const std::vector<CProvince*>& seeds, CAreaBorder& line)
{
    // The province goes on the line before its neighbours are visited; otherwise two neighbours
    // would call each other without end. Where the seeds fork, one branch is followed to its end
    // before the next, so provinces next to each other in the list need not touch.
    line.AddTail(province);
    ForEachNeighbour(*province, true, [&](CProvince& neighbour) {
        if (neighbour.GetOwnerArea() == province->GetOwnerArea() && IsOn(seeds, &neighbour) &&
            !line.Contains(&neighbour))
            WalkLine(&neighbour, seeds, line);
    });
}

// A province that lies on two fronts is visited twice.
template <typename TVisit>
void ForEachFrontProvince(const CList<CAreaBorder*>& fronts, TVisit visit)
{
    for (const auto* front = fronts.GetHead(); front; front = front->next) {
        for (const auto* node = front->value->GetHead(); node; node = node->next)
            visit(*node->value);
    }
}

} // namespace

CTheatre::~CTheatre()
{
    // The theatre owns its borders, but not the provinces it lists.
    DeleteFronts();
}

void CTheatre::DeleteFronts()
{
    m_fronts.DeleteAll();
}

void CTheatre::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    for (const auto* node = m_fronts.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordFront, *node->value);
    // Only the plain provinces are listed here; those on fronts join again through AddFront when
    // the fronts are read.
    CList<int> ids;
    for (const auto* node = m_provinces.GetHead(); node; node = node->next)
        ids.AddTail(node->value->GetId());
    writer.WriteIntList(kKeywordProvinces, ids);
    writer.WriteKeyID(kKeywordUnit, m_headquarters);
    writer.WriteString(kKeywordCountry, m_country.GetLetters());
    writer.WriteBool(kKeywordHot, m_isHot);
    writer.WriteFixedPoint(kKeywordPriority, m_priority);
}

void CTheatre::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvinces: {
        // The old plain provinces must leave m_allProvinces while m_provinces still lists them.
        // Those that joined through a front stay.
        for (const auto* node = m_provinces.GetHead(); node; node = node->next)
            LeaveAll(node->value);
        m_provinces.RemoveAll();
        CArray<int> ids;
        reader.ReadIntVectorAppend(ids);
        for (int id : ids) {
            // An id that yields no province is skipped and the rest of the list is still used.
            if (CProvince* province = ReadSavedProvince(reader, id))
                AddProvince(province);
        }
        break;
    }
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordUnit:
        m_headquarters = reader.ReadID();
        break;
    case kKeywordFront: {
        auto front = std::make_unique<CAreaBorder>();
        reader.ReadObject(front.get());
        // An empty border is dropped, and the unique_ptr deletes it on the way out.
        if (front->IsEmpty())
            break;
        // From here the theatre owns the border. The saved order is kept, so no new line is
        // walked.
        AddFront(front.release(), false);
        break;
    }
    case kKeywordHot:
        reader.ReadBool(m_isHot);
        break;
    case kKeywordPriority:
        reader.ReadFixedPoint(m_priority);
        break;
    default:
        CReferenceObject::ReadField(reader, key);
        break;
    }
}

void CTheatre::AddProvince(CProvince* province)
{
    m_provinces.AddTail(province);
    JoinAll(province);
    province->SetTheatre(GetID());
}

void CTheatre::AddProvinces(const CList<CProvince*>& provinces)
{
    for (const auto* node = provinces.GetHead(); node; node = node->next)
        AddProvince(node->value);
}

// Clears the province's theatre id but leaves the fronts alone; RemoveProvinceEverywhere does the
// reverse.
void CTheatre::RemoveProvince(CProvince* province)
{
    m_provinces.Remove(province);
    LeaveAll(province);
    province->SetTheatre(CID());
}

void CTheatre::RemoveProvinceEverywhere(CProvince* province)
{
    // A border that loses its last province here stays in m_fronts, so code that uses the ends of
    // a front has to check for an empty one.
    for (const auto* node = m_fronts.GetHead(); node; node = node->next)
        node->value->Remove(province);
    m_provinces.Remove(province);
    LeaveAll(province);
}

// Takes ownership of the border. With reorder, its provinces are first put in walking order: for a
// chain A-B-C listed as B, A, C, the start is A, with one neighbour, and the line becomes A, B, C.
void CTheatre::AddFront(CAreaBorder* border, bool reorder)
{
    if (reorder) {
        std::vector<CProvince*> seeds;
        for (const auto* node = border->GetHead(); node; node = node->next)
            seeds.push_back(node->value);
        border->RemoveAll();
        // Each round places one connected piece, so a border in two separate pieces takes two
        // rounds.
        while (border->GetSize() < static_cast<int>(seeds.size())) {
            CProvince* start = PickLineStart(seeds, *border);
            // If the seeds repeat a province, the line stays shorter than the seed list, and this
            // null is what ends the loop.
            if (!start)
                break;
            WalkLine(start, seeds, *border);
        }
    }
    for (const auto* node = border->GetHead(); node; node = node->next) {
        node->value->SetTheatre(GetID());
        JoinAll(node->value);
    }
    m_fronts.AddTail(border);
}

void CTheatre::RemoveFront(CAreaBorder* border)
{
    // The border is only unlinked, not deleted, so the caller has to take care of it. One that is
    // not in this theatre is left untouched.
    if (!m_fronts.Remove(border))
        return;
    for (const auto* node = border->GetHead(); node; node = node->next)
        node->value->SetTheatre(CID());
}

void CTheatre::AssignToControlledProvinces(const CCountryTag& country)
{
    for (const auto* node = m_allProvinces.GetHead(); node; node = node->next) {
        // Provinces held by another controller keep the theatre id they have.
        if (node->value->GetController() == country)
            node->value->SetTheatre(GetID());
    }
}

void CTheatre::Assign(CTheatre& other)
{
    m_isHot = other.m_isHot;
    // The own fronts are deleted before the others are taken over, so the other theatre must not
    // be this one.
    DeleteFronts();
    m_provinces = other.m_provinces;
    // Only the plain provinces are set here. AddFront below joins those on the fronts, and setting
    // them here as well would list them twice.
    SetAll(other.m_provinces);
    for (const auto* node = m_allProvinces.GetHead(); node; node = node->next)
        node->value->SetTheatre(GetID());
    for (const auto* node = other.m_fronts.GetHead(); node; node = node->next)
        AddFront(node->value, false);
    // The borders now belong to this theatre; unlinking them keeps the other one from deleting
    // them too.
    other.m_fronts.RemoveAll();
    m_areas = other.m_areas;
    m_ports = other.m_ports;
    m_priority = other.m_priority;
}

void CTheatre::MoveInto(CTheatre& other)
{
    for (const auto* node = m_fronts.GetHead(); node; node = node->next) {
        // Receiving a border marked isFront makes the other theatre hot; without one, its flag
        // stays as it was.
        if (node->value->isFront)
            other.m_isHot = true;
        other.AddFront(node->value, false);
    }
    // Ownership has passed on, so the list is emptied without deleting the borders.
    m_fronts.RemoveAll();
    other.AddProvinces(m_provinces);
    m_provinces.RemoveAll();
    SetAll(CList<CProvince*>());
}

// The fronts are built again from the areas; a province of the theatre that
// no longer lies on one goes back among its plain provinces.
void CTheatre::Reset()
{
    m_isHot = false;
    // A copy is needed, because m_allProvinces is emptied below and filled again by AddFront and
    // AddProvince.
    std::vector<CProvince*> held;
    for (const auto* node = m_allProvinces.GetHead(); node; node = node->next)
        held.push_back(node->value);
    DeleteFronts();
    m_provinces.RemoveAll();
    SetAll(CList<CProvince*>());
    std::set<const CProvince*> onFronts;
    // These are the areas as last derived or assigned; emptying m_allProvinces marks them stale
    // but does not clear them.
    for (const auto* area = m_areas.GetHead(); area; area = area->next) {
        if (area->value->GetSize() == 0)
            continue;
        CList<CAreaBorder*> borders = area->value->BuildFronts(m_country.GetIndex());
        for (const auto* node = borders.GetHead(); node; node = node->next) {
            CAreaBorder* border = node->value;
            for (auto* each = border->GetHead(); each;) {
                // The next node is fetched first, because the current one may be removed.
                auto* next = each->next;
                // A province stays if the theatre held it and no earlier border took it. The order
                // of the tests matters: a province that was not held must not enter onFronts.
                if (IsOn(held, each->value) && onFronts.insert(each->value).second)
                    each = next;
                else
                    border->RemoveNode(each), each = next;
            }
            // BuildFronts hands its borders over, so one left empty has to be deleted here.
            if (border->IsEmpty()) {
                delete border;
                continue;
            }
            m_isHot = m_isHot || border->isFront;
            AddFront(border, true);
        }
    }
    // Provinces on fronts have already joined through AddFront; adding them here would list them
    // twice.
    for (CProvince* province : held) {
        if (!onFronts.contains(province))
            AddProvince(province);
    }
}

void CTheatre::JoinAll(CProvince* province)
{
    m_allProvinces.AddTail(province);
    m_areasKnown = false;
}

void CTheatre::LeaveAll(CProvince* province)
{
    m_allProvinces.Remove(province);
    m_areasKnown = false;
}

void CTheatre::SetAll(const CList<CProvince*>& provinces)
{
    m_allProvinces = provinces;
    m_areasKnown = false;
}

void CTheatre::RebuildAreas()
{
    // The lists are kept while neither the theatre's provinces nor the global stamp has changed.
    // Both tests are needed, since an area or port can change without a province joining or
    // leaving.
    if (m_areasKnown && m_areasStamp == GetAreaAndPortStamp())
        return;
    m_areasKnown = true;
    m_areasStamp = GetAreaAndPortStamp();
    m_areas.RemoveAll();
    m_ports.RemoveAll();
    for (const auto* node = m_allProvinces.GetHead(); node; node = node->next) {
        COwnerArea* area = node->value->GetOwnerArea();
        // Many provinces share an area, so it is added only once; a province without an area adds
        // none.
        if (area && !m_areas.Contains(area))
            m_areas.AddTail(area);
        if (HasNavalBaseOfOne(*node->value))
            InsertByNavalBaseSize(m_ports, node->value);
    }
}

// The candidate behind the fronts, about the right distance from them, away
// from other countries and near its capital, scores lowest.
CProvince* CTheatre::PickHeadquartersProvince() const
{
    std::vector<CProvince*> fronts;
    ForEachFrontProvince(m_fronts, [&](CProvince& province) { fronts.push_back(&province); });
    // The measures depend on the front, so it has to be set before the first call of Measure.
    m_frontMeasures.UseFront(fronts);
    CProvince* best = nullptr;
    CFixedPoint bestScore(kNoScore);
    for (const auto* node = m_allProvinces.GetHead(); node; node = node->next) {
        CProvince* candidate = node->value;
        const CFixedPoint infrastructure = std::clamp(candidate->GetInfrastructure(), CFixedPoint(0.01f), CFixedPoint(1));
        if (!(candidate->GetTheatre() == GetID()) || candidate->IsFrontProvince(false) ||
            infrastructure < kMinHeadquartersInfrastructure)
            continue;
        // The first eligible province is the fallback, so null is returned only if none passes the
        // tests above.
        if (!best)
            best = candidate;
        const CFrontMeasure& measure = m_frontMeasures.Measure(*candidate);
        // Lower is better. A mean distance of 200 gives 50, times 4 next to the front is 200,
        // times 2 at a frontier is 400. A capital 300 away scores 150 / 3 = 50. At exactly 150 the
        // score is 0, and no factor changes it.
        CFixedPoint score(std::abs(measure.meanDistance - kHeadquartersDistance));
        if (measure.bordersFront)
            score = score * CFixedPoint(4);
        if (candidate->IsFrontier())
            score = score * CFixedPoint(2);
        const CCountry* controller = CountryOf(candidate->GetController());
        if (controller && controller->GetTrueCapital() == candidate->GetId())
            score = score / CFixedPoint(3);
        if (measure.onFront)
            score = score * CFixedPoint(100);
        // On equal scores the earlier province stays.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

CReferenceObject* CTheatre::GetHeadquarters() const
{
    // Only the id is stored and it is looked up at each call, so the result may be null.
    return LookupPersistentObject(m_headquarters);
}

bool CTheatre::IsAdjacentToTheatre(const CProvince& province) const
{
    bool adjacent = false;
    ForEachNeighbour(province, true,
                     [&](CProvince& neighbour) { adjacent = adjacent || m_allProvinces.Contains(&neighbour); });
    return adjacent;
}

int CTheatre::GetMinDistanceTo(const CTheatre& other) const
{
    int best = kNoDistance;
    // Compares each pair, so the cost is the product of both sizes: 40 provinces against 50 take
    // 2000 distances.
    for (const auto* a = m_allProvinces.GetHead(); a; a = a->next) {
        for (const auto* b = other.m_allProvinces.GetHead(); b; b = b->next)
            best = std::min(best, WholeUnits(a->value->GetDistanceTo(*b->value)));
    }
    return best;
}

int CTheatre::GetMinDistanceToProvince(const CProvince& province) const
{
    int best = kNoDistance;
    // Measures from the fronts alone; a theatre without fronts returns kNoDistance even if it
    // holds provinces.
    ForEachFrontProvince(m_fronts,
                         [&](CProvince& front) { best = std::min(best, WholeUnits(front.GetDistanceTo(province))); });
    return best;
}

int CTheatre::GetMinNavalDistanceTo(const CTheatre& other) const
{
    int best = kNoNavalDistance;
    for (const auto* area = m_areas.GetHead(); area; area = area->next) {
        // Starts from the coasts of the whole areas and aims at each province of the other's
        // areas, including those that belong to neither theatre.
        ForEachFrontProvince(area->value->GetCoastalBorders(), [&](CProvince& coast) {
            for (const auto* target = other.m_areas.GetHead(); target; target = target->next) {
                for (const auto* node = target->value->GetProvinces().GetHead(); node; node = node->next)
                    best = std::min(best, WholeUnits(coast.GetNavalDistanceTo(*node->value)));
            }
        });
    }
    return best;
}

bool CTheatre::MayTarget(const CCountryTag& enemy) const
{
    const CCountry* country = CountryOf(m_country);
    // A country that cannot be found may target no one.
    return country && country->GetStrategy().MayTarget(enemy);
}

bool CTheatre::FrontsMeet(const CTheatre& other, bool onlyTargets) const
{
    for (const auto* a = m_fronts.GetHead(); a; a = a->next) {
        // The empty test has to come first, because the ends of the border are used below. With
        // onlyTargets, each theatre judges its own enemies.
        if (a->value->IsEmpty() || (onlyTargets && !MayTarget(a->value->localEnemy)))
            continue;
        // Only the two ends are compared, so fronts that touch in the middle do not meet. A front
        // of one province has it as both ends.
        const CProvince* ends[] = {a->value->GetHeadData(), a->value->GetTailData()};
        for (const auto* b = other.m_fronts.GetHead(); b; b = b->next) {
            if (b->value->IsEmpty() || (onlyTargets && !other.MayTarget(b->value->localEnemy)))
                continue;
            for (const CProvince* end : {b->value->GetHeadData(), b->value->GetTailData()}) {
                bool meets = false;
                ForEachNeighbour(*end, true, [&](CProvince& neighbour) {
                    meets = meets || &neighbour == ends[0] || &neighbour == ends[1];
                });
                if (meets)
                    return true;
            }
        }
    }
    return false;
}

bool CTheatre::IsConnectedTo(const CTheatre& other) const
{
    // One shared area is enough, and no headquarters is needed then.
    for (const auto* node = m_areas.GetHead(); node; node = node->next) {
        if (other.m_areas.Contains(node->value))
            return true;
    }
    const auto* own = dynamic_cast<const CUnit*>(GetHeadquarters());
    const auto* theirs = dynamic_cast<const CUnit*>(other.GetHeadquarters());
    const CProvince* location = own ? own->GetLocationProvince() : nullptr;
    // The test runs from their headquarters to the place of ours, so swapping the two theatres can
    // change the answer. A missing headquarters on either side gives false.
    return theirs && location && theirs->CanReach(*location, false, false);
}

bool CTheatre::HasSelfBorderingArea() const
{
    for (const auto* node = m_areas.GetHead(); node; node = node->next) {
        // An area can be recorded as its own neighbour, and that is what is looked for here.
        if (node->value->GetNeighbourCount(node->value) > 0)
            return true;
    }
    return false;
}

COwnerArea* CTheatre::GetLargestArea() const
{
    COwnerArea* largest = nullptr;
    for (const auto* node = m_areas.GetHead(); node; node = node->next) {
        // The first of equally large areas wins, and an area of size 0 is not chosen, so the
        // result can be null.
        if (node->value->GetSize() > (largest ? largest->GetSize() : 0))
            largest = node->value;
    }
    return largest;
}

CList<CAreaBorder*> CTheatre::GetTargetFronts() const
{
    CList<CAreaBorder*> fronts;
    CList<CCountryTag> enemies;
    for (const auto* node = m_fronts.GetHead(); node; node = node->next) {
        const CCountryTag& enemy = node->value->localEnemy;
        // Keeps the first front for each enemy: fronts against A, B and A again give the first
        // two. The theatre still owns the borders returned.
        if (MayTarget(enemy) && !enemies.Contains(enemy)) {
            enemies.AddTail(enemy);
            fronts.AddTail(node->value);
        }
    }
    return fronts;
}

// Counts, for the theatre each of the owner's provinces records, how often
// the area's neighbours touch it; the lowest id wins a tie.
bool CTheatre::IsMainTheatreFacing(const COwnerArea& area) const
{
    std::map<std::pair<unsigned int, unsigned int>, int> counts;
    for (const auto* record = area.GetNeighbours().GetHead(); record; record = record->next) {
        for (const auto* node = record->value.area->GetProvinces().GetHead(); node; node = node->next) {
            ForEachNeighbour(*node->value, true, [&](CProvince& neighbour) {
                // Each contact counts, so a province touched by three of theirs adds 3. Provinces
                // that record a different theatre are counted as well, since the theatres compete
                // here.
                if (neighbour.IsLand() && neighbour.GetController() == m_country)
                    ++counts[{neighbour.GetTheatre().type, neighbour.GetTheatre().number}];
            });
        }
    }
    std::pair<unsigned int, unsigned int> main{0, 0};
    int best = 0;
    for (const auto& [id, count] : counts) {
        // The map runs from the lowest id up and only a higher count replaces the leader, which
        // settles ties.
        if (count > best) {
            best = count;
            main = id;
        }
    }
    // Without any contact best stays 0 and no theatre is the main one.
    return best > 0 && main.first == GetID().type && main.second == GetID().number;
}
