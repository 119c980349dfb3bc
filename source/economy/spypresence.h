#pragma once

#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CModifier;
class CStaticModifier;

// What a country's spies do in a country.
enum ESpyMission : int
{
    SPYMISSION_NONE,
    SPYMISSION_COUNTER_ESPIONAGE,
    SPYMISSION_MILITARY,
    SPYMISSION_TECH,
    SPYMISSION_POLITICAL,
    SPYMISSION_BOOST_RULING_PARTY,
    SPYMISSION_BOOST_OUR_PARTY,
    SPYMISSION_LOWER_NATIONAL_UNITY,
    SPYMISSION_SUPPORT_RESISTANCE,
    SPYMISSION_DISRUPT_RESEARCH,
    SPYMISSION_DISRUPT_PRODUCTION,
    SPYMISSION_LOWER_NEUTRALITY,
    SPYMISSION_INCREASE_THREAT,
    SPYMISSION_RAISE_NATIONAL_UNITY,
    SPYMISSION_MAX
};

inline constexpr int kMaxSpyPriority = 3;
inline constexpr int kMaxSpyLevel = 10;

// The localised title and description of a mission; a value out of range
// gives those of no mission.
CString GetSpyMissionTitleKey(int mission);
CString GetSpyMissionDescKey(int mission);

// One country's spies in a country, itself included: how many, how much the
// owner cares, and what they do since when.
class CSpyPresence
{
public:
    CSpyPresence() = default;
    CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_target(target), m_owner(owner) {}

    // Whether the mission may be chosen for spies of the owner in the target;
    // values beyond the last mission are allowed.
    static bool MissionAllowed(int mission, const CCountryTag& owner, const CCountryTag& target);
    // What a command may change to: a mission of the list that is allowed
    // here, once the last change lies far enough back.
    bool CanChangeMission(int mission, const CKovDate& today) const;

    // Level, priority and mission 0, the default date; tags and modifier stay.
    void Reset();

    const CCountryTag& GetTarget() const { return m_target; }
    const CCountryTag& GetOwner() const { return m_owner; }
    CFixedPoint GetLevel() const { return m_level; }
    // Kept within 0 and the highest level.
    void SetLevel(CFixedPoint level);
    void AddLevel(CFixedPoint amount);
    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    int GetMission() const { return m_mission; }
    void SetMission(int mission) { m_mission = mission; }
    const CKovDate& GetDate() const { return m_date; }
    const CKovDate& GetLastMissionChangeDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    const CStaticModifier* GetMissionModifier() const { return m_missionModifier.get(); }

    // The level's share of the highest level less the target's counter-
    // intelligence.
    CFixedPoint GetEffectiveRatio(CFixedPoint counterIntelligence) const;
    CFixedPoint GetEffectiveRatio() const;
    // Adds the mission's modifier, scaled by the level, to the target's
    // national modifier under construction.
    void ApplyMissionModifier(CModifier& national);
    // The day's step of the mission of the owner's spies in the target.
    void RunDailyMission(const CCountryTag& owner, const CCountryTag& target);
    // The owner's spies in the target hunt every other country's there.
    void RunCounterEspionage(const CCountryTag& owner, const CCountryTag& target) const;

private:
    void BoostParty(const CCountryTag& target, const CCountryTag& partyOf) const;

    CFixedPoint m_level;
    int m_priority = 0;
    int m_mission = SPYMISSION_NONE;
    CKovDate m_date;
    // Shared by the copies of the record that its owner passes around.
    std::shared_ptr<CStaticModifier> m_missionModifier;
    CCountryTag m_target;
    CCountryTag m_owner;
};
