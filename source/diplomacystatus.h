#pragma once

#include "source/countrytag.h"
#include "source/rawblock.h"

class CWar;

// Stand-in until diplomacy comes: a country's relation record towards one
// other country, kept as its saved block.
class CDiplomacyStatus : public CRawBlock
{
public:
    explicit CDiplomacyStatus(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetTag() const { return m_tag; }
    void Reset() { Clear(); }
    // The war the two fight on opposite sides; there are no wars yet.
    CWar* GetWar() const { return nullptr; }
    void DailyCheck() {}

private:
    CCountryTag m_tag;
};
