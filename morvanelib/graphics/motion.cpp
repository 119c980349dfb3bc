/*
 * Reads skeletal motions from text and samples them. Nested blocks collect poses into keys, keys
 * into tracks and tracks into a motion, which is built only once the text has parsed and the keys
 * are in time order. Sample and the duration both rely on that order. MapTracks links tracks to an
 * actor's nodes by name, so that a caller can sample by index.
 */
#include "morvanelib/graphics/motion.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/actortokens.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
class CKeyBlock : public CPersistent
{
public:
    CMotionKey key;

    void ReadField(CTokenReader& reader, int field) override
    {
        // A key without a time keeps 0, which KeysInOrder rejects if a later time came before it.
        if (field == kKeywordTime)
            return reader.ReadFloat(key.time);
        if (!ReadPoseField(reader, field, key.pose))
            CPersistent::ReadField(reader, field);
    }
};

class CTrackBlock : public CPersistent
{
public:
    CMotionTrack track;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordName)
            return reader.ReadString(track.node);
        if (key == kKeywordKey)
            return track.keys.push_back(ReadBlock<CKeyBlock>(reader).key);
        CPersistent::ReadField(reader, key);
    }
};

class CMotionFileBlock : public CPersistent
{
public:
    std::vector<CMotionTrack> tracks;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key != kKeywordTrack)
            return CPersistent::ReadField(reader, key);
        tracks.push_back(ReadBlock<CTrackBlock>(reader).track);
    }
};

bool KeysInOrder(const CMotionTrack& track)
{
    // Starting at 0 rejects negative times. Equal times pass, so 0, 0.5, 0.5, 1 is accepted and 0,
    // 1, 0.5 is not. NaN needs the finite test, since it would slip through the comparison.
    float last = 0.0f;
    for (const CMotionKey& key : track.keys) {
        if (!std::isfinite(key.time) || key.time < last)
            return false;
        last = key.time;
    }
    return true;
}
} // namespace

CNodeTransform CMotionTrack::Sample(float time) const
{
    if (keys.empty())
        return CNodeTransform();
    // Finds the first key later than the time, so a time exactly on a key gives that key's pose;
    // of keys with equal times, the last one counts.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const CMotionKey& key) { return t < key.time; });
    if (after == keys.begin())
        return keys.front().pose;
    if (after == keys.end())
        return keys.back().pose;
    const CMotionKey& before = *(after - 1);
    const float span = after->time - before.time;
    // Between keys at 1.0 and 2.0, time 1.25 blends by 0.25.
    return BlendTransforms(before.pose, after->pose, span > 0.0f ? (time - before.time) / span : 0.0f);
}

CMotion::CMotion(std::vector<CMotionTrack> tracks) : m_tracks(std::move(tracks))
{
    for (const CMotionTrack& track : m_tracks) {
        // Tracks without keys add nothing; a motion without any keys lasts 0.
        if (!track.keys.empty())
            m_duration = std::max(m_duration, track.keys.back().time);
    }
}

std::unique_ptr<CMotion> CMotion::Read(CTokenReader& reader, CString& fault)
{
    CMotionFileBlock block;
    block.Read(reader);
    if (!reader.IsOk())
        fault = "malformed text";
    else if (!std::all_of(block.tracks.begin(), block.tracks.end(), KeysInOrder))
        fault = "keys going back in time";
    else
        return std::make_unique<CMotion>(std::move(block.tracks));
    return nullptr;
}

std::unique_ptr<CMotion> CMotion::Load(const CString& fileName)
{
    // Stands as the reason when an exception ends the attempt before Read sets another.
    CString fault = "cannot be opened";
    std::unique_ptr<CMotion> motion;
    try {
        CTokenReader reader(new CTextLexer(fileName), CString("UNNAMED_SESSION"));
        motion = Read(reader, fault);
    } catch (const CException&) {
    }
    if (!motion)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Motion file " << fileName << ": " << fault << "\n";
    return motion;
}

std::vector<int> CMotion::MapTracks(const CActor& actor) const
{
    std::vector<int> map(actor.GetNodeCount(), -1);
    for (std::size_t track = 0; track < m_tracks.size(); ++track) {
        const int node = actor.FindNode(m_tracks[track].node);
        // Tracks for nodes the actor lacks are skipped, and of two tracks with one name the later
        // wins. Nodes root, hip, arm with tracks hip, arm give -1, 0, 1.
        if (node >= 0)
            map[node] = static_cast<int>(track);
    }
    return map;
}
