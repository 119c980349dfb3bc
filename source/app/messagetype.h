#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The names of the message-log categories of game messages, by category.
constexpr int kMessageCategoryCount = 6;
constexpr int kMessageCategoryOther = 5;
extern const CString MessageCategoryNames[kMessageCategoryCount];
// The names of the category check boxes of the message log and of the
// message settings, by category.
extern const CString MessageCategoryBoxNames[kMessageCategoryCount];

// The category of the name, compared exactly over its whole length; "other"
// for a name that is not in the table.
int FindMessageCategory(const CString& name);

// How the messages of one type are shown. The popup layout is set by the
// posters at run time and is never stored in the message type files.
class CMessageType : public CPersistent
{
public:
    static constexpr int kDefaultPopupLayout = 0;
    static constexpr int kElectionPopupLayout = 3;
    static constexpr int kNoPopupLayout = 4;

    explicit CMessageType(const CString& name);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Every field but the name.
    void CopySettings(const CMessageType& other);

    const CString& GetName() const { return m_name; }
    int GetCategory() const { return m_category; }
    bool IsOnMap() const { return m_onMap; }
    bool IsLogged() const { return m_log; }
    bool IsPopup() const { return m_popup; }
    bool IsIdle() const { return m_idle; }
    bool IsPausePopup() const { return m_pausePopup; }
    bool HasOption() const { return m_option; }
    int GetPopupLayout() const { return m_popupLayout; }
    void SetOnMap(bool onMap) { m_onMap = onMap; }
    void SetLogged(bool log) { m_log = log; }
    void SetPopup(bool popup) { m_popup = popup; }
    void SetPausePopup(bool pausePopup) { m_pausePopup = pausePopup; }
    void SetPopupLayout(int layout) { m_popupLayout = layout; }

private:
    int m_category = kMessageCategoryOther;
    bool m_onMap = false;
    bool m_log = true;
    bool m_popup = false;
    bool m_idle = false;
    bool m_pausePopup = false;
    CString m_name;
    int m_popupLayout = kDefaultPopupLayout;
    bool m_option = false;
};

// The type of every message whose type is missing: logged only.
class CNullMessageType : public CMessageType
{
public:
    static CNullMessageType& GetInstance();

private:
    CNullMessageType() : CMessageType("NULL_MESSAGE") {}
};
