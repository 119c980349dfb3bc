#pragma once

#include "source/countrytag.h"
#include "source/rawblock.h"

// Stand-in until the AI comes: a country's AI strategy record, kept as its
// saved block.
class CAIStrategy : public CRawBlock
{
public:
    explicit CAIStrategy(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetTag() const { return m_tag; }

private:
    CCountryTag m_tag;
};
