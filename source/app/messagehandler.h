#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/app/message.h"
#include "source/app/messagetype.h"

class CCountryTag;
class CKovIdler;
class CProvince;
class CTokenReader;
class CUnit;

// The message types, read from the message type files, and the showing of
// game messages on the current screen: popup, pause, map text, message log
// and the game log line, as the message's type asks.
class CMessageHandler
{
public:
    static constexpr unsigned int kTypeBuckets = 511;
    static constexpr int kMaxDialogOffset = 10;

    static CMessageHandler& GetInstance();
    // Deletes the handler and its types; the next use makes a new one.
    static void DestroyInstance();
    CMessageHandler(const CMessageHandler&) = delete;
    CMessageHandler& operator=(const CMessageHandler&) = delete;
    ~CMessageHandler();

    // Entries to the end of the input; an entry naming a known type gives
    // that type the entry's settings. An error stops the reading and keeps
    // the types read before; false then.
    bool ReadMessageTypes(std::unique_ptr<CTokenReader> reader);
    // The custom file when it exists, else the base file. A custom file that
    // stops on an error is read over the base file, so that no type is lost.
    void ReadStartupMessageTypes();
    // Never null: a missing type is logged and answered with the null type.
    CMessageType* GetMessageType(const CString& name);
    CMessageType* FindMessageType(const CString& name) const;
    void GetMessageTypes(CList<CMessageType*>& types) const;
    // False, logged, when the file cannot be written; the table keeps its
    // settings either way.
    bool WriteCustomMessageTypes();
    // The custom file deleted and the base file read over the table.
    void RestoreDefaults();

    // Shows the message on the current screen; the screen's dialog and log
    // entry invoke the receiver's callback.
    template <class T>
    void ShowMessage(const CMessage& message, T* receiver, typename CFunctionMessage<T>::Callback callback);
    // The same without an action.
    void ShowMessage(const CMessage& message);
    // The message of the named type about the two countries, with literal
    // variables, whose action turns the map to its place.
    void ShowMessageOfType(const CString& type, const CCountryTag& from, const CCountryTag& to,
                           const std::vector<std::pair<CString, CString>>& variables = {});

    // The same about a unit, whose action selects it.
    void ShowUnitMessageOfType(const CString& type, const CUnit& unit, const CCountryTag& from, const CCountryTag& to,
                               const std::vector<std::pair<CString, CString>>& variables = {});
    // The same, with no dialog whatever the type's popup says.
    void ShowMessageOfTypeWithoutDialog(const CString& type, const CCountryTag& from, const CCountryTag& to,
                                        const std::vector<std::pair<CString, CString>>& variables);

    void ShowMapText(CProvince* province, const CString& text);
    static CString TranslateText(const CString& key);
    static CString GetSetupText(const CMessageType& type);
    // 1 to 10, then 0 again: where the next popup cascades to.
    int NextDialogOffset();
    void SetFlag() { m_enabled = true; }
    void ResetFlag() { m_enabled = false; }
    bool IsEnabled() const { return m_enabled; }

    // The callbacks of the messages whose receiver is the handler.
    bool GoToMessageLocation(CMessage* message);
    bool SelectMessageUnit(CMessage* message);

    // An information dialog with a title and a description, given as keys of
    // the text database.
    void ShowInfoDialog(const CString& titleKey, const CString& descriptionKey);
    int GetShownDialogCount() const { return m_shownDialogs; }
    // Messages handed to ShowMessage so far, and the type of the last.
    int GetShownMessageCount() const { return m_shownMessages; }
    const CString& GetLastMessageType() const { return m_lastMessageType; }

private:
    // Makes a message's action for the screens: a copy of the message, or a
    // fresh one without its election data for the message log.
    class CActionMaker
    {
    public:
        virtual ~CActionMaker() = default;
        virtual std::unique_ptr<CMessage> MakeDialogMessage(const CMessage& message) const = 0;
        virtual std::unique_ptr<CMessage> MakeLogMessage(const CMessage& message) const = 0;
    };
    template <class T>
    class CCallbackMaker;
    struct CNameOf
    {
        const CString& operator()(const CMessageType& type) const { return type.GetName(); }
    };

    CMessageHandler();
    void Show(const CMessage& message, const CActionMaker* action);
    void ShowPopupAndPause(CKovIdler& idler, const CMessage& message, const CActionMaker* action);
    void ShowMessageMapText(const CMessage& message);
    bool ReadMessageTypesFrom(const CString& path);

    CHashTable<CMessageType, CNameOf> m_table;
    CList<CMessageType*> m_types;
    int m_dialogOffset = 0;
    bool m_enabled = true;
    int m_shownDialogs = 0;
    int m_shownMessages = 0;
    CString m_lastMessageType;
};

template <class T>
class CMessageHandler::CCallbackMaker : public CActionMaker
{
public:
    CCallbackMaker(T* receiver, typename CFunctionMessage<T>::Callback callback)
        : m_receiver(receiver), m_callback(callback)
    {
    }
    std::unique_ptr<CMessage> MakeDialogMessage(const CMessage& message) const override
    {
        return std::make_unique<CFunctionMessage<T>>(m_receiver, m_callback, message,
                                                     typename CFunctionMessage<T>::CExactCopy{});
    }
    std::unique_ptr<CMessage> MakeLogMessage(const CMessage& message) const override
    {
        return std::make_unique<CFunctionMessage<T>>(m_receiver, m_callback, message);
    }

private:
    T* m_receiver;
    typename CFunctionMessage<T>::Callback m_callback;
};

template <class T>
void CMessageHandler::ShowMessage(const CMessage& message, T* receiver,
                                  typename CFunctionMessage<T>::Callback callback)
{
    const CCallbackMaker<T> action(receiver, callback);
    Show(message, &action);
}

// The message type file read at start-up: the custom one when it exists.
CString GetMessageTypesPath();
