#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

class COccupationPolicy;
class CWar;

// Stand-in until diplomacy comes: a country's relation record towards one
// other country, kept as its saved block, with the war the two fight and the
// occupation policy that the provinces read.
class CDiplomacyStatus : public CRawBlock
{
public:
    explicit CDiplomacyStatus(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetTag() const { return m_tag; }
    void Reset()
    {
        Clear();
        m_war = nullptr;
        m_occupationPolicy = nullptr;
    }
    // The war the two fight on opposite sides; null when none.
    CWar* GetWar() const { return m_war; }
    void SetWar(CWar* war) { m_war = war; }
    // The policy this country applies to the other country's provinces it
    // occupies; null when none is set.
    COccupationPolicy* GetOccupationPolicy() const { return m_occupationPolicy; }
    void SetOccupationPolicy(COccupationPolicy* policy) { m_occupationPolicy = policy; }
    // Ends the relations whose time is over; there are none yet.
    void DailyCheck() {}

private:
    CCountryTag m_tag;
    CWar* m_war = nullptr;
    COccupationPolicy* m_occupationPolicy = nullptr;
};
