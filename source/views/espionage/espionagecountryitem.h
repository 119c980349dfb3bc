#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/country/countrytag.h"
#include "source/views/espionage/espionageview.h"

class CButton;
class CGuiObject;
class TButton;

// A row of the espionage country list: the flag, a check box that marks the
// chosen row, the name, the relation, the player's spies and threat, and
// the player's spy priority there. Only the priority follows the game
// after the row is made.
class CEspionageView::CCountrylistItem : public CStandardlistboxItem
{
public:
    CCountrylistItem(CGui* gui, const CCountryTag& country, CEspionageView* view);
    ~CCountrylistItem() override;
    CCountrylistItem(const CCountrylistItem&) = delete;
    CCountrylistItem& operator=(const CCountrylistItem&) = delete;

    // Stores the state and unchecks the row's check box.
    void SetSelected(bool selected);
    bool OwnsWidgetOfWindow(const CGuiObject* widget) const;
    void OnClick();
    void OnPriorityUp();
    void OnPriorityDown(CButton* button = nullptr);
    void SyncPriority(const CCountryTag& country, int frame);

    const CCountryTag& GetCountry() const { return m_country; }
    TButton* GetPriorityButton() const;

private:
    void StepPriority(bool up);

    CCountryTag m_country;
    CEspionageView* m_view;
    CCheckBoxObserverGlue<CCountrylistItem> m_checkGlue;
    CButtonObserverGlue<CCountrylistItem> m_flagGlue;
    CButtonObserverGlue<CCountrylistItem> m_priorityGlue;
};
