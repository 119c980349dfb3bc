/*
 * Converts a float map point to and from whole-number points, and saves and reads its two
 * coordinates as separately keyed floats; other keys go to the base class.
 */
#include "source/mappoint.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "morvanelib/truncate.h"

namespace {

constexpr int kKeywordX = 31;
constexpr int kKeywordY = 32;

} // namespace

void CMapPoint::FromIntPoint(const CPoint<int>& point)
{
    // A float holds whole numbers exactly only up to 16,777,216 in size; larger coordinates may be
    // rounded.
    x = static_cast<float>(point.x);
    y = static_cast<float>(point.y);
}

CPoint<int> CMapPoint::ToIntPoint() const
{
    return {TruncateToInt(x), TruncateToInt(y)};
}

void CMapPoint::WriteFields(CTokenWriter& writer)
{
    writer.WriteFloat(kKeywordX, x);
    writer.WriteFloat(kKeywordY, y);
}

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
