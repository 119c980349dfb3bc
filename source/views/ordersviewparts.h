#pragma once

#include <functional>
#include <optional>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "source/common/textline.h"
#include "source/views/widgetstate.h"

class CFixedWindow;
class CGuiObject;
class CProvince;
class CUnit;
class TOrdersViewOwner;

// The widgets the order dialogs look up by name; each helper does nothing
// for a window or widget that is missing.
CFixedWindow* CreateOrdersWindow(TOrdersViewOwner& owner, const char* type);
// A "datewidget" window placed at the position type and added to the
// window as the slot.
CFixedWindow* AddDateWindow(TOrdersViewOwner& owner, CFixedWindow* window, const char* slot, const char* position);
void EnableButton(CFixedWindow* window, const char* name, bool enabled);
bool IsButtonDisabled(const CFixedWindow* window, const char* name);
bool IsBoxChecked(const CFixedWindow* window, const char* name);
void SetBoxChecked(CFixedWindow* window, const char* name, bool checked);
void ShowInFront(CFixedWindow* window);
// The text of the key, looked up for the order dialogs.
CTextLine MakeOrdersTooltip(const char* key);
// The description of the type the row's tag names.
CTextLine MakeOrderDescription(const CString& tag);
// The relation of the target's controller towards the unit's owner reports
// a war.
bool IsTargetAtWar(const CUnit& unit, const CProvince& target);
// The rebase default of fleets and air groups: the unit may use the target,
// which is not at war and has a base of the kind at some level.
bool IsFriendlyBase(const CUnit& unit, const CProvince& target, bool naval);
// One step of a value that wraps within 0 to last.
int StepWrapped(int value, int delta, int last);

// The stance (0 aggressive, 1 defensive, 2 passive) and priority (0 to 4)
// of the naval and air dialogs, with their step buttons and texts.
class CStanceAndPriority
{
public:
    // changed runs after every step, before the texts are shown.
    explicit CStanceAndPriority(std::function<void()> changed);

    void Bind(CFixedWindow* window);
    int GetStance() const { return m_stance; }
    int GetPriority() const { return m_priority; }
    void SetStance(int stance);
    void SetPriority(int priority);
    void ShowStance() const;
    void ShowPriority() const;
    void OnDecreaseStance() { SetStance(StepWrapped(m_stance, -1, 2)); }
    void OnIncreaseStance() { SetStance(StepWrapped(m_stance, 1, 2)); }
    void OnDecreasePriority() { SetPriority(StepWrapped(m_priority, -1, 4)); }
    void OnIncreasePriority() { SetPriority(StepWrapped(m_priority, 1, 4)); }
    // "OV_STANCE" or "OV_PRIO" for the widgets of the two values.
    static std::optional<CTextLine> FindTooltip(const CGuiObject& widget);

private:
    std::function<void()> m_changed;
    CFixedWindow* m_window = nullptr;
    int m_stance = 0;
    int m_priority = 0;
    CButtonObserverGlue<CStanceAndPriority> m_decreaseStance;
    CButtonObserverGlue<CStanceAndPriority> m_increaseStance;
    CButtonObserverGlue<CStanceAndPriority> m_decreasePriority;
    CButtonObserverGlue<CStanceAndPriority> m_increasePriority;
};
