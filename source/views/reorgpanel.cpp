/*
 * Shows two units next to each other and lets the player move sub-units between them by posted
 * commands. SetUnits stores references to the pair, Open fills both lists with rows that point at
 * the opposite unit, and Update compares the lists with the units and opens the panel again when
 * they differ. Units and sub-units are held as references and resolved at each use, since they can
 * vanish while the panel is open. A click changes nothing here directly: the lists follow once the
 * sub-unit counts have changed.
 */
#include "source/views/reorgpanel.h"

#include <cstdint>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovgui.h"
#include "source/config/romannumeral.h"
#include "source/units/hierarchycommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitcommands.h"
#include "source/views/barpercent.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/unitpanelowner.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kWindowType[] = "reorg_window";

// Historical models count from 0 and a negative one means none, so the shown level is one higher
// and never below 1: -1 and 0 both give 1, and 2 gives 3, drawn as "III".
int ModelLevel(const CSubUnit& subUnit)
{
    return subUnit.GetHistoricalModel() >= 0 ? subUnit.GetHistoricalModel() + 1 : 1;
}

} // namespace

// Everything shown is read once, here; only the references and the owner are kept for the click.
// Without a window the row stays blank and no button is bound.
CReorgEntry::CReorgEntry(TUnitPanelOwner& owner, CSubUnit& subUnit, CUnit& target, const CString& windowType)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, windowType), m_subUnit(&subUnit, subUnit.GetName()),
      m_target(&target, target.GetName()), m_owner(&owner), m_transferGlue(this, &CReorgEntry::OnTransfer)
{
    const CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    BindButton(GetWindow(), "transferbutton", m_transferGlue);
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    SetInstantText(window, "subunit_name", subUnit.GetName());
    SetInstantText(window, "subunit_type", type.GetName());
    SetInstantText(window, "subunit_strength", subUnit.GetStrengthText());
    SetInstantText(window, "subunit_level", ToRomanNumeral(ModelLevel(subUnit)));
    CIcon* counter = FindIcon(window, "counter_type");
    CGui* gui = owner.GetViewGui();
    const CString sprite = CString("GFX_counter_") + type.GetKey();
    // The sprite name is built from the type's key, so it may not exist. The counter then keeps
    // the sprite it already has.
    if (counter != nullptr && gui != nullptr && gui->GetGraphics() != nullptr &&
        gui->GetGraphics()->FindSpriteType(sprite) != nullptr)
        counter->SetSprite(sprite);
    SetIconValue(FindIcon(window, "counter_size"), 1);
    SetIconValue(FindIcon(window, "org_bar"),
                 GetBarPercent(subUnit.GetOrganisation(), type.GetStatistic(kStatDefaultOrganisation)));
    SetIconValue(FindIcon(window, "str_bar"), GetBarPercent(subUnit.GetStrength(), subUnit.GetMaxStrength(false)));
    const CID& id = subUnit.GetID();
    SetName(CString::FromInt(static_cast<std::int64_t>(id.type)) + "_" +
            CString::FromInt(static_cast<std::int64_t>(id.number)));
}

// The glue is a member of the row, so the button must let go of it before the row is gone.
CReorgEntry::~CReorgEntry()
{
    UnbindButton(GetWindow(), "transferbutton", m_transferGlue);
}

// Both sides are resolved at the click, and if either has disappeared nothing is posted. The row
// itself stays until CReorgPanel::Update sees that the counts differ.
void CReorgEntry::OnTransfer()
{
    CSubUnit* subUnit = m_subUnit.ResolveAs<CSubUnit>();
    CUnit* target = m_target.ResolveUnit();
    if (subUnit != nullptr && target != nullptr)
        m_owner->PostViewCommand(new CTransferSubUnitCommand(target->GetID(), *subUnit, false));
}

// Without a gui or the window type m_window stays null, and the other methods test for that.
CReorgPanel::CReorgPanel(TUnitPanelOwner& owner) : m_owner(&owner), m_closeGlue(this, &CReorgPanel::OnCloseButton)
{
    CKovGui* gui = owner.GetViewGui();
    if (gui == nullptr || gui->FindType(kWindowType) == nullptr)
        return;
    m_window = gui->CreateWindow(kWindowType);
    BindButton(m_window, "closebutton", m_closeGlue);
    m_window->Hide();
}

CReorgPanel::~CReorgPanel()
{
    if (m_window == nullptr)
        return;
    // The rows are deleted before the window is released, because their destructors still reach
    // for their own buttons.
    for (const char* name : {"left_list", "right_list"}) {
        if (CGuiListbox* list = m_window->GetListbox(name))
            list->DeleteAll();
    }
    UnbindButton(m_window, "closebutton", m_closeGlue);
    m_window->ReleaseWindow();
}

// Stores the pair only; the lists keep their rows until Open is called.
void CReorgPanel::SetUnits(CUnit& left, CUnit& right)
{
    m_left = CRef(&left, left.GetName());
    m_right = CRef(&right, right.GetName());
}

void CReorgPanel::Open()
{
    CUnit* left = m_left.ResolveUnit();
    CUnit* right = m_right.ResolveUnit();
    if (left == nullptr || right == nullptr)
        return;
    // Each side's rows take the other unit as target, so a transfer from the left list goes right
    // and the reverse.
    FillList("left_list", *left, *right, "reorg_entry");
    FillList("right_list", *right, *left, "reorg_entry_right");
    if (m_window != nullptr) {
        m_window->Show();
        m_window->BringToFront();
    }
    // Set even without a window, so that the open state and the disbanding in Close do not depend
    // on the layout.
    m_open = true;
    m_closeRequested = false;
}

void CReorgPanel::FillList(const char* listName, CUnit& listed, CUnit& target, const char* windowType)
{
    CGuiListbox* list = m_window != nullptr ? m_window->GetListbox(listName) : nullptr;
    if (list == nullptr)
        return;
    CScrollbar* scrollbar = list->GetScrollbar();
    // Read before DeleteAll, because emptying the list may move the scrollbar; it is put back once
    // the new rows are in.
    const float scroll = scrollbar != nullptr ? scrollbar->GetValue() : 0.0f;
    list->DeleteAll();
    for (const auto* node = listed.GetSubUnitList().GetHead(); node; node = node->next)
        list->AddItem(new CReorgEntry(*m_owner, *node->value, target, CString(windowType)), true);
    if (scrollbar != nullptr)
        scrollbar->SetValue(scroll, true);
    list->Layout();
}

// Compares numbers, not the sub-units themselves: 4 rows against 3 sub-units is a mismatch. A
// missing list counts as matching, otherwise Update would open the panel again on each call.
bool CReorgPanel::ListMatches(const char* listName, const CUnit& unit) const
{
    const CGuiListbox* list = m_window != nullptr ? m_window->GetListbox(listName) : nullptr;
    return list == nullptr || list->GetRowCount() == unit.GetSubUnitCount();
}

bool CReorgPanel::Update()
{
    const CUnit* left = m_left.ResolveUnit();
    const CUnit* right = m_right.ResolveUnit();
    // The units must still exist and share a province for a transfer to make sense.
    if (left == nullptr || right == nullptr || left->GetLocationProvince() != right->GetLocationProvince())
        return false;
    if (m_window == nullptr)
        return true;
    SetInstantText(m_window, "unitname_1", left->GetName());
    SetInstantText(m_window, "unitname_2", right->GetName());
    // One transfer changes both counts, so both lists are filled again through Open.
    if (!ListMatches("left_list", *left) || !ListMatches("right_list", *right)) {
        m_window->Hide();
        Open();
    }
    return true;
}

void CReorgPanel::Close()
{
    if (m_window != nullptr)
        m_window->Hide();
    // A unit may have given away its last sub-unit here. Each side is resolved anew, as it can be
    // gone by now, and the disbanding is posted as a command like the transfers.
    for (CRef* side : {&m_left, &m_right}) {
        CUnit* unit = side->ResolveUnit();
        if (unit != nullptr && unit->GetSubUnitCount() == 0)
            m_owner->PostViewCommand(new CDisbandCommand(*unit));
    }
    m_open = false;
    m_closeRequested = false;
}
