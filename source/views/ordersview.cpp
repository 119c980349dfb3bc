/*
 * Turns orders into text tags and back, keeps the list of orders a dialog offers, and opens the
 * dialog that suits a unit. An order added to the list gets a row, a place in the radio group
 * under its tag and a check against the whole selection, which enables or disables its check box.
 * The naval dialog later reads the chosen tag and parses it into the type and target of its
 * command. The entries own the orders while the table of valid ones borrows them, so both are
 * emptied together.
 */
#include "source/views/ordersview.h"

#include <cstdint>
#include <optional>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/ingameidler.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/views/airordersview.h"
#include "source/views/landordersview.h"
#include "source/views/navalordersview.h"
#include "source/views/ordersviewowner.h"

namespace {

constexpr int kNotAKeyword = 12;

// The leading digits of the text; 0 without any. Larger values than an id
// word holds give 0.
unsigned int ReadLeadingDigits(const CString& text)
{
    // Sixty-four bits leave room to see an overflow before it wraps: 4294967296 is caught and
    // gives 0, while "12ab" gives 12.
    std::uint64_t value = 0;
    for (int i = 0; i < text.GetLength() && text.GetAt(i) >= '0' && text.GetAt(i) <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text.GetAt(i) - '0');
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return static_cast<unsigned int>(value);
}

} // namespace

// For "patrol*7*42" the stars are at 6 and 8, giving the type text "patrol" and the words 7 and
// 42. With a single star, as in "patrol*42", last equals first, the first word counts as 0 and the
// target stays null.
SOrderTag ParseOrderTag(const CString& tag)
{
    SOrderTag parsed;
    const int first = tag.Find('*', 0);
    CString type = tag;
    if (first >= 0) {
        const int last = tag.ReverseFind('*', -1);
        type = tag.Mid(0, first);
        const unsigned int word1 = last > first ? ReadLeadingDigits(tag.Mid(first + 1, last)) : 0;
        const unsigned int word2 = ReadLeadingDigits(tag.Mid(last + 1, tag.GetLength()));
        if (word1 > 0 && word2 > 0)
            parsed.target = CID{word1, word2};
    }
    const std::optional<int> id = FindKeywordId(type.GetCharPtr());
    parsed.type = id ? *id : kNotAKeyword;
    return parsed;
}

// Orders of one type without a target identity share the same tag. An identity with a zero in just
// one word is written out but reads back as null.
CString MakeOrderTag(const COrder& order, bool withTarget)
{
    CString tag = GetKeywordText(order.GetType());
    const CID& target = order.GetTargetId();
    if (withTarget && !(target == CID()))
        tag += "*" + CString::FromUnsigned(target.type) + "*" + CString::FromUnsigned(target.number);
    return tag;
}

// The owner must outlive the list: it is asked for the selection at each check and for the GUI at
// each new row.
COrderChoiceList::COrderChoiceList(TOrdersViewOwner& owner, CFixedWindow* window, bool withTargets)
    : m_owner(&owner), m_window(window), m_withTargets(withTargets),
      m_group(std::make_unique<CRadioButtonGroup>(owner.GetViewGui()))
{
}

COrderChoiceList::~COrderChoiceList()
{
    Clear();
}

CGuiListbox* COrderChoiceList::GetListbox() const
{
    return m_window != nullptr ? m_window->GetListbox("orders_list") : nullptr;
}

// The order is asked for each unit in turn and given its own unit back.
template <typename TCheck>
bool COrderChoiceList::PassesForSelection(COrder& order, TCheck check) const
{
    CUnit* own = order.GetUnit();
    bool passed = true;
    for (CUnit* unit : m_owner->GetSelectedOrderUnits()) {
        order.SetUnit(unit);
        if (!check(order)) {
            passed = false;
            // Break rather than return, so that the order gets its own unit back after a failure
            // too.
            break;
        }
    }
    order.SetUnit(own);
    return passed;
}

bool COrderChoiceList::Add(std::unique_ptr<COrder> order)
{
    if (!order)
        return false;
    SEntry entry;
    entry.tag = MakeOrderTag(*order, m_withTargets);
    // Without a list the order is still checked and kept; it just has no check box to show the
    // result.
    if (CGuiListbox* list = GetListbox()) {
        auto* row = new CStandardlistboxItem(m_owner->GetViewGui(), nullptr, "order_entry");
        CFixedWindow* rowWindow = row->GetWindow();
        entry.checkBox = rowWindow != nullptr ? rowWindow->GetCheckBox("checkbox") : nullptr;
        if (CInstantTextBox* name = rowWindow != nullptr ? rowWindow->GetInstantTextBox("name") : nullptr)
            name->SetText(order->GetName());
        list->AddItem(row, true);
    }
    m_group->AddMember(entry.checkBox, entry.tag);
    const bool passed = PassesForSelection(*order, [](COrder& probe) { return probe.CanExecute(); });
    if (entry.checkBox != nullptr)
        passed ? entry.checkBox->Enable() : entry.checkBox->Disable();
    // The table keeps a plain pointer. Moving the unique_ptr into the entry below leaves the order
    // itself in place, so the pointer holds until the entries are cleared.
    if (passed)
        m_valid.Add(GetKeywordText(order->GetType()), order.get());
    entry.order = std::move(order);
    m_entries.push_back(std::move(entry));
    return passed;
}

// The group forgets the check boxes before their rows go.
void COrderChoiceList::Clear()
{
    for (SEntry& entry : m_entries) {
        if (entry.checkBox != nullptr)
            entry.checkBox->RemoveObserver(m_group.get());
    }
    m_group->Clear();
    // The valid table goes before the entries, since it points at orders they own.
    m_valid.Clear();
    if (CGuiListbox* list = GetListbox())
        list->DeleteAll();
    m_entries.clear();
}

void COrderChoiceList::Select(const CString& tag)
{
    m_group->Select(tag);
}

bool COrderChoiceList::HasSelection() const
{
    return m_group->GetSelected() != nullptr;
}

CString COrderChoiceList::GetSelectedTag() const
{
    const CCheckBox* selected = m_group->GetSelected();
    for (const SEntry& entry : m_entries) {
        // Without the null test an entry that has no check box would match while nothing is
        // chosen.
        if (selected != nullptr && entry.checkBox == selected)
            return entry.tag;
    }
    return CString();
}

CString COrderChoiceList::FindTagOfWidget(const CGuiObject* widget) const
{
    for (const SEntry& entry : m_entries) {
        // Here too null must not match an entry without a check box.
        if (widget != nullptr && entry.checkBox == widget)
            return entry.tag;
    }
    return CString();
}

// This changes the check boxes but not the table behind IsValid, which keeps the results from Add.
// The orders are tested with CheckExecute against the given provinces, where Add asks CanExecute.
void COrderChoiceList::Revalidate(const std::vector<CProvince*>& provinces)
{
    for (SEntry& entry : m_entries) {
        const bool passed =
            PassesForSelection(*entry.order, [&provinces](COrder& probe) { return probe.CheckExecute(provinces); });
        if (entry.checkBox != nullptr)
            passed ? entry.checkBox->Enable() : entry.checkBox->Disable();
    }
}

void OpenOrdersView(CUnit& unit, CProvince& province)
{
    auto* idler = dynamic_cast<CInGameIdler*>(GetCurrentGameState().GetIdler());
    if (idler == nullptr)
        return;
    // Air is tested first, then navy; whatever is left gets the land dialog. The idler is both the
    // owner the dialog asks for GUI and selection and the one that takes the dialog over. The new
    // dialog is fully built before the idler receives it, so a previous one may still exist during
    // its construction.
    if (unit.IsAir())
        idler->OpenOrdersView(std::make_unique<CAirOrdersView>(*idler, &unit, &province));
    else if (unit.IsNavy())
        idler->OpenOrdersView(std::make_unique<CNavalOrdersView>(*idler, &unit, &province));
    else
        idler->OpenOrdersView(std::make_unique<CLandOrdersView>(*idler, &unit, &province));
}
