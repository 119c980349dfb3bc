/*
 * Matches a key against the three transform fields and reads the numbers straight into the pose,
 * so a field that is not read keeps its earlier value.
 */
#include "morvanelib/graphics/actortokens.h"

#include "morvanelib/graphics/actor.h"
#include "morvanelib/tokens/keywordids.h"

bool ReadPoseField(CTokenReader& reader, int key, CNodeTransform& pose)
{
    switch (key) {
    case kKeywordPosition:
        reader.ReadFloat3(pose.position.x, pose.position.y, pose.position.z);
        return true;
    case kKeywordRotation:
        reader.ReadFloat4(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
        // A rotation of 0, 0, 0, 2 becomes 0, 0, 0, 1.
        pose.rotation = NormalRotation(pose.rotation);
        return true;
    case kKeywordScale:
        reader.ReadFloat3(pose.scale.x, pose.scale.y, pose.scale.z);
        return true;
    default:
        return false;
    }
}
