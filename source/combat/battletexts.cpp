/*
 * Builds the texts that describe the units and targets of a battle. Unit lists are written entry
 * by entry by one writer, which uses either a column of shortened names or a running sentence,
 * depending on the limit it is given. The attack summary adds counts by type, and the bombing text
 * names what the leading attacker's order aims at in the province. The helpers for icons, joined
 * names, side names and player variables also serve the battle reports.
 */
#include "source/combat/battletexts.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebelfaction.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The list form cuts names to fit its column; more entries than this are
// written inline.
constexpr int kListFormLimit = 20;
// Longer names are cut to this many characters in the list form; the inline form keeps them whole.
constexpr int kListNameLength = 20;
// Goods with indexes 0 to 6 are looked at as bombing targets.
constexpr int kGoodsTargets = 7;

CString Localised(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString FramedAnd()
{
    return " " + Localised("AND") + " ";
}

CString SideName(const CUnit& unit)
{
    // Rebel units share one tag, so the faction tells them apart. A rebel unit without a faction
    // falls back to the name of the tag.
    if (unit.GetOwner().GetString() == "REB") {
        if (const CRebelFaction* faction = GetCurrentGameState().FindRebelFactionOfUnit(unit))
            return faction->GetName();
    }
    return unit.GetOwner().GetName();
}

// Writes the entries of a side's units; the list form stops after the limit.
class CUnitListWriter
{
public:
    // One less than the number of units, since separators stand between entries and none follows
    // the last.
    CUnitListWriter(int unitCount, int limit) : m_left(unitCount - 1), m_limit(limit) {}

    // False once the list form is full.
    bool Add(const CString& prefix, const CString& entryName, const CString& inlineName)
    {
        ++m_count;
        m_text += prefix;
        // The limit also selects the form: above 20, entries run on in one line and the writer
        // does not report itself full.
        if (m_limit > kListFormLimit) {
            m_text += inlineName;
            AppendSeparator();
            return true;
        }
        m_text += entryName.GetLength() > kListNameLength ? entryName.Mid(0, kListNameLength) : entryName;
        // The entry that reaches the limit is still written and then closes the list: with a limit
        // of 3, the third name is the last. False tells the callers to stop.
        if (m_count >= m_limit) {
            m_text += Localised("AND_MORE");
            return false;
        }
        m_text += "\n";
        return true;
    }

    const CString& GetText() const { return m_text; }

private:
    void AppendSeparator()
    {
        // Reads the count, then lowers it. For three armies it reads 2, 1 and 0, which gives a
        // comma, the framed "and" and nothing.
        const int following = m_left--;
        if (following >= 2)
            m_text += ", ";
        else if (following == 1)
            m_text += FramedAnd();
    }

    CString m_text;
    int m_count = 0;
    int m_left;
    int m_limit;
};

bool AddUnitEntries(CUnitListWriter& writer, const CUnit& unit)
{
    // An army is one entry under its own name. Other units give an entry for each sub-unit, which
    // shows the sub-unit's name in the list form and the unit's name inline.
    if (unit.IsArmy())
        return writer.Add(FormatIconPrefix(unit.GetOwner(), unit.GetCounterTypeKey()), unit.GetName(), unit.GetName());
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& subUnit = *node->value;
        const CString prefix = FormatIconPrefix(subUnit.GetOwnerTag(), subUnit.GetDefinition().GetKey());
        // A full list must end the outer loop over the units too, so the false is passed on.
        if (!writer.Add(prefix, subUnit.GetName(), unit.GetName()))
            return false;
    }
    return true;
}

struct SSideCounts
{
    CFixedPoint men;
    int armies = 0;
    int regiments = 0;
    int capitals = 0;
    int screens = 0;
    int transports = 0;
    int submarines = 0;
    int fighters = 0;
    int bombers = 0;
    int rockets = 0;

    void AddSubUnit(const CSubUnit& subUnit)
    {
        const CSubUnitDefinition& type = subUnit.GetDefinition();
        // The conditional picks the counter itself, which is then raised. The order of the tests
        // decides: a ship that is neither capital ship, submarine nor transport counts as a
        // screen. Likewise a wing is tested as a rocket first, then as a bomber, and is otherwise
        // a fighter.
        if (subUnit.IsShip())
            ++(type.IsCapitalShip() ? capitals : type.IsSub() ? submarines : type.IsTransport() ? transports : screens);
        else if (subUnit.IsWing())
            ++(type.IsRocket() ? rockets : type.IsBomber() ? bombers : fighters);
    }

    void AddUnit(const CUnit& unit)
    {
        // Armies are counted whole, with their men and regiments; the sub-units of other units are
        // sorted by type one at a time.
        if (unit.IsArmy()) {
            men += unit.GetStrength();
            ++armies;
            regiments += unit.GetSubUnitCount();
            return;
        }
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
            AddSubUnit(*node->value);
    }
};

CString CountsText(const CUnit& first, const SSideCounts& counts)
{
    const CSourceLocation here(__FILE__, __LINE__);
    // The first unit decides which text is used, so counts of another branch in a mixed list are
    // not shown. A unit of no known branch gives an empty text.
    if (first.IsNavy())
        return GetLocalisedText(here, "UNIT_ATTACK_INFO_NAVY",
                                {{"CAP", CString::FromInt(counts.capitals)},
                                 {"SCR", CString::FromInt(counts.screens)},
                                 {"TRA", CString::FromInt(counts.transports)},
                                 {"SUB", CString::FromInt(counts.submarines)}});
    if (first.IsArmy())
        return GetLocalisedText(here, "UNIT_ATTACK_INFO_ARMY",
                                {{"MEN", FormatStrengthText(counts.men)},
                                 {"UNIT", CString::FromInt(counts.armies)},
                                 {"BRIG", CString::FromInt(counts.regiments)}});
    if (first.IsAir())
        return GetLocalisedText(here, "UNIT_ATTACK_INFO_AIR",
                                {{"FIG", CString::FromInt(counts.fighters)},
                                 {"BOM", CString::FromInt(counts.bombers)},
                                 {"ROC", CString::FromInt(counts.rockets)}});
    return CString();
}

// A blank, the heading when given, and the names ending with ".".
CString SentenceOf(const char* headingKey, const std::vector<CString>& names)
{
    // Nothing at all is written for an empty list, so the caller can join several sentences
    // without testing each.
    if (names.empty())
        return CString();
    const CString heading = headingKey ? " " + Localised(headingKey) : CString();
    return heading + " " + JoinNames(names) + ".";
}

} // namespace

CString FormatIconPrefix(const CCountryTag& owner, const CString& typeKey)
{
    // The blank at the end keeps the icon key apart from the name that follows it.
    return CString("@") + owner.GetString() + " \xA3" + typeKey + " ";
}

CString JoinNames(const std::vector<CString>& names)
{
    CString text;
    const int count = static_cast<int>(names.size());
    for (int index = 0; index < count; ++index) {
        text += names[index];
        // Counts the names from this one to the end: with three names, 3 gives a comma, 2 the
        // framed "and", and 1 nothing.
        if (count - index > 2)
            text += ", ";
        else if (count - index == 2)
            text += FramedAnd();
    }
    return text;
}

CString FormatSideNames(const CList<CUnit*>& units)
{
    std::vector<CString> names;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const CString name = SideName(*node->value);
        // Compares the shown names and not the tags, so two rebel factions are both listed while
        // two units of one faction give a single name.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return JoinNames(names);
}

std::vector<std::pair<CString, CString>> GetPlayerTextVariables(const CCountryTag& player)
{
    std::vector<std::pair<CString, CString>> variables;
    // A tag without a country gives an empty list, to which the caller can still add its own
    // variables.
    if (CCountry* country = player.GetCountry()) {
        for (const auto* node = country->GetTextVariables().GetHead(); node; node = node->next)
            variables.push_back(node->value);
    }
    return variables;
}

CString CCombat::GetUnitListText(const CList<CUnit*>& units, int limit)
{
    CUnitListWriter writer(units.GetSize(), limit);
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (!AddUnitEntries(writer, *node->value))
            break;
    }
    return writer.GetText();
}

CString CCombat::GetUnitAttackInfo(const CList<CUnit*>& units, bool withNames)
{
    // The first unit is read below to choose the text, so an empty list must leave here.
    if (units.IsEmpty())
        return CString();
    // Far above the limit of the list form, so the names are written inline and not cut.
    constexpr int kAllUnits = 999999;
    CString text = withNames ? GetUnitListText(units, kAllUnits) : CString();
    SSideCounts counts;
    for (const auto* node = units.GetHead(); node; node = node->next)
        counts.AddUnit(*node->value);
    return text + "\n" + CountsText(*units.GetHeadData(), counts);
}

CString CCombat::GetBombingInfo() const
{
    const CList<CUnit*>& attackers = m_attacker->GetUnits();
    // The order of the first attacking unit stands for the whole raid. Without an order or a
    // province there is nothing to describe.
    const COrder* order = attackers.IsEmpty() ? nullptr : attackers.GetHeadData()->GetOrder();
    if (!order || !m_province)
        return CString();
    std::vector<CString> buildings;
    const CBuildingDataBase& database = GetBuildingDataBase();
    for (int index = 0; index < database.GetBuildingCount(); ++index) {
        const CBuilding* building = database.GetBuilding(index);
        const CProvinceBuilding* standing = m_province->GetProvinceBuilding(building);
        // A building is named only if the order aims at it and the province has it above level
        // zero; the province may have no entry for it.
        if (building->IsReal() && order->TargetsBuilding(*building) && standing &&
            standing->GetLevel() > CFixedPoint())
            buildings.push_back(building->GetName());
    }
    std::vector<CString> stockpiles;
    std::vector<CString> production;
    for (int goods = 0; goods < kGoodsTargets; ++goods) {
        if (order->TargetsStockpile(goods))
            stockpiles.push_back(Localised(GetGoodsKey(goods)));
        // Production must exist in the province to be named, while a stockpile is named on the
        // strength of the order alone.
        if (order->TargetsProduction(goods) && m_province->GetMaxProducing().Get(goods) > CFixedPoint())
            production.push_back(Localised(GetGoodsKey(goods)));
    }
    return SentenceOf(nullptr, buildings) + SentenceOf("BOMB_PROD_OFF", stockpiles) +
           SentenceOf("BOMB_POOL_OFF", production);
}
