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
    // Set while the convoy carries the goods of a trade route.
    bool IsForTradeRoute() const { return m_forTradeRoute; }
    void SetForTradeRoute(bool forTradeRoute) { m_forTradeRoute = forTradeRoute; }

private:
    CCountryTag m_tag;
    bool m_forTradeRoute = false;
};
