#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/core/string.h"

// The pose of a node relative to its parent.
struct CNodeTransform
{
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 scale{1.0f};

    glm::mat4 ToMatrix() const;
};

// The rotation made unit length; the identity for one of no length.
glm::quat NormalRotation(const glm::quat& rotation);

// From a at weight 0 to b at weight 1.
CNodeTransform BlendTransforms(const CNodeTransform& a, const CNodeTransform& b, float weight);

// A node of the skeleton; parents come before their children.
struct CActorNode
{
    CString name;
    int parent = -1;
    CNodeTransform bindPose;
};

struct CActorInfluence
{
    int node = 0;
    float weight = 0.0f;
};

// A range of a mesh's vertices and indices drawn with one material; its
// vertices are skinned by the nodes of its list (its bone palette).
struct CActorSubMesh
{
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    int material = 0;
    std::vector<int> nodes;
};

// The mesh of a node, split into sub-meshes. Each vertex names its number in
// the unsplit mesh, whose skinning entry it takes.
struct CActorMesh
{
    int node = 0;
    int vertexCount = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uvs;
    std::vector<int> originals;
    std::vector<std::vector<CActorInfluence>> skin;
    std::vector<int> indices;
    std::vector<CActorSubMesh> subMeshes;

    // Every vertex layer present, one entry a vertex.
    bool HasAllLayers() const;
};

// Kinds of material layers.
constexpr int kLayerDiffuse = 2;
constexpr int kLayerSpecular = 3;
constexpr int kLayerNormal = 5;

struct CActorMaterialLayer
{
    int kind = 0;
    CString texture;
};

struct CActorMaterial
{
    CString name;
    std::vector<CActorMaterialLayer> layers;

    // Null when the material has no layer of the kind.
    const CActorMaterialLayer* FindLayer(int kind) const;
};

class CTokenReader;

// A skeleton with its skinned meshes and materials, as read from an actor
// file; checked whole when read, so that every index in it is in range.
class CActor
{
public:
    CActor(std::vector<CActorNode> nodes, std::vector<CActorMesh> meshes, std::vector<CActorMaterial> materials);

    // Null, logged with the file's name and the fault, when the file is
    // missing or any count or index in it is wrong.
    static std::unique_ptr<CActor> Load(const CString& fileName);
    // The same from a reader; the fault is set when the result is null.
    static std::unique_ptr<CActor> Read(CTokenReader& reader, CString& fault);

    // -1 when no node has the name.
    int FindNode(const CString& name) const;
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    const CActorNode& GetNode(int index) const { return m_nodes[index]; }
    // The meshes of level of detail 0, the only level an actor file holds.
    const std::vector<CActorMesh>& GetMeshes() const { return m_meshes; }
    const std::vector<CActorMaterial>& GetMaterials() const { return m_materials; }
    // From the actor's space into the node's, as the bind pose places it.
    const glm::mat4& GetInverseBindMatrix(int node) const { return m_inverseBind[node]; }
    // The box of every mesh vertex in the bind pose.
    const glm::vec3& GetBoxMin() const { return m_boxMin; }
    const glm::vec3& GetBoxMax() const { return m_boxMax; }

private:
    std::vector<CActorNode> m_nodes;
    std::vector<CActorMesh> m_meshes;
    std::vector<CActorMaterial> m_materials;
    std::vector<glm::mat4> m_inverseBind;
    glm::vec3 m_boxMin{0.0f};
    glm::vec3 m_boxMax{0.0f};
};
