#pragma once

#include <memory>

#include "morvanelib/gui/standardlistboxitem.h"

class CButton;
class CButtonObserver;
class CGuiListbox;
class CKovGui;
class CMessage;

// One line of the message log list, a row of the type "logtext": its button
// "messagelogbutton" shows the line, and the row keeps its own copy of the
// message the line belongs to.
class CMessageListboxItem : public CStandardlistboxItem
{
public:
    static constexpr const char* kRowType = "logtext";

    CMessageListboxItem(CKovGui& gui, const CMessage& message, const CString& line);
    ~CMessageListboxItem() override;

    const CMessage& GetMessage() const { return *m_message; }
    // The row's "messagelogbutton", or null when the layout lacks it.
    CButton* GetButton() const;

private:
    std::unique_ptr<CMessage> m_message;
};

// Appends one row per line of the message's text as the row's font wraps
// it inside the list, each observed by the observer. A reader scrolled up
// keeps the rows in view; otherwise the list shows its end.
void AddMessageLogLines(CGuiListbox& list, const CMessage& message, CKovGui& gui, CButtonObserver& observer);
// The row whose button is the one given, or null.
CMessageListboxItem* FindMessageLogRow(const CGuiListbox& list, const CButton* button);
