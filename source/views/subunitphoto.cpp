/*
 * Finds a picture file for a sub-unit and puts it on an icon. GetSubUnitPhotoFile builds up to
 * three paths, from the most particular to the plainest, and returns the first that the system
 * interface reports as existing. SetSubUnitPhoto hands that path to ApplySkin and leaves the icon
 * alone when there is none.
 */
#include "source/views/subunitphoto.h"

#include "morvanelib/graphics/2dvisibleobject.h"
#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/skinsprite.h"

namespace
{

const char kPhotoFolder[] = "gfx\\models\\";

// The picture of the name; empty when the name would not be a plain file
// name, as a type key from a data file might.
CString PhotoPath(const CString& name)
{
    return IsPlainName(name) ? kPhotoFolder + name + ".tga" : CString();
}

bool Exists(const CString& path)
{
    return !path.IsEmpty() && GetSystemInterface() != nullptr && GetSystemInterface()->FileExists(path);
}

// The tag's country's model of the sub-unit's type nearest to its levels.
const CHistoricalModel* FindTagModel(const CCountryTag& tag, const CSubUnit& subUnit)
{
    const CCountry* country = tag.GetCountry();
    const int typeIndex = subUnit.GetDefinition().GetIndex();
    // An index of 0 or below, or past the database's count, is refused before it is used to ask
    // the country for a model list.
    if (country == nullptr || typeIndex <= 0 || typeIndex >= GetSubUnitDataBase().GetCount())
        return nullptr;
    return country->GetSubUnitModels(typeIndex).FindClosestForWing(subUnit);
}

} // namespace

CString GetSubUnitPhotoFile(const CCountryTag& tag, const CSubUnit& subUnit)
{
    if (tag.IsNull())
        return CString();
    const CString type = subUnit.GetDefinition().GetKey();
    const CString own = tag.GetString() + "_" + type + "_";
    const CHistoricalModel* model = FindTagModel(tag, subUnit);
    const CString number = CString::FromInt(model != nullptr ? model->GetNumber() : 0);
    // For tag ABC, type tank and model 3 the names are ABC_tank_3, tank_3 and tank_0. Without a
    // model the number is 0 and the middle entry stays empty, since the last one already names
    // tank_0.
    const CString candidates[] = {PhotoPath(own + number),
                                  model != nullptr ? PhotoPath(type + "_" + number) : CString(),
                                  PhotoPath(type + "_0")};
    for (const CString& candidate : candidates) {
        if (Exists(candidate))
            return candidate;
    }
    return CString();
}

void SetSubUnitPhoto(CIcon* icon, const CCountryTag& tag, const CSubUnit& subUnit)
{
    const CString file = GetSubUnitPhotoFile(tag, subUnit);
    // A dynamic_cast of null gives null, so one test covers a missing icon, an icon without an
    // object and an object of another kind.
    const auto* shown = icon != nullptr ? dynamic_cast<const C2dVisibleObject*>(icon->GetGraphicalObject()) : nullptr;
    if (shown == nullptr || shown->GetType() == nullptr || file.IsEmpty())
        return;
    ApplySkin(icon, file, shown->GetType()->GetName(), icon->IsVisible());
}
