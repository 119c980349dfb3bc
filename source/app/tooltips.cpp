/*
 * Turns a widget's type or name into the text of its tooltip and works out where the box goes on
 * the screen. Fixed texts come from tables that pair a widget type with a localisation key; the
 * other functions parse the name or read the unit, country or modifier they are given. Each lookup
 * reports a miss by an empty optional or an empty record, so a caller can try one after the other.
 * PlaceAtAnchor comes last: it takes a finished record and writes the position into it. Nothing is
 * kept between calls.
 */
#include "source/app/tooltips.h"

#include <cstring>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/id.h"
#include "source/combat/battlemodifier.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/kovdate.h"
#include "source/game/ref.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/staticmodifier.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdescription.h"
#include "source/units/unit.h"

namespace
{

// Tooltips hang this far below their widget's top edge.
constexpr int kBelowWidget = 64;
// The lowest fifth of the screen: four fifths of its height.
constexpr int kLowFifthNumerator = 4;
constexpr int kLowFifthDenominator = 5;
// Three objects selected make a group too large to reorganise.
constexpr int kReorganiseLimit = 3;
constexpr int kMapModeButtons = 13;
// This one button's key carries a "G" after its number, so it can't be built like the other
// twelve.
constexpr int kFixedKeyMapMode = 7;
constexpr std::size_t kCounterParts = 3;

// One table line: the widget type to match exactly, the key of the main text, and the key of the
// second text or null when there is none.
struct CKeyRow
{
    const char* type;
    const char* text;
    const char* delayed;
};

constexpr CKeyRow kKeyRows[] = {
    {"closebutton", "CLOSE", nullptr},
    {"newunitbuttonremove_unit_from_selection_button", "DESELECT_UNIT", "DESELECT_UNIT_DRO"},
    {"mergebutton", "MERGE_UNITS", "MERGE_UNITS_DRO"},
    {"reinforcebutton", "REINFORCE_UNITS", "REINFORCE_UNITS_DRO"},
    {"transferbutton", "TRANSFER_SUB", "TRANSFER_SUB_DRO"},
    {"zoom_in", "ZOOM_IN", nullptr},
    {"zoom_out", "ZOOM_OUT", nullptr},
    {"ledger_relations", "LEDGER_RELATIONS", nullptr},
    {"button_home", "M_HOME_BUTTON", nullptr},
    {"button_goto", "M_GOTO_BUTTON", nullptr},
    {"ledger_button", "M_LEDGER_BUTTON", nullptr},
    {"menu_button", "M_MENU_BUTTON", nullptr},
};

constexpr CKeyRow kCombatRows[] = {
    {"dice", "COMBAT_DICE", nullptr},       {"shock", "COMBAT_SHOCK", nullptr},
    {"fire", "COMBAT_FIRE", nullptr},       {"terrain", "COMBAT_TERRAIN", nullptr},
    {"crossing", "COMBAT_CROSSING", nullptr},
};

constexpr CKeyRow kMessageCategoryRows[] = {
    {"messagecat_combat", "MESSAGECAT_COMBAT", nullptr},
    {"messagecat_diplomacy", "MESSAGECAT_DIPLOMACY", nullptr},
    {"messagecat_units", "MESSAGECAT_UNITS", nullptr},
    {"messagecat_provinces", "MESSAGECAT_PROVS", nullptr},
    {"messagecat_events", "MESSAGECAT_EVENTS", nullptr},
    {"messagecat_others", "MESSAGECAT_OTHERS", nullptr},
    {"messagecat_all", "MESSAGECAT_ALL", nullptr},
};

CString Text(const CString& key)
{
    // The location is this line for every text fetched through the helper, not the line of the
    // caller.
    return GetLocalisedText(CSourceLocation("tooltips", __LINE__), key);
}

CTextLine KeyLine(const char* text, const char* delayed)
{
    CTextLine line;
    line.text = Text(text);
    // Without a delayed key the second text keeps its default.
    if (delayed != nullptr)
        line.second = Text(delayed);
    return line;
}

// The array is taken by reference so that its length is deduced, and a table can grow without a
// count to update. The result points into the constant table, so it stays valid after the call;
// null means no row matched.
template <std::size_t N>
const CKeyRow* FindRow(const CKeyRow (&rows)[N], const CString& type)
{
    for (const CKeyRow& row : rows) {
        if (type == row.type)
            return &row;
    }
    return nullptr;
}

// The number after "mapmode_" when the rest is only digits; 0 otherwise.
int MapModeButton(const CString& type)
{
    static const char kPrefix[] = "mapmode_";
    // sizeof counts the closing zero, so one is taken off: 8 characters for "mapmode_".
    constexpr int kPrefixLength = sizeof(kPrefix) - 1;
    const char* text = type.GetCharPtr();
    // The bare prefix is refused here, because the digit loop below would pass an empty rest.
    if (std::strncmp(text, kPrefix, kPrefixLength) != 0 || type.GetLength() == kPrefixLength)
        return 0;
    for (const char* digit = text + kPrefixLength; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9')
            return 0;
    }
    const int button = CString(text + kPrefixLength).ToInt();
    // "mapmode_13" gives 13, while "mapmode_0" and "mapmode_14" give 0, which callers read as no
    // button.
    return button >= 1 && button <= kMapModeButtons ? button : 0;
}

// The name stands on its own line above what the modifier does.
CString NamedModifierText(const CStaticModifier& modifier)
{
    return modifier.GetName() + "\n" + modifier.GetDescription();
}

// The timed modifier must have its modifier set; GetModifierIconTooltip checks that before
// calling.
CString TimedModifierText(const CTimedModifier& timed, const CKovDate& today)
{
    CString text = timed.GetModifier()->GetName() + "\n";
    // The date shows only while it is strictly ahead: on the day of expiry itself the line is
    // already left out.
    if (today < timed.GetExpiry())
        text += "(" + timed.GetExpiry().ToString() + ")\n";
    return text + timed.GetModifier()->GetDescription();
}

} // namespace

CPoint<int> GetWidgetScreenPosition(const CGuiObject& widget)
{
    if (const auto* window = dynamic_cast<const CFixedWindow*>(&widget))
        return window->GetScreenPosition();
    // A button is placed by the object it draws. A button without one, or with one that isn't a 2D
    // object, falls back to the widget's own position, like any other kind of widget.
    const auto* button = dynamic_cast<const TButton*>(&widget);
    const auto* object = button != nullptr ? dynamic_cast<const C2dObject*>(button->GetGraphicalObject()) : nullptr;
    if (object == nullptr)
        return widget.GetPosition();
    const CPoint<float> corner = object->GetScreenPosition();
    return {static_cast<int>(corner.x), static_cast<int>(corner.y)};
}

CTextLine PlaceAtAnchor(CTextLine record, CPoint<int> anchor, int screenHeight)
{
    // Comparing products avoids the rounding of a division. At height 1080 the limit is 4320: an
    // anchor at 864 gives exactly 4320 and still goes below, to 928, while one at 865 gives 4325,
    // clears the flag and stays at 865.
    if (anchor.y * kLowFifthDenominator > screenHeight * kLowFifthNumerator) {
        record.flag = false;
    } else {
        anchor.y += kBelowWidget;
    }
    record.values[0] = static_cast<std::int16_t>(anchor.x);
    record.values[1] = static_cast<std::int16_t>(anchor.y);
    return record;
}

std::optional<CTextLine> FindKeyTooltip(const CString& type, int selectionCount)
{
    // This type is tested first because its text depends on the selection: with two objects it
    // offers the reorganising, with three or more it says no. The delayed text is the same in both
    // cases.
    if (type == "reorganizebutton")
        return KeyLine(selectionCount >= kReorganiseLimit ? "NO_REORGANISE_UNITS" : "REORGANISE_UNITS",
                       "REORGANISE_UNITS_DRO");
    if (const CKeyRow* row = FindRow(kKeyRows, type))
        return KeyLine(row->text, row->delayed);
    // The key is built on the fly, and its characters are borrowed only while the optional is
    // alive, which lasts through the return.
    if (const std::optional<CString> key = FindCombatOrMapModeKey(type))
        return KeyLine(key->GetCharPtr(), nullptr);
    return std::nullopt;
}

std::optional<CTextLine> FindMessageCategoryTooltip(const CString& type)
{
    const CKeyRow* row = FindRow(kMessageCategoryRows, type);
    return row != nullptr ? std::optional<CTextLine>(KeyLine(row->text, nullptr)) : std::nullopt;
}

std::optional<CString> FindCombatOrMapModeKey(const CString& type)
{
    if (const CKeyRow* row = FindRow(kCombatRows, type))
        return CString(row->text);
    const int button = MapModeButton(type);
    if (button == 0)
        return std::nullopt;
    // Button 3 gives "MAPMODE_3" and button 7 gives "MAPMODE_7G".
    return CString("MAPMODE_") + CString::FromInt(button) + (button == kFixedKeyMapMode ? "G" : "");
}

CTextLine GetCounterTooltip(const CString& name)
{
    CTextLine line;
    // In "x.4.17" the first part is ignored, 4 becomes the type and 17 the number of the id. Parts
    // after the third are ignored too.
    const std::vector<CString> parts = name.Split('.');
    if (parts.size() < kCounterParts)
        return line;
    CID id;
    id.type = static_cast<unsigned int>(parts[1].ToInt());
    id.number = static_cast<unsigned int>(parts[2].ToInt());
    CRef reference(LookupPersistentObject(id));
    // The id may belong to nothing or to another kind of object; both resolve to null and leave
    // the tooltip empty.
    const CSubUnit* subUnit = reference.ResolveAs<CSubUnit>();
    if (subUnit == nullptr)
        return line;
    // A target that is missing or isn't a sub-unit shows as "---".
    const auto* target = dynamic_cast<const CSubUnit*>(subUnit->GetTargetUnit());
    line.text = GetSubUnitDescriptionText(*subUnit) + "\n==> " + (target != nullptr ? target->GetName() : "---");
    return line;
}

CTextLine GetModifierIconTooltip(const CString& key, const CCountry* player, const CKovDate& today)
{
    CTextLine line;
    // Triggered modifiers are looked up before the player is checked, so their tooltips work
    // without a country. They also win over a timed modifier of the same key.
    if (CTriggeredModifier* modifier = GetTriggeredModifierDataBase().GetModifier(key)) {
        line.text = NamedModifierText(*modifier);
        return line;
    }
    if (player == nullptr)
        return line;
    // The loop runs on after a match, so a later entry of the same key overwrites an earlier one.
    for (const auto* node = player->GetModifierList().GetHead(); node; node = node->next) {
        const CTimedModifier* timed = node->value;
        if (timed->GetModifier() != nullptr && timed->GetModifier()->GetKey() == key)
            line.text = TimedModifierText(*timed, today);
    }
    return line;
}

CTextLine GetBattleModifierTooltip(const CString& name)
{
    SBattleModifier modifier;
    modifier.kind = name.ToInt();
    CTextLine line;
    line.text = modifier.GetLocalisedName();
    line.second = modifier.GetDescription();
    return line;
}

CTextLine GetUnitWidgetTooltip(const CString& type, const CUnit* unit)
{
    CTextLine line;
    if (unit == nullptr)
        return line;
    // Each branch needs both the type and the matching state of the unit. When the state fails, no
    // other branch fits the type, and the record stays empty.
    if (type == "unitstrength" && unit->IsArmy()) {
        line.text = unit->GetStrengthTooltip();
    } else if (type == "exp_force" && unit->IsExpeditionary()) {
        const CSourceLocation here("tooltips", __LINE__);
        line.text = GetLocalisedText(here, "EXPED_OWNER", "COUNTRY", unit->GetExpeditionaryOwner().GetName());
        // An expiry on or after the game's end date could never be seen to happen, so the second
        // text is left out.
        if (unit->GetExpeditionaryDate() < GetDefines()->GetEndDate())
            line.second = GetLocalisedText(here, "EXPED_EXPIRE", "DATE", unit->GetExpeditionaryDate().ToString());
    } else if (type == "unitleader" && unit->HasLeader()) {
        line.text = unit->GetLeader()->GetTooltip();
    }
    return line;
}

CString GetResearchText(const CTechnologyCategory& category, const CCountry& country)
{
    // The colour codes enclose both the number and the percent sign, so text appended afterwards
    // is outside the colour.
    return category.GetName() + " " + Text("TC_BUILD_COST_AND_TIME") + " " + kColourNeutral +
           CString::FromFixedPointDecimals(country.GetAbility(category), 1) + "%" + kColourEnd;
}
