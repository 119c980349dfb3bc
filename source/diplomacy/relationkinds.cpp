/*
 * Decides when each relation kind ends and what entering or leaving the game does to its two
 * countries. Most kinds fill a status-record slot in Register and clear it in Unregister, while a
 * casus belli joins a list in the first country's record. Influence and alignment share
 * CFactionDraw, which also gives the drawn country a timed modifier and remembers the faction's
 * tag, so that Unregister can find the same modifier again. The ShouldEnd methods only answer;
 * they remove nothing themselves.
 */
#include "source/diplomacy/relationkinds.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"

namespace
{

constexpr int kHoursPerDay = 24;
constexpr int kYearHours = 8760;
// Twenty times kYearHours. Both count years of 365 days, as 8760 / 24 = 365.
constexpr int kTwentyYearsHours = 175200;

CKovDate HoursAfter(const CKovDate& date, int hours)
{
    CKovDate end = date;
    end.AddHours(hours);
    return end;
}

int WholeDaysOfDefine(int index)
{
    return GetDefines()->GetDiplomacy(index).GetTruncated();
}

// A tag without a country gives the null faction object, so callers use the result without a null
// check.
CFaction* FactionOf(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return country ? country->GetFaction() : GetNullFaction();
}

bool OwnsLand(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return country && country->Exists();
}

} // namespace

bool CAlliance::ShouldEnd() const
{
    const CDiplomacyStatus* status = FindStatus(GetFirst(), GetSecond());
    // A vassal bond between the two keeps the alliance alive even inside a shared faction.
    if (status && status->HasVassalRelation())
        return false;
    const CFaction* faction = FactionOf(GetFirst());
    // Both sides may have the null faction, which must not count as a shared one.
    return faction->IsValid() && faction == FactionOf(GetSecond());
}

int CAlliance::GetTypeToken() const
{
    return kKeywordAlliance;
}

void CAlliance::Register()
{
    LinkSlot(true);
    RefreshDiplomacyScreens();
}

void CAlliance::Unregister()
{
    LinkSlot(false);
    RefreshDiplomacyScreens();
}

bool CGuarantee::ShouldEnd() const
{
    return IsPast(HoursAfter(GetStartDate(), kTwentyYearsHours));
}

int CGuarantee::GetTypeToken() const
{
    return kKeywordGuarantee;
}

int CNap::GetTypeToken() const
{
    return kKeywordNap;
}

int CVassal::GetTypeToken() const
{
    return kKeywordVassal;
}

void CVassal::Register()
{
    LinkSlot(true);
    // Comes after LinkSlot, so that both countries update their overlord with the slot already
    // changed.
    UpdateOverlords();
}

void CVassal::Unregister()
{
    LinkSlot(false);
    UpdateOverlords();
}

void CVassal::UpdateOverlords() const
{
    for (const CCountryTag& tag : {GetFirst(), GetSecond()}) {
        if (CCountry* country = CountryOf(tag))
            country->UpdateOverlord();
    }
}

bool CCasusBelli::ShouldEnd() const
{
    return IsPast(GetEndDate());
}

int CCasusBelli::GetTypeToken() const
{
    return kKeywordCasusBelli;
}

void CCasusBelli::Register()
{
    if (CDiplomacyStatus* status = FindStatus(GetFirst(), GetSecond()))
        status->AddCasusBelli(this);
}

void CCasusBelli::Unregister()
{
    if (CDiplomacyStatus* status = FindStatus(GetFirst(), GetSecond()))
        status->RemoveCasusBelli(this);
}

CKovDate CCasusBelli::GetEndDate() const
{
    return HoursAfter(GetStartDate(), kYearHours);
}

int CEmbargo::GetTypeToken() const
{
    return kKeywordEmbargo;
}

void CEmbargo::Register()
{
    LinkSlot(true);
    RefreshDiplomacyScreens();
}

void CEmbargo::Unregister()
{
    LinkSlot(false);
    RefreshDiplomacyScreens();
}

bool CFactionDraw::ShouldEnd() const
{
    // There is no validity test as in CAlliance: two sides that both give the null faction match
    // as well, and the draw ends.
    if (FactionOf(GetFirst()) == FactionOf(GetSecond()))
        return true;
    if (!OwnsLand(GetFirst()) || !OwnsLand(GetSecond()))
        return true;
    // The sign has to be tested first: a period of -5 days would put the end before the start and
    // end the draw at once.
    return GetDefines()->GetDiplomacy(GetPeriodDefine()) >= CFixedPoint() && IsPast(GetEndDate());
}

// The modifier lasts the influence's period, for an alignment too.
void CFactionDraw::Register()
{
    const CFaction* faction = FactionOf(GetDrawing());
    m_faction = faction->GetTag();
    Link();
    CCountry* drawn = CountryOf(GetDrawn());
    if (drawn && faction->IsValid())
        drawn->AddTimedModifier(faction->GetAlignTowardsKey(),
                                WholeDaysOfDefine(kDiplomacyDaysOfInfluenceRelationChange));
}

void CFactionDraw::Restore()
{
    // A faction read from the save wins over the drawing country's present one, which may differ
    // by now. The modifier is not given again.
    if (!m_factionRead)
        m_faction = FactionOf(GetDrawing())->GetTag();
    Link();
}

void CFactionDraw::Link()
{
    LinkSlot(true);
    RefreshDiplomacyScreens();
}

void CFactionDraw::WriteFields(CTokenWriter& writer)
{
    CRelation::WriteFields(writer);
    writer.WriteString(kKeywordFaction, m_faction);
}

// An unknown faction is left out: the drawing country's is taken.
void CFactionDraw::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordFaction) {
        CRelation::ReadField(reader, key);
        return;
    }
    CString name;
    reader.ReadString(name);
    // An empty name skips the lookup and still counts as read, so Restore keeps it. An unknown one
    // leaves m_factionRead false.
    if (!name.IsEmpty() && !GetCurrentGameState().FindFactionByName(name)->IsValid()) {
        LogDataError(reader, "unknown faction " + name);
        return;
    }
    m_faction = name;
    m_factionRead = true;
}

void CFactionDraw::Unregister()
{
    LinkSlot(false);
    const CFaction* faction = GetCurrentGameState().FindFactionByName(m_faction);
    CCountry* drawn = CountryOf(GetDrawn());
    // Register gave no modifier without a valid faction, so there is none to take back then.
    if (drawn && faction->IsValid()) {
        if (CStaticModifier* modifier = GetStaticModifierDataBase().GetModifier(faction->GetAlignTowardsKey()))
            drawn->RemoveCountryModifier(modifier);
    }
    RefreshDiplomacyScreens();
}

CKovDate CFactionDraw::GetEndDate() const
{
    // A define of 30.5 is cut to 30 whole days, so the end lies 30 * 24 = 720 hours after the
    // start.
    return HoursAfter(GetStartDate(), WholeDaysOfDefine(GetPeriodDefine()) * kHoursPerDay);
}

bool CInfluence::ShouldEnd() const
{
    if (FactionOf(GetFirst()) == FactionOf(GetSecond()))
        return true;
    const CCountry* second = CountryOf(GetSecond());
    // Becoming a subject ends the influence whatever its period, even under a negative define.
    return (second && second->IsSubject()) || CFactionDraw::ShouldEnd();
}

int CInfluence::GetTypeToken() const
{
    return kKeywordInfluence;
}

int CInfluence::GetPeriodDefine() const
{
    return kDiplomacyDaysOfInfluenceRelationChange;
}

int CAlign::GetTypeToken() const
{
    return kKeywordAlign;
}

int CAlign::GetPeriodDefine() const
{
    return kDiplomacyDaysOfAlignRelationChange;
}

bool CWarning::ShouldEnd() const
{
    return IsPast(HoursAfter(GetStartDate(), kTwentyYearsHours));
}

int CWarning::GetTypeToken() const
{
    return kKeywordWarning;
}

// The caller owns the new object. Each case must use the keyword that the kind's GetTypeToken
// returns, and a kind without a case here comes back as null when its key is looked up.
CRelation* CreateRelation(int typeToken)
{
    switch (typeToken) {
    case kKeywordTrade:
        return new CTradeRoute();
    case kKeywordAlliance:
        return new CAlliance();
    case kKeywordGuarantee:
        return new CGuarantee();
    case kKeywordVassal:
        return new CVassal();
    case kKeywordCasusBelli:
        return new CCasusBelli();
    case kKeywordWarning:
        return new CWarning();
    case kKeywordInfluence:
        return new CInfluence();
    case kKeywordNap:
        return new CNap();
    case kKeywordAlign:
        return new CAlign();
    case kKeywordEmbargo:
        return new CEmbargo();
    default:
        return nullptr;
    }
}
