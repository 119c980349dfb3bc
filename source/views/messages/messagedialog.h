#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "source/app/kovdialog.h"

class CMessage;
class CTextBox;

// The popup of one game message whose type asks for one. The message copy
// carries the poster's action (CMessage::Invoke), so one class serves every
// poster. A choice offers the action on "DeclineButton": the popup stays
// open while the action answers true. A right-click on the background or a
// button opens the settings of the message's type. Everything here is local
// to this machine: nothing is posted.
class CMessageDialog : public CKovDialog
{
public:
    CMessageDialog(CKovIdler& owner, std::unique_ptr<CMessage> message, const CString& windowTypeName);
    ~CMessageDialog() override;

    CTextLine GetTooltip(const CGuiObject* widget) const override;
    const CMessage& GetMessage() const { return *m_message; }

    void OnCallbackButton();
    void OpenMessageSettings(CButton* button);

private:
    void BuildPopup();
    void BuildBody();
    // The shared steps of both layouts.
    void BindSettings();
    void PlaceButtons(int backgroundHeight, int belowBottom);
    void SetUpAnswers();
    void Place();
    void LayOutLines(int& y, CPoint<int> gap, CPoint<int> gap2);
    void LayOutCombatBoxes(int& y);
    void SetShields();
    void FillResultChart();
    void FillMinisterLists();
    // The rendered text of the type's name and the suffix; empty when the
    // text database has no such key.
    CString RenderText(const CString& suffix) const;
    // Logs once per window type that the layout lacks the widget; true when
    // it is there.
    bool Require(const void* widget, const char* name) const;

    std::unique_ptr<CMessage> m_message;
    CButtonObserverGlue<CMessageDialog> m_callbackGlue;
    CButtonObserverGlue<CMessageDialog> m_settingsGlue;
    CString m_windowTypeName;
};

// The chart weights of the votes of the ideologies after the first: each
// vote rounded, halves to even, and at least 1.
std::vector<int> MakeElectionWeights(const std::vector<int>& votes);

// The colour code b made W: the first one only, or every one.
CString MakeMessageWhite(const CString& text, bool everyCode);
