#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"

class CDiplomacyView;
class CGraphicalObject;
class CGuiObject;

// A row of the diplomacy view's country list: the flag, a check box that
// marks the chosen row, the name, the player's threat toward the country
// and the seven resource icons, tinted while the resource runs short.
class CCountrylistItem : public CStandardlistboxItem
{
public:
    CCountrylistItem(CGui* gui, const CCountryTag& country, CDiplomacyView* view);
    ~CCountrylistItem() override;
    CCountrylistItem(const CCountrylistItem&) = delete;
    CCountrylistItem& operator=(const CCountrylistItem&) = delete;

    // The row as one made for the country: its check box unchecked.
    void ShowCountry(const CCountryTag& country);
    // White while the day's balance is positive, else tinted.
    void UpdateResourceIcons();
    // Stores the state and unchecks the row's check box.
    void SetSelected(bool selected);
    // True for the seven resource icons.
    bool OwnsWidget(const CGuiObject* widget) const;
    // Whether the country makes more of the icon's resource a day than it
    // uses, and by how much; empty for any other widget.
    CTextLine& GetResourceTooltip(CTextLine& line, const CGuiObject* widget) const;
    // Makes this the one checked row and selects its country.
    void OnClick();

    const CCountryTag& GetCountry() const { return m_country; }

private:
    void ShowCountryWidgets();

    CCountryTag m_country;
    CDiplomacyView* m_view;
    CCheckBoxObserverGlue<CCountrylistItem> m_checkGlue;
    CButtonObserverGlue<CCountrylistItem> m_buttonGlue;
};

// The icon names of the goods categories 0 (supplies) to 6 (rare materials).
extern const char* const kResourceIcons[7];

// The text key and the amount a day's balance of a resource is told by:
// "DIP_SURPLUS" from 0 up, else "DIP_NO_SURPLUS" with the deficit's size.
struct CBalanceText
{
    const char* key;
    CString amount;
};
CBalanceText DescribeDailyBalance(CFixedPoint balance);

// White with the flag 0 while the balance is above 0; else the tint with the
// flag 1, a balance of exactly 0 included.
void ApplyBalanceColour(CGraphicalObject& object, CFixedPoint balance);
