/*
 * Builds the unchanging data of an actor and answers lookups in it. Load opens a file and hands a
 * reader to Read, which constructs the actor only from content that parsed and passed the checks.
 * The constructor checks nothing itself: it relies on those checks when it derives the inverse
 * bind matrices and the box.
 */
#include "morvanelib/graphics/actor.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/actorfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

glm::mat4 CNodeTransform::ToMatrix() const
{
    // Scale acts first, then rotation, then translation: with scale 2, no turn and position
    // (5,0,0), the point (1,0,0) goes to (7,0,0).
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

glm::quat NormalRotation(const glm::quat& rotation)
{
    const float length = glm::length(rotation);
    // Dividing by a zero or non-finite length would spread NaN into every matrix made from the
    // rotation.
    return std::isfinite(length) && length > 1e-6f ? rotation / length : glm::identity<glm::quat>();
}

CNodeTransform BlendTransforms(const CNodeTransform& a, const CNodeTransform& b, float weight)
{
    return {glm::mix(a.position, b.position, weight), glm::slerp(a.rotation, b.rotation, weight),
            glm::mix(a.scale, b.scale, weight)};
}

bool CActorMesh::HasAllLayers() const
{
    // Stricter than the file check, which lets an absent layer pass.
    const auto fits = [this](std::size_t size) { return size == static_cast<std::size_t>(vertexCount); };
    return vertexCount > 0 && !indices.empty() && fits(positions.size()) && fits(normals.size()) &&
           fits(tangents.size()) && fits(uvs.size()) && fits(originals.size());
}

const CActorMaterialLayer* CActorMaterial::FindLayer(int kind) const
{
    // The first layer wins when a kind occurs twice. The pointer goes into the vector, so it dies
    // with a change to the layers.
    const auto found = std::find_if(layers.begin(), layers.end(),
                                    [kind](const CActorMaterialLayer& layer) { return layer.kind == kind; });
    return found == layers.end() ? nullptr : &*found;
}

CActor::CActor(std::vector<CActorNode> nodes, std::vector<CActorMesh> meshes, std::vector<CActorMaterial> materials)
    : m_nodes(std::move(nodes)), m_meshes(std::move(meshes)), m_materials(std::move(materials))
{
    std::vector<glm::mat4> global(m_nodes.size());
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        const glm::mat4 local = m_nodes[index].bindPose.ToMatrix();
        const int parent = m_nodes[index].parent;
        // The parent's matrix is already there because parents come first. Unrotated nodes at x 1
        // and, below it, x 2 put the child at x 3.
        global[index] = parent < 0 ? local : global[parent] * local;
        m_inverseBind.push_back(glm::inverse(global[index]));
    }
    bool first = true;
    for (const CActorMesh& mesh : m_meshes) {
        for (const glm::vec3& position : mesh.positions) {
            // The first vertex seeds both corners; starting from the zero defaults would stretch
            // the box to the origin.
            m_boxMin = first ? position : glm::min(m_boxMin, position);
            m_boxMax = first ? position : glm::max(m_boxMax, position);
            first = false;
        }
    }
}

std::unique_ptr<CActor> CActor::Read(CTokenReader& reader, CString& fault)
{
    CActorFileContent content;
    // Content is checked only after a successful parse, and an empty fault means success.
    fault = ReadActorFile(reader, content) ? CheckActorContent(content) : CString("malformed text");
    if (!fault.IsEmpty())
        return nullptr;
    return std::make_unique<CActor>(std::move(content.nodes), std::move(content.meshes), std::move(content.materials));
}

std::unique_ptr<CActor> CActor::Load(const CString& fileName)
{
    // Stays the reported reason if a CException comes before Read has set another.
    CString fault = "cannot be opened";
    std::unique_ptr<CActor> actor;
    try {
        CTokenReader reader(new CTextLexer(fileName), CString("UNNAMED_SESSION"));
        actor = Read(reader, fault);
    } catch (const CException&) {
    }
    if (!actor)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Actor file " << fileName << ": " << fault << "\n";
    return actor;
}

int CActor::FindNode(const CString& name) const
{
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        if (m_nodes[index].name == name)
            return static_cast<int>(index);
    }
    return -1;
}
