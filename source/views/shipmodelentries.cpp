/*
 * Makes the rows through which the player picks an older model for a part of the chosen ship. A
 * current-model row names a technology at its chosen level, and its click asks the builder to open
 * the levels at that index. A possible-model row stands for one level, and its click passes the
 * index and the level back to the builder. The rows hold no choice of their own; the builder keeps
 * the levels.
 */
#include "source/views/shipmodelentries.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/shipbuilder.h"
#include "source/views/widgetstate.h"

namespace
{

CString ModelName(const CTechnology& technology, int level)
{
    // The model name comes from the player's country; without one the name is empty.
    const CCountry* country = GetPlayerCountryRecord();
    return country != nullptr ? country->GetModelName(technology, level) : CString();
}

} // namespace

CCurrentModelEntry::CCurrentModelEntry(TInGameViewOwner& owner, CShipBuilder& builder, const CTechnology& technology,
                                       int level, int index)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("shipbuild_model_entry")), m_builder(builder),
      m_index(index), m_glue(this, &CCurrentModelEntry::OnSelect)
{
    if (GetWindow() == nullptr)
        return;
    SetWindowText(*GetWindow(), "title", technology.GetName());
    SetWindowText(*GetWindow(), "name", ModelName(technology, level));
    BindButton(GetWindow(), "select", m_glue);
    SetWidgetEnabled(GetWindow()->GetButton("select"), technology.CanChange());
}

CCurrentModelEntry::~CCurrentModelEntry()
{
    // Takes the glue off the button before this row, which owns it, is gone.
    UnbindButton(GetWindow(), "select", m_glue);
}

void CCurrentModelEntry::OnSelect()
{
    // The index is the technology's place among the ship's technologies, not a row number in the
    // list of levels.
    m_builder.OpenModelSelection(m_index);
}

CPossibleModelEntry::CPossibleModelEntry(TInGameViewOwner& owner, CShipBuilder& builder, const CTechnology& technology,
                                         int index, int level, const CSubUnitDefinition& ship, bool isCurrent)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("shipbuild_possible_model_entry")),
      m_builder(builder), m_index(index), m_level(level), m_glue(this, &CPossibleModelEntry::OnSelect)
{
    if (GetWindow() == nullptr)
        return;
    SetWindowText(*GetWindow(), "name", ModelName(technology, level));
    SetWindowText(*GetWindow(), "effect", technology.GetEnablesText(level, &ship));
    BindButton(GetWindow(), "change", m_glue);
    // The marker is hidden on the other rows and left as the window has it on the chosen level's
    // row.
    if (CIcon* marker = GetWindow()->GetIcon("current_model"); marker != nullptr && !isCurrent)
        marker->ForceHide();
}

CPossibleModelEntry::~CPossibleModelEntry()
{
    UnbindButton(GetWindow(), "change", m_glue);
}

void CPossibleModelEntry::OnSelect()
{
    m_builder.ChooseModel(m_index, m_level);
}
