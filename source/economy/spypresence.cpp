/*
 * Holds the rules for one country's spies in a country: which missions fit there, when they may
 * change, and what they do. Missions take effect in two ways: ApplyMissionModifier adds a scaled
 * static modifier to a national modifier being built, and RunDailyMission raises party
 * organisation or hunts foreign spies. Both grow with the level, which SetLevel keeps between 0
 * and the highest level. The mission table is shared by the checks and the text lookups and is
 * indexed by the mission number.
 */
#include "source/economy/spypresence.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/ideologydata.h"
#include "source/economy/spymissionkey.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifierdatabase.h"
#include "source/modifiers/modifiertype.h"

namespace {

// Ten spies at the most.
const CFixedPoint kHighestLevel(kMaxSpyLevel);

// Where a mission may run, seen from the spies' owner: in another country, in its own, or in both.
enum EMissionPlace
{
    kAbroad,
    kHome,
    kAnywhere
};

struct CMissionRow
{
    const char* name;
    EMissionPlace place;
};

// The rows must stand in the order of ESpyMission, since the mission number is the index. A
// surplus row does not compile, but a forgotten one would leave the last name null.
const CMissionRow kMissions[SPYMISSION_MAX] = {
    {"SPYMISSION_NONE", kAbroad},
    {"SPYMISSION_COUNTER_ESPIONAGE", kAnywhere},
    {"SPYMISSION_MILITARY", kAbroad},
    {"SPYMISSION_TECH", kAbroad},
    {"SPYMISSION_POLITICAL", kAbroad},
    {"SPYMISSION_BOOST_RULING_PARTY", kAnywhere},
    {"SPYMISSION_BOOST_OUR_PARTY", kAbroad},
    {"SPYMISSION_LOWER_NATIONAL_UNITY", kAbroad},
    {"SPYMISSION_SUPPORT_RESISTANCE", kAbroad},
    {"SPYMISSION_DISRUPT_RESEARCH", kAbroad},
    {"SPYMISSION_DISRUPT_PRODUCTION", kAbroad},
    {"SPYMISSION_LOWER_NEUTRALITY", kHome},
    {"SPYMISSION_INCREASE_THREAT", kAbroad},
    {"SPYMISSION_RAISE_NATIONAL_UNITY", kHome},
};

CString MissionText(int mission, const char* suffix)
{
    // An unknown number falls back to the row of no mission here, whereas GetSpyMissionKey itself
    // would return an empty key and leave the suffix alone.
    const int row = mission >= 0 && mission < SPYMISSION_MAX ? mission : SPYMISSION_NONE;
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetSpyMissionKey(row) + suffix);
}

// The static modifier of a mission that works through the national modifier.
CStaticModifier* FindMissionModifier(int mission)
{
    const CStaticModifierDataBase& modifiers = GetStaticModifierDataBase();
    switch (mission) {
    case SPYMISSION_LOWER_NATIONAL_UNITY:
        return modifiers.GetNamed(kStaticModifierSpyLowerNationalUnity);
    case SPYMISSION_SUPPORT_RESISTANCE:
        return modifiers.GetNamed(kStaticModifierSpySupportResistance);
    case SPYMISSION_DISRUPT_RESEARCH:
        return modifiers.GetNamed(kStaticModifierDisruptResearch);
    case SPYMISSION_DISRUPT_PRODUCTION:
        return modifiers.GetNamed(kStaticModifierDisruptProduction);
    case SPYMISSION_LOWER_NEUTRALITY:
        return modifiers.GetNamed(kStaticModifierSpyLowerNeutrality);
    case SPYMISSION_RAISE_NATIONAL_UNITY:
        return modifiers.GetNamed(kStaticModifierSpyRaiseNationalUnity);
    // The remaining missions have no national modifier, and ApplyMissionModifier then adds
    // nothing.
    default:
        return nullptr;
    }
}

CFixedPoint NationalValue(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValue(type);
}

// Whether j's spies in the target escape the hunt of the owner's without a draw.
bool IsSpared(const CCountry& hunter, const CCountry& spy, const CCountryTag& target)
{
    if (!spy.Exists() || &spy == &hunter)
        return true;
    // Less than one whole spy cannot be caught. The null test also carries a guarantee:
    // RunCounterEspionage dereferences this presence without testing it again.
    const CSpyPresence* presence = spy.GetSpyPresence(target);
    if (!presence || presence->GetLevel() < CFixedPoint(1))
        return true;
    // Members of one faction do not hunt each other. The validity test comes first, so that two
    // countries sharing an invalid faction are not taken for allies.
    return hunter.GetFaction()->IsValid() && hunter.GetFaction() == spy.GetFaction();
}

} // namespace

CString GetSpyMissionKey(int mission)
{
    return mission >= 0 && mission < SPYMISSION_MAX ? CString(kMissions[mission].name) : CString();
}

CString GetSpyMissionTitleKey(int mission)
{
    return MissionText(mission, "_TITLE");
}

CString GetSpyMissionDescKey(int mission)
{
    return MissionText(mission, "_DESC");
}

bool CSpyPresence::MissionAllowed(int mission, const CCountryTag& owner, const CCountryTag& target)
{
    if (mission < 0 || mission >= SPYMISSION_MAX)
        return true;
    const EMissionPlace place = kMissions[mission].place;
    // The two comparisons must agree: a home mission needs owner and target to be the same, and an
    // abroad mission needs them to differ.
    return place == kAnywhere || (place == kHome) == (owner.GetIndex() == target.GetIndex());
}

bool CSpyPresence::CanChangeMission(int mission, const CKovDate& today) const
{
    // The range is tested here as well, because MissionAllowed lets numbers outside the list pass.
    if (mission < 0 || mission >= SPYMISSION_MAX || !MissionAllowed(mission, m_owner, m_target))
        return false;
    // The default date stands for no change so far, so new spies, or those after Reset, need not
    // wait.
    if (m_date == CKovDate())
        return true;
    CKovDate allowed = m_date;
    // Fractions of a day in the define are dropped. With 30 days the date moves 720 hours on, and
    // the comparison is strict, so at exactly that hour the change is still refused.
    allowed.AddHours(GetDefines()->GetCountry(kCountrySpyMissionChangeDays).GetTruncated() * 24);
    return allowed < today;
}

void CSpyPresence::Reset()
{
    m_level = CFixedPoint();
    m_priority = 0;
    m_mission = SPYMISSION_NONE;
    m_date = CKovDate();
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
    // Every change of level inside this class except Reset goes through here, so taking 1 from a
    // level of 0.4 leaves 0, not a negative count.
    m_level = std::clamp(level, CFixedPoint(), kHighestLevel);
}

void CSpyPresence::AddLevel(CFixedPoint amount)
{
    SetLevel(m_level + amount);
}

CFixedPoint CSpyPresence::GetEffectiveRatio(CFixedPoint counterIntelligence) const
{
    // Level 5 of 10 against a counter-intelligence of 0.2 gives 0.3. The result is not clamped and
    // turns negative when the counter-intelligence outweighs the spies.
    return m_level / kHighestLevel - counterIntelligence;
}

CFixedPoint CSpyPresence::GetEffectiveRatio() const
{
    const CCountry* target = CountryOf(m_target);
    return GetEffectiveRatio(target ? NationalValue(*target, kModifierCounterIntelligence) : CFixedPoint());
}

void CSpyPresence::ApplyMissionModifier(CModifier& national)
{
    const CStaticModifier* named = FindMissionModifier(m_mission);
    if (!named)
        return;
    // The working copy is reused: the target's total may still list it.
    if (!m_missionModifier)
        m_missionModifier = std::make_shared<CStaticModifier>();
    *m_missionModifier = *named;
    // The fresh copy above must come before this step: scaling the old contents again would
    // multiply the levels of successive calls, and scaling the named modifier would alter the
    // shared definition.
    m_missionModifier->Scale(m_level);
    // Passed as a bare pointer, so this record or a copy sharing the modifier must live as long as
    // the total uses it.
    national.AddSource(m_missionModifier.get());
}

void CSpyPresence::RunDailyMission(const CCountryTag& owner, const CCountryTag& target)
{
    switch (m_mission) {
    case SPYMISSION_COUNTER_ESPIONAGE:
        RunCounterEspionage(owner, target);
        break;
    case SPYMISSION_BOOST_RULING_PARTY:
        // The ruling party of the target itself gains; the case below favours the party ruling the
        // owner instead.
        BoostParty(target, target);
        break;
    case SPYMISSION_BOOST_OUR_PARTY:
        BoostParty(target, owner);
        break;
    default:
        break;
    }
}

// The party that rules the country "partyOf" gains organisation in the target.
void CSpyPresence::BoostParty(const CCountryTag& target, const CCountryTag& partyOf) const
{
    CCountry* country = CountryOf(target);
    const CCountry* ruler = CountryOf(partyOf);
    if (!country || !ruler)
        return;
    const CIdeology& party = *ruler->GetRulingIdeology();
    CIdeologyData& organisation = country->AccessIdeologyOrganization();
    // The gain is added to the present organisation each time the mission runs, in proportion to
    // the level: twice the spies, twice the gain.
    const CFixedPoint boost = GetDefines()->GetCountry(kCountrySpyPartyOrganizationBoost) * m_level;
    organisation.SetValue(party, organisation.GetValue(party) + boost, kCauseSpies);
}

void CSpyPresence::RunCounterEspionage(const CCountryTag& owner, const CCountryTag& target) const
{
    CCountry* hunter = CountryOf(owner);
    const CCountry* country = CountryOf(target);
    if (!hunter || !country)
        return;
    const bool home = owner == target;
    CFixedPoint chance = GetDefines()->GetCountry(kCountrySpyDetectionChance);
    if (home)
        chance += NationalValue(*hunter, kModifierCounterEspionage);
    chance = m_level * chance;
    // At level 5 a define of 0.1 gives a chance of 0.5, and an espionage bonus of 0.2 in the
    // target lowers the threshold to 0.4. The home bonus is added before the multiplication, so it
    // too counts once per level.
    const CFixedPoint threshold = chance * (CFixedPoint(1) - NationalValue(*country, kModifierEspionageBonus));
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        CCountry* spy = state.GetCountryByIndex(index);
        if (!spy || IsSpared(*hunter, *spy, target))
            continue;
        // Two hurdles: a draw below the threshold, then a remainder below 10 of 100. The second
        // number is drawn only if the first test passes, and spared countries draw none, so
        // reordering these tests changes how many random numbers are used.
        if (!(GetRandomFixedPoint(0) < threshold) || GetRandomInteger(0) % 100 >= 10)
            continue;
        // The stored record is read-only here, so a copy is changed and handed back. IsSpared has
        // ensured that it exists and has at least one spy to lose.
        CSpyPresence found = *spy->GetSpyPresence(target);
        found.AddLevel(CFixedPoint(-1));
        spy->SetSpyPresence(found);
        // Catches made abroad cost the other country a spy but do not count for the hunter.
        if (home)
            hunter->AddSpyCaught();
    }
}
