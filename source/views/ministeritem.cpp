#include "source/views/ministeritem.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/economy/governmentposition.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"

CMinisterItem::CMinisterItem(CKovGui& gui, const CString& windowType, int position)
    : CStandardlistboxItem(&gui, nullptr, windowType), m_position(position)
{
}

void CMinisterItem::Refresh()
{
    CFixedWindow* window = GetWindow();
    const CGovernmentPosition* position = GetGovernmentPositionDataBase().GetByIndex(m_position);
    if (window == nullptr || position == nullptr)
        return;
    if (CTextBox* name = window->GetTextBox("position_name"))
        name->SetText(position->GetName());
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    const CCountryTag& player = state != nullptr ? state->GetPlayerCountry() : CCountryTag();
    const CCountry* country = player.IsNull() ? nullptr : state->GetCountryByIndex(player.GetIndex());
    const CMinister* minister = country != nullptr ? country->GetMinister(*position) : nullptr;
    if (CTextBox* name = window->GetTextBox("minister_name"))
        name->SetText(minister != nullptr ? minister->GetName() : CString());
}
