/*
 * Supplies the rows of the right-click menu and decides which build rows a province gets. A click
 * on a row's button reaches Execute through the glue, which marks the row as chosen; the menu
 * reads that mark later and hides itself. Whether a button is enabled comes from the virtual
 * IsAvailable, asked again at each UpdateButton.
 */
#include "source/views/rightclickitems.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/lua/reload.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/buildabletypes.h"
#include "source/map/province.h"
#include "source/units/subunitdefinition.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kRowType = "right_click_entry";
const char* const kButton = "button";

} // namespace

// If the row type has no window or no such button, the row exists without caption or action.
CRightClickItem::CRightClickItem(CKovGui* gui, const CString& caption)
    : CStandardlistboxItem(gui, nullptr, CString(kRowType)), m_glue(this, &CRightClickItem::OnClicked)
{
    if (TButton* button = FindButton()) {
        button->SetText(caption, button->GetFont());
        button->AddObserver(&m_glue);
    }
}

// The glue dies with the row, so the button must not keep it as an observer.
CRightClickItem::~CRightClickItem()
{
    if (TButton* button = FindButton())
        button->RemoveObserver(&m_glue);
}

TButton* CRightClickItem::FindButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton(kButton) : nullptr;
}

// Must not be called from this class's constructor, where IsAvailable has no implementation yet.
void CRightClickItem::UpdateButton()
{
    if (TButton* button = FindButton())
        SetWidgetEnabled(button, IsAvailable());
}

// Type and province are kept as references, so both must outlive the row.
CRightClickBuildUnitsItem::CRightClickBuildUnitsItem(CKovGui* gui, const CSubUnitDefinition& unitType,
                                                     const CProvince& province)
    : CRightClickItem(gui, unitType.GetName()), m_unitType(unitType), m_province(province)
{
}

// Asked anew each time, so the row follows changes in the player's country; without such a country
// it is disabled.
bool CRightClickBuildUnitsItem::IsAvailable() const
{
    const CCountry* country = GetPlayerCountryRecord();
    return country != nullptr && country->CanBuildUnitsIn(m_province, m_unitType);
}

CRightClickCloseItem::CRightClickCloseItem(CKovGui* gui)
    : CRightClickItem(gui, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CLOSE"))
{
}

CRightClickReloadItem::CRightClickReloadItem(CKovGui* gui, const CString& fileName)
    : CRightClickItem(gui, CString("Reload: ") + fileName), m_fileName(fileName)
{
}

void CRightClickReloadItem::Execute()
{
    // The base call sets the chosen mark; without it the menu would stay open after the reload.
    CRightClickItem::Execute();
    ReloadFile(m_fileName);
}

// The list follows the province's owner, who need not be the local player; AddBuildRows makes that
// check.
std::vector<const CSubUnitDefinition*> GetBuildableUnitTypes(const CProvince& province)
{
    const CCountry* owner = province.GetOwner().GetCountry();
    return owner != nullptr ? ListBuildableTypes(*owner) : std::vector<const CSubUnitDefinition*>{};
}

void AddBuildRows(CGuiListbox& options, CKovGui* gui, const CProvince& province,
                  const std::vector<const CSubUnitDefinition*>& types)
{
    const CCountry* country = GetPlayerCountryRecord();
    // Both tags must match, so a province the player owns but another country controls gets no
    // rows, nor does one merely occupied by the player.
    if (country == nullptr || province.GetOwner() != country->GetCountryTag() ||
        province.GetController() != country->GetCountryTag())
        return;
    for (const CSubUnitDefinition* type : types) {
        if (type != nullptr)
            options.AddItem(new CRightClickBuildUnitsItem(gui, *type, province), true);
    }
}
