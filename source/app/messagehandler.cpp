#include "source/app/messagehandler.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/country/countrytag.h"

const CString MessageCategoryNames[kMessageCategoryCount] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other"};

int FindMessageCategory(const CString& name)
{
    for (int category = 0; category < kMessageCategoryCount; ++category) {
        if (MessageCategoryNames[category] == name)
            return category;
    }
    return kMessageCategoryOther;
}

CMessageHandler& CMessageHandler::GetInstance()
{
    static CMessageHandler handler;
    return handler;
}

void CMessageHandler::ShowInfoDialog(const CString& titleKey, const CString& descriptionKey)
{
    ++m_shownDialogs;
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Info dialog " << titleKey.GetString() << ": "
                                             << descriptionKey.GetString() << "\n";
}

void CMessageHandler::ShowGameMessage(const CString& type, const CCountryTag& actor, const CCountryTag& other)
{
    ShowGameMessage(type, actor, other, {});
}

void CMessageHandler::ShowGameMessage(const CString& type, const CCountryTag& actor, const CCountryTag& other,
                                      const std::vector<std::pair<CString, CString>>& variables)
{
    ++m_shownMessages;
    m_lastMessageType = type;
    CLogStream line(__FILE__, __LINE__, LOG_GAME);
    line << "Message " << type << ": " << actor.GetString() << " " << other.GetString();
    for (const auto& [key, value] : variables)
        line << " " << key << "=" << value;
    line << "\n";
}

void CMessageHandler::ReadMessageTypes(CTokenReader& reader)
{
    m_typeNames.clear();
    while (NextBlockEntry(reader)) {
        m_typeNames.push_back(CString(reader.GetKey().text));
        reader.SkipValue();
    }
}
