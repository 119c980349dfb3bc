#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"

class CIdeologyData;
class CMessageType;
class CProvince;

// A variable of a message's text: its value is either a key of the text
// database or a literal shown as it stands. Names, numbers and anything
// another machine wrote are literals, so that they never pick a text.
struct CMessageVariable
{
    CString name;
    CString value;
    bool isKey = false;
};
using CMessageVariableList = std::vector<CMessageVariable>;

// Every value a literal.
CMessageVariableList MakeLiteralVariables(const std::vector<std::pair<CString, CString>>& variables);

// A game event shown to the player. It holds its type by pointer, so that a
// change of the type's settings applies to messages already posted.
class CMessage
{
public:
    // A missing province becomes the capital of the from country, else of
    // the to country; the date text is the current game date's.
    CMessage(CMessageType* type, CMessageVariableList variables, const CCountryTag& from, CProvince* province,
             const CCountryTag& to, const CString& text = {}, const CID& objectId = {},
             std::shared_ptr<const CIdeologyData> electionData = {});
    // An exact copy whose answer state starts afresh.
    CMessage(const CMessage& other);
    CMessage& operator=(const CMessage&) = delete;
    virtual ~CMessage() = default;

    virtual std::unique_ptr<CMessage> Clone() const;
    // The player's action on the message; a plain message has none.
    virtual bool Invoke() { return false; }
    virtual bool HasAction() const { return false; }

    // The date, one space, and the type's "_LOG" text with the variables.
    CString GetText() const;
    // The text of the type's name and the suffix, with the variables set.
    CInternationalizedText MakeText(const CString& suffix) const;

    CMessageType* GetType() const { return m_type; }
    const CMessageVariableList& GetVariables() const { return m_variables; }
    const CCountryTag& GetFromCountry() const { return m_from; }
    const CCountryTag& GetToCountry() const { return m_to; }
    CProvince* GetProvince() const { return m_province; }
    const CID& GetObjectId() const { return m_objectId; }
    const std::shared_ptr<const CIdeologyData>& GetElectionData() const { return m_electionData; }
    const CString& GetDateText() const { return m_dateText; }
    unsigned char GetState() const { return m_state; }
    void SetState(unsigned char state) { m_state = state; }

private:
    CString m_dateText;
    CMessageType* m_type;
    CMessageVariableList m_variables;
    CCountryTag m_from;
    CCountryTag m_to;
    CProvince* m_province;
    unsigned char m_state = 0;
    CString m_text;
    CID m_objectId;
    std::shared_ptr<const CIdeologyData> m_electionData;
};

// A message whose action calls a member of its receiver.
template <class T>
class CFunctionMessage : public CMessage
{
public:
    using Callback = bool (T::*)(CMessage*);

    // A fresh message of the source's type, variables, countries, province
    // and object, without its text or election data.
    CFunctionMessage(T* receiver, Callback callback, const CMessage& source)
        : CMessage(source.GetType(), source.GetVariables(), source.GetFromCountry(), source.GetProvince(),
                   source.GetToCountry(), {}, source.GetObjectId()),
          m_receiver(receiver), m_callback(callback)
    {
    }

    // An exact copy of the source, its election data included.
    struct CExactCopy
    {
    };
    CFunctionMessage(T* receiver, Callback callback, const CMessage& source, CExactCopy)
        : CMessage(source), m_receiver(receiver), m_callback(callback)
    {
    }

    std::unique_ptr<CMessage> Clone() const override
    {
        return std::make_unique<CFunctionMessage<T>>(m_receiver, m_callback, *this);
    }
    bool Invoke() override { return m_callback != nullptr && (m_receiver->*m_callback)(this); }
    bool HasAction() const override { return m_callback != nullptr; }

private:
    T* m_receiver;
    Callback m_callback;
};
