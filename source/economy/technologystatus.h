#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/common/rawblock.h"

// Stand-in until research comes: a country's research state, kept as its
// saved block, with the national values of its technologies that the
// provinces read, each 0 until research sets it.
class CTechnologyStatus : public CRawBlock
{
public:
    // Re-applies the researched levels to the country's derived values; there
    // are none before research comes.
    void ReapplyLevels() {}

    CFixedPoint GetSupplyThroughput() const { return m_supplyThroughput; }
    void SetSupplyThroughput(CFixedPoint value) { m_supplyThroughput = value; }
    CFixedPoint GetSupplyTransferCost() const { return m_supplyTransferCost; }
    void SetSupplyTransferCost(CFixedPoint value) { m_supplyTransferCost = value; }
    CFixedPoint GetRadioStrength() const { return m_radioStrength; }
    void SetRadioStrength(CFixedPoint value) { m_radioStrength = value; }
    CFixedPoint GetNavalBaseEfficiency() const { return m_navalBaseEfficiency; }
    void SetNavalBaseEfficiency(CFixedPoint value) { m_navalBaseEfficiency = value; }
    CFixedPoint GetMetalProduction() const { return m_metalProduction; }
    void SetMetalProduction(CFixedPoint value) { m_metalProduction = value; }
    CFixedPoint GetRaresProduction() const { return m_raresProduction; }
    void SetRaresProduction(CFixedPoint value) { m_raresProduction = value; }
    CFixedPoint GetEnergyProduction() const { return m_energyProduction; }
    void SetEnergyProduction(CFixedPoint value) { m_energyProduction = value; }

private:
    CFixedPoint m_supplyThroughput;
    CFixedPoint m_supplyTransferCost;
    CFixedPoint m_radioStrength;
    CFixedPoint m_navalBaseEfficiency;
    CFixedPoint m_metalProduction;
    CFixedPoint m_raresProduction;
    CFixedPoint m_energyProduction;
};
