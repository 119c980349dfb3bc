/*
 * Builds the counter that stands for a unit in a province's stack and fills it from the unit's
 * data. CreateCloseCounter makes a shown counter that the caller owns. FillUnitCounter then writes
 * the unit's present values into it, so it has to be called again when those change.
 */
#include "source/render/unitcounter.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/spritetype.h"
#include "source/country/country.h"
#include "source/render/counterobject.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{
constexpr const char* kPicturePrefix = "GFX_map_counter_";
constexpr const char* kUnknownPicture = "unknown";

CSpriteType* FindPicture(CGraphics& graphics, const CUnit& unit)
{
    const CSubUnitDefinition* type = unit.GetFirstSubUnitDefinition();
    // The sub-unit's own key is tried first and "unknown" second: the key "infantry" looks for
    // GFX_map_counter_infantry, then GFX_map_counter_unknown. Null when neither gives a sprite
    // type.
    for (const CString& key : {type ? type->GetKey() : CString(kUnknownPicture), CString(kUnknownPicture)})
    {
        if (auto* sprite = dynamic_cast<CSpriteType*>(graphics.FindSpriteType(kPicturePrefix + key)))
            return sprite;
    }
    return nullptr;
}
} // namespace

std::unique_ptr<CCounterObject> CreateCloseCounter(CGraphics& graphics)
{
    auto* type = dynamic_cast<CCounterType*>(graphics.FindObjectType(kCloseCounterType));
    if (!type)
        return nullptr;
    auto counter = std::unique_ptr<CCounterObject>(static_cast<CCounterObject*>(type->CreateInstance(graphics)));
    counter->Show();
    return counter;
}

void FillUnitCounter(CGraphics& graphics, CCounterObject& counter, const CUnit& unit)
{
    counter.SetSizeFrame(unit.GetEchelonSize());
    counter.SetPicture(FindPicture(graphics, unit));
    // Without an owner country the counter keeps the colour it had.
    if (const CCountry* owner = unit.GetOwnerCountry())
        counter.SetCountryColor(owner->GetColor(0));
    counter.SetShieldCountry(unit.GetOwner());
    counter.m_strengthText = CString::FromInt(unit.GetStrength().GetRounded());
    counter.m_nameText = unit.GetName();
}
