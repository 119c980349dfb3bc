#pragma once

#include <memory>

#include "morvanelib/core/ternary.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observers.h"

class CCheckBox;
class CRadioButtonGroupType;
class TTimer;
class TWindow;

// Check boxes of which exactly one is chosen: a click on a member checks it
// and unchecks the others. Members are held, not owned; the group must not
// outlive their window.
class CRadioButtonGroup : public CGuiObject, public CCheckBoxObserver, public CRadioButtonGroupObservable
{
public:
    // An empty group, filled by AddMember.
    explicit CRadioButtonGroup(CGui* gui);
    // The members are the window's check boxes the type names; names with
    // none are skipped.
    CRadioButtonGroup(const CRadioButtonGroupType* type, CGui* gui, TWindow* window);
    ~CRadioButtonGroup() override;

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    const char* GetKind() const override { return "radiogroup"; }

    void AddMember(CCheckBox* checkBox, const CString& name);
    // Quiet. A name that is no member leaves every member unchecked and
    // nothing selected.
    void Select(const CString& name);
    CCheckBox* GetSelected() const { return m_selected; }
    // The check boxes stay.
    void Clear();
    CCheckBox* GetMember(const CString& name) const { return m_members.Find(name); }

    void OnCheckBoxChanged() override {}
    void OnChecked() override {}
    void OnUnchecked() override {}
    void OnCheckBoxChecked(CCheckBox* checkBox) override;

private:
    void UncheckAllQuietly();

    CTernary<CCheckBox*> m_members;
    CCheckBox* m_selected = nullptr;
    TWindow* m_window = nullptr;
    std::unique_ptr<TTimer> m_timer;
};
