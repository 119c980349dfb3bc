#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/core/string.h"

struct CXFileVertex
{
    float position[3];
    float normal[3];
    float u;
    float v;
};

struct CXFileMaterial
{
    glm::vec4 diffuse{1.0f};
    float power = 0.0f;
    glm::vec3 specular{0.0f};
    glm::vec3 emissive{0.0f};
    // As the file writes it; empty for none.
    CString textureFile;
};

// The triangles of one material: a run of the mesh's indices.
struct CXFileSubset
{
    int firstIndex = 0;
    int triangleCount = 0;
};

// Every mesh of a file joined into one, positions and normals moved by the
// transforms of the frames holding them; one subset per material, in the
// order the file gives the materials.
struct CXFileMesh
{
    std::vector<CXFileVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<CXFileMaterial> materials;
    std::vector<CXFileSubset> subsets;
};

// Reads a text .x file (templates skipped; frames, frame transforms, meshes,
// normals, texture coordinates and material lists read; other objects
// skipped). False, with the reason and its line, for binary or compressed
// forms, a count the file does not hold or an index past its list. A mesh
// without material list draws with a white material of its own.
bool ReadXFileMesh(const std::uint8_t* data, std::size_t size, CXFileMesh& mesh, CString& error);

class CByteBuffer;

// The bytes of a .x file on disc; false with "cannot be opened" otherwise.
bool ReadXFileBytes(const CString& fileName, CByteBuffer& bytes, CString& error);

// The folder a .x file's textures are named from: up to and with its last
// separator of either kind.
CString GetXFileFolder(const CString& path);
