/*
 * Runs the two sides of a war and keeps the diplomacy status records of the countries in step with
 * them. Changes of side go through Join and Leave, which edit the side's list first and then walk
 * the opposing side pair by pair, linking or unlinking both status records and telling the
 * countries and the AI. Reading a save takes the same path with m_restoring set, while a war that
 * links no status stops after the list edit. The war's name is rendered from the leaders of both
 * sides, so it has to be built after they have joined.
 */
#include "source/diplomacy/war.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/units/unitname.h"

namespace
{

// A tag without a country counts as no subject.
bool IsSubject(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return country && country->IsSubject();
}

// Calls the same member function on both countries; a tag without a country is skipped and the
// other is still updated.
void ForBoth(const CCountryTag& a, const CCountryTag& b, void (CCountry::*update)())
{
    for (const CCountryTag& tag : {a, b}) {
        if (CCountry* country = CountryOf(tag))
            (country->*update)();
    }
}

// Each pair has two records, one in each direction, and both must name the same war: StopFighting
// checks both before it unlinks. A null war clears the link.
void SetWarBothWays(const CCountryTag& a, const CCountryTag& b, CWar* war)
{
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, a)}) {
        if (CDiplomacyStatus* status = FindStatus(from, to))
            status->SetWar(war);
    }
}

// Null means either that there is no status record or that the record holds no war; callers treat
// the two alike.
CWar* WarOf(const CCountryTag& from, const CCountryTag& to)
{
    const CDiplomacyStatus* status = FindStatus(from, to);
    return status ? status->GetWar() : nullptr;
}

// The file and line logged are those of this helper, not of its caller, so the text itself must
// say what went wrong and in which war.
void LogWarError(const CString& text)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
}

// A war's ordinal excepts 111 to 113 as well: only its last two digits count.
const char* OrdinalSuffixKey(int ordinal)
{
    return GetOrdinalSuffixKey(ordinal % 100);
}

} // namespace

// There may be no game state any more when a war is destroyed, hence the test. Only the two war
// lists are cleaned up here; the links in the status records are undone by Leave, for instance
// through LeaveAllSides.
CWar::~CWar()
{
    if (CCurrentGameState* state = CCurrentGameState::GetInstance()) {
        state->GetActiveWars().Remove(this);
        state->GetPreviousWars().Remove(this);
    }
}

bool CWar::IsPartOfWar(const CCountryTag& tag) const
{
    return IsAttacker(tag) || IsDefender(tag);
}

void CWar::AddAttacker(const CCountryTag& tag, bool recordHistory, bool announce)
{
    Join(kAttackers, tag, recordHistory, announce);
}

void CWar::AddDefender(const CCountryTag& tag, bool recordHistory, bool announce)
{
    Join(kDefenders, tag, recordHistory, announce);
}

void CWar::RemoveAttacker(const CCountryTag& tag, bool recordHistory)
{
    Leave(kAttackers, tag, recordHistory);
}

void CWar::RemoveDefender(const CCountryTag& tag, bool recordHistory)
{
    Leave(kDefenders, tag, recordHistory);
}

// Join refuses a country that stands on the other side, so a tag is on one side at most and the
// second test can be an else.
void CWar::RemoveParticipant(const CCountryTag& tag, bool recordHistory)
{
    if (IsAttacker(tag))
        RemoveAttacker(tag, recordHistory);
    else if (IsDefender(tag))
        RemoveDefender(tag, recordHistory);
}

// Each removal takes the head off its list, so the loops end when the sides are empty. While the
// attackers leave, the defenders are still listed, so that every pair is unlinked in the first
// loop; the second then finds no opponents left.
void CWar::LeaveAllSides()
{
    while (!m_attackers.IsEmpty())
        RemoveAttacker(m_attackers.GetHeadData(), false);
    while (!m_defenders.IsEmpty())
        RemoveDefender(m_defenders.GetHeadData(), false);
}

void CWar::Join(ESide side, CCountryTag tag, bool recordHistory, bool announce)
{
    // Tested before anything else, so that adding a member twice posts no second message and
    // records no second history entry.
    if (Side(side).Contains(tag))
        return;
    if (tag.IsNull() || OtherSide(side).Contains(tag)) {
        LogWarError("Refused to add " + tag.GetString() + " to a side of war " + m_name +
                    (tag.IsNull() ? ": no country" : ": it is on the other side"));
        return;
    }
    // Such a war only collects its sides: it posts no message and records no history either,
    // whatever the caller asked for.
    if (!m_linksStatus) {
        Side(side).AddTail(tag);
        return;
    }
    // The message has to come before the tag is added: both methods look at the head of the side
    // to find its leader, and the first country to join would otherwise be taken for a leader
    // already there.
    if (ShouldAnnounceJoin(side, tag, announce))
        AnnounceJoin(side, tag);
    Side(side).AddTail(tag);
    SetTogether(side, tag, true);
    if (recordHistory)
        RecordChange(side, true, tag);
    // The new member meets each opponent separately, so a pair that is refused does not keep the
    // others from being linked.
    for (auto* node = OtherSide(side).GetHead(); node; node = node->next)
        StartFighting(side, tag, node->value);
}

// Defenders are announced only on request, and then only if the side is empty or its leader is
// AI-controlled or a subject. For attackers, a leader that is no subject cancels the request, but
// a country that leads a valid faction is announced regardless: with a sovereign leader in place
// and announce true, an ordinary country gives false and a faction leader true.
bool CWar::ShouldAnnounceJoin(ESide side, const CCountryTag& tag, bool announce) const
{
    const CList<CCountryTag>& own = side == kAttackers ? m_attackers : m_defenders;
    if (side == kDefenders)
        return announce && (own.IsEmpty() || GetCurrentGameState().IsAIControlled(own.GetHeadData()) ||
                            IsSubject(own.GetHeadData()));
    if (!own.IsEmpty() && !IsSubject(own.GetHeadData()))
        announce = false;
    const CCountry* country = CountryOf(tag);
    const CFaction* faction = country ? country->GetFaction() : nullptr;
    return (faction && faction->IsValid() && faction->GetFactionLeader() == tag) || announce;
}

// The local player hears of it as the leader of the side, or as the country
// that joins.
void CWar::AnnounceJoin(ESide side, const CCountryTag& tag)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const CList<CCountryTag>& own = Side(side);
    const char* type = nullptr;
    // Leading the side takes precedence. A player who joins as an attacker gets the second message
    // only once there are defenders, while one who joins as a defender gets it in any case.
    if (!own.IsEmpty() && own.GetHeadData() == player)
        type = "ALLYTAKEOVER";
    else if ((side == kDefenders || !OtherSide(side).IsEmpty()) && tag == player)
        type = "ALLYTAKEOVERWE";
    if (type)
        CMessageHandler::GetInstance().ShowMessageOfType(type, tag, player);
}

void CWar::SetTogether(ESide side, const CCountryTag& tag, bool together)
{
    for (auto* node = Side(side).GetHead(); node; node = node->next) {
        for (const auto& [from, to] : {std::pair(node->value, tag), std::pair(tag, node->value)}) {
            if (CDiplomacyStatus* status = FindStatus(from, to))
                status->SetFightingWarTogether(together);
        }
    }
}

// Both directions are checked before either record is written, so a refused pair is left
// untouched. If A joins against B and C but already fights B in another war, A and B keep that
// war, A and C are linked to this one, and A stays on its side here.
void CWar::StartFighting(ESide side, const CCountryTag& tag, const CCountryTag& enemy)
{
    for (const auto& [from, to] : {std::pair(tag, enemy), std::pair(enemy, tag)}) {
        const CWar* other = WarOf(from, to);
        if (other && other != this) {
            LogWarError(CString(side == kAttackers ? "Illegal AddAttacker:  " : "Illegal AddDefender:  ") +
                        from.GetString() + " is already at war with " + to.GetString() + " in " + other->GetName() +
                        " when attempted to be added to " + m_name);
            return;
        }
    }
    SetWarBothWays(tag, enemy, this);
    if (m_restoring) {
        ForBoth(tag, enemy, &CCountry::RebuildWarList);
        return;
    }
    ForBoth(tag, enemy, &CCountry::UpdateWarState);
    NotifyAISubscribers(kAIEventWarJoined, &CAISubscriber::OnWarJoined, tag, enemy);
}

// The country has to be on the side: that is not checked here, and the change would be recorded
// all the same. RemoveParticipant is the call for when the side is not known.
void CWar::Leave(ESide side, CCountryTag tag, bool recordHistory)
{
    Side(side).Remove(tag);
    if (!m_linksStatus)
        return;
    // The list no longer holds the tag, so this reaches only the members that stay.
    SetTogether(side, tag, false);
    if (recordHistory)
        RecordChange(side, false, tag);
    for (auto* node = OtherSide(side).GetHead(); node; node = node->next)
        StopFighting(side, tag, node->value);
}

// A pair can stand on opposite sides here and yet be linked to another war, because StartFighting
// refused it. Its records do not name this war, so they are left as they are and only a line is
// logged.
void CWar::StopFighting(ESide side, const CCountryTag& tag, const CCountryTag& enemy)
{
    for (const auto& [from, to] : {std::pair(tag, enemy), std::pair(enemy, tag)}) {
        if (WarOf(from, to) != this) {
            LogWarError(CString(side == kAttackers ? "Illegal RemoveAttacker:  " : "Illegal RemoveDefender:  ") +
                        from.GetString() + " is not at war with " + to.GetString() + " in " + m_name);
            return;
        }
    }
    CWar* other = FindOtherWar(tag, enemy);
    SetWarBothWays(tag, enemy, other);
    ForBoth(tag, enemy, &CCountry::UpdateWarState);
    // If another war takes over, the two are still enemies, so the AI is not told that a war has
    // ended between them.
    if (!other)
        NotifyAISubscribers(kAIEventWarLeft, &CAISubscriber::OnWarLeft, tag, enemy);
}

// The two may stand either way round, a attacking b or b attacking a. Entries marked deleted are
// passed over although they are still in the list.
CWar* CWar::FindOtherWar(const CCountryTag& a, const CCountryTag& b) const
{
    for (auto* node = GetCurrentGameState().GetActiveWars().GetHead(); node; node = node->next) {
        const CWar* war = node->value;
        if (node->deleted)
            continue;
        if (war != this && ((war->IsAttacker(a) && war->IsDefender(b)) || (war->IsDefender(a) && war->IsAttacker(b))))
            return node->value;
    }
    return nullptr;
}

void CWar::RecordChange(ESide side, bool joins, const CCountryTag& tag)
{
    CWarSideChange* change = nullptr;
    // The cast gives both branches of the conditional one common type; the two change classes are
    // otherwise unrelated pointer types to the compiler.
    if (side == kAttackers)
        change = joins ? static_cast<CWarSideChange*>(new CAddAttackerChange(this)) : new CRemoveAttackerChange(this);
    else
        change = joins ? static_cast<CWarSideChange*>(new CAddDefenderChange(this)) : new CRemoveDefenderChange(this);
    change->SetNewValue(tag);
    change->SetDate(GetCurrentGameState().GetDate());
    m_history.AddEntry(change);
}

// A template without the ordinal would name every war alike: the ordinal is
// then put after the name.
void CWar::BuildName(bool normal)
{
    const CString key = normal ? "NORMAL_WAR_NAME" : "AGRESSION_WAR_NAME";
    const CString first = RenderName(key, 1);
    // The loop ends because each ordinal yields a different name. With a template that ignores the
    // ordinal and renders "X", a first war gets "X", the next finds it taken and gets "X 2", and a
    // third gets "X 3".
    for (int ordinal = 1;; ++ordinal) {
        CString name = ordinal == 1 ? first : RenderName(key, ordinal);
        if (ordinal > 1 && name == first)
            name = first + " " + CString::FromInt(ordinal);
        if (!GetCurrentGameState().HasWarNamed(name)) {
            m_name = name;
            return;
        }
    }
}

// An empty side contributes the adjective of the null tag, so the text renders even without
// leaders.
CString CWar::RenderName(const CString& templateKey, int ordinal) const
{
    const CSourceLocation location(__FILE__, __LINE__);
    CInternationalizedText text = GetText(location, templateKey);
    text.AddString("FIRST", (m_attackers.IsEmpty() ? kNullCountryTag : m_attackers.GetHeadData()).GetAdjective());
    text.AddString("SECOND", (m_defenders.IsEmpty() ? kNullCountryTag : m_defenders.GetHeadData()).GetAdjective());
    text.AddString("TARGET", kNullCountryTag.GetAdjective());
    // The first war of a name gets no ordinal at all. The space belongs to the ordinal, so that
    // leaving it out leaves no gap: 2 gives "2", its suffix and a space.
    const CString order = ordinal == 1 ? CString()
                                       : CString::FromInt(ordinal) +
                                             GetLocalisedText(location, OrdinalSuffixKey(ordinal)) + " ";
    text.AddString("ORDER", order);
    return text.GetString(GetSettings()->GetGuiBlock());
}

// The value counts only when called is true; otherwise the entry is erased. A second call to the
// same country overwrites the flag of the first.
void CWar::SetCalledToArms(const CCountryTag& tag, bool called, bool value)
{
    if (called)
        m_calledToArms[tag.GetIndex()] = value;
    else
        m_calledToArms.erase(tag.GetIndex());
}

bool CWar::IsCalledToArms(const CCountryTag& tag) const
{
    return m_calledToArms.find(tag.GetIndex()) != m_calledToArms.end();
}

bool CWar::IsCalledToArms(const CCountryTag& tag, bool value) const
{
    const auto found = m_calledToArms.find(tag.GetIndex());
    return found != m_calledToArms.end() && found->second == value;
}

void CWar::WriteFields(CTokenWriter& writer)
{
    // With the name first, messages logged while the later keys are read can name the war.
    writer.WriteString(kKeywordName, m_name);
    writer.WriteKeyword(kKeywordLimited, m_limited ? kKeywordYes : kKeywordNo);
    for (auto* node = m_attackers.GetHead(); node; node = node->next)
        WriteCountryTag(writer, kKeywordAttacker, node->value);
    for (auto* node = m_defenders.GetHead(); node; node = node->next)
        WriteCountryTag(writer, kKeywordDefender, node->value);
    WriteFlag(writer, kKeywordRevolutionaryWar, m_revolutionary);
    WriteDate(writer, kKeywordAction, m_date);
    // Saved so that a loaded game answers calls alike.
    for (const auto& [index, value] : m_calledToArms) {
        // The country is written once for the call and once more if its flag is true. The order
        // matters, since ReadField accepts the value key only for a call it already knows.
        writer.WriteString(kKeywordCalledToArms, CCountryTag::GetTagOfIndex(index).GetString());
        if (value)
            writer.WriteString(kKeywordCalledToArmsValue, CCountryTag::GetTagOfIndex(index).GetString());
    }
}

void CWar::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordLimited:
        m_limited = ReadFlag(reader);
        return;
    case kKeywordAttacker:
        ReadSide(reader, kAttackers);
        return;
    case kKeywordDefender:
        ReadSide(reader, kDefenders);
        return;
    case kKeywordRevolutionaryWar:
        m_revolutionary = ReadFlag(reader);
        return;
    case kKeywordAction:
        m_date = ReadDate(reader);
        return;
    case kKeywordHistory:
        ReadBlockInto(reader, m_history);
        return;
    case kKeywordCalledToArms: {
        const CCountryTag tag = ReadCountryTag(reader);
        // The call is entered with a false flag; the value key, if it follows, raises it to true.
        if (!tag.IsNull())
            SetCalledToArms(tag, true, false);
        return;
    }
    case kKeywordCalledToArmsValue: {
        const CCountryTag tag = ReadCountryTag(reader);
        if (!tag.IsNull() && IsCalledToArms(tag))
            SetCalledToArms(tag, true, true);
        return;
    }
    default:
        break;
    }
    LogDataError(reader, CString("Unknown statement ") + reader.GetKey().text + " in war -" + m_name);
    // The value must be skipped as well, or it would be read as the next statement.
    reader.SkipValue();
}

// Pairs are linked as the second of the two is read: an attacker read first finds no defenders,
// and each defender read later is then linked to it by Join.
void CWar::ReadSide(CTokenReader& reader, ESide side)
{
    const CString letters(reader.GetValue().text);
    const CCountryTag tag = LookupCountryTag(letters);
    if (tag.IsNull()) {
        LogDataError(reader, CString("Unknown country tag for ") + (side == kAttackers ? "attacker " : "defender ") +
                                 letters + " in war - " + m_name);
        return;
    }
    // Set around this one Join only, so that countries added in play afterwards go through the
    // full war update.
    m_restoring = true;
    Join(side, tag, false, false);
    m_restoring = false;
}
