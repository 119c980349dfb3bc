#pragma once

#include "morvanelib/graphics/2dobjecttype.h"

// The type of the ledger's pie charts ("PieChartType"): one size for both
// sides of the chart.
class CPieChartType : public C2dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    int GetChartSize() const { return m_size; }

private:
    int m_size = 0;
};
