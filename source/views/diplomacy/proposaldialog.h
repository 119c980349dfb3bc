#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "source/app/kovdialog.h"

class CButtonObserver;
class CDiplomacyView;
class CDiplomaticAction;
class CString;

// What every proposal dialog of the diplomacy view shares: its own copy of
// the action, the two shields, the action's title, the answer captions and
// a window that stays in place. Either answer refills the view's action
// list.
class CProposalDialog : public CKovDialog
{
public:
    ~CProposalDialog() override;

    // A finished dialog ignores its buttons, so a second click posts nothing.
    void OnAgree() override;
    void OnDecline() override;

    const CDiplomaticAction& GetAction() const { return *m_action; }

protected:
    CProposalDialog(CKovIdler& idler, const CString& layoutType, const CDiplomaticAction& action,
                    CDiplomacyView& view);

    CDiplomaticAction& GetActionCopy() const { return *m_action; }
    CDiplomacyView& GetView() const { return *m_view; }
    // Dates the copy today and posts it; false, posting nothing, once the
    // dialog is finished.
    bool PostAction();
    // While the view is shown and the action valid; else the view's action
    // list is refilled.
    bool StaysOpen() const;

private:
    std::unique_ptr<CDiplomaticAction> m_action;
    CDiplomacyView* m_view;
};

// A slider's value, a share from 0 to 1, in whole thousandths.
int GetSliderThousandths(float value);

// Adds (or removes) each glue as observer of the dialog window's button of
// its name; a button the layout lacks is passed over.
void BindDialogButtons(const CKovDialog& dialog, std::initializer_list<std::pair<const char*, CButtonObserver*>> buttons,
                       bool bind);
