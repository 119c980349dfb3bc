/*
 * Samples the keys of an animation set at a time in seconds. The constructor copies the keys and
 * derives the loop length; Sample folds a position into that length, converts it to ticks and
 * interpolates each kind of key. Callers get the animation's index from FindAnimation first.
 */
#include "morvanelib/graphics/animationset.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace
{
template <typename TValue>
float GetLastTime(const std::vector<CXFileKey<TValue>>& keys)
{
    return keys.empty() ? 0.0f : keys.back().time;
}

glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float fraction)
{
    return glm::mix(from, to, fraction);
}

glm::quat Blend(const glm::quat& from, const glm::quat& to, float fraction)
{
    return glm::slerp(from, to, fraction);
}

glm::mat4 Blend(const glm::mat4& from, const glm::mat4& to, float fraction)
{
    return from + (to - from) * fraction;
}

// Keys are taken in file order; before the first and after the last the
// end keys hold.
template <typename TValue>
TValue Interpolate(const std::vector<CXFileKey<TValue>>& keys, float ticks)
{
    const auto after = std::find_if(keys.begin(), keys.end(), [ticks](const auto& key) { return key.time > ticks; });
    // An empty list would also end up here with nothing to dereference, so callers check for keys
    // first.
    if (after == keys.begin())
        return after->value;
    if (after == keys.end())
        return keys.back().value;
    const auto before = after - 1;
    // The search is strict, so before->time <= ticks < after->time and the divisor is above 0.
    // Keys at 0 and 10 with ticks 4 give 0.4; of two keys at the same time the later one holds
    // from that time on.
    const float fraction = (ticks - before->time) / (after->time - before->time);
    return Blend(before->value, after->value, fraction);
}
} // namespace

CAnimationSet::CAnimationSet(const CXFileAnimationSet& keys, float ticksPerSecond)
    : m_name(keys.name), m_animations(keys.animations), m_ticksPerSecond(ticksPerSecond)
{
    float last = 0.0f;
    for (const CXFileAnimation& animation : m_animations)
    {
        last = std::max({last, GetLastTime(animation.rotations), GetLastTime(animation.scales),
                         GetLastTime(animation.positions), GetLastTime(animation.matrices)});
    }
    // The longest list sets the loop for the whole set: a last key at 60 ticks with 30 ticks a
    // second gives 2 seconds.
    m_period = static_cast<double>(last) / ticksPerSecond;
}

int CAnimationSet::FindAnimation(const CString& frameName) const
{
    for (std::size_t index = 0; index < m_animations.size(); ++index)
    {
        if (m_animations[index].frameName == frameName)
            return static_cast<int>(index);
    }
    return -1;
}

// The index is not checked, so a -1 from FindAnimation must not get here.
glm::mat4 CAnimationSet::Sample(int animation, double position) const
{
    const CXFileAnimation& keys = m_animations[animation];
    // With a period of 2, position 5 becomes 1 and -0.5 becomes 1.5; exactly 2 wraps to 0. A
    // period of 0 is kept away from fmod, which would give NaN.
    double looped = m_period > 0.0 ? std::fmod(position, m_period) : 0.0;
    if (looped < 0.0)
        looped += m_period;
    const auto ticks = static_cast<float>(looped * m_ticksPerSecond);
    if (!keys.matrices.empty())
        return Interpolate(keys.matrices, ticks);
    glm::mat4 transform(1.0f);
    if (!keys.positions.empty())
        transform = glm::translate(transform, Interpolate(keys.positions, ticks));
    if (!keys.rotations.empty())
        transform *= glm::mat4_cast(Interpolate(keys.rotations, ticks));
    if (!keys.scales.empty())
        transform = glm::scale(transform, Interpolate(keys.scales, ticks));
    return transform;
}
