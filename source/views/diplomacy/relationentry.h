#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/color.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"

class CGuiObject;

// What the relation list sorts: the other country and the selected
// country's relation toward it.
struct CRelationSortRecord
{
    CCountryTag country;
    float value = 0.0f;
};

// A row of the selected country's relation list: the other country's flag
// and name, and the relation toward it in a colour from red to green.
class CRelationEntry : public CStandardlistboxItem
{
public:
    CRelationEntry(CGui* gui, const CRelationSortRecord& record, const CCountryTag& selected);

    // The "name" and "value" boxes.
    bool OwnsWidget(const CGuiObject* widget) const;
    // The monthly change as a yearly figure, then why it drifts.
    void GetTooltip(CTextLine& line) const;

    const CCountryTag& GetCountry() const { return m_country; }

private:
    CCountryTag m_country;
    CCountryTag m_selected;
};

// The relation of the first country's status record toward the second; 0
// without one.
CFixedPoint GetRelationValue(const CCountryTag& from, const CCountryTag& to);
// A relation as the panel shows it: whole, truncated toward zero.
int GetShownRelation(CFixedPoint relation);
// Red at -200, olive at 0, green at +200.
CColor GetRelationColour(int shownRelation);
// The tooltip's first line for a monthly change: twelve months of it, green
// from 0 up, red below.
CString GetRelationChangeText(CFixedPoint monthlyChange);
