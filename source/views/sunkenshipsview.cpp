/*
 * Opens a window that lists the ships a given ship has sunk. The constructor walks the game's
 * sunk-ship list once and makes a CSunkenShipEntry row for each ship whose sinker matches; the
 * rows are not filled again later. The close button reaches OnClose through the glue, which just
 * sets a flag. Update then returns false, which is how the view reports that it is done.
 */
#include "source/views/sunkenshipsview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"

namespace
{

// A saved owner that names no country of the table shows no flag.
void ShowOwnerFlag(const CFixedWindow* window, const CCountryTag& owner)
{
    CIcon* flag = FindIcon(window, "country");
    if (flag == nullptr)
        return;
    CGraphicalObject* object = flag->GetGraphicalObject();
    // The null test comes first, so a null tag is not asked for its country.
    if (owner.IsNull() || owner.GetCountry() == nullptr || object == nullptr) {
        flag->ForceHide();
        return;
    }
    object->SetCountry(owner.GetIndex());
}

CString ModelText(const CSubUnit& ship)
{
    // A ship without a model name shows the name of its type instead.
    const CString model = GetSubUnitModelName(ship);
    return model.IsEmpty() ? ship.GetDefinition().GetName() : model;
}

} // namespace

CSunkenShipsView::CSunkenShipsView(TInGameViewOwner& owner, CSubUnit& sinker)
    : m_closeGlue(this, &CSunkenShipsView::OnClose), m_sinker(&sinker, sinker.GetName())
{
    CKovGui* gui = owner.GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(CString("sunk_ships_view")) : nullptr;
    if (m_window == nullptr)
        return;
    if (TButton* close = m_window->GetButton("close"))
        close->AddObserver(&m_closeGlue);
    if (CGuiListbox* list = m_window->GetListbox("list")) {
        const CList<CSubUnit*>& sunk = GetCurrentGameState().GetSunkShips();
        // The sinker is matched by address, not by name. Layout waits until the last row is in.
        for (const auto* node = sunk.GetHead(); node; node = node->next) {
            if (node->value->GetSunkBy() == &sinker)
                list->AddItem(new CSunkenShipEntry(owner, *node->value), false);
        }
        list->Layout();
    }
    SetInstantText(m_window, "label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SUNK_SHIP_LABEL", "NAME", sinker.GetName()));
    m_window->Show();
}

CSunkenShipsView::~CSunkenShipsView()
{
    if (m_window == nullptr)
        return;
    // The glue is a member and is destroyed with this view, so the button has to let go of it
    // first.
    if (TButton* close = m_window->GetButton("close"))
        close->RemoveObserver(&m_closeGlue);
    m_window->ReleaseWindow();
}

bool CSunkenShipsView::Update()
{
    // The sinker is resolved through the reference at each call and not kept as a plain pointer,
    // so a ship that has left the game ends the view.
    return m_sinker.ResolveAs<CSubUnit>() != nullptr && !m_closed;
}

CSunkenShipEntry::CSunkenShipEntry(TInGameViewOwner& owner, const CSubUnit& ship)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("sunk_ship"))
{
    SetBoxText(GetWindow(), "name", ship.GetName());
    if (CIcon* counter = FindIcon(GetWindow(), "counter_type"))
        counter->SetSprite(CString("GFX_counter_") + ship.GetDefinition().GetKey());
    ShowOwnerFlag(GetWindow(), ship.GetOwnerTag());
    SetBoxText(GetWindow(), "model", ModelText(ship));
}
