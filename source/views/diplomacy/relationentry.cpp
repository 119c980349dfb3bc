/*
 * Turns the relation between two countries into what a list row shows. The status record gives a
 * fixed-point value, which is truncated for the number, and the truncated number then picks the
 * colour; the tooltip reads the monthly drift separately and scales it to a year. A missing
 * country or status record counts as a relation of 0.
 */
#include "source/views/diplomacy/relationentry.h"

#include <cmath>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"

namespace
{

constexpr int kFullRange = 400;
constexpr int kMonthsPerYear = 12;

} // namespace

CFixedPoint GetRelationValue(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = from.GetCountry();
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(to) : nullptr;
    return status != nullptr ? status->GetValue() : CFixedPoint();
}

int GetShownRelation(CFixedPoint relation)
{
    return relation.GetTruncated();
}

CColor GetRelationColour(int shownRelation)
{
    // Maps -200 to 200 onto a share of 0 to 1, the range in which the colour components stay
    // within 0 to 1: +100 gives a share of 0.75, hence red 0.25, green 0.75 and blue 0.25.
    const float share = static_cast<float>(shownRelation + kFullRange / 2) / static_cast<float>(kFullRange);
    return CColor(1.0f - share, share, std::fabs(0.5f - share), 1.0f);
}

CString GetRelationChangeText(CFixedPoint monthlyChange)
{
    // The raw value counts thousandths: 250 is 0.25 a month and reads as 3.00 a year in the good
    // colour.
    const float change = static_cast<float>(monthlyChange.GetRaw()) / 1000.0f;
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RELATION_CHANGE_VALUE") + " " +
           (change >= 0.0f ? kColourGood : kColourBad) + CString::FromFloatDecimals(kMonthsPerYear * change, 2) +
           kColourEnd;
}

CRelationEntry::CRelationEntry(CGui* gui, const CRelationSortRecord& record, const CCountryTag& selected)
    : CStandardlistboxItem(gui, nullptr, "domesticpanel_relation_entry"), m_country(record.country),
      m_selected(selected)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    // Read anew from the status record; the value in the sort record is not used here.
    const int shown = GetShownRelation(GetRelationValue(m_selected, m_country));
    if (CInstantTextBox* name = window->GetInstantTextBox("name")) {
        name->SetText(CString("@") + m_country.GetLetters() + m_country.GetName());
        name->Show();
    }
    if (CInstantTextBox* value = window->GetInstantTextBox("value")) {
        value->SetColor(GetRelationColour(shown));
        value->SetText(CString::FromInt(shown));
        value->Show();
    }
}

bool CRelationEntry::OwnsWidget(const CGuiObject* widget) const
{
    const CFixedWindow* window = GetWindow();
    // The null test on the widget matters: a null widget would otherwise equal the result for a
    // box that the layout lacks.
    return window != nullptr && widget != nullptr &&
           (widget == window->GetInstantTextBox("name") || widget == window->GetInstantTextBox("value"));
}

void CRelationEntry::GetTooltip(CTextLine& line) const
{
    const CCountry* selected = m_selected.GetCountry();
    // Without a record of the selected country the caller's line stays as it was.
    if (selected == nullptr)
        return;
    line.text = GetRelationChangeText(selected->GetRelationDrift(m_country.GetIndex()));
    selected->GetRelationChangeTooltip(line.second, m_country);
}
