#pragma once

#include "morvanelib/core/fixedpoint.h"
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
    // Stand-ins until routes come: every route holds, at full efficiency,
    // and the cargo is not kept.
    bool IsValidRoute() const { return true; }
    CFixedPoint GetEfficiency() const { return CFixedPoint(1); }
    void SetCargo(int, CFixedPoint) {}

private:
    CCountryTag m_tag;
    bool m_forTradeRoute = false;
};
