/*
 * Converts a map point to and from whole pixels and world space, and reads and writes it as an x
 * and y pair.
 */
#include "source/map/mappoint.h"

#include <glm/vec3.hpp>

#include "morvanelib/core/truncate.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CMapPoint::FromIntPoint(const CPoint<int>& point)
{
    x = static_cast<float>(point.x);
    y = static_cast<float>(point.y);
}

CPoint<int> CMapPoint::ToIntPoint() const
{
    return {TruncateToInt(x), TruncateToInt(y)};
}

glm::vec3 CMapPoint::ToVector3() const
{
    constexpr float kMapHeight = 0.52f;
    return {x, kMapHeight, y};
}

void CMapPoint::WriteFields(CTokenWriter& writer)
{
    writer.WriteFloat(kKeywordX, x);
    writer.WriteFloat(kKeywordY, y);
}

// A coordinate missing from the block keeps its earlier value, so callers can preload a default;
// other keys go to the base class.
void CMapPoint::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordX:
        reader.ReadFloat(x);
        break;
    case kKeywordY:
        reader.ReadFloat(y);
        break;
    default:
        CPersistent::ReadField(reader, key);
        break;
    }
}
