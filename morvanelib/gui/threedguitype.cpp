/*
 * Reads a widget's position, orientation word and size from tokens and builds the widget from
 * them. GetPlacement turns the word and the screen size into the corner that CreateWidget passes
 * on.
 */
#include "morvanelib/gui/threedguitype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/threedgui.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CThreeDGuiType> CThreeDGuiType::kKeys[] = {
    {kKeywordPosition, "position", &CThreeDGuiType::m_position},
    {kKeywordOrientation, "orientation", &CThreeDGuiType::m_orientation},
    {kKeywordSize, "size", &CThreeDGuiType::m_size},
};

void CThreeDGuiType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CThreeDGuiType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CThreeDGuiType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CThreeDGuiType>(description, kKeys);
}

CPoint<int> CThreeDGuiType::GetPlacement(std::pair<int, int> screen) const
{
    const auto [width, height] = screen;
    // On an 800 by 600 screen, position (10, 20) gives (410, -280).
    if (m_orientation == CString("LOWER_LEFT"))
        return {width / 2 + m_position.x, height / 2 - height + m_position.y};
    // Only the x of the position counts here; y is twice the screen height.
    if (m_orientation == CString("CENTRE"))
        return {m_position.x, 2 * height};
    return {};
}

CThreeDGui* CThreeDGuiType::CreateWidget(C2dObject* parent) const
{
    // With no graphics the screen counts as 0 by 0, so "LOWER_LEFT" yields the bare position.
    const std::pair<int, int> screen = GetGraphics() ? GetGraphics()->GetScreenSize() : std::pair<int, int>{};
    const CPoint<int> placement = GetPlacement(screen);
    return new CThreeDGui(this, GetGui(), parent, m_size.x, m_size.y, placement.x, placement.y);
}
