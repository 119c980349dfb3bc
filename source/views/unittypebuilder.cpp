/*
 * Runs a build window in which the player picks a sub-unit type, sets parallel and serial counts
 * and places the order. SortList fills the list through the derived class's MakeRow, and
 * SelectType only notes the choice. The next Refresh then creates a temporary sub-unit at the
 * country's present technology levels, prices it and hands it to the derived class's panel.
 * m_selected holds the choice and m_shown the type last drawn, so the panel is rebuilt only when
 * the two differ, while the totals are worked out on each Refresh. OnAccept turns the choice and
 * counts into commands.
 */
#include "source/views/unittypebuilder.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/views/buildcounts.h"
#include "source/views/counterwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/sortbuttons.h"
#include "source/views/widgetstate.h"

// The levels have to be written before RebuildDefinition, which comes last so that the definition
// is rebuilt with them in place. Entries are taken by reference, so the levels land in the
// sub-unit itself. levelSum is reset first, whatever the caller passed in: levels 2, 3 and 1 give
// 6.
std::unique_ptr<CSubUnit> CreateCurrentSubUnit(const CCountry& country, const CSubUnitDefinition& type, int& levelSum)
{
    std::unique_ptr<CSubUnit> unit = CreateSubUnitFor(type);
    unit->SetDefinition(type);
    unit->SetBuilderTag(country.GetCountryTag());
    levelSum = 0;
    for (CSubUnit::CTechnologyEntry& entry : unit->GetTechnologyEntries()) {
        entry.level = country.GetTechnologyStatus().GetLevel(*entry.technology);
        levelSum += entry.level;
    }
    unit->RebuildDefinition();
    return unit;
}

CUnitTypeBuilder::CUnitTypeBuilder(TInGameViewOwner& owner, const CString& windowType, const CKind& kind)
    : CChildWindow(owner, windowType), m_sort(kind.buttons, kind.buttonCount, kind.alternates), m_filter(kind.filter),
      m_acceptGlue(this, &CUnitTypeBuilder::OnAccept), m_cancelGlue(this, &CUnitTypeBuilder::OnBuilderCancel),
      m_serialPlusGlue(this, &CUnitTypeBuilder::OnSerialPlus),
      m_parallelPlusGlue(this, &CUnitTypeBuilder::OnParallelPlus),
      m_serialMinusGlue(this, &CUnitTypeBuilder::OnSerialMinus),
      m_parallelMinusGlue(this, &CUnitTypeBuilder::OnParallelMinus),
      m_sortGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CUnitTypeBuilder::OnSortButton)
{
}

CUnitTypeBuilder::~CUnitTypeBuilder() = default;

void CUnitTypeBuilder::BindWidgets(CFixedWindow& window)
{
    // The sort buttons share one glue, and OnSortButton tells them apart by the button it
    // receives. A button the window lacks is skipped.
    for (const CTypeSortButton& sort : m_sort) {
        if (TButton* button = window.GetButton(sort.name))
            button->AddObserver(&m_sortGlue);
    }
    // The glues have one type and are matched by position, with minus before plus, so a swapped
    // pair would still compile.
    BindBuildButtons(&window, {&m_acceptGlue, &m_cancelGlue, &m_parallelMinusGlue, &m_parallelPlusGlue,
                               &m_serialMinusGlue, &m_serialPlusGlue});
}

void CUnitTypeBuilder::Show()
{
    // Forgetting the drawn type makes the next Refresh rebuild the panel even if the selection has
    // not changed.
    m_shown = nullptr;
    CChildWindow::Show();
    SortList();
}

void CUnitTypeBuilder::SortList()
{
    CGuiListbox* list = GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr;
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    // Old rows go first, or each sort would append a second set. m_listed is replaced in the same
    // pass, so its order matches the rows.
    list->DeleteAll();
    m_listed = m_sort.Sort(*country, m_filter);
    for (const CSubUnitDefinition* type : m_listed)
        list->AddItem(MakeRow(*type), true);
}

void CUnitTypeBuilder::OnSortButton(CButton* button)
{
    if (PressSortButton(m_sort, button))
        SortList();
}

CTextLine CUnitTypeBuilder::GetTooltip(const CGuiObject* widget) const
{
    return GetSortTooltip(m_sort, widget);
}

void CUnitTypeBuilder::Refresh()
{
    CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    // m_orderManpower is still the total stored by the previous Refresh here, as this one computes
    // it in its last step.
    SetWidgetEnabled(window->FindChild("accept"), m_selected != nullptr && m_orderManpower <= country->GetManpower());
    CUnitCosts unit;
    if (m_selected != nullptr) {
        int levelSum = 0;
        const std::unique_ptr<CSubUnit> current = CreateCurrentSubUnit(*country, *m_selected, levelSum);
        unit = GetUnitCosts(*country, current->GetDefinition(), levelSum, IsReserve());
        // Costs above are taken each time because the country's levels may change, but the panel
        // is redrawn only for a newly chosen or invalidated type.
        if (m_selected != m_shown) {
            m_shown = m_selected;
            ShowPanel(*country, *current);
            ShowTypeCompletion(GetOwner().GetViewGui(), *window, *m_selected);
            SetWidgetVisible(window->GetIcon("on_complete_icon"), true);
        }
    } else {
        ClearPanel();
    }
    m_orderManpower = ShowOrderTotals(*window, *country, m_parallel, m_serial, unit);
}

// The two results differ in shape: a model comes in brackets with a line break after it, while the
// fallback is the bare type name.
CString CUnitTypeBuilder::GetModelLabel(const CSubUnitDefinition& type, const CSubUnit& unit)
{
    const CString model = GetSubUnitModelName(unit);
    if (model.IsEmpty())
        return type.GetName();
    return CString("(") + kColourNeutral + model + kColourEnd + ")\n";
}

void CUnitTypeBuilder::OnAccept()
{
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    const CCountry* country = tag.GetCountry();
    if (country != nullptr && m_selected != nullptr) {
        CList<const CSubUnitDefinition*> types;
        types.AddTail(m_selected);
        // Each parallel run is a command of its own that carries the full serial count: 3 parallel
        // and 5 serial post three commands of 5.
        for (int run = 0; run < m_parallel; ++run)
            GetOwner().PostViewCommand(new CConstructUnitCommand(tag, types, country->GetCapital(), m_serial,
                                                                 IsReserve(), CCountryTag(), CID()));
    }
    // The window goes back to the production panel even when there was nothing to order.
    ReturnToPanel(kProductionPanel);
}
