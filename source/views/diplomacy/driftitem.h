#pragma once

#include <functional>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/country/countrytag.h"

class CCountry;
class CDiplomacyView;

// A row of the drift list: the other country of one influence or alignment
// link of the selected country, and how strongly its pull works. A click on
// the row's "drift_button" selects the other country.
class CDriftItem : public CStandardlistboxItem
{
public:
    // Outgoing when the selected country is the source of the pull.
    CDriftItem(CGui* gui, const CCountryTag& selected, const CCountryTag& other, bool outgoing, CDiplomacyView* view);
    ~CDriftItem() override;
    CDriftItem(const CDriftItem&) = delete;
    CDriftItem& operator=(const CDriftItem&) = delete;

    void OnClick();

    const CCountryTag& GetCountry() const { return m_country; }

private:
    CButtonObserverGlue<CDriftItem> m_clickGlue;
    CCountryTag m_country;
    CDiplomacyView* m_view;
};

// What a drift row says of the pull of source on target: the green
// align-towards value of the source faction's influence modifier for an
// outgoing pull, the faction's name for an incoming one, "--" while the
// target does not carry the modifier.
CString GetDriftInfluenceText(const CCountryTag& source, const CCountryTag& target, bool outgoing);
// The drift rows of the country, in country order: with each other country
// one row for influence (the country's own pull first) and one for
// alignment (the other's pull toward it first), the flag telling outgoing.
void ForEachDriftLink(const CCountry& country, const std::function<void(const CCountryTag&, bool)>& visit);
// How many rows ForEachDriftLink gives.
int CountDriftLinks(const CCountryTag& country);
