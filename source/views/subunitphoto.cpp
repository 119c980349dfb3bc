#include "source/views/subunitphoto.h"

#include "morvanelib/graphics/2dvisibleobject.h"
#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/io/safepath.h"
#include "source/country/countrytag.h"
#include "source/units/historicalmodel.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/views/skinsprite.h"

namespace
{

const char kPhotoFolder[] = "gfx\\models\\";

} // namespace

CString GetSubUnitPhotoFile(const CCountryTag& tag, const CSubUnit& subUnit)
{
    const CHistoricalModel* model = FindSubUnitModel(subUnit).model;
    if (tag.IsNull() || model == nullptr)
        return CString();
    const CString name =
        tag.GetString() + "_" + subUnit.GetDefinition().GetKey() + "_" + CString::FromInt(model->GetNumber());
    // The type key comes from a data file.
    return IsPlainName(name) ? kPhotoFolder + name + ".tga" : CString();
}

void SetSubUnitPhoto(CIcon* icon, const CCountryTag& tag, const CSubUnit& subUnit)
{
    const CString file = GetSubUnitPhotoFile(tag, subUnit);
    const auto* shown = icon != nullptr ? dynamic_cast<const C2dVisibleObject*>(icon->GetGraphicalObject()) : nullptr;
    if (shown == nullptr || shown->GetType() == nullptr || file.IsEmpty())
        return;
    ApplySkin(icon, file, shown->GetType()->GetName(), icon->IsVisible());
}
