#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// How a circumstance (a terrain, the night, a fort, a river, a landing)
// changes a sub-unit type's attack, defence, movement and attrition.
class CUnitAdjuster : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;

    CFixedPoint GetAttack() const { return m_attack; }
    CFixedPoint GetDefence() const { return m_defence; }
    CFixedPoint GetMovement() const { return m_movement; }
    CFixedPoint GetAttrition() const { return m_attrition; }

    // Its non-zero changes, "attack +10.0%, attrition -1.0%", each coloured
    // by whether it helps; empty when all are 0.
    CString GetText() const;

    void Add(const CUnitAdjuster& other);
    // Each value x factor, truncated.
    void Scale(CFixedPoint factor);
    // Each value / divisor, truncated; averages pass the count x 1000.
    void Divide(CFixedPoint divisor);

private:
    CFixedPoint m_attack;
    CFixedPoint m_defence;
    CFixedPoint m_movement;
    CFixedPoint m_attrition;
};
