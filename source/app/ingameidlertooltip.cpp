// The in-game idler's tooltips: the widget under the pointer answers first,
// then the unit on the map.
#include "source/app/ingameidler.h"

#include <cstring>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/graphics/piechart.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/message.h"
#include "source/app/messagetype.h"
#include "source/app/tooltips.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/economy/technology.h"
#include "source/events/eventwindow.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/trait.h"
#include "source/views/countryview.h"
#include "source/views/ideologyslice.h"
#include "source/views/kovminimap.h"
#include "source/views/ledger/ledgertooltip.h"
#include "source/views/messages/messagesettingsitem.h"
#include "source/views/provinceview.h"
#include "source/views/topbar.h"

namespace
{

// From the minimap's corner: a unit's tooltip, and the empty one.
constexpr CPoint<int> kUnitTooltipOffset{50, 20};
constexpr CPoint<int> kEmptyTooltipOffset{60, 20};

// Puts the tooltip up and to the left of the corner by the offset: a corner at 1000, 600 with the
// unit offset gives 950, 580. Without a minimap the corner is 0, 0, so both values come out
// negative.
CTextLine PlacedAt(CTextLine record, CPoint<int> corner, CPoint<int> offset)
{
    record.values[0] = static_cast<std::int16_t>(corner.x - offset.x);
    record.values[1] = static_cast<std::int16_t>(corner.y - offset.y);
    record.flag = false;
    return record;
}

} // namespace

// The election popup's chart names the ideology of the slice under the
// pointer; its minister rows answer through the dialog itself.
CTextLine CInGameIdler::GetChartTooltip(const CGuiObject* widget, const CMessage& message, const CFixedWindow* dialog)
{
    CTextLine line;
    const CIcon* chart = dialog != nullptr ? dialog->GetIcon("result_chart") : nullptr;
    // The widget is not null and must equal the chart, so past this test the chart is known to
    // exist and can be read below.
    if (widget == nullptr || widget != chart || message.GetType() == nullptr ||
        message.GetType()->GetPopupLayout() != CMessageType::kElectionPopupLayout)
        return line;
    const auto* pie = dynamic_cast<const CPieChart*>(chart->GetGraphicalObject());
    const glm::vec2 cursor = GetCursorPoint();
    // Filled in by FindIdeologySlice, and used only when a slice was found.
    int share = 0;
    const CIdeology* ideology =
        pie != nullptr ? FindIdeologySlice(*pie, {static_cast<int>(cursor.x), static_cast<int>(cursor.y)}, share)
                       : nullptr;
    if (ideology != nullptr)
        line.text = MakeIdeologyShareText(*ideology, GetCurrentGameState().GetPlayerCountry(), share);
    return line;
}

// A hovered widget hides the map from the pointer: its tooltip is returned even if empty, and no
// unit is looked for.
CTextLine CInGameIdler::GetMapTooltip()
{
    const CKovGui* gui = m_application != nullptr ? m_application->GetGui() : nullptr;
    if (gui != nullptr && gui->GetHoveredObject() != nullptr)
        return GetTooltipText(gui->GetHoveredObject());
    const CPoint<int> corner = m_minimap != nullptr ? m_minimap->GetPosition() : CPoint<int>{};
    const CGraphicalMap* map = GetGraphicalMap();
    const glm::vec2 cursor = GetCursorPoint();
    // With no map, no active view or no unit under the cursor, the record has no text but still
    // gets a position.
    if (map == nullptr || map->GetActiveView() == nullptr || map->PickUnit(cursor) == nullptr)
        return PlacedAt({}, corner, kEmptyTooltipOffset);
    // The unit's own text comes with the units' tooltips; until then the
    // province it stands in names it.
    CTextLine record;
    const CProvinceGraphics* picked = map->PickProvince(cursor, *map->GetActiveView());
    if (const CProvince* province = picked != nullptr ? picked->GetProvince() : nullptr)
        record.text = province->GetName();
    return PlacedAt(record, corner, kUnitTooltipOffset);
}

namespace
{

// Types that the open panel's sliders are made of.
const char* const kPanelSliderTypes[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                         "ds_SliderButton", "ds_downButton", "ds_upButton"};
// The length of "EventOptionButton" without its ending zero; it must change together with that
// string.
constexpr std::size_t kEventOptionPrefixLength = 17;

// The rules below compare type names, as widgets made from one type can carry names of their own.
// A widget without a type falls back to its name.
CString TypeNameOf(const CGuiObject& widget)
{
    return widget.GetType() != nullptr ? widget.GetType()->GetName() : widget.GetName();
}

bool IsPanelSlider(const CString& type)
{
    for (const char* slider : kPanelSliderTypes) {
        if (type == slider)
            return true;
    }
    return false;
}

// Only the start is compared, so a numbered type such as "EventOptionButton2" matches too.
bool IsEventOptionButton(const CString& type)
{
    return std::strncmp(type.GetCharPtr(), "EventOptionButton", kEventOptionPrefixLength) == 0;
}

const CCountry* PlayerCountry()
{
    return GetCurrentGameState().GetPlayerCountry().GetCountry();
}

// The category's name, or its research text; nothing for a name of no
// category.
CString GetTechnologyIconText(const CString& type, const CString& key)
{
    const CTechnologyCategory* category = GetTechnologyDataBase().GetCategoryByName(key);
    if (category == nullptr)
        return CString();
    if (type == "tech_cat_icon")
        return category->GetName();
    // Research text depends on the player's country; without one the tooltip is empty.
    const CCountry* player = PlayerCountry();
    return player != nullptr ? GetResearchText(*category, *player) : CString();
}

// Cuts the white space around both texts, so one that holds nothing else becomes empty.
CTextLine Trimmed(CTextLine record)
{
    record.text = record.text.Trim();
    record.second = record.second.Trim();
    return record;
}

} // namespace

// Asks a chain of rules from the most particular to the most general and takes the first record. A
// record with empty text still ends the chain; only a missing one lets the next rule try. The last
// step returns a plain record, so the one read at the end is always there.
CTextLine CInGameIdler::GetTooltipText(const CGuiObject* widget) const
{
    if (widget == nullptr)
        return {};
    if (TypeNameOf(*widget) == "shield") {
        const CTextLine shield = GetShieldTooltipText(widget);
        // A shield without text of its own is not finished: it goes on through the rules below
        // like other widgets.
        if (!shield.text.IsEmpty())
            return shield;
    }
    std::optional<CTextLine> record = FindUnitPanelTooltip(*widget);
    if (!record)
        record = FindViewTooltip(*widget);
    if (!record)
        record = FindWidgetKindTooltip(*widget);
    if (!record)
        record = GetTopBarTooltipText(widget);
    // The record's values are an offset from the widget. An offset of 10, 5 on a widget at 300,
    // 200 gives the anchor 310, 205, which is passed on with the screen height.
    const CPoint<int> at = GetWidgetScreenPosition(*widget);
    return PlaceAtAnchor(*record, {record->values[0] + at.x, record->values[1] + at.y}, GetScreenHeight());
}

// The rows of the views that own their widgets, in the dispatch's order.
std::optional<CTextLine> CInGameIdler::FindViewTooltip(const CGuiObject& widget) const
{
    // The order matters where widgets match several rules: the first match returns, and the later
    // views are not asked.
    const CString type = TypeNameOf(widget);
    if (const CMessageSettingsItem* row = FindMessageSettingsRow(&widget, false))
        return row->GetTooltipText(&widget);
    if (m_diploMessages && m_diploMessages->OwnsWidget(&widget))
        return m_diploMessages->GetIconTooltip(&widget);
    if (m_topBar) {
        const CTextLine outliner = m_topBar->GetOutlinerTooltip(&widget);
        // The outliner is asked without an ownership test, so empty text means the widget is not
        // answered here and the search goes on.
        if (!outliner.text.IsEmpty())
            return outliner;
    }
    // Tested before the views, so a close button inside a panel or the province view gets the
    // common text and not that view's.
    if (type == "closebutton")
        return FindKeyTooltip(type, GetSelectionCount());
    if (m_combatView && m_combatView->OwnsWidget(&widget))
        return m_combatView->GetTooltip(&widget);
    // A slider part is known by its type alone, but only while the active panel is visible. This
    // sends it to the panel even when IsPanelWidget does not find it.
    if (IsPanelWidget(widget) || (IsPanelVisible(m_activePanel) && IsPanelSlider(type)))
        return GetPanelTooltip(&widget);
    if (m_provinceView && m_provinceView->OwnsWidget(&widget))
        return m_provinceView->GetTooltip(&widget);
    if (m_ordersView && m_ordersView->OwnsWidget(&widget))
        return m_ordersView->GetTooltip(&widget);
    // No view claimed the widget, so GetTooltipText turns to the widget's kind.
    return std::nullopt;
}

// The rows that read the widget's kind and the data its name carries.
std::optional<CTextLine> CInGameIdler::FindWidgetKindTooltip(const CGuiObject& widget) const
{
    // The type picks the rule, while the name carries the data, such as which counter, modifier or
    // event option is meant.
    const CString type = TypeNameOf(widget);
    const CString name = widget.GetName();
    if (type == "unitstrength" || type == "exp_force" || type == "unitleader")
        return GetUnitWidgetTooltip(type, FindUnitOfWidget(&widget));
    if (type == "counter")
        return GetCounterTooltip(name);
    if (IsEventOptionButton(type)) {
        CTextLine option;
        option.text = GetEventOptionTooltip(name);
        return option;
    }
    if (type == "modifier_icon")
        return GetModifierIconTooltip(name, PlayerCountry(), GetCurrentGameState().GetDate());
    // An empty record, not a missing one: it ends the search, so the top bar and panel rules are
    // not tried for this type.
    if (type == "province_modifier")
        return CTextLine{};
    if (type == "combat_mod_icon")
        return GetBattleModifierTooltip(name);
    return FindKeyTooltip(type, GetSelectionCount());
}

CTextLine CInGameIdler::GetTopBarTooltipText(const CGuiObject* widget) const
{
    // The bar holds the speed buttons too, which it leaves to their own rule.
    if (m_topBar && m_topBar->OwnsWidget(widget)) {
        const CTextLine bar = m_topBar->GetTooltipText(widget);
        if (!bar.text.IsEmpty())
            return bar;
    }
    const CString type = TypeNameOf(*widget);
    // Tried before the types below, so a type that names a message category never reaches them.
    if (const std::optional<CTextLine> category = FindMessageCategoryTooltip(type))
        return Trimmed(*category);
    CTextLine record;
    if (type == "button_speedup" || type == "button_speeddown") {
        // A player who has control of the speed gets no text here; only one without it is told why
        // the buttons do not work.
        if (!HasSpeedControl())
            record.text = GetLocalisedText(CSourceLocation("tooltips", __LINE__), "ONLY_HOST_SPEED");
    } else if (type == "tech_cat_icon" || type == "on_complete_impact" || type == "on_complete_icon") {
        // The widget's name is the key of the technology category, and the type decides between
        // its name and its research text.
        record.text = GetTechnologyIconText(type, widget->GetName());
    } else if (type == "trait_icon") {
        const CTrait* trait = GetTraitDataBase().GetTrait(widget->GetName());
        record.text = trait->GetName();
        record.second = trait->GetDescription();
    } else {
        // Last resort: the window's text, then the panel's if the window has none.
        record = GetWindowTooltip(widget);
        if (record.text.IsEmpty())
            record = GetPanelTooltip(widget);
    }
    return Trimmed(record);
}

CTextLine CInGameIdler::GetPanelTooltip(const CGuiObject* widget) const
{
    // While the ledger exists it answers for the widget, even if a panel is visible behind it.
    if (m_ledger)
        return GetLedgerTooltip(widget);
    if (IsPanelVisible(m_activePanel))
        return GetPanel(m_activePanel)->GetTooltip(widget);
    return {};
}

// Looks through all panels, not just the active one, and at the separate top colour window as well
// as the main one. A widget of a panel that is not active is therefore found too, though
// GetPanelTooltip then asks the ledger or the active panel.
bool CInGameIdler::IsPanelWidget(const CGuiObject& widget) const
{
    for (const std::unique_ptr<CCountryView>& panel : m_panels) {
        const CFixedWindow* main = panel->GetMainWindow();
        const CFixedWindow* top = panel->GetTopColorWindow();
        if ((main != nullptr && main->Owns(&widget)) || (top != nullptr && top->Owns(&widget)))
            return true;
    }
    return false;
}

std::pair<int, int> CInGameIdler::GetScreenSize() const
{
    // A size of 0 by 0 stands for no application or no graphics, so callers that divide or place
    // by the size must allow for zero.
    const CKovGraphics* graphics = m_application != nullptr ? m_application->GetKovGraphics() : nullptr;
    return graphics != nullptr ? graphics->GetScreenSize() : std::pair<int, int>{0, 0};
}

int CInGameIdler::GetScreenHeight() const
{
    return GetScreenSize().second;
}
