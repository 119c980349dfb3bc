/*
 * Gives orders to the spies that one country has in a target country. The commands share an actor,
 * a target and one integer; the derived class chooses the key under which that integer travels, so
 * one pair of read and write methods serves both. Execute checks the order, changes a copy of the
 * spy presence and stores it back through the actor.
 */
#include "source/country/spycommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"

CSpyCommand::CSpyCommand(int type, int valueKey, const CCountryTag& actor, const CCountryTag& target, int value)
    : CCommand(type), m_actor(actor), m_target(target), m_value(value), m_valueKey(valueKey)
{
}

void CSpyCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(m_valueKey, m_value);
    WriteCountryTag(writer, kKeywordActor, m_actor);
    WriteCountryTag(writer, kKeywordTarget, m_target);
}

// An if chain is needed because m_valueKey is a member set by the constructor, and a case label
// must be a constant.
void CSpyCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == m_valueKey)
        reader.ReadInt(m_value);
    else if (key == kKeywordActor)
        m_actor = ReadCountryTag(reader);
    else if (key == kKeywordTarget)
        m_target = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CSpyCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_actor);
}

const CSpyPresence* CSpyCommand::FindPresence() const
{
    const CCountry* actor = GetCommandCountry(m_actor);
    return actor && GetCommandCountry(m_target) ? actor->GetSpyPresence(m_target) : nullptr;
}

// Follows the actor's pointer without a test, so call it only once FindPresence has succeeded, as
// both Execute methods do through IsValid.
void CSpyCommand::StorePresence(const CSpyPresence& presence) const
{
    GetCommandCountry(m_actor)->SetSpyPresence(presence);
}

CChangeSpyPriority::CChangeSpyPriority() : CSpyCommand(kType, kKeywordPriority)
{
}

CChangeSpyPriority::CChangeSpyPriority(const CCountryTag& actor, const CCountryTag& target, int priority)
    : CSpyCommand(kType, kKeywordPriority, actor, target, priority)
{
}

bool CChangeSpyPriority::IsValid()
{
    return FindPresence() && m_value >= 0 && m_value <= kMaxSpyPriority;
}

void CChangeSpyPriority::Execute()
{
    if (!IsValid())
        return;
    // FindPresence gives a const pointer, so the change is made on a copy that carries the other
    // settings along. The country sees nothing of it until StorePresence.
    CSpyPresence presence = *FindPresence();
    presence.SetPriority(m_value);
    StorePresence(presence);
}

std::unique_ptr<CCommand> CChangeSpyPriority::Clone(const CString&) const
{
    return std::make_unique<CChangeSpyPriority>(*this);
}

CChangeSpyMission::CChangeSpyMission() : CSpyCommand(kType, kKeywordId)
{
}

CChangeSpyMission::CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, int mission)
    : CSpyCommand(kType, kKeywordId, actor, target, mission)
{
}

bool CChangeSpyMission::IsValid()
{
    const CSpyPresence* presence = FindPresence();
    // The answer depends on the current game date, so an order can be judged differently when
    // given and when run; Execute therefore asks again.
    return presence && presence->CanChangeMission(m_value, GetCurrentGameState().GetDate());
}

void CChangeSpyMission::Execute()
{
    if (!IsValid())
        return;
    CSpyPresence presence = *FindPresence();
    presence.SetMission(m_value);
    presence.SetDate(GetCurrentGameState().GetDate());
    StorePresence(presence);
}

std::unique_ptr<CCommand> CChangeSpyMission::Clone(const CString&) const
{
    return std::make_unique<CChangeSpyMission>(*this);
}
