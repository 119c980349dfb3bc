#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"

class CAnimationSet;

// What a track plays and how much of it shows.
struct CAnimationTrack
{
    int set = -1;
    bool enabled = false;
    float speed = 1.0f;
    float weight = 1.0f;
    // Seconds into its set.
    double position = 0.0;
};

// Plays registered animation sets on tracks whose enable, speed and weight
// change at keyed times; the frames' transformations are the enabled
// tracks' poses weighed by their weights.
class CAnimationController
{
public:
    CAnimationController(int maxOutputs, int maxSets, int maxTracks, int maxEvents);
    ~CAnimationController();

    // The same sets, tracks, events and time with other limits; tracks and
    // events past the new limits are dropped.
    std::unique_ptr<CAnimationController> Clone(int maxOutputs, int maxSets, int maxTracks, int maxEvents) const;

    int GetMaxOutputs() const { return m_maxOutputs; }
    int GetMaxSets() const { return m_maxSets; }
    int GetMaxTracks() const { return static_cast<int>(m_tracks.size()); }
    int GetMaxEvents() const { return m_maxEvents; }
    int GetSetCount() const { return static_cast<int>(m_sets.size()); }
    const CAnimationSet& GetSet(int index) const { return *m_sets[index]; }
    const std::shared_ptr<const CAnimationSet>& ShareSet(int index) const { return m_sets[index]; }
    // False when the controller is full or holds the set already.
    bool RegisterSet(const std::shared_ptr<const CAnimationSet>& set);
    // Registers every set of the other controller, first taking a clone with
    // room for them (two tracks) when this one lacks it; false at the first
    // set that cannot be registered.
    static bool AddSets(std::unique_ptr<CAnimationController>& controller, const CAnimationController& other);

    // False for a track or set the controller does not have.
    bool SetTrackSet(int track, int set);
    void SetTrackEnable(int track, bool enabled);
    void SetTrackSpeed(int track, float speed);
    void SetTrackWeight(int track, float weight);
    void SetTrackPosition(int track, double position);
    const CAnimationTrack& GetTrack(int track) const { return m_tracks[track]; }

    // The keys take effect as time passes them; false when the events are
    // full or the track is not there. Speed and weight go linearly from
    // their value at the start to the new one.
    bool KeyTrackEnable(int track, bool enabled, double time);
    bool KeyTrackSpeed(int track, float speed, double start, double duration);
    bool KeyTrackWeight(int track, float weight, double start, double duration);
    void UnkeyAllTrackEvents(int track);
    int GetEventCount() const { return static_cast<int>(m_events.size()); }

    // Over the seconds from now: the set goes on track `to`, which comes up
    // to full speed and weight, while `from` slows, fades and is disabled
    // at the end; both tracks' earlier events are dropped.
    void CrossFade(int from, int to, int set, double seconds);

    void AdvanceTime(double seconds);
    double GetTime() const { return m_time; }

    // Frames no enabled track moves keep their transformation.
    void Apply(const std::vector<CString>& frameNames, std::vector<glm::mat4>& transforms) const;

private:
    enum class EEventKind
    {
        kEnable,
        kSpeed,
        kWeight
    };
    struct CEvent
    {
        int track = 0;
        EEventKind kind = EEventKind::kEnable;
        double start = 0.0;
        double duration = 0.0;
        float target = 0.0f;
        bool begun = false;
        float from = 0.0f;
    };

    bool IsTrack(int track) const { return track >= 0 && track < static_cast<int>(m_tracks.size()); }
    bool AddEvent(const CEvent& event);
    // True once the event is over.
    bool RunEvent(CEvent& event, double time);

    int m_maxOutputs;
    int m_maxSets;
    int m_maxEvents;
    std::vector<std::shared_ptr<const CAnimationSet>> m_sets;
    std::vector<CAnimationTrack> m_tracks;
    std::vector<CEvent> m_events;
    double m_time = 0.0;
};
