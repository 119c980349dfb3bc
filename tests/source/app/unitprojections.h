#pragma once

#include <string>
#include <vector>

#include "morvanelib/graphics/3dobjecttype.h"
#include "source/app/unitmapobject.h"
#include "source/render/graphicalmap.h"
#include "source/render/projectionobject.h"
#include "source/render/provinceobjects.h"

// The decals a unit lays on the map, as a type file to read.
inline const char* const kUnitProjectionTypes =
    "objectTypes = { projectionType = { name = \"selection_projection\" pulsating = yes } "
    "projectionType = { name = \"legal_selection_projection\" duration = 1.0 } "
    "projectionType = { name = \"illegal_selection_projection\" duration = 1.0 } }\n";

// The decals of the type lying in the province, in the map's layer of
// projections.
inline std::vector<const CProjectionObject*> FindProjections(CGraphicalMap& map, const std::string& type,
                                                             int province)
{
    std::vector<const CProjectionObject*> found;
    for (const auto& member : map.GetLayer(kProjectionLayer).GetMembers())
    {
        const auto* projection = dynamic_cast<const CProjectionObject*>(member.first);
        if (projection && projection->GetVisualType()->GetName().GetString() == type &&
            projection->GetTarget().GetProvinceId() == province)
            found.push_back(projection);
    }
    return found;
}
