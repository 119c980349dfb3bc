#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/views/brigadesort.h"
#include "source/views/childwindow.h"

class CButton;
class CDivisionDesigner;

// The division designer's companion: every land brigade type the player's
// country may build, as it would field it, sorted by the pressed sort
// button. Each button keeps its own direction, alternating with each press.
class CBrigadePicker : public CChildWindow
{
public:
    CBrigadePicker(TInGameViewOwner& owner, const CString& windowType, CDivisionDesigner& designer);

    // Rebuilds the list, so that new types show.
    void Show() override;
    void SortList();
    void OnSortButton(CButton* button);

    CDivisionDesigner& GetDesigner() const { return m_designer; }

private:
    void BindWidgets(CFixedWindow& window) override;

    CDivisionDesigner& m_designer;
    CTypeListSort m_sort;
    CButtonObserverGlue<CBrigadePicker> m_sortGlue;
};

// Whether the picker lists the type for the country: a buildable land type
// the country has available.
bool IsPickableBrigade(const CCountry& country, const CSubUnitDefinition& type);
