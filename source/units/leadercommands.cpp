/*
 * Carries out orders about leaders as commands: making one, assigning one to a unit, moving one in
 * rank and switching automatic assignment. The commands hold country tags or references and
 * resolve them anew in IsValid, IsAllowedFrom and Execute, since a leader or unit may be gone by
 * the time they run. Execute therefore repeats IsValid and changes nothing if it fails.
 * ResolveLeader turns the null leader into a null pointer, so the other methods have one test for
 * having no leader.
 */
#include "source/units/leadercommands.h"

#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"

namespace
{

constexpr int kLowestRank = 1;
constexpr int kHighestRank = 4;
constexpr const char* kGenericName = "Mr Generic";
constexpr int kGenericSkill = 1;
constexpr int kGenericMaxSkill = 5;

// Reads a leader's block for its rank and type only: an id in it is never
// registered, and nothing else of it is used.
class CLeaderTemplateReader : public CPersistent
{
public:
    explicit CLeaderTemplateReader(CLeader& leader) : m_leader(leader) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        // Rank and type go through the leader's own reading, which logs an unknown type name. The
        // other values must still be skipped, so that the token reader stands at the next key.
        if (key == kKeywordRank || key == kKeywordType)
            m_leader.ReadField(reader, key);
        else
            reader.SkipValue();
    }

private:
    CLeader& m_leader;
};

bool ControlsLeaderOf(const CCommandSender& sender, const CLeader& leader)
{
    return ControlsCountry(sender, leader.GetCountryTag());
}

} // namespace

CCreateLeaderCommand::CCreateLeaderCommand(const CCountryTag& country, int rank, int type)
    : CCommand(kType), m_country(country), m_rank(rank), m_leaderType(type)
{
}

void CCreateLeaderCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    CLeader leader;
    leader.SetRank(m_rank);
    leader.SetType(m_leaderType);
    writer.WriteObject(kKeywordLeader, leader);
}

void CCreateLeaderCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry) {
        m_country = ReadCountryTag(reader);
    } else if (key == kKeywordLeader) {
        // The values start from the defaults of a new leader, so a block without a rank gives rank
        // 0, which IsValid refuses.
        CLeader leader;
        CLeaderTemplateReader templateReader(leader);
        ReadBlockInto(reader, templateReader);
        m_rank = leader.GetRank();
        m_leaderType = leader.GetType();
    } else {
        CCommand::ReadField(reader, key);
    }
}

bool CCreateLeaderCommand::IsValid()
{
    return IsRealCountry(m_country) && m_rank >= kLowestRank && m_rank <= kHighestRank &&
           m_leaderType >= CLeader::kLand && m_leaderType <= CLeader::kAir;
}

bool CCreateLeaderCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

// The leader's id comes from the saved counter, alike on every machine; the
// country's leaders own it, as they own the history's.
void CCreateLeaderCommand::Execute()
{
    if (!IsValid())
        return;
    // IsValid has shown the country to be real, which this dereference relies on.
    CCountry& country = *GetCommandCountry(m_country);
    auto* leader = new CLeader();
    leader->AssignNewId();
    // Without this mark a save would leave out the name, type, maximum skill and loyalty, which no
    // history can supply.
    leader->MarkMadeInPlay();
    leader->SetCountryTag(m_country);
    leader->SetRank(m_rank);
    leader->SetType(m_leaderType);
    leader->SetSkill(kGenericSkill);
    leader->SetMaxSkill(kGenericMaxSkill);
    leader->SetLoyalty(CFixedPoint(1));
    leader->SetName(kGenericName);
    // The fields are filled in before the country gets the leader, so its lists never hold a
    // half-made one.
    country.AddLeader(leader);
    country.AddActiveLeader(leader, true);
    country.UpdateRelationLists();
}

std::unique_ptr<CCommand> CCreateLeaderCommand::Clone(const CString&) const
{
    // The copy constructor takes over the fields; the name passed in is not used.
    return std::make_unique<CCreateLeaderCommand>(*this);
}

// The null leader is stored as a null reference, which later means taking the unit's leader away;
// only its name is kept.
CAssignLeaderCommand::CAssignLeaderCommand(CUnit& unit, CLeader& leader)
    : CCommand(kType), m_leader(leader.IsValid() ? &leader : nullptr, leader.GetName()),
      m_unit(&unit, unit.GetName())
{
}

void CAssignLeaderCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    // With no leader the key is left out, so a fresh command that reads this back has an empty
    // m_leader, which again means removal.
    if (ResolveLeader())
        m_leader.Write(writer, kKeywordLeader);
    m_unit.Write(writer, kKeywordUnit);
}

void CAssignLeaderCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordLeader)
        m_leader.Read(reader);
    else if (key == kKeywordUnit)
        m_unit.Read(reader);
    else
        CCommand::ReadField(reader, key);
}

CLeader* CAssignLeaderCommand::ResolveLeader()
{
    CLeader* leader = m_leader.ResolveAs<CLeader>();
    return leader && leader->IsValid() ? leader : nullptr;
}

bool CAssignLeaderCommand::IsValid()
{
    const CUnit* unit = m_unit.ResolveUnit();
    const CLeader* leader = ResolveLeader();
    // Without a leader only the unit has to resolve. With one, the unit also decides whether it
    // can take that leader.
    return unit && (!leader || unit->CanAssignLeader(*leader, true));
}

bool CAssignLeaderCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CLeader* leader = ResolveLeader();
    // The sender needs control of the unit and also of the leader, if there is one; control of one
    // side is not enough.
    return ControlsUnitOf(sender, m_unit) && (!leader || ControlsLeaderOf(sender, *leader));
}

int CAssignLeaderCommand::GetActingCountryIndex()
{
    return GetOwnerIndexOf(m_unit);
}

void CAssignLeaderCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *m_unit.ResolveUnit();
    CLeader* leader = ResolveLeader();
    if (!leader) {
        unit.SetLeader(GetNullLeader());
        return;
    }
    // The old unit gives the leader up before the new one takes it, so that two units do not name
    // the same leader. If the leader already commands this unit, the step is skipped and the unit
    // keeps it.
    if (leader->GetUnit() && leader->GetUnit() != &unit)
        leader->GetUnit()->SetLeader(GetNullLeader());
    unit.SetLeader(leader);
}

std::unique_ptr<CCommand> CAssignLeaderCommand::Clone(const CString&) const
{
    return std::make_unique<CAssignLeaderCommand>(*this);
}

CPromoteLeaderCommand::CPromoteLeaderCommand(CLeader& leader, bool upper)
    : CCommand(kType), m_leader(&leader, leader.GetName()), m_upper(upper)
{
}

void CPromoteLeaderCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    if (ResolveLeader())
        m_leader.Write(writer, kKeywordLeader);
    writer.WriteBool(kKeywordUpper, m_upper);
}

void CPromoteLeaderCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordLeader)
        m_leader.Read(reader);
    else if (key == kKeywordUpper)
        reader.ReadBool(m_upper);
    else
        CCommand::ReadField(reader, key);
}

CLeader* CPromoteLeaderCommand::ResolveLeader()
{
    CLeader* leader = m_leader.ResolveAs<CLeader>();
    return leader && leader->IsValid() ? leader : nullptr;
}

// Upper moves towards rank 1, the highest command.
int CPromoteLeaderCommand::GetNewRank(const CLeader& leader) const
{
    return m_upper ? leader.GetRank() - 1 : leader.GetRank() + 1;
}

bool CPromoteLeaderCommand::IsValid()
{
    const CLeader* leader = ResolveLeader();
    // The new rank is tested, not the present one: upper from rank 1 gives 0 and lower from rank 4
    // gives 5, and both are refused.
    return leader && GetNewRank(*leader) >= kLowestRank && GetNewRank(*leader) <= kHighestRank;
}

bool CPromoteLeaderCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CLeader* leader = ResolveLeader();
    // Unlike an assignment, a change of rank without a leader has no meaning, so it is refused.
    return leader && ControlsLeaderOf(sender, *leader);
}

int CPromoteLeaderCommand::GetActingCountryIndex()
{
    const CLeader* leader = ResolveLeader();
    // The leader may not resolve here, as this method does not depend on IsValid; kNoActingCountry
    // then stands for no country.
    return leader ? leader->GetCountryTag().GetIndex() : kNoActingCountry;
}

void CPromoteLeaderCommand::Execute()
{
    if (!IsValid())
        return;
    CLeader& leader = *ResolveLeader();
    leader.SetRank(GetNewRank(leader));
    // Sea and air leaders keep their unit through a change of rank; only a land leader is replaced
    // by the null leader.
    if (leader.IsLand() && leader.GetUnit())
        leader.GetUnit()->SetLeader(GetNullLeader());
}

std::unique_ptr<CCommand> CPromoteLeaderCommand::Clone(const CString&) const
{
    return std::make_unique<CPromoteLeaderCommand>(*this);
}

void CToggleAutoAssignLeadersCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CToggleAutoAssignLeadersCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CToggleAutoAssignLeadersCommand::IsValid()
{
    return IsRealCountry(m_country);
}

bool CToggleAutoAssignLeadersCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CToggleAutoAssignLeadersCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    // The command holds no wanted state: it flips whatever is set when it runs, so two of them in
    // a row cancel out.
    country.SetAutoAssigningLeaders(!country.IsAutoAssigningLeaders());
}

std::unique_ptr<CCommand> CToggleAutoAssignLeadersCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleAutoAssignLeadersCommand>(*this);
}
