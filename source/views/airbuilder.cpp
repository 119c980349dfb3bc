/*
 * Supplies the air-specific parts of a unit type builder: the filter and sort buttons handed to
 * the base class, the list rows, and the panel describing the chosen type. A row keeps a reference
 * to this builder and calls its SelectType when clicked. The panel methods look their window up by
 * name on each call and leave quietly when it is missing.
 */
#include "source/views/airbuilder.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/economy/buildabletypes.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/views/airentries.h"
#include "source/views/airsort.h"
#include "source/views/ingameviewowner.h"
#include "source/views/subunitphoto.h"
#include "source/views/widgetstate.h"

bool IsBuildableAirType(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsAir() && IsBuildableFor(country, type);
}

CAirBuilder::CAirBuilder(TInGameViewOwner& owner, const CString& windowType)
    : CUnitTypeBuilder(owner, windowType, {kAirSortButtons, kAirSortButtonCount, true, IsBuildableAirType})
{
    // Called here and not left to the base constructor, because virtual calls made during base
    // construction would not reach this class's MakeRow and panel overrides.
    BuildWindow();
}

CStandardlistboxItem* CAirBuilder::MakeRow(const CSubUnitDefinition& type)
{
    return new CPossibleAirEntry(GetOwner(), type, *this);
}

CFixedWindow* CAirBuilder::GetSelectedWindow() const
{
    return GetWindow() != nullptr ? dynamic_cast<CFixedWindow*>(GetWindow()->GetWindow(CString("selected_air_window")))
                                  : nullptr;
}

void CAirBuilder::ShowPanel(const CCountry& country, const CSubUnit& unit)
{
    CFixedWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    SetSubUnitPhoto(selected->GetIcon("selected_plane_photo"), country.GetCountryTag(), unit);
    // GetSelectedType is dereferenced untested, so a type must be selected before the panel is
    // shown.
    SetWindowText(*selected, "selected_plane_label", GetModelLabel(*GetSelectedType(), unit));
    CGuiListbox* components = selected->GetListbox("selected_plane_desc_list");
    if (components == nullptr)
        return;
    // The lines of the previously shown type go first; otherwise the new ones would be appended to
    // them.
    components->DeleteAll();
    for (const CString& line : unit.GetTechnologyLines())
        components->AddItem(new CAirComponentEntry(GetOwner(), line), true);
}

void CAirBuilder::ClearPanel()
{
    CFixedWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    SetWindowText(*selected, "selected_plane_label", CString());
    CGuiListbox* components = selected->GetListbox("selected_plane_desc_list");
    if (components != nullptr && components->GetRowCount() > 0)
        components->DeleteAll();
}
