#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/xfilehierarchy.h"

// The keys of one animation set of an .x file, sampled in seconds. A set
// loops: positions past its period start it again.
class CAnimationSet
{
public:
    CAnimationSet(const CXFileAnimationSet& keys, float ticksPerSecond);

    const CString& GetName() const { return m_name; }
    // Of its last key; 0 for a set without keys.
    double GetPeriod() const { return m_period; }
    // The animation moving the frame of that name, -1 for none.
    int FindAnimation(const CString& frameName) const;
    // The frame's transformation at the position: its matrix keys when it
    // has them, else position × rotation × scale of the keys it has.
    glm::mat4 Sample(int animation, double position) const;

private:
    CString m_name;
    std::vector<CXFileAnimation> m_animations;
    float m_ticksPerSecond;
    double m_period = 0.0;
};
