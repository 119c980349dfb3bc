#pragma once

#include <optional>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "source/common/textline.h"

class CCountry;
class CGuiObject;
class CKovDate;
class CTechnologyCategory;
class CUnit;

// The rules of the in-game and front-end tooltips that read only their
// arguments and the game's databases; the idlers pick the widget's row and
// hand the record over for placing.

// Where the widget's top-left corner lies on the screen.
CPoint<int> GetWidgetScreenPosition(const CGuiObject& widget);

// Below the anchor, 64 pixels down, unless the anchor lies in the lowest
// fifth of the screen: then the box stands above it.
CTextLine PlaceAtAnchor(CTextLine record, CPoint<int> anchor, int screenHeight);

// The fixed keys of a widget type, the reorganise button's by the number of
// selected objects; nothing for types of other rows.
std::optional<CTextLine> FindKeyTooltip(const CString& type, int selectionCount);

// The seven category boxes of the message settings; nothing for others.
std::optional<CTextLine> FindMessageCategoryTooltip(const CString& type);

// "dice", "shock" and the other combat types; "mapmode_1" to "mapmode_13".
// Nothing for other types.
std::optional<CString> FindCombatOrMapModeKey(const CString& type);

// A counter named "<any>.<type>.<counter>": the sub-unit of that identity
// and its target; empty for fewer parts or any other object.
CTextLine GetCounterTooltip(const CString& name);

// The modifier of the key: a triggered one, or else the last of the
// country's timed modifiers of that key with its expiry while it lies ahead.
CTextLine GetModifierIconTooltip(const CString& key, const CCountry* player, const CKovDate& today);

// The battle modifier of the kind the name gives.
CTextLine GetBattleModifierTooltip(const CString& name);

// The tooltips of "unitstrength", "exp_force" and "unitleader" for the unit
// the widget shows; empty without a unit.
CTextLine GetUnitWidgetTooltip(const CString& type, const CUnit* unit);

// The category's name, the build cost and time text and the country's
// ability in yellow with one decimal.
CString GetResearchText(const CTechnologyCategory& category, const CCountry& country);
