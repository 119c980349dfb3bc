/*
 * Holds one point filled from tokens: the static key table reaches the private m_position through
 * a member pointer, and callers get the point only by const reference.
 */
#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

// A named point that code asks for by name.
class CPositionType : public CGuiType
{
public:
    CPositionType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CPositionType"; }
    void Describe(CGuiTypeDescription& description) const override;

    const CPoint<int>& GetPosition() const { return m_position; }

private:
    static const CGuiKey<CPositionType> kKeys[];

    CPoint<int> m_position;
};
