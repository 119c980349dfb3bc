#pragma once

#include "source/standinblock.h"

// The relation list and the diplomatic history; saved as a block of the game state.
class CDiplomacy : public CStandInBlock
{
};

class COccupationPolicy;

// One country's relation record towards another. So far only the war and
// alliance marks and the occupation policy that the provinces read.
class CDiplomacyStatus
{
public:
    bool HasWar() const { return m_war; }
    void SetWar(bool war) { m_war = war; }
    bool HasAlliance() const { return m_alliance; }
    void SetAlliance(bool alliance) { m_alliance = alliance; }
    // The policy this country applies to the other country's provinces it
    // occupies; null when none is set.
    COccupationPolicy* GetOccupationPolicy() const { return m_occupationPolicy; }
    void SetOccupationPolicy(COccupationPolicy* policy) { m_occupationPolicy = policy; }

private:
    bool m_war = false;
    bool m_alliance = false;
    COccupationPolicy* m_occupationPolicy = nullptr;
};
