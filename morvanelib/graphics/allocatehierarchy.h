#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/graphics/xfilehierarchy.h"

class CShaderEffect;
class CTextureHandler;

// One frame of an animated model; its combined matrix is its transformation
// times its parent's, from the world matrix at the root.
struct CMeshFrame
{
    CString name;
    glm::mat4 transformation{1.0f};
    glm::mat4 combined{1.0f};
    int parent = -1;
    std::vector<int> containers;
};

// A bone's pull on one vertex.
struct CVertexInfluence
{
    int bone = 0;
    float weight = 0.0f;
};

// A mesh of an animated model with its materials' textures and, when
// skinned, its bones.
struct CMeshContainer
{
    CString name;
    // Skinned containers write their posed vertices here.
    CXFileMesh mesh;
    // The vertices as loaded, held by skinned containers only.
    std::vector<CXFileVertex> source;
    // Per material, -1 for none.
    std::vector<int> textures;
    std::vector<CString> boneNames;
    std::vector<glm::mat4> boneOffsets;
    // The frame of each bone, filled by the type; empty until then.
    std::vector<int> boneFrames;
    // Vertex v's influences are influences[influenceStart[v]] up to
    // influences[influenceStart[v + 1]].
    std::vector<std::uint32_t> influenceStart;
    std::vector<CVertexInfluence> influences;
    // The source vertices with their bones, for a device that blends them;
    // empty when the container is skinned in software.
    std::vector<CSkinnedVertex> blended;
    int maxFaceInfluences = 0;
    bool softwareSkinning = false;

    bool IsSkinned() const { return !boneNames.empty(); }
};

// Makes the frames and mesh containers of one model load: loads the
// materials' textures from the model's folder (with normal maps for an
// effect reading "tex1") and prepares skinned meshes.
class CAllocateHierarchy
{
public:
    // More bones on one face than the device blends, or more bones than its
    // palette holds: skinned in software.
    static constexpr int kMostBlendedInfluences = 4;

    CAllocateHierarchy(CShaderEffect* effect, CTextureHandler* textures, const CString& folder);

    CMeshFrame CreateFrame(const CString& name) const;
    std::unique_ptr<CMeshContainer> CreateMeshContainer(const CXFileMeshContainer& data);
    // Frees the textures the container holds.
    void DestroyMeshContainer(CMeshContainer& container) const;
    void GenerateSkinnedMesh(CMeshContainer& container) const;

    // Of the first "text.tga" met, 0 until then.
    int GetTextWidth() const { return m_textWidth; }
    int GetTextHeight() const { return m_textHeight; }

    // After the last "\", else after the last "/".
    static CString GetFileName(const CString& path);
    // How many times the software skinning line was written: once a run.
    static int GetSoftwareSkinningLogCount();

private:
    void LoadMaterialTexture(CMeshContainer& container, int material);
    static void SetInfluences(CMeshContainer& container, const std::vector<CXFileSkinWeights>& bones);
    static void MakeBlendedVertices(CMeshContainer& container);

    CShaderEffect* m_effect;
    CTextureHandler* m_textures;
    CString m_folder;
    int m_textWidth = 0;
    int m_textHeight = 0;
    int m_lastDiffuse = -1;
    int m_lastNormal = -1;
};
