/*
 * Parses events and their options from script tokens, and runs or describes the effects of a
 * chosen option. Keys are dispatched by token type: sub-blocks go to members that read themselves,
 * while each option becomes a heap object owned by the event. Running an option and describing it
 * share one index convention, in which the immediate block stands before option 0.
 */
#include "source/events/event.h"

#include "morvanelib/io/safepath.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

// Any value but the yes keyword gives false, so a misspelt one switches the flag off without a
// message.
bool IsYes(const CToken& value)
{
    return value.type == kKeywordYes;
}

} // namespace

void CEventOption::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordAiChance:
        ReadDataBlock(reader, m_aiChance);
        break;
    default:
        m_effects.HandleToken(reader, key);
        break;
    }
}

void CEventOption::Execute(CEventScope& scope)
{
    m_effects.Execute(scope, 0);
}

CString CEventOption::GetEffectText(CEventScope& scope)
{
    return m_effects.GetListDescription(scope, 0, CString(), 0).Trim();
}

CEvent::~CEvent()
{
    for (int index = 0; index < m_options.GetSize(); ++index)
        delete m_options.GetAt(index);
}

void CEvent::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordId: {
        CID id;
        id.type = kEventIdType;
        // LookupEvent makes the same cast from signed to unsigned, so both sides build equal keys.
        id.number = static_cast<unsigned int>(reader.GetValue().GetInt());
        SetID(id);
        break;
    }
    case kKeywordTrigger:
        ReadDataBlock(reader, m_trigger);
        break;
    case kKeywordMeanTimeToHappen:
        ReadDataBlock(reader, m_meanTimeToHappen);
        break;
    case kKeywordOption:
        if (ExpectBlock(reader)) {
            auto* option = new CEventOption;
            // The option joins the array before its body is read, so the event already owns it
            // during parsing. Option indexes follow the order in the script.
            m_options.Add(option);
            reader.ReadObject(option);
        }
        break;
    case kKeywordImmediate:
        ReadDataBlock(reader, m_immediate);
        break;
    case kKeywordTitle:
        reader.ReadString(m_title);
        break;
    case kKeywordDesc:
        reader.ReadString(m_description);
        break;
    case kKeywordPicture:
        ReadPicture(reader);
        break;
    case kKeywordIsTriggeredOnly:
        m_triggeredOnly = IsYes(reader.GetValue());
        break;
    case kKeywordMajor:
        m_major = IsYes(reader.GetValue());
        break;
    default:
        reader.SkipValue();
        break;
    }
}

// The picture becomes part of a file path: only a plain file name is kept.
void CEvent::ReadPicture(CTokenReader& reader)
{
    CString picture;
    reader.ReadString(picture);
    // A rejected name leaves m_picture as it was: empty, or the last accepted one.
    if (IsPlainName(picture))
        m_picture = picture;
    else
        LogDataError(reader, CString("Event picture \"") + picture + "\" is no plain file name");
}

void CEvent::ExecuteOption(CEventScope& scope, int index)
{
    // With three options, -1 runs the immediate effects, 0 to 2 run an option and 3 does nothing.
    if (index < 0)
        ExecuteImmediate(scope);
    else if (index < m_options.GetSize())
        GetOption(index).Execute(scope);
}

CString CEvent::GetOptionEffectText(CEventScope& scope, int index)
{
    if (index < 0)
        return m_immediate.GetEffectText(scope);
    return index < m_options.GetSize() ? GetOption(index).GetEffectText(scope) : CString();
}

CEvent* LookupEvent(int id)
{
    CID key;
    key.type = kEventIdType;
    key.number = static_cast<unsigned int>(id);
    // The cast also gives null when the object under that key is no event.
    return dynamic_cast<CEvent*>(LookupPersistentObject(key));
}
