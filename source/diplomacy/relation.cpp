/*
 * Keeps the two countries and the dates of a relation, and mirrors it as a pointer in their status
 * records. The kinds that use a slot call LinkSlot, which finds the holder's record and, for kinds
 * held both ways, the reverse record too. A record has one pointer per slot, so SharesSlotWith
 * tells whether two relations would compete for the same one.
 */
#include "source/diplomacy/relation.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kDiplomacyRefreshBit = 0x100;

} // namespace

void CRelation::Init(const CCountryTag& first, const CCountryTag& second, const CKovDate& startDate)
{
    SetFirst(first);
    SetSecond(second);
    m_startDate = startDate;
}

void CRelation::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordFirst, m_first);
    WriteCountryTag(writer, kKeywordSecond, m_second);
    // A cancelling entry leaves out its start date, and the end date is written in neither case,
    // so these do not survive a save.
    if (m_cancel)
        WriteFlag(writer, kKeywordCancel, true);
    else
        WriteDate(writer, kKeywordStartDate, m_startDate);
}

void CRelation::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordFirst:
        SetFirst(ReadCountryTag(reader));
        break;
    case kKeywordSecond:
        SetSecond(ReadCountryTag(reader));
        break;
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        break;
    case kKeywordEndDate:
        m_endDate = ReadDate(reader);
        break;
    case kKeywordCancel:
        m_cancel = ReadFlag(reader);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

bool CRelation::SharesSlotWith(const CRelation& other) const
{
    if (GetSlot() == kNoSlot || GetSlot() != other.GetSlot())
        return false;
    const CCountryTag holder = GetSlotHolder();
    const CCountryTag otherHolder = other.GetSlotHolder();
    if (holder == otherHolder && GetOther(holder) == other.GetOther(otherHolder))
        return true;
    // The mirrored pair: alliances A-B and B-A both fill A's record towards B and B's towards A.
    // Influences A-B and B-A, held one way, sit in different records and do not clash.
    return IsHeldBothWays() && holder == other.GetOther(otherHolder) && GetOther(holder) == otherHolder;
}

void CRelation::LinkSlot(bool linked)
{
    const CCountryTag holder = GetSlotHolder();
    LinkSlotIn(FindStatus(holder, GetOther(holder)), linked);
    if (IsHeldBothWays())
        LinkSlotIn(FindStatus(GetOther(holder), holder), linked);
}

void CRelation::LinkSlotIn(CDiplomacyStatus* status, bool linked)
{
    if (!status)
        return;
    if (linked)
        status->SetSlot(GetSlot(), this);
    else if (status->GetSlot(GetSlot()) == this)
        status->SetSlot(GetSlot(), nullptr);
}

bool CRelation::IsPast(const CKovDate& date)
{
    // The comparison is strict: on the date itself the relation still runs.
    return GetCurrentGameState().GetDate() > date;
}

CDiplomacyStatus* FindStatus(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = CountryOf(from);
    return country && !to.IsNull() ? country->GetRelation(to) : nullptr;
}

void EndRelationInSlot(CDiplomacyStatus& status, ERelationSlot slot)
{
    if (CRelation* relation = status.GetSlot(slot))
        GetCurrentGameState().GetDiplomacy().EndRelation(relation);
}

void RefreshDiplomacyScreens()
{
    CCurrentGameState& state = GetCurrentGameState();
    // The two refreshes have separate conditions: the first needs a game in play, the second an
    // interface and a current idler.
    if (state.IsInPlay())
        state.QueueRefresh(CCurrentGameState::kRefreshAll);
    if (!state.HasInterface())
        return;
    if (CKovIdler* idler = GetCurrentIdler())
        idler->PostRefresh(kDiplomacyRefreshBit, 0);
}
