/*
 * Turns a province's state, as the view country sees it, into packed ARGB colours.
 * GetMapModeColors first reduces the view country's intel to a level and a brightness, then hands
 * the province to the code for one mode, which yields a primary and a secondary colour, or nothing
 * where the old colours are to stay. FillOwnerAreaColors instead walks a country's areas and
 * passes provinces to a callback, so it has to run after the mode 8 grey or that grey would cover
 * it. GetAirOrderRangeColor stands apart and ignores intel. The colours are only returned or
 * passed on; storing them is up to the caller.
 */
#include "source/render/mapmodecolors.h"

#include <algorithm>
#include <cstdint>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/goodspool.h"
#include "source/map/area.h"
#include "source/map/building.h"
#include "source/map/continent.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/region.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/airorder.h"
#include "source/units/unit.h"

namespace
{

// The alpha byte is 0x66 as well, unlike the colours from Grey, which are given full alpha.
constexpr std::uint32_t kOwnNonCoreColor = 0x66666666;
// From this level on a province is drawn at full brightness; exactly at it mode 9 only counts
// armies, above it their strength is weighed.
constexpr int kUnitsIntel = 2;
constexpr int kSupplyIntel = 6;
constexpr int kSupplyDetailIntel = 8;

std::uint32_t Argb(float r, float g, float b, float a = 1.0f)
{
    return CColor(r, g, b, a).ToARGB();
}

std::uint32_t Grey(float value)
{
    return Argb(value, value, value);
}

CProvinceColors Both(std::uint32_t color)
{
    return {color, color};
}

// Fixed point in thousandths as a plain number.
float Value(CFixedPoint value)
{
    return static_cast<float>(value.GetRaw()) / 1000.0f;
}

// Alpha is left unscaled, so a low brightness darkens the colour without making it more
// transparent.
std::uint32_t Scaled(const CColor& color, float brightness)
{
    return Argb(color.GetRed() * brightness, color.GetGreen() * brightness, color.GetBlue() * brightness,
                color.GetAlpha());
}

// What one province offers every mode: the view country's intel level in it
// and the brightness that level gives.
struct CSight
{
    int intel;
    float brightness;
};

CSight GetSight(const CProvince& province, const CCountryTag& viewTag)
{
    const int intel = province.GetIntelLevel(viewTag);
    // Levels 0 and 1 give half brightness, level 2 and up full brightness.
    return {intel, intel >= kUnitsIntel ? 1.0f : 0.5f};
}

bool InSameValidFaction(const CCountry& a, const CCountry& b)
{
    // The leading null test keeps two countries without a faction from matching each other, and
    // guards the IsValid call.
    return a.GetFaction() && a.GetFaction() == b.GetFaction() && a.GetFaction()->IsValid();
}

CProvinceColors TerrainColors(const CProvince& province, const CSight& sight)
{
    if (province.GetOwner().IsNull())
        return Both(kNoOwnerColor);
    return Both(Argb(sight.brightness, sight.brightness, 0.0f));
}

CProvinceColors CountryColors(const CProvince& province, float brightness)
{
    const CCountry* owner = province.GetOwner().GetCountry();
    if (!owner)
        return Both(kNoOwnerColor);
    // Both colours start as the owner's; the secondary changes only when a controller exists and
    // is another country.
    CProvinceColors colors = Both(Scaled(owner->GetColor(0), brightness));
    const CCountry* controller = province.GetController().GetCountry();
    if (controller && controller != owner)
        colors.secondary = Scaled(controller->GetColor(0), brightness);
    return colors;
}

// The first relation of the owner to the view country that holds.
std::uint32_t RelationColor(const CCountry& owner, const CCountry& view)
{
    // The order of the tests is the priority: an owner that is both in the view country's faction
    // and allied to it gets the faction colour. The relation may be null, in which case only the
    // faction test can still hold before the grey.
    const CDiplomacyStatus* relation = owner.GetRelation(view.GetCountryTag());
    if (relation && relation->IsFightingWarTogether())
        return Argb(0.0f, 0.8f, 0.9f);
    if (relation && relation->HasVassalRelation())
        return Argb(0.0f, 0.7f, 0.0f);
    if (InSameValidFaction(owner, view))
        return Argb(0.0f, 0.9f, 0.7f);
    if (relation && relation->HasAlliance())
        return Argb(0.0f, 0.7f, 0.7f);
    if (relation && relation->HasWar())
        return Argb(0.7f, 0.0f, 0.0f);
    return Grey(0.5f);
}

CProvinceColors DiplomacyColors(const CProvince& province, const CCountryTag& viewTag)
{
    CProvinceColors colors = Both(Grey(0.5f));
    const CCountry* owner = province.GetOwner().GetCountry();
    const CCountry* view = viewTag.GetCountry();
    // Testing the owner for null first keeps an ownerless province from matching a view tag that
    // has no country.
    if (owner && owner == view)
    {
        colors.primary = Argb(0.0f, 0.9f, 0.0f);
        if (!province.IsCore(viewTag))
            colors.secondary = kOwnNonCoreColor;
    }
    else if (owner && view)
    {
        colors = Both(RelationColor(*owner, *view));
    }
    // Runs after both branches, so a core of the view country shows green as its secondary colour
    // whoever owns it. An own core is green twice, an own non-core is green with kOwnNonCoreColor,
    // and a core owned by a country merely at war with the view country is red with green.
    if (province.IsCore(viewTag))
        colors.secondary = Argb(0.0f, 0.9f, 0.0f);
    return colors;
}

CProvinceColors AreaColors(const CProvince& province, const CMapModeView& view, const CSight& sight)
{
    const float b = sight.brightness;
    // With the switch on, a province without a continent goes straight to the grey; its region is
    // not tried.
    if (view.continents)
    {
        if (const CContinent* continent = province.GetContinent())
            return Both(Scaled(continent->GetColor(), b));
    }
    else if (const CRegion* region = province.GetFirstRegion())
    {
        return Both(Scaled(region->GetColor(), b));
    }
    return Both(Grey(0.5f * b));
}

// The infrastructure the province's modifiers carry, in thousandths, within
// 10 and 1000.
std::int64_t GetInfrastructureCapacity(const CProvince& province)
{
    const std::int64_t total = province.GetModifierTotal(kModifierInfrastructure).GetRaw();
    const std::int64_t local = province.GetModifierTotal(kModifierLocalInfrastructure).GetRaw();
    const std::int64_t global = province.GetModifierTotal(kModifierGlobalInfrastructure).GetRaw();
    // The local and global values are thousandths added to a factor of one: total 500, local 100
    // and global 200 give 500 * 1300 / 1000 = 650. The division drops the remainder, and the clamp
    // comes last.
    return std::clamp<std::int64_t>(total * (1000 + local + global) / 1000, 10, 1000);
}

// The tests depend on their order, the first that holds deciding. Supplies 5 with metal 3 give
// green; supplies 2 with metal 5 and neither fuel nor money give red; supplies 3 with no metal
// give teal.
std::uint32_t SupplyDetailColor(const CProvince& province, float b)
{
    const float s0 = Value(province.GetPool().Get(kGoodsSupplies));
    const float s1 = Value(province.GetPool().Get(kGoodsFuel));
    const float s2 = Value(province.GetPool().Get(kGoodsMoney));
    const float s4 = Value(province.GetPool().Get(kGoodsMetal));
    const float g0 = 0.4f * b;
    if (s4 <= s0 && s4 > 0.0f)
        return Argb(g0, 0.8f * b, g0);
    if (s4 > s0 && s4 > 0.0f && s1 <= 0.0f && s2 == 0.0f)
        return Argb(0.6f * b, g0, g0);
    if (s0 > 0.0f && s4 == 0.0f)
        return Argb(g0, 0.6f * b, 0.6f * b);
    if (s0 <= 0.0f && s2 <= 0.0f && s1 <= 0.0f)
        return Grey(g0);
    // Metal above zero here means that it exceeds the supplies and that there is fuel or a
    // non-zero money value, since the earlier tests took the other cases. The brighter yellow
    // marks a capacity below the base.
    if (s4 > 0.0f)
    {
        const bool below = GetInfrastructureCapacity(province) < province.GetInfrastructureBase();
        return below ? Argb(0.8f * b, 0.8f * b, g0) : Argb(0.5f * b, 0.5f * b, g0);
    }
    return Grey(g0);
}

CProvinceColors SupplyColors(const CProvince& province, const CSight& sight)
{
    const float b = sight.brightness;
    const float g0 = 0.4f * b;
    if (sight.intel < kSupplyIntel)
        return Both(Grey(g0));
    // Levels 6 and 7 get one green whatever the pool holds; the pool is read only from level 8.
    if (sight.intel < kSupplyDetailIntel)
        return Both(Argb(g0, 0.8f * b, g0));
    const std::uint32_t color = SupplyDetailColor(province, b);
    const float s4 = Value(province.GetPool().Get(kGoodsMetal));
    // The secondary colour turns red when the infrastructure value is smaller than the metal
    // amount, for example 0.5 against 2; otherwise it repeats the primary.
    const bool short_ = Value(province.GetInfrastructure()) < s4;
    return {color, short_ ? Argb(0.7f * b, g0, g0) : color};
}

// A lower bound with the red and green it selects; blue is zero for every step.
struct CThreshold
{
    float from;
    float r;
    float g;
};

// Must stay sorted from the highest bound down, because the lookup stops at the first bound the
// value reaches.
constexpr CThreshold kInfrastructureSteps[] = {
    {10, 0.0f, 1.0f}, {9, 0.0f, 0.9f}, {8, 0.0f, 0.7f}, {7, 0.2f, 0.6f}, {6, 0.6f, 0.6f},
    {5, 1.0f, 1.0f},  {4, 1.0f, 0.6f}, {3, 1.0f, 0.3f}, {2, 0.8f, 0.0f}, {1, 0.4f, 0.0f},
};

CProvinceColors InfrastructureColors(const CProvince& province, const CSight& sight)
{
    if (sight.intel <= 0)
        return Both(Grey(0.0f));
    // Scales thousandths to tenths of the full value: raw 730 becomes 7.3, which first reaches the
    // bound 7 and gives red 0.2, green 0.6. Values under 1 match no step and end black, just like
    // a province without intel.
    const float v = 10.0f * static_cast<float>(province.GetModifierTotal(kModifierInfrastructure).GetRaw()) / 1000.0f;
    for (const CThreshold& step : kInfrastructureSteps)
    {
        if (v >= step.from)
            return Both(Argb(step.r, step.g, 0.0f));
    }
    return Both(Grey(0.0f));
}

CProvinceColors IntelColors(const CSight& sight)
{
    if (sight.intel <= 0)
        return Both(Argb(0.3f, 0.0f, 0.0f));
    if (sight.intel == 1)
        return Both(Argb(0.2f, 0.3f, 0.0f));
    // Level 2 gives a green of about 0.42 and level 7 about 0.98; from level 8 the sum passes 1
    // and is capped.
    return Both(Argb(0.2f, std::min(static_cast<float>(sight.intel) / 9.0f + 0.2f, 1.0f), 0.2f));
}

int GetIndustryLevel(const CProvince& province)
{
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    const CProvinceBuilding* entry = industry ? province.GetProvinceBuilding(industry) : nullptr;
    // A missing building type and a province without that building both count as level 0, and so
    // does a size below one, as the fraction is cut off.
    return entry ? entry->GetSize().GetTruncated() : 0;
}

CProvinceColors IndustryColors(const CProvince& province, const CCountryTag& viewTag, const CSight& sight)
{
    const float b = sight.brightness;
    const int level = GetIndustryLevel(province);
    const CCountry* owner = province.GetOwner().GetCountry();
    const CCountry* view = viewTag.GetCountry();
    if (level <= 0 || !owner || !view)
        return Both(Grey(0.9f * b));
    const float f = std::min(static_cast<float>(level / 15) * 0.3f + 0.7f, 1.0f);
    // Enmity is tested before the faction, so an enemy owner is red even if it shares the view
    // country's faction.
    if (view->IsEnemy(owner->GetCountryTag()))
        return Both(Argb(f * b, 0.3f * b, 0.3f * b));
    if (owner == view || InSameValidFaction(*owner, *view))
        return Both(Argb(0.3f * b, f * b, 0.3f * b));
    return Both(Argb(f * b, f * b, 0.3f * b));
}

// What the view country makes of the province's land units: their count at
// the units level, their strength weighed by what it sees above it.
float GetPerceivedStrength(const CProvince& province, int intel)
{
    float total = 0.0f;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
    {
        const CUnit* unit = node->value;
        if (!unit->IsArmy())
            continue;
        // Exactly at this level each army adds 1 whatever its strength. Lower levels don't get
        // here, since StrengthColors calls this only from kUnitsIntel up.
        if (intel == kUnitsIntel)
        {
            total += 1.0f;
            continue;
        }
        const float strength = Value(unit->GetStrength());
        // Up to level 5 the real organisation is not used; a figure derived from the unit's number
        // takes its place and stays the same between calls. Number 100 gives 100 % 37 + 15 = 41.
        const float organisation = intel > 5 ? Value(unit->GetAverageOrganisation())
                                             : static_cast<float>(unit->GetID().number % 37 + 15);
        // Experience counts only from level 8. There strength 80, organisation 50 and experience
        // 0.2 add 80 * 0.01 * 50 * 1.2 = 48.
        const float experience = intel > 7 ? 1.0f + Value(unit->GetAverageExperience()) : 1.0f;
        total += strength * 0.01f * organisation * experience;
    }
    return total;
}

std::optional<CProvinceColors> StrengthColors(const CProvince& province, const CCountryTag& viewTag,
                                              const CSight& sight)
{
    if (!province.IsLand())
        return std::nullopt;
    const float b = sight.brightness;
    // Too little intel yields zero, so unseen armies look the same as no armies.
    const float strength = sight.intel >= kUnitsIntel ? GetPerceivedStrength(province, sight.intel) : 0.0f;
    const CCountry* view = viewTag.GetCountry();
    if (strength <= 0.0f || !view)
        return Both(Grey(0.5f * b));
    // Maps strength to 0.5 up to 1: 250 gives 0.75, and everything from 500 up gives 1.
    const float t = std::min(strength, 500.0f) / 500.0f * 0.5f + 0.5f;
    const CCountryTag& owner = province.GetOwner();
    if (view->IsFriend(owner, false))
        return Both(Argb(0.3f * b, t * b, 0.3f * b));
    if (view->IsEnemy(owner))
        return Both(Argb(t * b, 0.3f * b, 0.3f * b));
    return Both(Argb(0.3f * b, 0.3f * b, t * b));
}

CProvinceColors CapacityColors(const CProvince& province, const CSight& sight)
{
    const float b = sight.brightness;
    const CFixedPoint total = province.GetModifierTotal(kModifierIc);
    if (total.GetRaw() <= 0)
        return Both(Grey(0.9f * b));
    // Without intel a fixed 0.5 shows that there is capacity but not how much. Otherwise 5 gives
    // 0.75, and 10 or more gives 1.
    const float h = sight.intel == 0 ? 0.5f : std::min(Value(total) / 10.0f * 0.5f + 0.5f, 1.0f);
    return Both(Argb(0.3f * b, h * b, 0.3f * b));
}

CProvinceColors WeatherColors(const CProvince& province, const CSight& sight, bool weatherShown)
{
    if (province.GetOwner().IsNull())
        return Both(kNoOwnerColor);
    const float b = sight.brightness;
    const float frozen = Value(province.GetWeather().GetFrozen());
    // Frost raises the blue part, turning yellow towards white; it is not dimmed by the
    // brightness, and stays zero when weather is not shown.
    return Both(Argb(b, b, frozen > 0.0f && weatherShown ? frozen : 0.0f));
}

CProvinceColors RevoltColors(const CProvince& province, const CCountryTag& viewTag, const CSight& sight)
{
    const float b = sight.brightness;
    // The controller sees the risk at any intel level; others need at least level 3.
    if (province.GetController() != viewTag && sight.intel <= 2)
        return Both(Grey(0.9f * b));
    const float risk = Value(province.GetRevoltRisk());
    if (risk <= 0.0f)
        return Both(Argb(0.3f, 0.9f, 0.3f));
    // A risk of 7.5 gives 0.85, and 15 or more gives 1.
    const float r = std::min(risk / 15.0f * 0.3f + 0.7f, 1.0f);
    return Both(Argb(r * b, 0.3f * b, 0.3f * b));
}

std::optional<CProvinceColors> SelectionColors(const CProvince& province, const CMapModeView& view)
{
    // An empty test means nothing is selected, and calling an empty std::function would throw.
    if (!view.selectionAccepts)
        return std::nullopt;
    return Both(view.selectionAccepts(province) ? Argb(0.5f, 0.9f, 0.5f) : Grey(0.5f));
}

int GetAreaGroupSize(const CAreaGroup& group)
{
    // Adds up the sizes of the areas, not their number, so a group holding one area can still
    // exceed 1.
    int total = 0;
    for (const auto* node = group.GetHead(); node; node = node->next)
        total += node->value->GetSize();
    return total;
}

// Two owner areas are linked where they border each other.
bool AreAreasLinked(const COwnerArea& a, const COwnerArea& b)
{
    return a.GetNeighbourCount(&b) > 0;
}

} // namespace

std::optional<CProvinceColors> GetMapModeColors(int mode, const CProvince& province, const CMapModeView& view)
{
    const CSight sight = GetSight(province, view.viewTag);
    switch (mode)
    {
    case 0:
        return TerrainColors(province, sight);
    case 1:
        return CountryColors(province, sight.brightness);
    case 2:
        return DiplomacyColors(province, view.viewTag);
    case 3:
        return AreaColors(province, view, sight);
    case 4:
        return SupplyColors(province, sight);
    case 5:
        return InfrastructureColors(province, sight);
    case 6:
        return IntelColors(sight);
    case 7:
        return IndustryColors(province, view.viewTag, sight);
    case 8:
        return Both(Grey(0.5f * sight.brightness));
    case 9:
        return StrengthColors(province, view.viewTag, sight);
    case 10:
        return CapacityColors(province, sight);
    case 11:
        // Frost depends on the mode the map is in, not on the mode being filled, so filling mode
        // 11 from another mode leaves it out.
        return WeatherColors(province, sight, view.mapMode == 11);
    case 12:
        return RevoltColors(province, view.viewTag, sight);
    case 13:
        return SelectionColors(province, view);
    default:
        return std::nullopt;
    }
}

CProvinceColors GetPoliticalColors(const CProvince& province)
{
    // Full brightness is passed directly, so intel plays no part.
    return CountryColors(province, 1.0f);
}

// Each foreign area of a linked group is tried once per area of the view
// country.
void FillOwnerAreaColors(const CCountry& viewCountry, const std::vector<CColor>& areaColors,
                         const std::function<void(CProvince&, std::uint32_t)>& paint)
{
    const CCountryTag& viewTag = viewCountry.GetCountryTag();
    int number = 0;
    for (const auto* areaNode = viewCountry.GetOwnerAreas().GetHead(); areaNode; areaNode = areaNode->next)
    {
        const COwnerArea* area = areaNode->value;
        // Areas beyond the end of the colour list are painted grey, which also keeps the index
        // below within the list.
        const bool listed = number < static_cast<int>(areaColors.size());
        // Reads number by reference, so linked neighbours painted later in the same pass take the
        // colour of the current area, each province dimmed by its own intel.
        const auto paintArea = [&](const COwnerArea& painted) {
            for (const auto* node = painted.GetProvinces().GetHead(); node; node = node->next)
            {
                CProvince* province = node->value;
                const float b = GetSight(*province, viewTag).brightness;
                paint(*province, listed ? Scaled(areaColors[number], b) : Grey(0.5f * b));
            }
        };
        paintArea(*area);
        // Starts empty for each area of the view country, so a foreign area linked to two of them
        // is painted twice and keeps the later colour.
        std::vector<const COwnerArea*> tried;
        for (const auto* neighbourNode = area->GetNeighbours().GetHead(); neighbourNode;
             neighbourNode = neighbourNode->next)
        {
            const CAreaNeighbour& neighbour = neighbourNode->value;
            const CAreaGroup* group = neighbour.area ? neighbour.area->GetGroup() : nullptr;
            if (!group || GetAreaGroupSize(*group) <= 1)
                continue;
            for (const auto* memberNode = group->GetHead(); memberNode; memberNode = memberNode->next)
            {
                const COwnerArea* member = memberNode->value;
                // Several neighbours may belong to one group, whose members would otherwise be
                // walked and painted again for each of them.
                if (member->GetController() == viewTag ||
                    std::find(tried.begin(), tried.end(), member) != tried.end())
                    continue;
                // Recorded before the link test, so a member that fails it is not tested again for
                // this area.
                tried.push_back(member);
                if (AreAreasLinked(*member, *area))
                    paintArea(*member);
            }
        }
        ++number;
    }
}

// Targets out of range stand out in pure red; what the order reaches is
// brightened.
std::uint32_t GetAirOrderRangeColor(const CProvince& province, const CUnit& unit, const CAirOrder& order)
{
    static const CColor kGrey(0.4f, 0.4f, 0.4f, 1.0f);
    static const CColor kHostile(0.7f, 0.4f, 0.4f, 1.0f);
    static const CColor kOwn(0.4f, 0.7f, 0.4f, 1.0f);
    static const CColor kTarget(0.5f, 0.8f, 0.8f, 1.0f);
    static const CColor kClear(0.0f, 0.0f, 0.0f, 0.0f);
    static const CColor kUnreachable(1.0f, 0.0f, 0.0f, 1.0f);
    const bool reachable = order.IsInRange(province);
    // Targets are handled before the range test clears the rest, so a target out of range stays
    // visible.
    if (order.HoldsTarget(&province))
        return (reachable ? kTarget : kUnreachable).ToARGB();
    if (!reachable)
        return kClear.ToARGB();
    const CCountry* owner = unit.GetOwnerCountry();
    // The relation is that of the unit's owner to the province's controller; if it is missing, a
    // province not controlled by that owner is grey.
    const CDiplomacyStatus* relation = owner ? owner->GetRelation(province.GetController()) : nullptr;
    const CColor& base = province.GetController() == unit.GetOwner() ? kOwn
                         : relation && relation->HasWar()           ? kHostile
                                                                    : kGrey;
    // The largest base component is 0.8 in kTarget, which has already returned; here it is 0.7, so
    // adding 0.2 stays below 1. The own colour becomes 0.6, 0.9, 0.6.
    return CColor(base.GetRed() + 0.2f, base.GetGreen() + 0.2f, base.GetBlue() + 0.2f, base.GetAlpha()).ToARGB();
}
