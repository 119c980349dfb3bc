#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/core/ternary.h"
#include "morvanelib/tokens/cid.h"
#include "source/common/textline.h"
#include "source/views/orderselection.h"

class CCheckBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class COrder;
class CProvince;
class CRadioButtonGroup;
class CUnit;
class TOrdersViewOwner;

// What the land, naval and air order dialogs share towards the in-game
// screen, which holds at most one of them.
class COrdersView
{
public:
    static constexpr int kNavalKind = 0;
    static constexpr int kAirKind = 1;
    static constexpr int kLandKind = 2;

    virtual ~COrdersView() = default;
    virtual int GetKind() const = 0;
    // False asks the screen to close and delete the dialog.
    virtual bool Update() = 0;
    virtual bool IsVisible() const = 0;
    // A map click while the dialog shows; modifier: the modifier key held.
    virtual void OnProvinceClicked(CProvince*, bool) {}
    virtual bool OwnsWidget(const CGuiObject*) const { return false; }
    virtual CTextLine GetTooltip(const CGuiObject*) const { return {}; }
    // The air settings the next air dialog takes over.
    virtual SOrderSelection GetOrderSelection() const { return {}; }
};

// An order's tag read back: the type's keyword id (12 for a text that is no
// keyword) and the target object, null unless both words are above 0.
struct SOrderTag
{
    int type = 0;
    CID target;
};
SOrderTag ParseOrderTag(const CString& tag);
// The type's keyword text, and with the target "*type*number" of a target
// object that is not the null identity.
CString MakeOrderTag(const COrder& order, bool withTarget);

// The offered orders of a dialog: one "order_entry" row each in the window's
// "orders_list", their check boxes in one radio group under the orders' tags.
// Whether an order passes is asked of every unit of the selection.
class COrderChoiceList
{
public:
    COrderChoiceList(TOrdersViewOwner& owner, CFixedWindow* window, bool withTargets);
    ~COrderChoiceList();
    COrderChoiceList(const COrderChoiceList&) = delete;
    COrderChoiceList& operator=(const COrderChoiceList&) = delete;

    // The list owns the order from now on; true when every selected unit can
    // carry it out (an empty selection passes). An order that passes is
    // listed as valid under its plain type text, replacing an earlier one.
    bool Add(std::unique_ptr<COrder> order);
    // The valid orders go too.
    void Clear();
    bool IsValid(const CString& type) const { return m_valid.Find(type) != nullptr; }
    // Quiet; an unknown tag leaves nothing chosen.
    void Select(const CString& tag);
    // Empty while nothing is chosen.
    CString GetSelectedTag() const;
    bool HasSelection() const;
    CRadioButtonGroup& GetGroup() { return *m_group; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    COrder& GetOrder(int index) const { return *m_entries.at(index).order; }
    CCheckBox* GetCheckBox(int index) const { return m_entries.at(index).checkBox; }
    const CString& GetTag(int index) const { return m_entries.at(index).tag; }
    // The tag of the row whose check box is the widget; empty otherwise.
    CString FindTagOfWidget(const CGuiObject* widget) const;
    // Every check box enabled when every selected unit can carry its order
    // out against the provinces, else disabled.
    void Revalidate(const std::vector<CProvince*>& provinces);

private:
    struct SEntry
    {
        std::unique_ptr<COrder> order;
        CCheckBox* checkBox = nullptr;
        CString tag;
    };
    CGuiListbox* GetListbox() const;
    template <typename TCheck>
    bool PassesForSelection(COrder& order, TCheck check) const;

    TOrdersViewOwner* m_owner;
    CFixedWindow* m_window;
    bool m_withTargets;
    std::unique_ptr<CRadioButtonGroup> m_group;
    std::vector<SEntry> m_entries;
    CTernary<COrder*> m_valid;
};

// Opens the order dialog of the unit's kind for the province on the in-game
// screen; nothing happens without one.
void OpenOrdersView(CUnit& unit, CProvince& province);
