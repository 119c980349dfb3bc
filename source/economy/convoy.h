#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-in until convoys come: a convoy of a country, kept as its saved
// block.
class CConvoy : public CRawBlock
{
public:
    explicit CConvoy(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetCountryTag() const { return m_tag; }

private:
    CCountryTag m_tag;
};
