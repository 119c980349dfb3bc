/*
 * Holds how the messages of one type are shown and moves those settings to and from the message
 * type files. Fields are read by key, so their order in a file does not matter, and an absent one
 * keeps the value the object already has. A category is stored as a name but kept as an index.
 */
#include "source/app/messagetype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

const CString MessageCategoryNames[kMessageCategoryCount] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other"};
// Matched to MessageCategoryNames by index alone: cat_province and messagecat_provinces differ in
// more than their prefix.
const CString MessageCategoryBoxNames[kMessageCategoryCount] = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units", "messagecat_provinces", "messagecat_events",
    "messagecat_others"};

int FindMessageCategory(const CString& name)
{
    for (int category = 0; category < kMessageCategoryCount; ++category) {
        if (MessageCategoryNames[category] == name)
            return category;
    }
    return kMessageCategoryOther;
}

CMessageType::CMessageType(const CString& name) : m_name(name)
{
}

void CMessageType::WriteFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordLog, m_log);
    writer.WriteBool(kKeywordOnmap, m_onMap);
    writer.WriteBool(kKeywordPopup, m_popup);
    writer.WriteBool(kKeywordIdle, m_idle);
    writer.WriteBool(kKeywordOption, m_option);
    writer.WriteBool(kKeywordPausepopup, m_pausePopup);
    // The category must be 0 to 5 here; the initial 5 and FindMessageCategory both keep to that
    // range.
    writer.WriteString(kKeywordCategories, MessageCategoryNames[m_category]);
}

void CMessageType::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordLog:
        reader.ReadBool(m_log);
        break;
    case kKeywordOnmap:
        reader.ReadBool(m_onMap);
        break;
    case kKeywordPopup:
        reader.ReadBool(m_popup);
        break;
    case kKeywordIdle:
        reader.ReadBool(m_idle);
        break;
    case kKeywordOption:
        reader.ReadBool(m_option);
        break;
    case kKeywordPausepopup:
        reader.ReadBool(m_pausePopup);
        break;
    case kKeywordCategories: {
        CString name;
        reader.ReadString(name);
        // The name cat_units gives 2, and an unknown name gives 5.
        m_category = FindMessageCategory(name);
        break;
    }
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CMessageType::CopySettings(const CMessageType& other)
{
    m_category = other.m_category;
    m_onMap = other.m_onMap;
    m_log = other.m_log;
    m_popup = other.m_popup;
    m_idle = other.m_idle;
    m_pausePopup = other.m_pausePopup;
    // A type just read from a file has layout 0, so copying it undoes what a poster set.
    m_popupLayout = other.m_popupLayout;
    m_option = other.m_option;
}

CNullMessageType& CNullMessageType::GetInstance()
{
    // Never deleted, so messages may still point at it after the handler's own types are gone.
    static CNullMessageType* instance = new CNullMessageType();
    return *instance;
}
