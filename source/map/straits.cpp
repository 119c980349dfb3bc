/*
 * Decides whether a country may move by sea between two provinces. IsSeaConnectionOpen moves both
 * ends from port to sea and asks CheckStraits in each direction. CheckStraits turns the regions
 * into passages, and IsPassageOpen asks the passage province, whose IsPassageBlockedFor looks at
 * who controls the blocker. Nothing is cached, so a change of controller counts at the next call.
 */
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/straits.h"

// The sea passages that the controller of a blocker province may close, and
// the rule that ties the inner seas to them.

namespace
{

// The map defines: each passage is followed by its blocker.
enum EPassage
{
    kSuez = 0,
    kPanama = 2,
    kBaltic = 4,
    kBlackSea = 6,
    kGibraltar = 8,
};

// IsPassageBlockedFor stops at the first match, so this order decides if two passages name the
// same province.
constexpr EPassage kPassageOrder[] = {kPanama, kSuez, kBaltic, kBlackSea, kGibraltar};

const char kMediterranean[] = "mediterranean_region";
const char kBlackSeaRegion[] = "black_sea_region";
const char kBalticRegion[] = "baltic_sea_region";

bool IsRegion(const CRegion* region, const char* name)
{
    // Regions are compared by address, so a null region or a missing map matches no name.
    const CMap* map = GetMap();
    return region && map && map->GetRegionByName(name) == region;
}

// A passage whose define is 0 or names no province counts as closed.
bool IsPassageOpen(EPassage passage, const CCountryTag& tag)
{
    const int id = GetDefines()->GetMap(passage);
    const CProvince* province = id != 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    return province && !province->IsPassageBlockedFor(tag);
}

bool CanLeaveMediterranean(const CCountryTag& tag)
{
    return IsPassageOpen(kGibraltar, tag) || IsPassageOpen(kSuez, tag);
}

// A land province with a port stands for the sea zone it opens onto.
const CProvince* SeaSideOf(const CProvince* province)
{
    const CGameState& state = GetCurrentGameState();
    while (province && province->IsLand() && province->GetPort())
        province = state.GetProvince(province->GetTemplate()->GetNavalBaseSeaZone());
    return province;
}

} // namespace

bool CProvince::IsPassageBlockedFor(const CCountryTag& tag) const
{
    const CDefines& defines = *GetDefines();
    for (EPassage passage : kPassageOrder) {
        // An unset define is skipped first, so that it cannot match a province by the id 0.
        if (defines.GetMap(passage) == 0 || defines.GetMap(passage) != m_id)
            continue;
        const CProvince* blocker = GetCurrentGameState().GetProvince(defines.GetMap(passage + 1));
        const CCountry* holder =
            blocker ? GetCurrentGameState().GetCountryByIndex(blocker->GetController().GetIndex()) : nullptr;
        // The passage is closed only if the blocker has a controller who is an enemy of the tag;
        // without a blocker or holder it stays open.
        return holder && !blocker->GetController().IsNull() && holder->IsEnemy(tag);
    }
    return false;
}

// Judges the way out of this province's region only. Going from some other region into the Baltic
// falls through to true here, and the reverse call tests the passage.
bool CProvince::CheckStraits(const CCountryTag& tag, const CProvince& to) const
{
    const CRegion* from = GetFirstRegion();
    const CRegion* into = to.GetFirstRegion();
    if (from == into)
        return true;
    if (IsRegion(from, kBlackSeaRegion)) {
        if (!IsPassageOpen(kBlackSea, tag))
            return false;
        return !IsRegion(into, kMediterranean) || CanLeaveMediterranean(tag);
    }
    if (IsRegion(from, kBalticRegion))
        return IsPassageOpen(kBaltic, tag);
    if (IsRegion(from, kMediterranean))
        return IsRegion(into, kBlackSeaRegion) ? IsPassageOpen(kBlackSea, tag) : CanLeaveMediterranean(tag);
    return true;
}

bool CProvince::IsSeaConnectionOpen(const CCountryTag& tag, const CProvince& other) const
{
    const CProvince* here = SeaSideOf(this);
    const CProvince* there = SeaSideOf(&other);
    if (!here || !there || here->IsLand() || there->IsLand())
        return false;
    // Both directions are needed, because CheckStraits looks mainly at the region being left.
    return here->CheckStraits(tag, *there) && there->CheckStraits(tag, *here);
}

void LogUnknownPassageDefines(const CMap& map)
{
    for (EPassage passage : kPassageOrder) {
        // Adding 0 turns the enum into an int, so that both list elements have one type;
        // kGibraltar gives slots 8 and 9.
        for (int slot : {passage + 0, passage + 1}) {
            const int id = GetDefines()->GetMap(slot);
            if (id != 0 && !map.GetProvince(id))
                CLogStream(__FILE__, __LINE__, LOG_ERROR)
                    << "The map define " << slot << " names province " << id << ", which the map does not have\n";
        }
    }
}
