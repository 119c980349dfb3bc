#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/ternary.h"
#include "morvanelib/gui/balancingmodel.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observers.h"

class CGraphics;
class CScrollbar;
class CScrollbarGroupType;
class TTimer;

// Scrollbars whose values always add up to one total: when a member moves,
// the balancing model moves the others. Members are numbered by their tag.
class CScrollbarGroup : public CGuiObject, public CScrollbarObserver
{
public:
    CScrollbarGroup(const CScrollbarGroupType* type, CGraphics* graphics, CGui* gui);
    ~CScrollbarGroup() override;

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    const char* GetKind() const override { return "scrollbargroup"; }

    CScrollbar* GetMember(const CString& name) const { return m_members.Find(name); }
    float GetMemberValue(const CString& name) const;
    int GetMemberCount() const { return static_cast<int>(m_ordered.size()); }

    // The notices that the group's own settings of its members cause are
    // not taken as moves.
    void OnScrollbarChanged() override {}
    void OnValueChanged(TScrollbar* member, int value) override;
    void OnReservedA(TScrollbar* member, int value) override;
    void OnReservedB(TScrollbar* member, int value) override;

private:
    void SetMembersFromModel();

    CTernary<CScrollbar*> m_members;
    std::vector<CScrollbar*> m_ordered;
    CBalancingModel m_model;
    std::unique_ptr<TTimer> m_timer;
    bool m_settingMembers = false;
};
