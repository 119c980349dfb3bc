/*
 * Turns an actor file, its named motions and its materials into the shared data that actor objects
 * play and draw. ReadField just records names and settings; Load then reads the actor and motions,
 * settles the effect names and builds the parts, which need the results of both earlier steps.
 * CreateInstance needs a loaded actor, and its objects keep a reference to the type, so the type
 * must outlive them. Unload drops parts and actor but keeps the motion table, so pointers handed
 * out by FindMotion stay valid.
 */
#include "source/render/emfxactortype.h"

#include <algorithm>

#include "morvanelib/graphics/actor.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/motion.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/render/emfxactorobject.h"

namespace
{
constexpr CVertexLayout kActorVertexLayout{sizeof(CSkinnedVertex), kVertexSkinned};
const CString kDefaultEffectFile = "gfx\\FX\\avatar.fx";
const CString kDefaultEffectName = "avatar";
// The material layers that fill the texture slots, in slot order.
constexpr int kSlotLayers[CActorMeshPart::kTextureSlots] = {kLayerDiffuse, kLayerSpecular, kLayerNormal};

template <std::size_t N, class TVector>
void CopyInto(float (&out)[N], const TVector& vector)
{
    for (std::size_t index = 0; index < N; ++index)
        out[index] = vector[static_cast<int>(index)];
}

// Blend indices count within the part's own palette, not the actor's nodes: with a palette of 7,
// 12, 30, node 12 gives 1.0 and node 5 gives 255.
float PalettePosition(const std::vector<int>& palette, int node)
{
    const auto found = std::find(palette.begin(), palette.end(), node);
    return found == palette.end() ? CEMFXActorType::kIndexOutsidePalette
                                  : static_cast<float>(found - palette.begin());
}
} // namespace

void CAnimationEntry::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        return reader.ReadString(m_name);
    if (key == kKeywordFile)
        return reader.ReadString(m_file);
    if (key == kKeywordDefaultAnimationTime)
        return reader.ReadFloat(m_speed);
    CPersistent::ReadField(reader, key);
}

CEMFXActorType::CEMFXActorType() = default;
CEMFXActorType::~CEMFXActorType() = default;

void CEMFXActorType::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordActorfile:
        return reader.ReadString(m_actorFile);
    case kKeywordAnimation:
        reader.ReadObject(&m_animations.emplace_back());
        return;
    // Short forms of an animation block: the keyword supplies the name, the value the file, and
    // the speed stays at 1.0.
    case kKeywordIdle:
    case kKeywordMove:
    case kKeywordAttack: {
        CString file;
        reader.ReadString(file);
        m_animations.emplace_back(key == kKeywordIdle ? "idle" : key == kKeywordMove ? "move" : "attack", file);
        return;
    }
    case kKeywordEffectFile:
        return reader.ReadString(m_effectFile);
    case kKeywordEffect:
        return reader.ReadString(m_effect);
    case kKeywordScale:
        return reader.ReadFloat(m_scale);
    case kKeywordStatic:
        return reader.ReadBool(m_static);
    case kKeywordRetargeting:
        return reader.ReadBool(m_retargeting);
    default:
        C3dObjectType::ReadField(reader, key);
    }
}

// The name is settled before the file because it falls back on the file as configured. With just a
// file x.fx set, the effect is also named x.fx; with neither set, both take the defaults.
void CEMFXActorType::FillEffectDefaults()
{
    if (m_effect.IsEmpty())
        m_effect = m_effectFile.IsEmpty() ? kDefaultEffectName : m_effectFile;
    if (m_effectFile.IsEmpty())
        m_effectFile = kDefaultEffectFile;
}

void CEMFXActorType::LoadActor()
{
    if (m_actor || m_actorFile.IsEmpty())
        return;
    m_actor = CActor::Load(m_actorFile);
    if (!m_actor) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG) << "Failed to read actor file: " << m_actorFile << ".\n";
        return;
    }
    for (const CAnimationEntry& entry : m_animations) {
        if (entry.GetFile().IsEmpty())
            continue;
        std::unique_ptr<CMotion> motion = CMotion::Load(entry.GetFile());
        if (!motion)
            continue;
        // The later of two entries with one name wins. This also covers a reload, as Unload leaves
        // the table filled. A motion that fails to load does not get here, so the earlier one
        // stays in place.
        auto& slot = m_motions[entry.GetName()];
        if (slot.first)
            m_replacedMotions.push_back(std::move(slot.first));
        slot = {std::move(motion), entry.GetSpeed()};
    }
}

void CEMFXActorType::Load(CGraphics& graphics)
{
    LoadActor();
    FillEffectDefaults();
    BuildParts(graphics);
}

void CEMFXActorType::Unload(CGraphics& graphics)
{
    ReleaseParts(graphics);
    m_actor.reset();
}

void CEMFXActorType::ReleaseParts(CGraphics& graphics)
{
    for (const std::unique_ptr<CActorMeshPart>& part : m_parts) {
        // A negative slot holds no texture, so there is nothing to give back. The release must
        // come before the clear, which destroys the slot numbers.
        for (const int slot : part->textures) {
            if (slot >= 0)
                graphics.GetTextureHandler().ReleaseTexture(slot);
        }
    }
    m_parts.clear();
}

std::vector<CSkinnedVertex> CEMFXActorType::BuildVertices(const CActorMesh& mesh, const CActorSubMesh& subMesh,
                                                        bool isStatic)
{
    std::vector<CSkinnedVertex> vertices(subMesh.vertexCount);
    for (int index = 0; index < subMesh.vertexCount; ++index) {
        const int source = subMesh.firstVertex + index;
        CSkinnedVertex& vertex = vertices[index];
        // Zeroed first, so influences not filled below keep index 0 and weight 0, and static
        // vertices carry no weights.
        vertex = CSkinnedVertex{};
        CopyInto(vertex.position, mesh.positions[source]);
        CopyInto(vertex.normal, mesh.normals[source]);
        CopyInto(vertex.tangent, mesh.tangents[source]);
        CopyInto(vertex.uv, mesh.uvs[source]);
        // Skinning is stored per unsplit vertex, so several vertices may share one entry. A
        // negative number turns into a huge one here and fails the range test below.
        const std::size_t original = static_cast<std::size_t>(mesh.originals[source]);
        if (isStatic || original >= mesh.skin.size())
            continue;
        const std::vector<CActorInfluence>& influences = mesh.skin[original];
        const int count = std::min(static_cast<int>(influences.size()), kMaxInfluences);
        for (int influence = 0; influence < count; ++influence) {
            vertex.blendIndices[influence] = PalettePosition(subMesh.nodes, influences[influence].node);
            vertex.blendWeights[influence] = influences[influence].weight;
        }
    }
    return vertices;
}

std::vector<std::uint16_t> CEMFXActorType::BuildIndices(const CActorMesh& mesh, const CActorSubMesh& subMesh)
{
    std::vector<std::uint16_t> indices(subMesh.indexCount);
    // With a first vertex of 100, mesh index 103 becomes 3. The difference must fit 16 bits, so a
    // sub-mesh can address at most 65536 vertices.
    for (int index = 0; index < subMesh.indexCount; ++index)
        indices[index] = static_cast<std::uint16_t>(mesh.indices[subMesh.firstIndex + index] - subMesh.firstVertex);
    return indices;
}

void CEMFXActorType::AddPart(CGraphics& graphics, const CActorMesh& mesh, const CActorSubMesh& subMesh)
{
    auto part = std::make_unique<CActorMeshPart>();
    part->nodes = subMesh.nodes;
    // Without a device the part is still added, with its buffers left empty, so the part count
    // does not depend on the device.
    if (CGraphicsDevice* device = graphics.GetDevice()) {
        const std::vector<CSkinnedVertex> vertices = BuildVertices(mesh, subMesh, m_static);
        part->buffers.CreateVertexBuffer(*device, vertices.data(), subMesh.vertexCount, kActorVertexLayout);
        part->buffers.CreateIndices(*device, BuildIndices(mesh, subMesh));
    }
    const CActorMaterial& material = m_actor->GetMaterials()[subMesh.material];
    for (int slot = 0; slot < CActorMeshPart::kTextureSlots; ++slot) {
        if (const CActorMaterialLayer* layer = material.FindLayer(kSlotLayers[slot]))
            part->textures[slot] =
                graphics.GetTextureHandler().LoadTexture("gfx\\anims\\" + layer->texture + ".tga", true);
    }
    CEffectHandler& effects = graphics.GetEffectHandler();
    part->effect = effects.LoadEffect(m_effectFile, m_effect, graphics.GetDevice());
    const CShaderEffect* effect = effects.GetEffect(part->effect);
    // A material may choose its own technique by name; otherwise the part keeps Standard, as it
    // does when the effect is not found.
    if (effect && effect->HasTechnique(material.name))
        part->technique = material.name;
    m_parts.push_back(std::move(part));
}

void CEMFXActorType::BuildParts(CGraphics& graphics)
{
    // Dropping the old parts first gives their textures back and keeps a repeated Load from
    // doubling the list.
    ReleaseParts(graphics);
    if (!m_actor)
        return;
    for (const CActorMesh& mesh : m_actor->GetMeshes()) {
        // BuildVertices reads positions, normals, tangents, UVs and source numbers without checks,
        // so a mesh that lacks a layer is left out.
        if (!mesh.HasAllLayers())
            continue;
        for (const CActorSubMesh& subMesh : mesh.subMeshes)
            AddPart(graphics, mesh, subMesh);
    }
}

C3dObject* CEMFXActorType::CreateInstance(CGraphics& graphics)
{
    CActorManager* kit = GetActorManager();
    if (!m_actor || !kit) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "No actor to make an instance of: " << GetName() << "\n";
        return nullptr;
    }
    return new CEMFXActorObject(graphics, *this, kit->CreateInstance(*m_actor));
}

CMotionEntry CEMFXActorType::FindMotion(const CString& name) const
{
    // The index operator would add an empty entry for an unknown name. The motion returned stays
    // owned by the type.
    const auto found = m_motions.find(name);
    if (found == m_motions.end())
        return {};
    return {found->second.first.get(), found->second.second};
}
