#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/actor.h"

// The parts of an actor as an actor file holds them, before they are checked.
struct CActorFileContent
{
    std::vector<CActorNode> nodes;
    std::vector<CActorMesh> meshes;
    std::vector<CActorMaterial> materials;
};

class CTokenReader;

// Reads the pairs of an actor file: "frame" blocks (nodes), "object" blocks
// (materials) and "animatedMesh" blocks. False when the text is malformed.
bool ReadActorFile(CTokenReader& reader, CActorFileContent& content);
// The first fault of the counts and indices, empty when there is none.
CString CheckActorContent(const CActorFileContent& content);
