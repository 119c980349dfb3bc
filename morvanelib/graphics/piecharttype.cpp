/*
 * Reads one size and makes charts from it: the size is the full width and height, the radius its
 * half without the fraction, so 65 gives 32.
 */
#include "morvanelib/graphics/piecharttype.h"

#include "morvanelib/graphics/piechart.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CPieChartType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordSize)
        reader.ReadInt(m_size);
    else
        ReadCommonField(reader, key);
}

C2dObject* CPieChartType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    auto* chart = new CPieChart(screenSize, graphics, this);
    chart->SetOwnSize({static_cast<short>(m_size), static_cast<short>(m_size)});
    chart->SetRadius(m_size / 2);
    return chart;
}
