/*
 * Plays animation sets on several tracks and blends them into one matrix per named frame. Tracks
 * refer to registered sets by index, so a set must be registered before a track can use it. Keyed
 * events change a track's state over time; AdvanceTime runs them and moves the track positions,
 * and Apply then samples the tracks at those positions. Event times are measured on the
 * controller's own clock, m_time.
 */
#include "morvanelib/graphics/animationcontroller.h"

#include <algorithm>

#include "morvanelib/graphics/animationset.h"

CAnimationController::CAnimationController(int maxOutputs, int maxSets, int maxTracks, int maxEvents)
    : m_maxOutputs(maxOutputs), m_maxSets(maxSets), m_maxEvents(maxEvents), m_tracks(std::max(maxTracks, 0))
{
}

CAnimationController::~CAnimationController() = default;

// The sets are shared with the clone, while tracks and events are copied as far as they fit.
// Events keep their progress, so a fade under way continues in the clone.
std::unique_ptr<CAnimationController> CAnimationController::Clone(int maxOutputs, int maxSets, int maxTracks,
                                                                  int maxEvents) const
{
    auto clone = std::make_unique<CAnimationController>(maxOutputs, maxSets, maxTracks, maxEvents);
    const std::size_t sets = std::min(m_sets.size(), static_cast<std::size_t>(std::max(maxSets, 0)));
    clone->m_sets.assign(m_sets.begin(), m_sets.begin() + static_cast<std::ptrdiff_t>(sets));
    for (std::size_t track = 0; track < clone->m_tracks.size() && track < m_tracks.size(); ++track)
    {
        clone->m_tracks[track] = m_tracks[track];
        // A track must not point at a set left behind: with three sets cut to two, a track on set
        // 2 gets -1, which Apply skips.
        if (clone->m_tracks[track].set >= static_cast<int>(sets))
            clone->m_tracks[track].set = -1;
    }
    for (const CEvent& event : m_events)
    {
        if (clone->IsTrack(event.track))
            clone->AddEvent(event);
    }
    // Event starts are absolute times, so the clone needs the same clock for them to fall due at
    // the same moment.
    clone->m_time = m_time;
    return clone;
}

// Refuses null, a full list and a set already present, compared by pointer. New sets go to the
// end, so indices held by tracks stay valid.
bool CAnimationController::RegisterSet(const std::shared_ptr<const CAnimationSet>& set)
{
    if (!set || static_cast<int>(m_sets.size()) >= m_maxSets ||
        std::find(m_sets.begin(), m_sets.end(), set) != m_sets.end())
        return false;
    m_sets.push_back(set);
    return true;
}

// May replace the controller, so raw pointers to the old one must not be kept across the call.
// With room for 4, 3 registered and 2 to add, the clone gets room for 5, and two tracks. On false,
// sets registered before the refused one stay.
bool CAnimationController::AddSets(std::unique_ptr<CAnimationController>& controller,
                                  const CAnimationController& other)
{
    constexpr int kFadeTracks = 2;
    if (controller->m_maxSets - controller->GetSetCount() < other.GetSetCount())
        controller = controller->Clone(controller->m_maxOutputs, controller->GetSetCount() + other.GetSetCount(),
                                       kFadeTracks, controller->m_maxEvents);
    for (const std::shared_ptr<const CAnimationSet>& set : other.m_sets)
    {
        if (!controller->RegisterSet(set))
            return false;
    }
    return true;
}

// Keeps the track's index inside m_sets, which Apply relies on. The position is left as it was.
bool CAnimationController::SetTrackSet(int track, int set)
{
    if (!IsTrack(track) || set < 0 || set >= GetSetCount())
        return false;
    m_tracks[track].set = set;
    return true;
}

void CAnimationController::SetTrackEnable(int track, bool enabled)
{
    if (IsTrack(track))
        m_tracks[track].enabled = enabled;
}

void CAnimationController::SetTrackSpeed(int track, float speed)
{
    if (IsTrack(track))
        m_tracks[track].speed = speed;
}

void CAnimationController::SetTrackWeight(int track, float weight)
{
    if (IsTrack(track))
        m_tracks[track].weight = weight;
}

void CAnimationController::SetTrackPosition(int track, double position)
{
    if (IsTrack(track))
        m_tracks[track].position = position;
}

bool CAnimationController::AddEvent(const CEvent& event)
{
    if (!IsTrack(event.track) || static_cast<int>(m_events.size()) >= m_maxEvents)
        return false;
    m_events.push_back(event);
    return true;
}

// The flag travels in the event's target as 1 or 0; RunEvent does not interpolate it.
bool CAnimationController::KeyTrackEnable(int track, bool enabled, double time)
{
    return AddEvent({track, EEventKind::kEnable, time, 0.0, enabled ? 1.0f : 0.0f});
}

bool CAnimationController::KeyTrackSpeed(int track, float speed, double start, double duration)
{
    return AddEvent({track, EEventKind::kSpeed, start, duration, speed});
}

bool CAnimationController::KeyTrackWeight(int track, float weight, double start, double duration)
{
    return AddEvent({track, EEventKind::kWeight, start, duration, weight});
}

void CAnimationController::UnkeyAllTrackEvents(int track)
{
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(),
                                  [track](const CEvent& event) { return event.track == track; }),
                   m_events.end());
}

// True means the event is finished and AdvanceTime may erase it. For a speed going from 0 to 1,
// starting at 2.0 over 0.5 seconds, time 2.25 gives 0.5; time 2.6 is capped at 1 and ends the
// event.
bool CAnimationController::RunEvent(CEvent& event, double time)
{
    if (time < event.start)
        return false;
    CAnimationTrack& track = m_tracks[event.track];
    if (event.kind == EEventKind::kEnable)
    {
        track.enabled = event.target != 0.0f;
        return true;
    }
    float& value = event.kind == EEventKind::kSpeed ? track.speed : track.weight;
    // The start value is taken when the event first runs, not when it is keyed, so the change
    // begins from whatever the track holds then. A duration of 0 jumps straight to the target.
    if (!event.begun)
    {
        event.begun = true;
        event.from = value;
    }
    const double done = event.duration > 0.0 ? std::min((time - event.start) / event.duration, 1.0) : 1.0;
    value = event.from + (event.target - event.from) * static_cast<float>(done);
    return done >= 1.0;
}

void CAnimationController::CrossFade(int from, int to, int set, double seconds)
{
    SetTrackSet(to, set);
    // Old events go first, or an unfinished earlier fade would keep writing to the same values.
    // The five new keys need free places under m_maxEvents.
    UnkeyAllTrackEvents(from);
    UnkeyAllTrackEvents(to);
    KeyTrackEnable(from, false, m_time + seconds);
    KeyTrackSpeed(from, 0.0f, m_time, seconds);
    KeyTrackWeight(from, 0.0f, m_time, seconds);
    SetTrackEnable(to, true);
    KeyTrackSpeed(to, 1.0f, m_time, seconds);
    KeyTrackWeight(to, 1.0f, m_time, seconds);
}

// Events run in the order they were keyed, so that a later key on the same
// value wins.
void CAnimationController::AdvanceTime(double seconds)
{
    const double time = m_time + seconds;
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(),
                                  [this, time](CEvent& event) { return RunEvent(event, time); }),
                   m_events.end());
    // Runs after the events, so a speed they have just changed counts for the whole step. Disabled
    // tracks move on too.
    for (CAnimationTrack& track : m_tracks)
        track.position += seconds * track.speed;
    m_time = time;
}

// Cross-fades last a second at most: a weighted sum of the tracks' matrices
// is close enough to their blended rotations for so short a time.
void CAnimationController::Apply(const std::vector<CString>& frameNames, std::vector<glm::mat4>& transforms) const
{
    for (std::size_t frame = 0; frame < frameNames.size() && frame < transforms.size(); ++frame)
    {
        glm::mat4 sum(0.0f);
        float total = 0.0f;
        for (const CAnimationTrack& track : m_tracks)
        {
            if (!track.enabled || track.set < 0 || track.weight <= 0.0f)
                continue;
            const CAnimationSet& set = *m_sets[track.set];
            const int animation = set.FindAnimation(frameNames[frame]);
            if (animation < 0)
                continue;
            sum += set.Sample(animation, track.position) * track.weight;
            // Only tracks that animate this frame count towards the total, so a frame found in a
            // single set takes its pose in full, even at weight 0.1.
            total += track.weight;
        }
        // Dividing makes the weights relative: 0.25 and 0.25 give half each. With no contribution
        // the caller's matrix stays, and a division by zero is avoided.
        if (total > 0.0f)
            transforms[frame] = sum / total;
    }
}
