/*
 * Builds the hover text of a province as one string: a movement hint for a selected army, the name
 * and owner, a part chosen by the current map mode, and the distance from base for a selected
 * fleet or air unit. GetTooltip runs these steps in order and hands the map mode to
 * GetMapModeText, which picks a helper and passes on the player's intelligence level where the
 * text depends on it. The map mode parts bring their own leading line break or are empty, so they
 * join without separators. The revolt tooltip and the jump from a message to a battle are separate
 * entry points.
 */
#include "source/map/province.h"

#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "source/app/kovidler.h"
#include "source/combat/combat.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/selection.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/continent.h"
#include "source/map/rebeltype.h"
#include "source/map/region.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "source/map/weatherfront.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdefinition.h"
#include "source/units/strengthshare.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// These numbers are matched against the mode the interface reports, so they must agree with it. 9
// has no entry here and falls to the default case, which gives empty text.
enum EMapMode
{
    kMapModeTerrain = 0,
    kMapModePolitical = 1,
    kMapModeDiplomatic = 2,
    kMapModeRegions = 3,
    kMapModeSupply = 4,
    kMapModeInfrastructure = 5,
    kMapModeIntelligence = 6,
    kMapModePoints = 7,
    kMapModeTheatres = 8,
    kMapModeResources = 10,
    kMapModeWeather = 11,
};

// The intelligence the supply lines need: the connection above 5, the
// stocks above 8.
constexpr int kSupplyConnectionIntel = 5;
// Both limits are tested with a strict greater-than: the connection lines start at level 6 and the
// stock lines at level 9, the last level GetIntelLevelText has a key for.
constexpr int kSupplyStockIntel = 8;
constexpr int kGoodsDecimals = 2;

CString Localised(const char* key)
{
    // File and line are taken here, so each lookup through this helper reports this one place and
    // not its caller.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Number(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

// "\n" and the label, ": " and the value.
CString LabelLine(const char* key, const CString& value)
{
    return "\n" + Localised(key) + ": " + value;
}

// The unit of the first selected object; null when that is no unit.
const CUnit* GetFirstSelectedUnit()
{
    const CSelection* selection = GetInterfaceSelection();
    // dynamic_cast passes null through, so callers need a single null check for a null first
    // object and for one that is no unit.
    return selection ? dynamic_cast<const CUnit*>(selection->GetFirst()) : nullptr;
}

// Why the army may not, or should not, go into the province; null when
// nothing speaks against it.
const char* GetMovementHintKey(const CProvince& province, const CArmy& army)
{
    // Without a controlling country the province counts as not hostile, which rules out the hints
    // on shattering, supplies and fuel.
    const CCountry* controller = CountryOf(province.GetController());
    const bool hostile = controller && controller->IsEnemy(army.GetOwner());
    const CFixedPoint none;
    // The tests run in order of precedence and the first that holds is the one hint shown, so
    // moving a test changes which reason the player reads. Stay rights matter on land only.
    if (province.IsLand() && !army.MayStayIn(&province))
        return "UTM_NO_ACCESS";
    if (army.IsInCombat() && !army.CanRetreatInto(province))
        return "UTM_NOT_LEGAL_RETREAT";
    if (hostile && GetStrengthShare(army) < army.GetShatterThreshold())
        return "UTM_MAY_SHATTER";
    // Consumption is tested along with the stock, so an army that uses no supplies gets no warning
    // about having none. The fuel test below does the same.
    if (!army.IsOnTransport() && hostile && army.GetSupplies() == none && army.GetSupplyConsumption() > none)
        return "UTM_LACK_OF_SUPPLIES";
    // This one applies in friendly provinces too, and it hides a fuel shortage that holds at the
    // same time.
    if (!army.CanFight())
        return "UTM_TOO_WEAK_TO_FIGHT";
    if (army.GetFuelConsumption() > none && hostile && army.GetFuel() == none)
        return "UTM_LACK_OF_FUEL";
    return nullptr;
}

// The local player's standing towards the country, the first that holds.
const char* GetRelationKey(const CCountryTag& player, const CCountryTag& other)
{
    const CCountry* country = CountryOf(player);
    const CDiplomacyStatus* relation = country ? country->GetRelation(other) : nullptr;
    if (!relation)
        return "NEUTRAL";
    // Several of these can hold at once and the order decides: a vassal that fights a war beside
    // the player reads as a war ally, not as a vassal.
    if (relation->HasWar())
        return "ATWARWITHUS";
    if (relation->IsFightingWarTogether())
        return "OURWARALLY";
    if (relation->IsVassal())
        return "OURVASSAL";
    if (relation->IsOverlord())
        return "LEADVASSALWE";
    if (relation->HasAlliance())
        return "ALLIEDWITHTHEM";
    if (relation->IsGuaranting())
        return "WEGUARANTEED";
    return relation->IsGuaranteed() ? "THEYGUARANTING" : "NEUTRAL";
}

// Empty for none, id 0.
CString GetProvinceName(int id)
{
    const CProvince* province = id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    return NameOrEmpty(province);
}

// The distance from the base of a fleet or air unit, by sea for a fleet,
// and the unit's range; nothing without a base.
CString GetBaseDistanceText(const CProvince& province, const CUnit& unit)
{
    const CProvince* base = unit.GetBase() ? unit.GetBase()->GetProvince() : nullptr;
    if (!base)
        return CString();
    const CFixedPoint distance = unit.IsNavy() ? base->GetNavalDistanceTo(province) : base->GetDistanceTo(province);
    const CFixedPoint range = unit.GetStatistics().GetStatistic(kStatRange);
    // Both figures are shown without decimals: a distance of 120 and a range of 400 read "120km
    // (400km)". The text does not say whether the province is in range.
    return "\n" + Number(distance, 0) + "km (" + Number(range, 0) + "km)";
}

} // namespace

CString CProvince::GetTooltip() const
{
    // GetMapModeText uses the interface without a check of its own and relies on this return.
    if (!m_interface)
        return CString();
    CString text;
    const CUnit* unit = GetFirstSelectedUnit();
    if (unit && unit->IsArmy()) {
        // The downcast is unchecked and holds only because IsArmy was tested just before.
        if (const char* key = GetMovementHintKey(*this, static_cast<const CArmy&>(*unit)))
            text += "\n" + Localised(key);
    }
    text += GetName();
    if (!m_owner.IsNull())
        text += " (" + m_owner.GetName() + ")";
    text += GetMapModeText(m_interface->GetMapMode());
    if (unit && (unit->IsNavy() || unit->IsAir()))
        text += GetBaseDistanceText(*this, *unit);
    return text;
}

CString CProvince::GetMapModeText(int mapMode) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const int intel = GetIntelLevel(player);
    switch (mapMode) {
    case kMapModeTerrain:
        // The ownership line is empty at sea, so a sea province shows just its terrain here.
        return GetOwnershipLine() + (GetTerrain() ? "\n" + GetTerrain()->GetLocalisedName() : CString());
    case kMapModePolitical:
        return GetOwnershipLine();
    case kMapModeDiplomatic:
        if (!IsLand() || m_owner.IsNull())
            return CString();
        return "\n " + m_owner.GetName() + ": " + Localised(GetRelationKey(player, m_owner));
    case kMapModeRegions:
        return m_interface->IsRegionTextSuppressed() ? CString() : GetRegionsText();
    case kMapModeSupply:
        return GetSupplyText(intel);
    case kMapModeInfrastructure:
        // The modifier total is a fraction, so 0.5 is shown as 50 percent. At level 0 the figure
        // is withheld.
        return intel >= 1 ? "\n" + Number(GetModifierTotal(kModifierInfrastructure) * CFixedPoint(100), 2) + "%"
                          : CString();
    case kMapModeIntelligence:
        return !player.IsNull() && player.IsReal() ? "\n" + GetIntelLevelText(intel) : CString();
    case kMapModePoints:
        return "\nPoints: " + CString::FromInt(m_points);
    case kMapModeTheatres:
        return GetTheatreText();
    case kMapModeResources:
        return intel >= 1 ? GetResourcesText() : CString();
    case kMapModeWeather:
        return "\n" + m_weather.GetTooltip() + (m_weatherFront ? m_weatherFront->GetTooltip() : CString());
    default:
        return CString();
    }
}

// Land only: the owner and, when another country holds it, the controller.
CString CProvince::GetOwnershipLine() const
{
    if (!IsLand())
        return CString();
    CString names = m_owner.GetName();
    if (!(m_controller == m_owner))
        names += ", " + m_controller.GetName();
    return "\n(" + names + ")";
}

CString CProvince::GetRegionsText() const
{
    CString text;
    for (const auto* node = m_regions.GetHead(); node; node = node->next)
        text += "\n - " + node->value->GetName();
    if (m_continent)
        text += "\n" + m_continent->GetLocalisedName();
    return text;
}

CString CProvince::GetSupplyText(int intel) const
{
    // Sea provinces show convoys whatever the intelligence level, since the list holds the
    // player's own convoys only.
    if (!IsLand())
        return GetConvoysText();
    CString text;
    if (intel > kSupplyConnectionIntel) {
        text += LabelLine("LOGTT_1", GetProvinceName(m_capitalConnection));
        text += LabelLine("LOGTT_2", CString::FromInt(m_logisticsValue));
    }
    if (intel > kSupplyStockIntel) {
        // The table holds references to this province's pools, so it has to be built on each call.
        // Made static, it would stay bound to the province that asked first.
        const struct
        {
            const char* key;
            const CGoodsPool& pool;
            int good;
        } kLines[] = {{"LOGTT_3", m_pool, kGoodsSupplies},       {"LOGTT_4", m_pool, kGoodsFuel},
                      {"LOGTT_5", m_drawn, kGoodsSupplies},      {"LOGTT_6", m_drawn, kGoodsFuel},
                      {"LOGTT_7", m_throughput, kGoodsSupplies}, {"LOGTT_6", m_throughput, kGoodsFuel}};
        for (const auto& line : kLines)
            text += LabelLine(line.key, Number(line.pool.Get(line.good), kGoodsDecimals));
    }
    return text;
}

// The local player's convoys whose route passes the sea zone.
CString CProvince::GetConvoysText() const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    CString text;
    for (const auto* node = m_convoys.GetHead(); node; node = node->next) {
        const CConvoy& convoy = *node->value;
        // The null test comes first so that a null player tag cannot match a convoy whose tag is
        // null as well.
        if (player.IsNull() || !(convoy.GetCountryTag() == player))
            continue;
        text += "\n" + Localised("LOGTT_10") + " " + Localised("LOGTT_9") + " " +
                GetProvinceName(convoy.GetStartId()) + " " + Localised("LOGTT_8") + " " +
                GetProvinceName(convoy.GetEndId());
    }
    return text;
}

CString CProvince::GetTheatreText() const
{
    // The theatre is looked up anew on each call, and the cast turns an object of another type
    // into null. The headquarters gets the same treatment, so a theatre without a unit there gives
    // empty text.
    const auto* theatre = dynamic_cast<const CTheatre*>(LookupPersistentObject(m_theatre));
    const auto* headquarters = theatre ? dynamic_cast<const CUnit*>(theatre->GetHeadquarters()) : nullptr;
    return headquarters ? "\n(" + headquarters->GetName() + ")" : CString();
}

CString CProvince::GetResourcesText() const
{
    static const int kGoods[] = {kGoodsMetal, kGoodsEnergy, kGoodsRareMaterials, kGoodsCrudeOil};
    CString text;
    for (const int good : kGoods) {
        // The maximum decides whether a good is listed, so one that could be produced but
        // currently is not still appears, with 0 against its maximum.
        if (m_maxProducing.Get(good) > CFixedPoint()) {
            text += "\n" + GetGoodsKey(good) + ": " + Number(m_currentProducing.Get(good), kGoodsDecimals) + "/" +
                    Number(m_maxProducing.Get(good), kGoodsDecimals);
        }
    }
    return text;
}

CString CProvince::GetRevoltTooltip() const
{
    // Under fog of war this message replaces the whole text, so none of the figures below leak
    // out.
    if (IsHiddenByFogOfWar())
        return Localised("CANT_SEE_UNDER_FOW");
    const CRebelType* likely = GetRebelTypeDataBase().GetRebelTypeForProvince(*this);
    // The label stays even when no rebel type is found; only the title after it is then empty.
    CString text = Localised("LIKELY_REBELS") + ": " + kColourNeutral + (likely ? likely->GetTitle() : CString()) +
                   kColourEnd + "\n";
    if (m_revoltRisk > CFixedPoint() && IsControllerEnemyOfOwner())
        text += Localised("PARTISAN_SUPPORT") + ": " + kColourBad + "+" + Number(m_revoltRisk, 2) + kColourEnd + "\n";
    // Under rebel control the owner's global modifier is shown in place of the controller's. If
    // that tag leads to no country, the line is left out.
    const CCountry* holder = CountryOf(m_controller.IsRebelTag() ? m_owner : m_controller);
    const CModifierDefinition& global = *GetModifierDefinition(kModifierGlobalRevoltRisk);
    if (holder) {
        text += global.GetLocalisedName() + ": " +
                global.GetValueText(holder->GetGlobalModifier().GetValue(kModifierGlobalRevoltRisk)) + "\n";
    }
    // The minus sign is put in front by hand, as the suppression counts against the risk while
    // being stored as a plain amount.
    text += Localised("SUPPRESSION") + ": " + kColourGood + "-" + Number(m_suppression, 2) + kColourEnd + "\n";
    const CModifierDefinition& minimum = *GetModifierDefinition(kModifierMinimumRevoltRisk);
    return text + minimum.GetLocalisedName() + ": " + kColourNeutral +
           Number(GetModifierTotal(kModifierMinimumRevoltRisk), 2) + "%" + kColourEnd + "\n";
}

// Air attacks show the province's first air battle, other messages its
// first battle of any kind.
bool CProvince::ShowCombatForMessage(const CString& messageType) const
{
    const bool airAttack = messageType == "AIRATTACKTHEM" || messageType == "AIRATTACKUS";
    for (const auto* node = m_combats.GetHead(); node; node = node->next) {
        // Only air attack messages skip battles of other kinds; for the rest the head of the list
        // is taken at once.
        if (airAttack && node->value->GetKind() != kCombatAir)
            continue;
        // The result says whether a matching battle exists, so it is true even when there is no
        // interface to show it in.
        if (m_interface) {
            m_interface->ClearSelection();
            m_interface->SelectAndShowCombat(node->value);
        }
        return true;
    }
    return false;
}

// Levels 3 to 8 are named one lower, "INTEL_2" to "INTEL_7".
CString GetIntelLevelText(int level)
{
    static const char* const kKeys[] = {"INTEL_NONE", "INTEL_STRUCTURES", "INTEL_UNITS", "INTEL_2", "INTEL_3",
                                        "INTEL_4",    "INTEL_5",          "INTEL_6",     "INTEL_7", "MAX_INTEL_LEVEL"};
    // The level is used directly as the index, so the order of the keys is fixed. The ten entries
    // cover levels 0 to 9, and a level outside them gives empty text.
    if (level < 0 || level >= static_cast<int>(std::size(kKeys)))
        return CString();
    return Localised(kKeys[level]);
}
