/*
 * Fills a list with the ports that may be one end of a convoy and walks the player through two
 * picks, posting one create command after the second. Open resets the steps and fills the list for
 * the origin. A click on a row goes through CConvoyProvinceEntry::Select to Pick, which only
 * stores the province. Refresh must then be called to act on it: the first pick becomes the origin
 * and refills the list for the destination, the second posts the command and hides the window.
 */
#include "source/views/convoycreationwindow.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kWindowType = "convoy_creation_window";

// Convoys are matched by the address of their end province. Inactive ones are passed over, so a
// port whose convoys are all inactive still counts as free.
bool HasActiveConvoyEndingIn(const CProvince& province)
{
    for (const auto* node = province.GetConvoys().GetHead(); node; node = node->next) {
        if (node->value->IsActive() && node->value->GetEndProvince() == &province)
            return true;
    }
    return false;
}

// Overseas ports where the kind already runs are no new end for it.
bool IsFreeOverseasPort(const CProvince& province, int kind)
{
    if (kind == CConvoyCreationWindow::kSupplyConvoy)
        return !HasActiveConvoyEndingIn(province);
    // A resource convoy is judged by the port's whole area, so one outgoing convoy there rules out
    // the area's other ports too. A port without an area has nothing to rule it out.
    const COwnerArea* area = province.GetOwnerArea();
    return area == nullptr || area->GetOutgoingConvoys().IsEmpty();
}

} // namespace

std::vector<const CProvince*> FindConvoyPorts(const CCountry& country, int kind, bool inside)
{
    std::vector<const CProvince*> ports;
    const COwnerArea* capitalArea = country.GetCapitalArea();
    for (const auto* node = country.GetControlledProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province == nullptr || !province->IsNavalBase())
            continue;
        // The test for a free port applies outside the capital's area only; a home port may serve
        // many convoys.
        const bool inCapitalArea = province->GetOwnerArea() == capitalArea;
        if (inCapitalArea != inside || (!inCapitalArea && !IsFreeOverseasPort(*province, kind)))
            continue;
        ports.push_back(province);
    }
    return ports;
}

CConvoyCreationWindow::CConvoyCreationWindow(TInGameViewOwner& owner)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString(kWindowType)), m_owner(owner),
      m_cancelGlue(this, &CConvoyCreationWindow::OnCancel)
{
    if (GetWindow() == nullptr)
        return;
    if (TButton* cancel = GetWindow()->GetButton("cancel"))
        cancel->AddObserver(&m_cancelGlue);
    // Before Open has run, the default kind and step list the overseas ports, the origins of a
    // resource convoy.
    FillProvinceList();
}

// The rows hold a reference to this window and the cancel button holds the address of
// m_cancelGlue, so both ties are cut before the members go.
CConvoyCreationWindow::~CConvoyCreationWindow()
{
    if (CGuiListbox* list = GetList())
        list->DeleteAll();
    if (GetWindow() != nullptr) {
        if (TButton* cancel = GetWindow()->GetButton("cancel"))
            cancel->RemoveObserver(&m_cancelGlue);
    }
}

CGuiListbox* CConvoyCreationWindow::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox("list") : nullptr;
}

void CConvoyCreationWindow::SetTitle(const char* key)
{
    if (GetWindow() != nullptr)
        SetWindowText(*GetWindow(), "title", GetLocalisedText(CSourceLocation("convoydetails", __LINE__), key));
}

void CConvoyCreationWindow::Open(int kind)
{
    m_kind = kind;
    m_originStep = true;
    m_origin = 0;
    // A pick left over from an earlier round must not become the origin of this one.
    m_picked = false;
    SetTitle("CDW_ORIGIN");
    FillProvinceList();
    Show();
    if (GetWindow() != nullptr)
        GetWindow()->RaiseWindow();
}

void CConvoyCreationWindow::Pick(int province)
{
    m_pick = province;
    m_picked = true;
}

// A resource convoy comes home, a supply convoy goes out: the capital's
// area is the destination's side of the one and the origin's of the other.
void CConvoyCreationWindow::FillProvinceList()
{
    CGuiListbox* list = GetList();
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr)
        return;
    // The list is emptied before the country is checked, so that without a player country no old
    // ports stay on offer.
    list->DeleteAll();
    if (country == nullptr)
        return;
    // For a resource convoy the origin step gives true != true, so overseas ports, and the
    // destination step true != false, so home ports. A supply convoy gives the reverse.
    const bool inside = (m_kind == kResourceConvoy) != m_originStep;
    for (const CProvince* port : FindConvoyPorts(*country, m_kind, inside))
        list->AddItem(new CConvoyProvinceEntry(GetWindow()->GetGui(), *this, *port), true);
}

void CConvoyCreationWindow::Refresh()
{
    if (!m_picked)
        return;
    // Cleared first, so that one click is handled once and the destination step waits for a click
    // of its own.
    m_picked = false;
    if (m_originStep) {
        m_origin = m_pick;
        m_originStep = false;
        SetTitle("CDW_DESTINATION");
        FillProvinceList();
        return;
    }
    m_owner.PostViewCommand(new CCreateConvoyCommand(m_origin, m_pick, m_kind == kSupplyConvoy));
    Hide();
}

CConvoyProvinceEntry::CConvoyProvinceEntry(CGui* gui, CConvoyCreationWindow& window, const CProvince& province)
    : CButtonRow(gui, "convoy_province_entry", "select"), m_window(window), m_province(province.GetId())
{
    SetText("name", province.GetName());
}

// The click is only noted here. Refilling the list at once would delete the rows while this one is
// still handling its click.
void CConvoyProvinceEntry::Select()
{
    m_window.Pick(m_province);
}
