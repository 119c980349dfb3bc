/*
 * Keeps a list row and its check box in step in both directions. The glues turn a change of the
 * box into Select or Deselect of the row, and a deselection of the row comes back to clear the
 * box.
 */
#include "source/frontend/gamenamemember.h"

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/frontend/lobbyrows.h"

CGameNameMember::CGameNameMember(CGui* gui, const CSessionConfiguration& configuration)
    : CStandardlistboxItem(gui, nullptr, "local_game_entry"), m_configuration(configuration),
      m_checkedGlue(this, nullptr, &CGameNameMember::OnChecked),
      m_uncheckedGlue(this, nullptr, nullptr, &CGameNameMember::OnUnchecked)
{
    if (CCheckBox* box = GetCheckBox()) {
        box->SetText(configuration.GetGameText());
        box->AddObserver(&m_checkedGlue);
        box->AddObserver(&m_uncheckedGlue);
    }
    SetRowText(*this, "name", configuration.GetGameText());
    // The row observes itself, which is how its own deselection reaches OnOptionDeselected. The
    // destructor undoes this first.
    AddObserver(this);
}

CGameNameMember::~CGameNameMember()
{
    RemoveObserver(this);
    if (CCheckBox* box = GetCheckBox()) {
        box->RemoveObserver(&m_checkedGlue);
        box->RemoveObserver(&m_uncheckedGlue);
    }
}

CCheckBox* CGameNameMember::GetCheckBox() const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox("game") : nullptr;
}

void CGameNameMember::OnChecked()
{
    // Without this test, a box checked on a row that is already selected would select it a second
    // time.
    if (!IsSelected())
        Select();
}

void CGameNameMember::OnUnchecked()
{
    if (IsSelected())
        Deselect();
}

// Quietly: the box must not deselect the row again.
void CGameNameMember::OnOptionDeselected(COption*)
{
    if (CCheckBox* box = GetCheckBox())
        box->SetUncheckedQuiet();
}
