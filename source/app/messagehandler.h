#pragma once

#include "morvanelib/core/string.h"

// The names of the message-log categories of game messages, by category.
constexpr int kMessageCategoryCount = 6;
constexpr int kMessageCategoryOther = 5;
extern const CString MessageCategoryNames[kMessageCategoryCount];

// The category of the name, compared exactly over its whole length; "other"
// for a name that is not in the table.
int FindMessageCategory(const CString& name);

// The game's messages and popups. Stands for them until they come: a dialog
// is noted on the game log channel with the keys of its texts, and counted.
class CMessageHandler
{
public:
    static CMessageHandler& GetInstance();

    // An information dialog with a title and a description, given as keys of
    // the text database.
    void ShowInfoDialog(const CString& titleKey, const CString& descriptionKey);
    int GetShownDialogCount() const { return m_shownDialogs; }

private:
    int m_shownDialogs = 0;
};
