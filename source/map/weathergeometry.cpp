/*
 * Computes headings between map points and compares them with a front's direction, in fixed point
 * throughout.
 */
#include "source/map/weathergeometry.h"

#include "source/map/weatherconstants.h"

namespace {

// Pi / 4, 3 pi / 4 and 2 pi in thousandths.
const CFixedPoint kQuarterPi = Thousandths(785);
const CFixedPoint kThreeQuartersPi = Thousandths(2356);
const CFixedPoint kTwoPi = Thousandths(6283);

} // namespace

CFixedPoint FixedAtan2(CFixedPoint y, CFixedPoint x)
{
    const CFixedPoint a = y.Abs();
    CFixedPoint angle;
    // The ratio runs from 1 to -1 across each quadrant: (1, 1) gives 0 and so 0.785, x = 0 gives
    // -1 and so 1.570.
    if (x >= CFixedPoint())
        angle = kQuarterPi - kQuarterPi * ((x - a) / (x + a));
    else
        angle = kThreeQuartersPi - kQuarterPi * ((x + a) / (a - x));
    return y < CFixedPoint() ? angle.Negate() : angle;
}

CFixedPoint GetBearing(int x1, int y1, int x2, int y2, int mapWidth)
{
    const int half = mapWidth / 2;
    // On a map 1000 wide, going from x 950 to 50 becomes 950 to 1050, 100 eastward.
    if (x1 - x2 > half)
        x2 += mapWidth;
    else if (x1 - x2 < -half)
        x2 -= mapWidth;
    return FixedAtan2(CFixedPoint(y1 - y2), CFixedPoint(x2 - x1)) / kTwoPi + Thousandths(500);
}

bool IsInAngleWindow(CFixedPoint direction, CFixedPoint bearing, CFixedPoint width)
{
    const int turn = CFixedPoint::GetScale();
    const CFixedPoint low = Thousandths((bearing - width).GetRaw() % turn);
    const CFixedPoint high = Thousandths((bearing + width).GetRaw() % turn);
    if (low < high)
        return low <= direction && direction <= high;
    // The window crosses the full turn: bearing 0.9 with width 0.2 accepts 0.7 and above or 0.1
    // and below.
    return direction >= low || direction <= high;
}
