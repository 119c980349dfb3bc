/*
 * Holds one mission in progress for a country: the mission itself, the scope it is evaluated in,
 * the parent scope that serves as that scope's origin, its start date and an optional owner.
 * ChooseNew fills all this from the mission database, after which the tests, the execution and the
 * texts pass the stored scope to the mission. Whenever the scopes are copied or made anew, m_scope
 * must be given this object's own parent scope as origin again.
 */
#include "source/economy/activemission.h"

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/events/eventtext.h"
#include "source/events/missiondatabase.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

constexpr int kParentScopeSeedSite = 0;
const char kDefaultHeaderKey[] = "default_mission_header_";

} // namespace

// Starting with the null mission rather than a null pointer lets GetKey and the other methods use
// m_mission without a test.
CActiveMission::CActiveMission() : m_mission(GetNullMission()), m_scope(0), m_parentScope(0)
{
    m_scope.SetOrigin(m_parentScope);
}

CActiveMission::CActiveMission(const CActiveMission& other)
    : CPersistent(other), m_mission(other.m_mission), m_scope(other.m_scope), m_parentScope(other.m_parentScope),
      m_startDate(other.m_startDate), m_owner(other.m_owner)
{
    // The copied scopes were set up around the other object, so both origins are set again here,
    // the parent's first.
    m_parentScope.MakeOwnOrigin();
    m_scope.SetOrigin(m_parentScope);
}

CActiveMission& CActiveMission::operator=(const CActiveMission& other)
{
    if (this != &other) {
        m_mission = other.m_mission;
        m_scope = other.m_scope;
        m_parentScope = other.m_parentScope;
        m_startDate = other.m_startDate;
        m_owner = other.m_owner;
        m_parentScope.MakeOwnOrigin();
        m_scope.SetOrigin(m_parentScope);
    }
    return *this;
}

void CActiveMission::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordType, m_mission->GetName());
    writer.WriteObject(kKeywordScope, m_scope);
    writer.WriteObject(kKeywordParentScope, m_parentScope);
    WriteDate(writer, kKeywordStartDate, m_startDate);
    // Without an owner the key is left out, and a newly made object that is read back keeps its
    // null tag.
    if (!m_owner.IsNull())
        WriteCountryTag(writer, kKeywordOwner, m_owner);
}

void CActiveMission::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordType: {
        CString name;
        reader.ReadString(name);
        CMission* found = GetMissionDataBase().Find(name);
        // A name the database does not know falls back to the null mission, so m_mission never
        // becomes null through reading.
        m_mission = found ? found : GetNullMission();
        break;
    }
    case kKeywordScope:
        reader.ReadObject(&m_scope);
        break;
    case kKeywordParentScope:
        reader.ReadObject(&m_parentScope);
        break;
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        break;
    case kKeywordOwner:
        m_owner = ReadCountryTag(reader);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}

bool CActiveMission::HasMission() const
{
    return m_mission != nullptr && m_mission->IsMission();
}

const CString& CActiveMission::GetKey() const
{
    return m_mission->GetName();
}

bool CActiveMission::IsSuccessful()
{
    return m_mission->IsSuccessful(m_scope);
}

// An owner that has no country or no longer exists ends the mission before its own abort condition
// is asked. With the null tag as owner only that condition counts.
bool CActiveMission::ShouldAbort()
{
    if (!m_owner.IsNull()) {
        const CCountry* owner = CountryOf(m_owner);
        if (owner == nullptr || !owner->Exists())
            return true;
    }
    return m_mission->IsAborted(m_scope);
}

void CActiveMission::Execute()
{
    m_mission->Execute(m_scope);
}

// The trimming also serves GetHeader, which compares the result with "" and "*" exactly.
CString CActiveMission::FormatText(const CString& key, const CCountryTag& owner) const
{
    return FormatEventText(m_scope, key, owner).Trim();
}

CString CActiveMission::GetName() const
{
    return FormatText(m_mission->GetTitle(), m_owner);
}

CString CActiveMission::GetDescriptionText() const
{
    return FormatText(m_mission->GetDescriptionKey(), m_owner);
}

CString CActiveMission::GetEffectDescription()
{
    return m_mission->GetEffectDescription(m_scope);
}

// A header text of "*" counts as none.
CString CActiveMission::GetHeader() const
{
    const CString key = m_mission->GetHeaderKey();
    const CString header = FormatText(key, kNullCountryTag);
    // A result equal to the key itself is treated as no header too.
    if (!header.IsEmpty() && header != "*" && header != key)
        return header;
    // The fallback key ends in the parent scope's country tag: for GER it is
    // "default_mission_header_GER".
    return FormatText(CString(kDefaultHeaderKey) + m_parentScope.GetOwnCountry().GetString(), kNullCountryTag);
}

// Assigning a fresh object also resets the owner and the date, and the assignment operator ties
// m_scope to this object's parent scope, not to that of the temporary.
void CActiveMission::Clear()
{
    *this = CActiveMission();
}

void CActiveMission::ChooseNew(const CCountryTag& tag, const CString& excluded)
{
    // Both scopes must be complete, with country and origin set, before ChooseMission is given
    // m_scope below.
    m_scope = CEventScope(GetRandomInteger(kMissionSeedSite));
    m_scope.SetCountry(tag);
    m_parentScope = CEventScope(GetRandomInteger(kParentScopeSeedSite));
    m_parentScope.SetCountry(tag);
    m_parentScope.MakeOwnOrigin();
    m_scope.SetOrigin(m_parentScope);
    m_startDate = GetCurrentGameState().GetDate();
    m_mission = GetMissionDataBase().ChooseMission(m_scope, excluded);
    // The province is looked at only after the choice. If its number leads to no province, the
    // owner becomes the null tag, which turns off the owner test in ShouldAbort.
    if (m_scope.GetProvince() > 0) {
        const CProvince* province = GetCurrentGameState().GetProvince(m_scope.GetProvince());
        m_owner = province ? province->GetOwner() : kNullCountryTag;
    }
}
