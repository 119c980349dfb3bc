#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/cid.h"
#include "source/common/textline.h"

class CCountry;
class CFixedWindow;
class CGovernmentPosition;
class CGuiListbox;
class CGuiObject;
class CKovDate;
class CKovGui;
class CMinister;
class CPoliticsView;
class TButton;

// A row of a cabinet list: one government position and the minister of the
// player's country who holds it, or, as a candidate of the selection
// window, one fixed minister. A cabinet row of the politics view replaces
// its minister; a candidate row selects him; a popup's row has no view and
// only shows.
class CMinisterItem : public CStandardlistboxItem
{
public:
    CMinisterItem(const CString& rowType, CKovGui& gui, CPoliticsView* view, const CGovernmentPosition* position,
                  const CMinister* fixedMinister, bool replaceMode);
    ~CMinisterItem() override;

    // Lays the row out again only when the minister to show changed.
    void Update() override;
    void Select();
    void OnReplace();
    CTextLine GetTooltip(const CGuiObject* widget) const;

    const CGovernmentPosition* GetGovernmentPosition() const { return m_position; }
    // The fixed minister, resolved afresh: null once he is gone.
    const CMinister* GetFixedMinister() const;

private:
    const CMinister* GetMinisterToShow() const;
    void ShowMinister(const CMinister& minister);
    void ShowNoMinister();
    void RefreshReplaceButton();
    TButton* GetButton() const;

    CButtonObserverGlue<CMinisterItem> m_selectGlue;
    CButtonObserverGlue<CMinisterItem> m_replaceGlue;
    CPoliticsView* m_view;
    const CGovernmentPosition* m_position;
    // Ministers are kept by id: a freed one never passes for another.
    CID m_fixedMinister;
    CID m_shownMinister;
    bool m_hasShown = false;
    bool m_replaceMode;
};

// Whether the minister may be appointed to the position of the country
// today: the government admits his ideology, he holds the position, and he
// has started and not died.
bool IsMinisterCandidate(const CCountry& country, const CMinister& minister, const CGovernmentPosition& position,
                         const CKovDate& date);
// Whether a candidate other than the holder exists for a changeable
// position.
bool HasOtherMinisterCandidate(const CCountry& country, const CGovernmentPosition& position, const CKovDate& date);
// The portrait of a picture name; a name that is not a plain file name is
// logged and gives the empty position's portrait.
CString GetPortraitFile(const CString& picture);
// The tooltip of the minister row of the window's "minister_list1" or
// "minister_list2" that holds the widget; empty when none does.
CTextLine GetMinisterRowTooltip(const CFixedWindow& window, const CGuiObject* widget);
// The list, 1 or 2, of the row of a government position: the first half of
// the positions after the null one goes to the first.
int MinisterListOf(int position, int positionCount);
// Empties both lists and fills them with one row of the type per real
// position. The view's rows replace ministers and wait for its Show; rows
// without a view only show and are laid out at once.
void FillMinisterLists(CGuiListbox& first, CGuiListbox& second, CKovGui& gui, const CString& rowType,
                       CPoliticsView* view);
