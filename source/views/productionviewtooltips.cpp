// The production screen's tooltips: an open child first, then the screen's
// own widgets, then the rows of its lists.
#include "source/views/productionview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/views/airbuilder.h"
#include "source/views/brigadebuilder.h"
#include "source/views/buildqueueentry.h"
#include "source/views/capitalbuttons.h"
#include "source/views/confirmbuild.h"
#include "source/views/convoydetails.h"
#include "source/views/convoyentry.h"
#include "source/views/convoysettings.h"
#include "source/views/divisiondesigner.h"
#include "source/views/economyslider.h"
#include "source/views/playercountry.h"
#include "source/views/shipbuilder.h"
#include "source/views/tradeitem.h"

namespace
{

// The prefix is joined with each of three suffixes in FindResourceGoods, so one entry covers the
// whole row of widgets.
struct CResourceTooltip
{
    const char* prefix;
    int goods;
};

// Each goods' icon, label and value widgets.
const CResourceTooltip kResourceTooltips[] = {
    {"energy", 5}, {"metal", 4}, {"rm", 6}, {"oil", 3}, {"supplies", 0}, {"money", 2}, {"fuel", 1},
};
// These names say only that a widget is part of some slider; GetSliderTooltip then finds which one
// by asking each slider whether it owns the widget.
const char* const kSliderWidgets[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                      "ds_SliderButton", "ds_downButton", "ds_upButton"};
const char* const kNuclearWidgets[] = {"nuke_icon", "nukes_label", "nukes_value"};

bool IsNamed(const CGuiObject* widget, const char* name)
{
    return widget->GetName() == name;
}

// The goods whose resource row holds the widget; -1 for none.
int FindResourceGoods(const CGuiObject* widget)
{
    // For the widget "energy_icon" the prefix "energy" and the suffix "_icon" match, and 5 is
    // returned. Supplies are goods 0, so a caller must test for zero or more, not for a nonzero
    // result.
    for (const CResourceTooltip& resource : kResourceTooltips) {
        for (const char* suffix : {"_icon", "_label", "_value"}) {
            if (widget->GetName() == CString(resource.prefix) + suffix)
                return resource.goods;
        }
    }
    return -1;
}

// The name of the missing thing follows the localised word in yellow, for technologies and
// buildings alike.
CString GetNeedText(const CString& what)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NEED") + " \xA7Y" + what;
}

CString GetEscortNeedText()
{
    // The first technology in database order that allows escorts is named; if there is none the
    // text stays empty.
    for (const CTechnology* technology : CTechnologyDataBase::GetTechnologies()) {
        if (technology != nullptr && technology->AllowsEscorts())
            return GetNeedText(technology->GetName());
    }
    return CString();
}

// The row of the class in the list that owns the widget replaces the line.
template <class TRow>
void ReplaceByRow(const CGuiListbox* list, const CGuiObject* widget, CTextLine& line)
{
    if (list == nullptr)
        return;
    // The loop runs on after a match, so the last owning row decides. The assignment drops
    // whatever the line held before, unlike the appending done for missing buildings.
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const TRow*>(node->value);
        if (row != nullptr && row->Owns(widget))
            line = row->GetTooltipText(widget);
    }
}

} // namespace

// Tries the sources in order and stops at the first that claims the widget. Only a widget that
// neither a child nor the screen itself claims gets the building text and the rows' tooltips.
CTextLine CProductionView::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    // The child is asked before the null test because some children answer without a widget; with
    // a child open, even a null widget can give a tooltip.
    if (GetChildTooltip(widget, line) || widget == nullptr)
        return line;
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || GetOwnTooltip(*country, widget, line))
        return line;
    line.text += GetMissingBuildingText(widget);
    AddRowTooltips(widget, line);
    return line;
}

// An open child answers for the whole screen.
bool CProductionView::GetChildTooltip(const CGuiObject* widget, CTextLine& line) const
{
    // The order sets which window speaks when several are open. The convoy windows count here,
    // although in the refresh they leave the lists in place.
    if (m_confirm != nullptr) {
        line = m_confirm->GetTooltip();
        return true;
    }
    if (m_convoySettings->IsVisible()) {
        line = m_convoySettings->GetTooltip();
        return true;
    }
    if (m_convoyDetails->IsVisible()) {
        line = m_convoyDetails->GetTooltip();
        return true;
    }
    if (m_divisionDesigner->IsVisible()) {
        line = m_divisionDesigner->GetTooltip(widget);
        return true;
    }
    if (m_shipBuilder->IsVisible()) {
        line = m_shipBuilder->GetTooltip(widget);
        return true;
    }
    // The casts give both elements the same pointer type, without which the braced list has no
    // type the loop could deduce.
    for (const CUnitTypeBuilder* builder : {static_cast<const CUnitTypeBuilder*>(m_airBuilder.get()),
                                            static_cast<const CUnitTypeBuilder*>(m_brigadeBuilder.get())}) {
        if (builder->IsVisible()) {
            line = builder->GetTooltip(widget);
            return true;
        }
    }
    return false;
}

// Returns true when the widget is one of the screen's own, even if the line stays empty; the
// caller then looks no further.
bool CProductionView::GetOwnTooltip(const CCountry& country, const CGuiObject* widget, CTextLine& line) const
{
    if (const int goods = FindResourceGoods(widget); goods >= 0) {
        country.GetResourceTooltip(line.text, goods);
        return true;
    }
    for (const char* name : kNuclearWidgets) {
        if (!IsNamed(widget, name))
            continue;
        // A value of zero selects the text for no production; otherwise the amount is put into the
        // text with two decimals.
        const CFixedPoint nukes = country.GetTechnologyStatus().GetValue(kTechNuclearProduction);
        line.text = nukes == CFixedPoint()
                        ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_NUKE_PRODUCTION")
                        : GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NUKE_PRODUCTION", "AMOUNT",
                                           CString::FromFixedPointDecimals(nukes, 2));
        return true;
    }
    for (const char* name : kSliderWidgets) {
        if (IsNamed(widget, name)) {
            line = GetSliderTooltip(country, widget);
            return true;
        }
    }
    const std::pair<const char*, const char*> buttons[] = {{"theatres_calc_button", "THEATRE_RECALC_DESC"},
                                                           {"theatres_assign_button", "THEATRE_ASSIGN_TROOPS_DESC"}};
    for (const auto& [name, key] : buttons) {
        if (IsNamed(widget, name)) {
            line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
            return true;
        }
    }
    if (IsNamed(widget, "escort")) {
        const auto* button = dynamic_cast<const TButton*>(widget);
        // The reason is given only while the button is disabled. An enabled button is still
        // claimed, with no text.
        if (button != nullptr && button->IsDisabled())
            line.text = GetEscortNeedText();
        return true;
    }
    return false;
}

// The setting is the slider's that holds the widget.
CTextLine CProductionView::GetSliderTooltip(const CCountry& country, const CGuiObject* widget) const
{
    for (const auto* node = m_sliders.GetHead(); node; node = node->next) {
        const CEconomySlider& slider = *node->value;
        if (!slider.Owns(widget))
            continue;
        float value = GetSliderValue(slider.GetIndex());
        // The text wants a share of the total: a slider value of 30 with a total of 120 gives
        // 0.25. With a total of zero the value is passed on undivided, which avoids a division by
        // zero.
        if (country.GetTotalIC() > 0)
            value /= static_cast<float>(country.GetTotalIC());
        return slider.GetSetting().GetDetailText(value);
    }
    // No slider owns the widget, so the line is empty.
    return {};
}

CString CProductionView::GetMissingBuildingText(const CGuiObject* widget) const
{
    CString text;
    if (GetMainWindow() == nullptr)
        return text;
    ForEachCapitalButton(*GetMainWindow(), [widget, &text](const CBuilding& building, TButton& button) {
        // The visitor sees every capital button, so the hovered one is picked by address. The size
        // test must come before GetAt(0), which needs at least one prerequisite; only the first is
        // named.
        if (&button != widget || !button.IsDisabled() || building.GetPrerequisites().GetSize() == 0)
            return;
        text = GetNeedText(building.GetPrerequisites().GetAt(0)->GetName());
    });
    return text;
}

// The lists are asked in turn and a later owner overrides an earlier one. The rows of
// ai_need_queue are not asked.
void CProductionView::AddRowTooltips(const CGuiObject* widget, CTextLine& line) const
{
    ReplaceByRow<CTradeItem>(GetList("trade_list"), widget, line);
    ReplaceByRow<CBuildQueueEntry>(GetList("build_queue"), widget, line);
    ReplaceByRow<CConvoyEntry>(GetList("convoy_queue"), widget, line);
}
