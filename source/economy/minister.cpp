/*
 * Reads ministers from their definition blocks and answers which posts they can hold and with
 * which personality. ReadField handles the fixed fields and passes other keys to ReadPosition,
 * which looks up the post and the minister type in their databases, so both must be loaded first.
 * A death goes through PostDeathMessage, which puts the null minister into the posts he held. The
 * highest id seen is kept apart from the ministers themselves.
 */
#include "source/economy/minister.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"

namespace {

constexpr int kDefaultLoyalty = 500;

CProcessHolder<CNullMinister> g_nullMinister;
unsigned int g_highestMinisterId = 0;

CString ValueText(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    return text;
}

} // namespace

// The far death date keeps a minister without one of his own in service, and the null ideology
// stays if the block names none or an unknown one.
CMinister::CMinister() : m_deathDate(9999, 1, 1), m_ideology(GetNullIdeology()), m_picture("empty_position")
{
    // Raw values count thousandths, so 500 is a loyalty of 0.500.
    m_loyalty.SetRaw(kDefaultLoyalty);
}

CMinister::CMinister(unsigned int id) : CMinister()
{
    SetID(CID{kIdType, id});
}

void CMinister::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordPicture:
        reader.ReadString(m_picture);
        return;
    case kKeywordStartDate:
        m_startDate.Parse(ValueText(reader));
        return;
    case kKeywordDeathDate:
        m_deathDate.Parse(ValueText(reader));
        return;
    case kKeywordLoyalty:
        reader.ReadFixedPoint(m_loyalty);
        return;
    case kKeywordType:
        // Skipped on purpose here: in the default branch the key would be looked up as a
        // government position.
        reader.SkipValue();
        return;
    case kKeywordIdeology: {
        const CString name = ValueText(reader);
        if (CIdeology* ideology = GetIdeologyDataBase().GetIdeologyByName(name))
            m_ideology = ideology;
        else
            LogDataError(reader, "unknown Ideology '" + name + "'");
        return;
    }
    default:
        ReadPosition(reader);
    }
}

void CMinister::ReadPosition(CTokenReader& reader)
{
    const CString key(reader.GetKey().text);
    CGovernmentPosition* position = GetGovernmentPositionDataBase().GetByName(key);
    if (!position) {
        LogDataError(reader, "unknown government position '" + key + "'");
        // The value must still be consumed, or the reader would stand on it when the next field is
        // due.
        reader.SkipValue();
        return;
    }
    const CString typeKey = ValueText(reader);
    // The post is added only with a known type, so after an unknown one HasPosition does not find
    // it. A post given twice is stored twice, and GetTypeForPosition returns the type of the
    // first.
    if (CMinisterType* type = GetMinisterTypeDataBase().GetByName(typeKey))
        m_positions.AddTail({position, type});
    else
        LogDataError(reader, "unknown Ministertype '" + typeKey + "'");
}

bool CMinister::HasPosition(const CGovernmentPosition* position) const
{
    for (const auto* node = m_positions.GetHead(); node; node = node->next) {
        if (node->value.first == position)
            return true;
    }
    return false;
}

CMinisterType* CMinister::GetTypeForPosition(const CGovernmentPosition* position) const
{
    for (const auto* node = m_positions.GetHead(); node; node = node->next) {
        if (node->value.first == position)
            return node->value.second;
    }
    return GetNullMinisterType();
}

void CMinister::PostDeathMessage(const CCountryTag& tag)
{
    // The cabinet is cleared for whichever country it is; the conditions below concern only the
    // message, which is shown for the player's own country and not for tag index 0.
    RemoveFromCabinet(tag);
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    if (IsValid() && state && tag.GetIndex() != 0 && tag.GetIndex() == state->GetPlayerCountry().GetIndex())
        CMessageHandler::GetInstance().ShowMessageOfType("MINISTER_DEATH", tag, CCountryTag(), {{"NAME", m_name}});
}

// The available list may be walked while he dies: its node is then marked.
void CMinister::RemoveFromCabinet(const CCountryTag& tag)
{
    CCountry* country = tag.GetCountry();
    if (!country)
        return;
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    // The loop goes on after a match, since he may hold more than one post.
    for (int index = 0; index < positions.GetCount(); ++index) {
        const CGovernmentPosition* position = positions.GetByIndex(index);
        if (country->GetMinister(*position) == this)
            country->SetMinister(*position, GetNullMinister());
    }
    country->GetMinisters().Remove(this);
}

CNullMinister::CNullMinister()
{
    // The text is looked up once, when the holder makes the object, so the localised texts must be
    // loaded before the first GetNullMinister.
    SetName(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_Minister"));
}

CMinister* GetNullMinister()
{
    return &g_nullMinister.Get();
}

void DestroyNullMinister()
{
    g_nullMinister.Release();
}

CMinister* FindMinister(unsigned int id)
{
    // The cast turns both an unknown id and an object of another class into null.
    return dynamic_cast<CMinister*>(LookupPersistentObject(CID{CMinister::kIdType, id}));
}

unsigned int GetHighestMinisterId()
{
    return g_highestMinisterId;
}

void RaiseHighestMinisterId(unsigned int id)
{
    // The value only rises, so the order of reading does not matter: ids 12, 30 and 7 leave 30.
    if (id > g_highestMinisterId)
        g_highestMinisterId = id;
}

void ResetHighestMinisterId()
{
    g_highestMinisterId = 0;
}
