/*
 * Draws one item of the player's production queue as a listbox row and turns its buttons into
 * commands. The row keeps just the item's ID, and FindItem resolves it each time and accepts it
 * only while it is in the player's queue; once it has left, Refresh changes nothing and the
 * tooltips are empty. The constructor writes the parts that stay the same, and Refresh the light,
 * speed, cost, date and series. A priority command is posted directly, while cancelling goes
 * through a confirmation first.
 */
#include "source/views/buildqueueentry.h"

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/id.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/productioncommands.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/percenttext.h"
#include "source/views/standardpostconfirm.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kRowType = "queue_entry";
// ShowLight picks from these by index, so the order red, orange, green matters.
const char* const kLights[] = {"production_queue_red", "production_queue_orange", "production_queue_green"};
// ShowKind picks the first three by index. The buildings icon is hidden there for unit items and
// is not shown again by it.
const char* const kKinds[] = {"production_queue_naval", "production_queue_division", "production_queue_air",
                              "production_queue_buildings"};
// The light turns green a little before full speed.
constexpr int kGreenAbove = 990;
// The tooltip calls only this full speed, so at a raw status of 995 the light is green while the
// tooltip still gives a percentage.
constexpr int kFullSpeed = 1000;

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The first brigade stands for the whole item, both for its counter and for its kind. Null for
// items that are not military and for those without brigades.
const CSubUnitDefinition* GetFirstBrigadeType(const CConstruction& item)
{
    const auto* military = dynamic_cast<const CMilitaryConstruction*>(&item);
    if (military == nullptr || military->GetBrigades().IsEmpty())
        return nullptr;
    return military->GetBrigades().GetHead()->value->GetType();
}

// The sprite of the item's counter; empty when the item has none.
CString GetCounterSprite(const CConstruction& item)
{
    if (const auto* convoy = dynamic_cast<const CConvoyConstruction*>(&item))
        return convoy->IsEscort() ? "icon_build_escort" : "icon_build_convoy";
    // A building item without its building gives an empty name, which ShowCounter takes as leave
    // the icon alone.
    if (const auto* building = dynamic_cast<const CBuildingConstruction*>(&item))
        return building->GetBuilding() != nullptr ? CString("icon_build_") + building->GetBuilding()->GetKey()
                                                  : CString();
    const CSubUnitDefinition* type = GetFirstBrigadeType(item);
    return type != nullptr ? CString("GFX_counter_") + type->GetKey() : CString();
}

} // namespace

CBuildQueueEntry::CBuildQueueEntry(TInGameViewOwner& owner, const CConstruction& item)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString(kRowType)), m_owner(owner), m_item(item.GetID()),
      m_cancelGlue(this, &CBuildQueueEntry::OnCancel), m_prioGlue(this, &CBuildQueueEntry::OnPrio),
      m_maxPrioGlue(this, &CBuildQueueEntry::OnMaxPrio), m_nonPrioGlue(this, &CBuildQueueEntry::OnNonPrio),
      m_maxNonPrioGlue(this, &CBuildQueueEntry::OnMaxNonPrio)
{
    CFixedWindow* window = GetWindow();
    // The destructor runs through ForEachButton, which makes the same test, so a row without a
    // window is destroyed without trouble.
    if (window == nullptr)
        return;
    ForEachButton([](TButton& button, CButtonObserverGlue<CBuildQueueEntry>& glue) { button.AddObserver(&glue); });
    ShowOriginalCountry(item);
    ShowCounter(item);
    SetWindowText(*window, "unit_name", item.GetName());
    // Comes last and goes through FindItem, so for an item outside the player's queue the changing
    // fields stay as the layout has them.
    Refresh();
}

CBuildQueueEntry::~CBuildQueueEntry()
{
    // Runs while the glues still exist and before the base class is destroyed, so the buttons keep
    // no pointer to a dead glue.
    ForEachButton([](TButton& button, CButtonObserverGlue<CBuildQueueEntry>& glue) { button.RemoveObserver(&glue); });
}

// Holds the pairing of button names and glues in one place, so that adding and removing observers
// cover the same buttons. A button the window lacks is skipped.
template <class TVisit>
void CBuildQueueEntry::ForEachButton(TVisit visit)
{
    if (GetWindow() == nullptr)
        return;
    const std::pair<const char*, CButtonObserverGlue<CBuildQueueEntry>*> buttons[] = {
        {"cancel", &m_cancelGlue},    {"prio", &m_prioGlue},         {"max_prio", &m_maxPrioGlue},
        {"non_prio", &m_nonPrioGlue}, {"max_non_prio", &m_maxNonPrioGlue}};
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = GetWindow()->GetButton(name))
            visit(*button, *glue);
    }
}

const CConstruction* CBuildQueueEntry::FindItem() const
{
    // The cast gives null both for an ID that no longer resolves and for an object that is not a
    // construction.
    auto* item = dynamic_cast<CConstruction*>(LookupPersistentObject(m_item));
    const CCountry* country = GetPlayerCountryRecord();
    // An item may still exist after it has left the queue, so finding the object is not enough.
    return item != nullptr && country != nullptr && country->GetProductionQueue().Contains(item) ? item : nullptr;
}

// Hidden for good when the country builds for itself, so that showing the
// row again leaves it hidden.
void CBuildQueueEntry::ShowOriginalCountry(const CConstruction& item)
{
    CIcon* icon = GetWindow()->GetIcon("original_country");
    if (icon == nullptr)
        return;
    const CCountryTag& builder = item.GetBuilder();
    // Index 0 counts as no builder. The index is kept in m_originalCountry for the tooltip.
    if (builder.GetIndex() != 0 && !(builder == item.GetCountryTag())) {
        m_originalCountry = builder.GetIndex();
        if (CGraphicalObject* object = icon->GetGraphicalObject())
            object->SetCountry(m_originalCountry);
        return;
    }
    icon->ForceHide();
}

void CBuildQueueEntry::ShowCounter(const CConstruction& item) const
{
    CFixedWindow& window = *GetWindow();
    CIcon* counter = window.GetIcon("counter_type");
    const CString sprite = GetCounterSprite(item);
    // With no sprite to set, the icon keeps the one from the layout.
    if (counter != nullptr && !sprite.IsEmpty())
        counter->SetSprite(sprite);
    const auto* military = dynamic_cast<const CMilitaryConstruction*>(&item);
    // A default ID means that the item is not meant for an existing unit.
    if (military == nullptr || military->GetTarget() == CID())
        return;
    // The target may have gone since the order was given; the text is then not written.
    if (const auto* target = dynamic_cast<const CUnit*>(LookupPersistentObject(military->GetTarget())))
        SetWindowText(window, "unit_target", CString("=> ") + target->GetName());
}

void CBuildQueueEntry::Refresh()
{
    const CConstruction* item = FindItem();
    CFixedWindow* window = GetWindow();
    if (item == nullptr || window == nullptr)
        return;
    // Clears the previous light first. A hidden row stops there, because ShowLight and ShowKind
    // would make single icons visible inside it.
    for (const char* light : kLights)
        SetWidgetVisible(window->GetIcon(light), false);
    if (window->IsVisible()) {
        ShowLight(*item);
        ShowKind(*item);
    }
    SetWindowText(*window, "production_speed", GetPercentText(item->GetStatus(), 0) + "%");
    SetWindowText(*window, "ic_cost", CString::FromFixedPointDecimals(item->GetCost(), 2) + Localised("IC"));
    SetWindowText(*window, "eta_date", item->GetCompletionDateText());
    // The row itself stands for one item of the series, so a size of 4 reads "+3" and a size of 1
    // reads nothing.
    SetWindowText(*window, "series_info",
                  item->GetSize() < 2 ? CString() : CString("+") + CString::FromInt(item->GetSize() - 1));
}

// The counter is hung again after the light, so that it draws above it.
void CBuildQueueEntry::ShowLight(const CConstruction& item) const
{
    CFixedWindow& window = *GetWindow();
    const int status = item.GetStatus().GetRaw();
    // A raw status of 991 is green, 990 down to 1 is orange, and 0 or less is red.
    const char* light = status > kGreenAbove ? kLights[2] : status > 0 ? kLights[1] : kLights[0];
    SetWidgetVisible(window.GetIcon(light), true);
    if (CIcon* counter = window.GetIcon("counter_type")) {
        window.AttachChildObject(counter);
        counter->Show();
    }
}

// Only unit items choose their kind's icon; the others keep the layout's.
void CBuildQueueEntry::ShowKind(const CConstruction& item) const
{
    if (!item.IsMilitary())
        return;
    CFixedWindow& window = *GetWindow();
    for (const char* kind : kKinds)
        SetWidgetVisible(window.GetIcon(kind), false);
    // The icons are hidden before the type is known, so an item without brigades shows none of
    // them.
    const CSubUnitDefinition* type = GetFirstBrigadeType(item);
    if (type == nullptr)
        return;
    const char* shown = type->IsRegiment() ? kKinds[1] : type->IsShip() ? kKinds[0] : type->IsAir() ? kKinds[2] : nullptr;
    if (shown != nullptr)
        SetWidgetVisible(window.GetIcon(shown), true);
}

void CBuildQueueEntry::PostPriority(int direction)
{
    // Names the item by ID and leaves the row as it is; a new order shows only once the command
    // has changed the queue.
    m_owner.PostViewCommand(
        new CChangePriorityCommand(GetCurrentGameState().GetPlayerCountry(), m_item, direction));
}

void CBuildQueueEntry::OnCancel()
{
    // Without an idler there is nothing to hold the dialog, and the press does nothing.
    if (CKovIdler* idler = GetCurrentIdler())
        idler->AddUpdateable(MakeCancelConfirm(*idler));
}

std::unique_ptr<CStandardPostConfirm> CBuildQueueEntry::MakeCancelConfirm(CKovIdler& idler) const
{
    // The command is made before the player answers, and its ownership moves into the dialog. It
    // carries the country and the item's ID but no pointer to this row, so the row may be deleted
    // while the dialog is open.
    auto command = std::make_unique<CCancelUnitConstructionCommand>(GetCurrentGameState().GetPlayerCountry(), m_item);
    return std::make_unique<CStandardPostConfirm>(idler, CString("DefaultConfirm"),
                                                  Localised("CONFIRM_CANCEL_CONSTRUCTION_TITLE"),
                                                  Localised("CONFIRM_CANCEL_CONSTRUCTION_DESC"), std::move(command));
}

bool CBuildQueueEntry::IsWidget(const CGuiObject* widget, const char* name) const
{
    // The null test on the widget matters: FindChild may find nothing, and two null pointers would
    // otherwise count as a match.
    return widget != nullptr && GetWindow() != nullptr && GetWindow()->FindChild(name) == widget;
}

CString CBuildQueueEntry::GetCounterTooltip(const CConstruction& item) const
{
    const auto* military = dynamic_cast<const CMilitaryConstruction*>(&item);
    if (military == nullptr || military->GetBrigades().IsEmpty())
        return CString();
    // A single brigade is described by its type's name; several get a line each with the type's
    // key and the brigade's own name.
    if (military->GetBrigades().GetSize() == 1)
        return military->GetBrigades().GetHead()->value->GetType()->GetName();
    CString text;
    for (const auto* node = military->GetBrigades().GetHead(); node; node = node->next)
        text += CString("\xA3") + node->value->GetType()->GetKey() + " " + node->value->GetName() + "\n";
    return text;
}

// Tests the named widgets first; whatever else the pointer is over in the row falls through to the
// text on production speed.
CTextLine CBuildQueueEntry::GetTooltipText(const CGuiObject* widget) const
{
    CTextLine line;
    const CConstruction* item = FindItem();
    if (item == nullptr)
        return line;
    const std::pair<const char*, const char*> buttons[] = {
        {"max_prio", "PEN_MAX_PRIO"}, {"prio", "PEN_PRIO"}, {"non_prio", "PEN_NON_PRIO"},
        {"max_non_prio", "PEN_MAX_NON_PRIO"}};
    if (IsWidget(widget, "original_country")) {
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PW_ORIGINAL", "COUNTRY",
                                     CCountryTag::GetTagOfIndex(m_originalCountry).GetName());
        return line;
    }
    if (IsWidget(widget, "cancel")) {
        line.text = Localised("PEN_CANCEL_PRODU");
        line.second = Localised("PEN_CANCEL_PRODU_DRO");
        return line;
    }
    for (const auto& [name, key] : buttons) {
        if (IsWidget(widget, name)) {
            line.text = Localised(key);
            return line;
        }
    }
    // Returns even when the text is empty, so the counter of a convoy or a building has no tooltip
    // rather than the speed text.
    if (IsWidget(widget, "counter_type")) {
        line.text = GetCounterTooltip(*item);
        return line;
    }
    // A raw status of 1000 or more is full speed, 250 gives the partial text with 25 percent, and
    // 0 or less gives the text for no progress.
    const int status = item->GetStatus().GetRaw();
    if (status >= kFullSpeed)
        line.text = Localised("PEN_FULL_SPEED");
    else if (status > 0)
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PEN_PARTIAL_PROGRESS", "PERC",
                                     GetPercentText(item->GetStatus(), 0));
    else
        line.text = Localised("PEN_NO_PROGRESS");
    return line;
}
