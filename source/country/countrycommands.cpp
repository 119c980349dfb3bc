/*
 * Player commands that change a minister, a law or an occupation policy. Each one carries its
 * choice in a form that can be written and read back, and finds the real objects again when it is
 * checked. IsAllowedFrom asks whether the sender controls the acting country, while IsValid asks
 * whether the change is possible in the current game. Execute runs IsValid again before it changes
 * anything, since the game may have moved on since the command was made.
 */
#include "source/country/countrycommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/occupation.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

// A real item of a database by an index that came with a command: null for
// an index outside it and for the null item.
template <typename TDataBase>
auto* RealItemAt(const TDataBase& items, int index)
{
    auto* item = index >= 0 && index < items.GetCount() ? items.GetByIndex(index) : nullptr;
    return item && item->IsValid() ? item : nullptr;
}

} // namespace

// The minister's ID and the position's index are stored instead of pointers, so the command can be
// serialised and is resolved afresh on each use.
CChangeMinisterCommand::CChangeMinisterCommand(const CCountryTag& country, const CMinister& minister,
                                               const CGovernmentPosition& position)
    : CCommand(kType), m_country(country), m_minister(minister.GetID()), m_position(position.GetIndex())
{
}

// The keys written here must match the cases in ReadField, or a field is lost when the command is
// read back.
void CChangeMinisterCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteKeyID(kKeywordId, m_minister);
    writer.WriteInt(kKeywordPosition, m_position);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CChangeMinisterCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordId:
        m_minister = reader.ReadID();
        break;
    case kKeywordPosition:
        reader.ReadInt(m_position);
        break;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    default:
        // Keys of the base class end up here, so a new field needs its own case above.
        CCommand::ReadField(reader, key);
        break;
    }
}

CMinister* CChangeMinisterCommand::ResolveMinister() const
{
    // An ID is a type and a number. Without the type test, an ID of another kind with the same
    // number could pick out a minister.
    if (m_minister.type != CMinister::kIdType)
        return nullptr;
    CMinister* minister = FindMinister(m_minister.number);
    return minister && minister->IsValid() ? minister : nullptr;
}

const CGovernmentPosition* CChangeMinisterCommand::ResolvePosition() const
{
    return RealItemAt(GetGovernmentPositionDataBase(), m_position);
}

bool CChangeMinisterCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    CMinister* minister = ResolveMinister();
    const CGovernmentPosition* position = ResolvePosition();
    // These tests come first because the conditions below dereference all three. DefinesMinister
    // also stops a command from appointing another country's minister.
    if (!country || !minister || !position || !country->DefinesMinister(minister))
        return false;
    // The position must be open to change and part of the present government, and the minister
    // must be alive today and acceptable for it.
    return position->IsChangeable() && minister->IsAliveOn(GetCurrentGameState().GetDate()) &&
           country->CanAppoint(*minister, *position) && country->GetGovernment()->HasPosition(*position);
}

bool CChangeMinisterCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CChangeMinisterCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry* country = GetCommandCountry(m_country);
    // Both results can be dereferenced only because IsValid has just resolved the same values. The
    // global modifier is updated after the appointment so that it counts the new minister.
    country->SetMinister(*ResolvePosition(), ResolveMinister());
    country->UpdateGlobalModifier();
    // The message is shown only where the country is the local player's; the change itself is made
    // regardless.
    if (IsLocalPlayerCountry(m_country))
        CMessageHandler::GetInstance().ShowMessageOfType("MINISTER_APPOINTED", m_country, CCountryTag());
}

std::unique_ptr<CCommand> CChangeMinisterCommand::Clone(const CString&) const
{
    // Copies the three fields declared here; the base part is whatever the default constructor
    // sets.
    auto clone = std::make_unique<CChangeMinisterCommand>();
    clone->m_country = m_country;
    clone->m_minister = m_minister;
    clone->m_position = m_position;
    return clone;
}

CChangeLawCommand::CChangeLawCommand(const CCountryTag& country, const CLaw& law, const CLawGroup& group)
    : CCommand(kType), m_country(country), m_law(law.GetIndex()), m_group(group.GetIndex())
{
}

void CChangeLawCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordLaw, m_law);
    // The group's index travels under the position key, so in this command that key does not mean
    // a government position.
    writer.WriteInt(kKeywordPosition, m_group);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CChangeLawCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordLaw:
        reader.ReadInt(m_law);
        break;
    case kKeywordPosition:
        reader.ReadInt(m_group);
        break;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

CLaw* CChangeLawCommand::ResolveLaw() const
{
    return RealItemAt(GetLawDataBase(), m_law);
}

const CLawGroup* CChangeLawCommand::ResolveGroup() const
{
    const CLawDataBase& laws = GetLawDataBase();
    // Groups have their own count and accessor in the law database, so RealItemAt does not fit and
    // its range and null item tests are repeated here.
    const CLawGroup* group =
        m_group >= 0 && m_group < laws.GetNumberOfLawGroups() ? laws.GetLawGroupAt(m_group) : nullptr;
    return group && group->IsValid() ? group : nullptr;
}

bool CChangeLawCommand::IsValid()
{
    const CLaw* law = ResolveLaw();
    const CLawGroup* group = ResolveGroup();
    // Law and group arrive as separate indices and may not belong together: a law from group 2
    // sent with group 3 is refused. ValidFor comes last, once the country and the law are known to
    // exist.
    return GetCommandCountry(m_country) && law && group && law->GetGroup() == group && law->ValidFor(m_country);
}

bool CChangeLawCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

// An invalid command is dropped silently. Law and group are resolved again here, which gives the
// same objects IsValid accepted.
void CChangeLawCommand::Execute()
{
    if (IsValid())
        GetCommandCountry(m_country)->ChangeLaw(*ResolveGroup(), ResolveLaw());
}

std::unique_ptr<CCommand> CChangeLawCommand::Clone(const CString&) const
{
    auto clone = std::make_unique<CChangeLawCommand>();
    clone->m_country = m_country;
    clone->m_law = m_law;
    clone->m_group = m_group;
    return clone;
}

// Starts from the null policy and not a null pointer, since WriteFields and IsValid call through
// m_policy without a test.
CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand()
    : CCommand(kType), m_policy(GetNullOccupationPolicy())
{
}

// Keeps a pointer to the policy, which must therefore outlive the command.
CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand(const CCountryTag& occupier, const CCountryTag& target,
                                                               COccupationPolicy& policy)
    : CCommand(kType), m_occupier(occupier), m_target(target), m_policy(&policy)
{
}

void CChangeOccupationPolicyCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordWhich, m_occupier);
    WriteCountryTag(writer, kKeywordTarget, m_target);
    // The policy is written by key and not by index, unlike the minister's position and the law.
    writer.WriteString(kKeywordOccupationPolicy, m_policy->GetKey());
}

void CChangeOccupationPolicyCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordWhich:
        m_occupier = ReadCountryTag(reader);
        break;
    case kKeywordTarget:
        m_target = ReadCountryTag(reader);
        break;
    case kKeywordOccupationPolicy: {
        CString name;
        reader.ReadString(name);
        // An unknown name leaves the policy as it was, so m_policy never becomes null.
        if (COccupationPolicy* policy = FindOccupationPolicy(name))
            m_policy = policy;
        break;
    }
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CChangeOccupationPolicyCommand::IsValid()
{
    // The relation is tested because Execute dereferences it, and a country cannot set a policy
    // towards itself.
    const CCountry* occupier = GetCommandCountry(m_occupier);
    return occupier && GetCommandCountry(m_target) && m_occupier != m_target && occupier->GetRelation(m_target) &&
           m_policy->IsValid() && m_policy->ValidFor(m_occupier);
}

bool CChangeOccupationPolicyCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_occupier);
}

void CChangeOccupationPolicyCommand::Execute()
{
    if (!IsValid())
        return;
    const CCountry& occupier = *GetCommandCountry(m_occupier);
    // The policy belongs to the occupier's relation with the target, so one command covers all the
    // target's land that the occupier holds.
    occupier.GetRelation(m_target)->SetOccupationPolicy(m_policy);
    // Only provinces that the occupier controls and the target owns are recalculated. This must
    // follow the policy change, or they would be worked out under the old policy.
    for (const auto* node = occupier.GetControlledProvinces().GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province && province->GetOwner() == m_target)
            province->RecalculateModifiers();
    }
}

std::unique_ptr<CCommand> CChangeOccupationPolicyCommand::Clone(const CString&) const
{
    // The copy constructor takes over the base part as well; the policy pointer is shared, not
    // duplicated.
    return std::make_unique<CChangeOccupationPolicyCommand>(*this);
}
