#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CGuiObject;
class CKovDate;
class CString;
class CTechnology;
class CTechnologyView;
class TInGameViewOwner;

// A row of the research queue: when the technology's next level is done,
// the level, the progress, and by its background whether the research
// leadership covers it; its buttons stop the research or move it in the
// queue through commands.
class CCurrentResearchEntry : public CStandardlistboxItem
{
public:
    CCurrentResearchEntry(TInGameViewOwner& owner, const CTechnology& technology, CTechnologyView& screen);
    ~CCurrentResearchEntry() override;

    void Refresh();
    CString GetTooltipText(const CGuiObject* widget) const;

    void OnCancel();
    void OnPriorityMaxUp() { PostPriority(-2); }
    void OnPriorityUp() { PostPriority(-1); }
    void OnPriorityDown() { PostPriority(1); }
    void OnPriorityMaxDown() { PostPriority(2); }

    const CTechnology& GetTechnology() const { return *m_technology; }

private:
    void PostPriority(int change);
    void RefreshBackground();

    CButtonObserverGlue<CCurrentResearchEntry> m_cancelGlue;
    CButtonObserverGlue<CCurrentResearchEntry> m_upGlue;
    CButtonObserverGlue<CCurrentResearchEntry> m_maxUpGlue;
    CButtonObserverGlue<CCurrentResearchEntry> m_downGlue;
    CButtonObserverGlue<CCurrentResearchEntry> m_maxDownGlue;
    const CTechnology* m_technology;
    TInGameViewOwner* m_owner;
    CTechnologyView* m_screen;
};

// The day the remaining points are done at one point a day: whole days
// ahead of the date, one more for a negative remainder.
CKovDate GetCompletionDate(const CKovDate& today, int remainingRaw);
// "year month day" of the date in the player's language.
CString GetCompletionText(const CKovDate& date);
// The background of the queue's row at the 1-based place: 0 green (the
// points cover it), 1 orange (the next whole point would), 2 red.
int GetResearchRowColour(int place, int pointsRaw);
// The progress in whole percent of the cost; 100 for a cost of 0.
int GetResearchPercent(int progressRaw, int costRaw);
