#pragma once

#include <map>
#include <vector>

class CProvince;

// How a province lies to a theatre's front provinces: their mean distance
// in whole map units, whether it borders one and whether it is one.
struct CFrontMeasure
{
    int meanDistance = 0;
    bool bordersFront = false;
    bool onFront = false;
};

// The measures of a theatre's headquarters candidates against its front.
// The map does not move, so a province is measured once for as long as the
// front holds the same provinces in the same order.
class CFrontMeasures
{
public:
    // Forgets every measure when the front differs from the one measured.
    void UseFront(const std::vector<CProvince*>& front);
    const CFrontMeasure& Measure(const CProvince& candidate);

private:
    CFrontMeasure Compute(const CProvince& candidate) const;

    std::vector<CProvince*> m_front;
    std::vector<int> m_frontIds;
    std::map<int, CFrontMeasure> m_measures;
};
