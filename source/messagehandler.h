#pragma once

class CString;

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
