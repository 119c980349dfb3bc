#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/observerglue.h"
#include "source/app/updateable.h"

class CCountryTag;
class CKovDialogGui;
class CKovIdler;
class CString;
class TButton;

// The base of every popup: one dialog window of a "kovdialogtype" layout,
// shown from construction, with a title, a description, up to two country
// shields and agree and decline buttons. A click only marks the dialog
// finished; its owner deletes it at its next update, never while the GUI
// dispatches the click. A dialog whose subject is gone answers false from
// IsStillValid and goes the same way without a click.
//
// Creators construct it, set its texts and shields, may place it, and hand
// it to an idler with AddUpdateable.
class CKovDialog : public CUpdateable
{
public:
    // A type that is missing or of another kind, or an owner without GUI,
    // gives no window (the GUI logs the first two): the setters do nothing
    // and the first update finishes the dialog.
    CKovDialog(CKovIdler& owner, const CString& typeName);
    ~CKovDialog() override;
    CKovDialog(const CKovDialog&) = delete;
    CKovDialog& operator=(const CKovDialog&) = delete;

    // False once finished or no longer valid.
    bool Update() override;
    bool OwnsWidget(const CGuiObject* widget) const override;

    virtual void OnAgree() { MarkFinished(); }
    virtual void OnDecline() { MarkFinished(); }
    virtual bool IsStillValid() const { return true; }

    void SetPosition(CPoint<int> position);
    CPoint<int> GetPosition() const;
    // Raised with its shields; lowered without them.
    void BringToFront();
    void SendToBack();
    void Show();
    // A hidden dialog is still open.
    void Hide();
    void SetTitle(const CString& text);
    void SetDescription(const CString& text);
    void SetAgreeText(const CString& text);
    void SetDeclineText(const CString& text);
    void SetLeftShield(const CCountryTag& tag);
    void SetRightShield(const CCountryTag& tag);

    // Null when the layout has none; others may observe it too.
    TButton* GetAgreeButton() const;
    CKovDialogGui* GetWindow() const { return m_window; }
    bool IsFinished() const { return m_finished; }

protected:
    void MarkFinished() { m_finished = true; }
    CKovIdler& GetOwner() const { return m_owner; }
    // What answers decline; a layout may move it to another button.
    CButtonObserverGlue<CKovDialog>& GetDeclineGlue() { return m_declineGlue; }

private:
    template <typename TAct>
    void WithWindow(TAct act) const
    {
        if (m_window != nullptr)
            act(*m_window);
    }
    TButton* GetDeclineButton() const;
    void AgreeClicked() { OnAgree(); }
    void DeclineClicked() { OnDecline(); }

    CKovDialogGui* m_window = nullptr;
    CKovIdler& m_owner;
    CButtonObserverGlue<CKovDialog> m_agreeGlue;
    CButtonObserverGlue<CKovDialog> m_declineGlue;
    bool m_finished = false;
};
