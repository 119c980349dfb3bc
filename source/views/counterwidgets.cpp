/*
 * Writes a sub-unit type's counter picture, completion icon and completion size into named widgets
 * of a caller's window. Both Show functions build a sprite name from a key and pass it to
 * SetSpriteIfKnown, which needs a graphics registry to look it up.
 */
#include "source/views/counterwidgets.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/icon.h"
#include "source/economy/technology.h"
#include "source/units/subunitdefinition.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/widgetstate.h"

void SetSpriteIfKnown(CGui* gui, CIcon* icon, const CString& sprite)
{
    // The checks run left to right, so GetGraphics is only called on a gui that exists.
    if (icon != nullptr && gui != nullptr && gui->GetGraphics() != nullptr &&
        gui->GetGraphics()->FindSpriteType(sprite) != nullptr)
        icon->SetSprite(sprite);
}

void ShowTypeCounter(CGui* gui, const CFixedWindow& window, const CSubUnitDefinition& type)
{
    SetSpriteIfKnown(gui, window.GetIcon("counter_type"), CString("GFX_counter_") + type.GetKey());
    SetIconValue(window.GetIcon("counter_size"), 1);
}

void ShowTypeCompletion(CGui* gui, const CFixedWindow& window, const CSubUnitDefinition& type)
{
    if (const CTechnologyCategory* category = type.GetCompletionCategory())
        SetSpriteIfKnown(gui, window.GetIcon("on_complete_icon"), CString("icon_") + category->GetKey());
    SetWindowText(window, "on_complete_impact", CString("+") + CString::FromFixedPoint(type.GetCompletionSize()));
}
