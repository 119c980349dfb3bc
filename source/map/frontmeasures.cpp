/*
 * Measures headquarters candidates against a front and keeps each result by province id until
 * UseFront, which has to run before Measure, brings a different list.
 */
#include "source/map/frontmeasures.h"

#include <algorithm>

#include "source/map/province.h"
#include "source/map/provincetemplate.h"

void CFrontMeasures::UseFront(const std::vector<CProvince*>& front)
{
    std::vector<int> ids;
    ids.reserve(front.size());
    for (const CProvince* province : front)
        ids.push_back(province->GetId());
    // Order counts too: a front of ids 3, 5 after 5, 3 drops the stored measures.
    if (ids == m_frontIds)
        return;
    m_frontIds = std::move(ids);
    m_front = front;
    m_measures.clear();
}

const CFrontMeasure& CFrontMeasures::Measure(const CProvince& candidate)
{
    const auto found = m_measures.find(candidate.GetId());
    if (found != m_measures.end())
        return found->second;
    return m_measures.emplace(candidate.GetId(), Compute(candidate)).first->second;
}

CFrontMeasure CFrontMeasures::Compute(const CProvince& candidate) const
{
    CFrontMeasure measure;
    long long sum = 0;
    for (const CProvince* front : m_front) {
        // Each distance is cut to whole units before it is added: raw 12999 and 8000 add 12 and 8,
        // so their mean is 10.
        sum += candidate.GetDistanceTo(*front).GetRaw() / 1000;
        measure.bordersFront = measure.bordersFront || candidate.GetTemplate()->IsAdjacentTo(front->GetId());
        measure.onFront = measure.onFront || front == &candidate;
    }
    // An empty front would divide by zero; meanDistance stays 0 instead.
    if (!m_front.empty())
        measure.meanDistance = static_cast<int>(sum / static_cast<long long>(m_front.size()));
    return measure;
}
