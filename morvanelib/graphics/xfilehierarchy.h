#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/xfilemesh.h"

// One bone's pull on a skinned mesh: the frame moving it, the vertices it
// moves (of the container's mesh) with their weights, and the matrix taking
// the mesh into the bone's space.
struct CXFileSkinWeights
{
    CString frameName;
    std::vector<std::uint32_t> vertices;
    std::vector<float> weights;
    glm::mat4 offset{1.0f};
};

// A mesh as its frame holds it, in its own space; skinned when it has bones.
struct CXFileMeshContainer
{
    CString name;
    CXFileMesh mesh;
    std::vector<CXFileSkinWeights> bones;
};

// Frames come parents first; the first is the file's root, unnamed, holding
// what the file lists outside any frame.
struct CXFileFrame
{
    CString name;
    glm::mat4 transform{1.0f};
    int parent = -1;
    std::vector<int> containers;
};

template <typename TValue>
struct CXFileKey
{
    float time = 0.0f;
    TValue value{};
};

// The keys of one frame in one set; times in ticks.
struct CXFileAnimation
{
    CString frameName;
    std::vector<CXFileKey<glm::quat>> rotations;
    std::vector<CXFileKey<glm::vec3>> scales;
    std::vector<CXFileKey<glm::vec3>> positions;
    std::vector<CXFileKey<glm::mat4>> matrices;
};

struct CXFileAnimationSet
{
    CString name;
    std::vector<CXFileAnimation> animations;
};

struct CXFileHierarchy
{
    std::vector<CXFileFrame> frames;
    std::vector<CXFileMeshContainer> containers;
    std::vector<CXFileAnimationSet> animationSets;
    float ticksPerSecond = 4800.0f;
};

// Reads a text .x file as ReadXFileMesh does, but keeps the frames, each
// mesh in its own space, the skin weights and the animation sets. Vertex
// indices of the skin weights, key and value counts are checked as the
// mesh's are.
bool ReadXFileHierarchy(const std::uint8_t* data, std::size_t size, CXFileHierarchy& hierarchy, CString& error);
