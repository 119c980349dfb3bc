#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/actor.h"

class CTokenReader;

struct CMotionKey
{
    float time = 0.0f;
    CNodeTransform pose;
};

// The keys of one node, found by its name, in time order.
struct CMotionTrack
{
    CString node;
    std::vector<CMotionKey> keys;

    // The pose between the keys around the time; the first key's before it,
    // the last's after it.
    CNodeTransform Sample(float time) const;
};

// A skeletal motion read from a motion file: "track" blocks, each with a
// "name" and "key" blocks of a "time" and a pose.
class CMotion
{
public:
    explicit CMotion(std::vector<CMotionTrack> tracks);

    // Null, logged, when the file is missing or malformed, or a track's keys
    // go back in time.
    static std::unique_ptr<CMotion> Load(const CString& fileName);
    // The same from a reader; the fault is set when the result is null.
    static std::unique_ptr<CMotion> Read(CTokenReader& reader, CString& fault);

    const std::vector<CMotionTrack>& GetTracks() const { return m_tracks; }
    // The time of the last key of all tracks.
    float GetDuration() const { return m_duration; }
    // For each node of the actor, the index of the track of its name; -1
    // for the nodes the motion leaves in their bind pose.
    std::vector<int> MapTracks(const CActor& actor) const;

private:
    std::vector<CMotionTrack> m_tracks;
    float m_duration = 0.0f;
};
