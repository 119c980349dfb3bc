/*
 * Fills and updates one player's lobby row through widgets looked up by name in the row's window.
 * Each lookup allows for a missing window or widget, and the update is then skipped. The
 * constructor writes the player's name; the flag and the shield's state wait for ShowCountry and
 * SetPresent.
 */
#include "source/views/ingamelobbyitem.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/countrytag.h"

namespace
{

const char* const kRowType = "ingame_multiplayer_entry";
const char* const kKickButton = "button_kick";

} // namespace

CLobbyHumanItem::CLobbyHumanItem(CGui* gui, bool kickHidden, const CString& playerName)
    : CStandardlistboxItem(gui, nullptr, kRowType), m_kickHidden(kickHidden), m_playerName(playerName)
{
    if (CInstantTextBox* name = GetWindow() ? GetWindow()->GetInstantTextBox("name") : nullptr)
        name->SetText(playerName);
}

void CLobbyHumanItem::Show()
{
    // The base show runs first and the button is hidden after it, on every show, so the base
    // cannot bring it back.
    CStandardlistboxItem::Show();
    if (!m_kickHidden)
        return;
    if (TButton* kick = GetKickButton())
        kick->Hide();
}

CIcon* CLobbyHumanItem::GetShield() const
{
    return GetWindow() ? GetWindow()->GetIcon("player_shield") : nullptr;
}

TButton* CLobbyHumanItem::GetKickButton() const
{
    return GetWindow() ? GetWindow()->GetButton(kKickButton) : nullptr;
}

void CLobbyHumanItem::ShowCountry(int countryIndex)
{
    // Index 0 means no country.
    const int shown = countryIndex != 0 ? countryIndex : LookupCountryTag("REB").GetIndex();
    CIcon* shield = GetShield();
    if (CGraphicalObject* object = shield ? shield->GetGraphicalObject() : nullptr)
        object->SetCountry(shown);
}

void CLobbyHumanItem::SetPresent(bool present)
{
    if (CIcon* shield = GetShield())
        shield->SetState(present ? 0 : kAbsentState);
}
