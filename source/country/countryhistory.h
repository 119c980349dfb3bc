#pragma once

#include "source/common/rawblock.h"

class CCountry;

// Stand-in until the scenario history comes: a country's history, kept as
// its block.
class CCountryHistory : public CRawBlock
{
public:
    explicit CCountryHistory(CCountry* owner) : m_owner(owner) {}

    CCountry* GetOwner() const { return m_owner; }
    void Reset() { Clear(); }

private:
    CCountry* m_owner;
};
