/*
 * Fills the diplomacy view's panel for the selected country: header, figures, and one of two lists
 * that share the panel, the status lines or the relations. The methods look up the "country_info"
 * subwindow or its children by name on each call and do nothing when one is missing. Which list is
 * open is not stored in a member: it is read from the visibility of "relation_list_window", so a
 * refresh has to ask before it shows anything. The relation list is rebuilt from the game state at
 * each fill, and the tooltip methods find the row under a widget by walking the list's rows.
 */
#include "source/views/diplomacy/selectedcountrypanel.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textlayout.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/diplomacy/relationentry.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"

namespace
{

// The byte that opens a colour code in a text; a line without it has no colour of its own.
constexpr char kColourByte = '\xA7';
constexpr int kStatusRowWidth = 180;
constexpr int kWrapHeight = 2000;

const CDiplomacyStatus* StatusToward(const CCountry* from, const CCountryTag& to)
{
    return from != nullptr ? from->GetRelation(to) : nullptr;
}

// A missing country or status record counts as no threat, so the labels read zero instead of being
// left out.
CFixedPoint ThreatOf(const CCountry* from, const CCountryTag& to)
{
    const CDiplomacyStatus* status = StatusToward(from, to);
    return status != nullptr ? status->GetThreat() : CFixedPoint();
}

void SetBoxText(const CFixedWindow& window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window.GetInstantTextBox(name))
        box->SetText(text);
}

void SetIconCountry(const CFixedWindow& window, const char* name, const CCountryTag& country)
{
    CIcon* icon = window.GetIcon(name);
    if (CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr)
        object->SetCountry(country.GetIndex());
}

CString Percent(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 0) + "%";
}

// The text broken at the box's width in its font; one piece per line, the
// empty piece after a closing line break left out.
std::vector<CString> WrapToBox(CKovGui& gui, const CInstantTextBox& box, const CString& text)
{
    // The box's own font is measured, so the breaks fall where the text would run past the box.
    // The measure is declared before the layout that takes its address and so outlives it.
    const CFontMeasure measure(FindFontOrFallback(gui.GetGraphics(), box.GetFontName()));
    CTextLayout layout(gui.GetClipboard(), &measure);
    layout.SetArea(box.GetMaxWidth(), kWrapHeight);
    layout.SetText(text);
    std::vector<CString> lines = layout.GetWrappedText().Split('\n');
    // The size test keeps a lone empty piece; only the empty piece after other lines is dropped.
    if (lines.size() > 1 && lines.back().IsEmpty())
        lines.pop_back();
    return lines;
}

CInstantTextBox* StatusText(const CStandardlistboxItem& row)
{
    return row.GetWindow() != nullptr ? row.GetWindow()->GetInstantTextBox("text") : nullptr;
}

} // namespace

CString GetOurNeutralityText(CFixedPoint neutrality, CFixedPoint maxForWar, bool ownCountry)
{
    if (ownCountry)
        return Percent(neutrality);
    // The comparison is strict, so a neutrality equal to the limit is still good. With 60 against
    // a limit of 55 the text is "60%/55%", of which only the 60% is in the bad colour, because the
    // colour ends before the slash.
    return CString(neutrality > maxForWar ? kColourBad : kColourGood) + Percent(neutrality) + kColourEnd + "/" +
           Percent(maxForWar);
}

std::vector<CString> CarryColourCodes(const std::vector<CString>& lines)
{
    std::vector<CString> coloured;
    // Starts empty, so lines ahead of the first colour code pass through unchanged.
    CString carried;
    for (const CString& line : lines) {
        if (line.Find(kColourByte, 0) < 0) {
            coloured.push_back(carried + line);
            continue;
        }
        carried = line.Find(CString(kColourNeutral), 0) >= 0 ? kColourNeutral : kColourEnd;
        coloured.push_back(line);
    }
    return coloured;
}

// Returns false, with nothing written, when the layout has no info window. The relation shown is
// the selected country's toward the player, the same direction as in the relation list.
bool CDiplomacyView::RefreshCountryHeader()
{
    CFixedWindow* info = GetSubwindow("country_info");
    if (info == nullptr)
        return false;
    SetIconCountry(*info, "country_flag", m_selectedCountry);
    SetBoxText(*info, "label_nation", m_selectedCountry.GetName());
    const CFixedPoint relation = GetRelationValue(m_selectedCountry, GetCurrentGameState().GetPlayerCountry());
    SetBoxText(*info, "label_relation_value", CString::FromInt(GetShownRelation(relation)));
    UpdateSurrenderFrame();
    return true;
}

void CDiplomacyView::RefreshSelectedCountryPanel()
{
    CFixedWindow* info = GetSubwindow("country_info");
    if (info == nullptr)
        return;
    const CGuiObject* relations = info->FindChild("relation_list_window");
    // Read before the panel is shown and the lists are switched, so that the list the player had
    // open stays open through the refresh.
    const bool relationsShown = relations != nullptr && relations->IsVisible();
    FillFigures(*info);
    FillStatusList(*info);
    // The contents are filled even while the view is hidden; only the showing is held back.
    if (!IsVisible())
        return;
    info->Show();
    ShowStatusList(!relationsShown);
}

void CDiplomacyView::FillFigures(CFixedWindow& info)
{
    const CCountry* player = GetPlayerCountryRecord();
    const CCountry* country = m_selectedCountry.GetCountry();
    // Both records are needed, as the figures compare the two countries. Without either, the
    // former texts stay.
    if (player == nullptr || country == nullptr)
        return;
    if (CIcon* symbol = info.GetIcon("faction_symbol_icon")) {
        // No faction comes in two forms, a null pointer and the null faction object, and both hide
        // the symbol.
        if (country->GetFaction() == nullptr || country->GetFaction() == GetNullFaction()) {
            symbol->ForceHide();
        } else {
            // Undoes the forced hiding that an earlier country without a faction may have left on
            // the same icon.
            symbol->ReleaseForceHide();
            if (CGraphicalObject* object = symbol->GetGraphicalObject())
                object->SetFrame(static_cast<short>(country->GetFaction()->GetIcon()));
        }
    }
    const CCountryTag& playerTag = player->GetCountryTag();
    if (const CIdeology* ruler = country->GetRulingIdeology())
        SetBoxText(info, "ruler_value", ruler->GetCountryName(m_selectedCountry));
    // The two threats run in opposite directions: the "us" label takes the selected country's
    // record toward the player, the "them" label the player's record toward the selected country.
    SetBoxText(info, "label_threat_us_value", CString::FromFixedPointDecimals(ThreatOf(country, playerTag), 2));
    SetBoxText(info, "label_threat_them_value",
               CString::FromFixedPointDecimals(ThreatOf(player, m_selectedCountry), 2));
    SetBoxText(info, "label_neutrality_value", Percent(country->GetNeutrality()));
    const CCountryTag& highest = player->GetHighestThreat();
    // The member keeps the full value, while the label shows it with one decimal.
    m_highestThreatShown = ThreatOf(player, highest);
    SetBoxText(info, "label_highest_threat_value", CString::FromFixedPointDecimals(m_highestThreatShown, 1));
    SetIconCountry(info, "highest_threat_flag", highest);
    SetBoxText(info, "label_our_neutrality_value",
               GetOurNeutralityText(player->GetNeutrality(),
                                    player->GetMaxNeutralityForWarWith(m_selectedCountry.GetIndex()),
                                    country == player));
}

void CDiplomacyView::FillStatusList(CFixedWindow& info)
{
    CGuiListbox* list = info.GetListbox("diplostatus_list");
    const CCountry* country = m_selectedCountry.GetCountry();
    CKovGui* gui = GetOwner().GetViewGui();
    if (list == nullptr || country == nullptr || gui == nullptr)
        return;
    list->DeleteAll();
    auto* row = new CStandardlistboxItem(gui, nullptr, "diplo_status_entry");
    list->AddItem(row, false);
    const CInstantTextBox* measured = StatusText(*row);
    // Without a text box there is nothing to measure: the list keeps this one row and gets no
    // text.
    if (measured == nullptr) {
        list->Layout();
        return;
    }
    const std::vector<CString> lines = CarryColourCodes(WrapToBox(*gui, *measured, country->GetDiplomacyStatusText()));
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            row = new CStandardlistboxItem(gui, nullptr, "diplo_status_entry");
            list->AddItem(row, false);
        }
        if (CInstantTextBox* text = StatusText(*row)) {
            text->SetText(lines[index]);
            // A text not drawn yet has no height: the row keeps its layout's.
            const int height = text->GetSize().y > 0 ? text->GetSize().y : row->GetWindow()->GetWindowSize().y;
            // The row's window exists here, since StatusText returns a box only from a row that
            // has one.
            row->GetWindow()->SetWindowSize(kStatusRowWidth, height);
        }
    }
    list->Layout();
}

// Hiding comes first and happens even while the view is hidden; showing waits for a visible view.
// Either list may be missing from the layout without stopping the other.
void CDiplomacyView::ShowStatusList(bool statusShown)
{
    CFixedWindow* info = GetSubwindow("country_info");
    if (info == nullptr)
        return;
    CGuiObject* relations = info->FindChild("relation_list_window");
    CGuiObject* status = info->GetListbox("diplostatus_list");
    CGuiObject* shown = statusShown ? status : relations;
    CGuiObject* hidden = statusShown ? relations : status;
    if (hidden != nullptr)
        hidden->Hide();
    if (shown != nullptr && IsVisible())
        shown->Show();
}

// The list box sits inside a child window of the panel, so the result is null if the panel, that
// child or the box is missing.
CGuiListbox* CDiplomacyView::GetRelationListbox() const
{
    const CFixedWindow* info = GetSubwindow("country_info");
    const auto* relations = info != nullptr ? dynamic_cast<CFixedWindow*>(info->FindChild("relation_list_window")) : nullptr;
    return relations != nullptr ? relations->GetListbox("domestictext_relationlist") : nullptr;
}

// Each sort key remembers its own direction. With toggle the direction flips before the fill;
// without it the list is rebuilt in the direction last used.
void CDiplomacyView::FillRelationListByName(bool toggle)
{
    if (toggle)
        m_nameSortAscending = !m_nameSortAscending;
    FillRelationList(true, m_nameSortAscending);
}

void CDiplomacyView::FillRelationListByValue(bool toggle)
{
    if (toggle)
        m_relationSortAscending = !m_relationSortAscending;
    FillRelationList(false, m_relationSortAscending);
}

// Walked from head to tail: the order that the sort's direction names.
void CDiplomacyView::FillRelationList(bool byName, bool direction)
{
    CGuiListbox* list = GetRelationListbox();
    if (list == nullptr)
        return;
    list->Hide();
    list->DeleteAll();
    const CCountry* selected = m_selectedCountry.GetCountry();
    const CCurrentGameState& state = GetCurrentGameState();
    CList<CountryValue> sorted;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        // The selected country has no row in its own list, nor do countries that no longer or do
        // not yet exist.
        if (other == nullptr || !other->Exists() || other == selected)
            continue;
        // The sort value keeps the fraction that the row cuts off: raw 12500 sorts as 12.5 and
        // shows as 12, so rows that read the same can still be ordered by their fractions.
        const float value = static_cast<float>(GetRelationValue(m_selectedCountry, other->GetCountryTag()).GetRaw()) / 1000.0f;
        // Each country goes straight to its place, so the list is in order once the loop ends.
        InsertSorted(sorted, MakeCountryValue(other->GetCountryTag(), value), CountryValueLess{direction, byName});
    }
    for (const auto* node = sorted.GetHead(); node; node = node->next)
        list->AddItem(new CRelationEntry(GetOwner().GetViewGui(), {node->value.tag, node->value.value}, m_selectedCountry),
                      false);
    list->Layout();
    list->Show();
}

void CDiplomacyView::OnToggleDiploView()
{
    const CFixedWindow* info = GetSubwindow("country_info");
    const CGuiObject* relations = info != nullptr ? info->FindChild("relation_list_window") : nullptr;
    if (relations != nullptr && relations->IsVisible()) {
        ShowStatusList(true);
        return;
    }
    // Filled before it is shown, since the relations may have changed while the list was hidden;
    // false keeps the last direction.
    FillRelationListByValue(false);
    ShowStatusList(false);
}

// On false the line is left untouched, so the caller can try another source. Rows of another class
// fail the cast and are passed over.
bool CDiplomacyView::GetActionTooltip(CTextLine& line, const CGuiObject* widget) const
{
    const CGuiListbox* list = GetActionListbox();
    if (list == nullptr)
        return false;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const CDiplomaticActionItem*>(node->value);
        if (row != nullptr && row->IsActionButton(widget)) {
            line = row->GetTooltip();
            return true;
        }
    }
    return false;
}

bool CDiplomacyView::GetRelationTooltip(CTextLine& line, const CGuiObject* widget) const
{
    const CGuiListbox* list = GetRelationListbox();
    if (list == nullptr)
        return false;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const CRelationEntry*>(node->value);
        // The row itself decides which widgets are its own, so this walk needs no knowledge of the
        // row's layout.
        if (row != nullptr && row->OwnsWidget(widget)) {
            row->GetTooltip(line);
            return true;
        }
    }
    return false;
}
