#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-in until the AI comes: a country's AI strategy record, kept as its
// saved block.
class CAIStrategy : public CRawBlock
{
public:
    explicit CAIStrategy(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetTag() const { return m_tag; }
    // Whether the country may aim at the tag's country; until the AI comes,
    // at every real country but itself.
    bool MayTarget(const CCountryTag& tag) const { return !tag.IsNull() && !(tag == m_tag); }

private:
    CCountryTag m_tag;
};
