#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

class CDiplomacyView;
class CDiplomaticAction;
class CGuiObject;
class TButton;

// A row of the diplomacy view's action list: one button captioned with the
// action's title. A click opens the action's proposal dialog; the button is
// off while the action cannot be taken or a diplomat is on its way.
class CDiplomaticActionItem : public CStandardlistboxItem
{
public:
    // Keeps its own copy of the action.
    CDiplomaticActionItem(CGui* gui, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CDiplomaticActionItem() override;
    CDiplomaticActionItem(const CDiplomaticActionItem&) = delete;
    CDiplomaticActionItem& operator=(const CDiplomaticActionItem&) = delete;

    void Update() override;
    void OnSelect();
    bool IsActionButton(const CGuiObject* widget) const;
    CTextLine GetTooltip() const;
    // The same kind, countries and value flag.
    bool Matches(const CDiplomaticAction& action) const;

    const CDiplomaticAction& GetAction() const { return *m_action; }
    TButton* GetButton() const;

private:
    CButtonObserverGlue<CDiplomaticActionItem> m_glue;
    std::unique_ptr<CDiplomaticAction> m_action;
    CDiplomacyView* m_view;
};
