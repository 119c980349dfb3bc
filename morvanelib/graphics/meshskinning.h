#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

struct CMeshContainer;
struct CMeshFrame;

// Each bone's placing: its frame's combined matrix × its offset. The
// container's bones must be set up.
void ComputeBoneMatrices(const CMeshContainer& container, const std::vector<CMeshFrame>& frames,
                         std::vector<glm::mat4>& boneMatrices);

// Poses a skinned container's vertices on the CPU: each is its weighed sum
// through bone combined × bone offset. The bone matrices are scratch room
// kept by the caller across calls. The container's bones must be set up.
void SkinMeshContainer(CMeshContainer& container, const std::vector<CMeshFrame>& frames,
                       std::vector<glm::mat4>& boneMatrices);
