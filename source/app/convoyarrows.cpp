/*
 * Turns a convoy's start and route into arrow points for SplitArrowPath, and gives each drawn
 * convoy its height.
 */
#include "source/app/convoyarrows.h"

namespace
{

const glm::ivec2 kActiveOffset{3, 3};

CArrowStop ToArrowStop(const CConvoyStop& stop, bool besideSea, bool active)
{
    // The naval base is taken unshifted. The active shift applies to the map position alone: (100,
    // 50) becomes (103, 53).
    if (stop.land && besideSea)
        return {stop.province, stop.navalBase};
    return {stop.province, stop.position + (active ? kActiveOffset : glm::ivec2(0))};
}

bool IsSea(const CConvoyStop* stop)
{
    return stop != nullptr && !stop->land;
}

} // namespace

std::vector<CArrowPiece> BuildConvoyPieces(const CConvoyStop& start, const std::vector<CConvoyStop>& route,
                                           bool active, int mapWidth)
{
    if (route.empty())
        return {};
    std::vector<CArrowStop> path;
    for (std::size_t index = 0; index < route.size(); ++index) {
        // The first stop looks back to the start and the last has nothing after it, which IsSea
        // counts as not sea.
        const CConvoyStop* before = index > 0 ? &route[index - 1] : &start;
        const CConvoyStop* after = index + 1 < route.size() ? &route[index + 1] : nullptr;
        path.push_back(ToArrowStop(route[index], IsSea(before) || IsSea(after), active));
    }
    return SplitArrowPath(ToArrowStop(start, IsSea(&route.front()), active), path, mapWidth);
}

float GetConvoyArrowHeight(int convoyNumber)
{
    // Convoy 0 gives -0.52, convoy 1 gives -0.42, so the value grows by 0.1 per convoy.
    return -(0.52f - 0.1f * static_cast<float>(convoyNumber));
}
