#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

// Stand-in until espionage comes: one country's espionage in another, with
// the values the country saves.
class CSpyPresence
{
public:
    CSpyPresence() = default;
    CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_target(target), m_owner(owner) {}

    void Reset();

    CFixedPoint GetLevel() const { return m_level; }
    // Kept within 0 to 10.
    void SetLevel(CFixedPoint level);
    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    int GetMission() const { return m_mission; }
    void SetMission(int mission) { m_mission = mission; }
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    // The day's step of the running mission.
    void RunDailyMission(const CCountryTag&, const CCountryTag&) {}

private:
    CCountryTag m_target;
    CCountryTag m_owner;
    CFixedPoint m_level;
    int m_priority = 0;
    int m_mission = 0;
    CKovDate m_date;
};
