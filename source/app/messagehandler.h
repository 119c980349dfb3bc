#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"

class CCountryTag;
class CTokenReader;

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
    // A game message of the type (a key of the message types) that names
    // two countries, the actor first.
    void ShowGameMessage(const CString& type, const CCountryTag& actor, const CCountryTag& other);
    // The same with the text variables (key, value) that fill its text.
    void ShowGameMessage(const CString& type, const CCountryTag& actor, const CCountryTag& other,
                         const std::vector<std::pair<CString, CString>>& variables);
    int GetShownMessageCount() const { return m_shownMessages; }
    const CString& GetLastMessageType() const { return m_lastMessageType; }

    // The message types of a file replace those read before; until they
    // come only their names are kept, in the file's order.
    void ReadMessageTypes(CTokenReader& reader);
    const std::vector<CString>& GetMessageTypeNames() const { return m_typeNames; }

private:
    std::vector<CString> m_typeNames;
    int m_shownDialogs = 0;
    int m_shownMessages = 0;
    CString m_lastMessageType;
};
