#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/script/eventscope.h"

class CDecision;
class CGuiObject;
class TButton;

// A row of the diplomacy view's decisions list: the decision's title and a
// "select_button" that takes it, enabled only while the decision is allowed
// and potential in the row's own scope.
class CDecisionEntry : public CStandardlistboxItem
{
public:
    // The row keeps its own copy of the scope.
    CDecisionEntry(CGui* gui, CDecision* decision, const CEventScope& scope, const CString& windowType);
    ~CDecisionEntry() override;
    CDecisionEntry(const CDecisionEntry&) = delete;
    CDecisionEntry& operator=(const CDecisionEntry&) = delete;

    // Takes the decision: posts the command that runs it on every machine.
    void Select();
    // Once a frame.
    void Update() override;
    bool OwnsWidget(const CGuiObject* widget) const;
    // The scope's generator restarts from its seed first, so that the texts
    // come out the same on every frame.
    CTextLine GetTooltip(const CGuiObject* widget);

    const CDecision& GetDecision() const { return *m_decision; }
    bool IsSelectable() const;

private:
    TButton* GetSelectButton() const;

    CButtonObserverGlue<CDecisionEntry> m_selectGlue;
    CDecision* m_decision;
    CEventScope m_scope;
};
