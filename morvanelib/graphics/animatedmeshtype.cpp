/*
 * Loads a model into frames and mesh containers, keeps the controller its objects clone, and draws
 * and picks the model. Load parses the file and LoadHierarchy builds everything from it. For each
 * picture, ApplyController puts a pose into the frames' transformations, UpdateFrames multiplies
 * them down the tree into combined matrices, and Draw and Pick read those. Frames, bone matrices
 * and posed vertices are shared by all objects of the type, so one object's pose has to be applied
 * and used before the next one's.
 */
#include "morvanelib/graphics/animatedmeshtype.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "morvanelib/graphics/animatedmeshobject.h"
#include "morvanelib/graphics/animationcontroller.h"
#include "morvanelib/graphics/animationregistry.h"
#include "morvanelib/graphics/animationset.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/meshskinning.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/trianglehit.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr CVertexLayout kVertexLayout{sizeof(CXFileVertex), kVertexPosition | kVertexNormal | kVertexTexture1};
constexpr CVertexLayout kBlendedLayout{sizeof(CSkinnedVertex), kVertexSkinned};
constexpr int kMostEvents = 30;
constexpr float kScreenRayStart = -10.0f;

CColorValue ToColorValue(const glm::vec4& color)
{
    return {color.r, color.g, color.b, color.a};
}

CMaterial ToDeviceMaterial(const CXFileMaterial& material)
{
    CMaterial deviceMaterial;
    deviceMaterial.diffuse = ToColorValue(material.diffuse);
    // The ambient colour follows the diffuse one; specular and emissive come with three components
    // and get an alpha of 1.
    deviceMaterial.ambient = deviceMaterial.diffuse;
    deviceMaterial.specular = ToColorValue(glm::vec4(material.specular, 1.0f));
    deviceMaterial.emissive = ToColorValue(glm::vec4(material.emissive, 1.0f));
    deviceMaterial.power = material.power;
    return deviceMaterial;
}

bool ReadHierarchyFile(const CString& fileName, CXFileHierarchy& hierarchy, CString& error)
{
    CByteBuffer bytes;
    // The && skips parsing when the bytes could not be read, so the error stays that of the step
    // that failed.
    return ReadXFileBytes(fileName, bytes, error) &&
           ReadXFileHierarchy(bytes.GetData(), bytes.GetSize(), hierarchy, error);
}

CString ToLowerCase(const CString& text)
{
    CString lower = text;
    lower.ToLower();
    return lower;
}

bool IsTextTexture(const CXFileMaterial& material)
{
    // By now the material may hold a full path, so only its last part is compared, and in lower
    // case only.
    return CAllocateHierarchy::GetFileName(material.textureFile) == "text.tga";
}

glm::vec3 GetPosition(const CXFileVertex& vertex)
{
    return glm::make_vec3(vertex.position);
}

// The device draws listed vertices only, so each triangle's corners are
// laid out in turn.
template <typename TVertex>
void DrawCorners(CGraphicsDevice& device, const CXFileMesh& mesh, int subset, const std::vector<TVertex>& vertices,
                 std::vector<TVertex>& drawn, const CVertexLayout& layout)
{
    const CXFileSubset& range = mesh.subsets[subset];
    if (range.triangleCount <= 0)
        return;
    // The caller's buffer is emptied but keeps its memory, which spares an allocation for each
    // draw. A subset of 2 triangles starting at index 6 copies the vertices named by indices 6 to
    // 11.
    drawn.clear();
    for (int corner = 0; corner < range.triangleCount * 3; ++corner)
        drawn.push_back(vertices[mesh.indices[range.firstIndex + corner]]);
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, range.triangleCount, drawn.data(), layout);
}

bool IsBlendedBy(const CGraphicsDevice& device, const CMeshContainer& container)
{
    // Having blended vertices is not enough: a mesh with 3 bones on some face is posed in software
    // on a device that takes only 2 matrices.
    const int most = device.GetMaxVertexBlendMatrices();
    return most > 0 && !container.softwareSkinning && !container.blended.empty() &&
           container.maxFaceInfluences <= most;
}
} // namespace

CAnimatedMeshType::CAnimatedMeshType(CAnimationRegistry& registry) : m_registry(&registry) {}

CAnimatedMeshType::~CAnimatedMeshType()
{
    // Gives texture slots back through m_textures, so a type that still has its model must go
    // before the texture handler does.
    DestroyHierarchy();
}

void CAnimatedMeshType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordXFile:
        reader.ReadString(m_xFile);
        return;
    case kKeywordEffect:
        reader.ReadString(m_effect);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    case kKeywordXAnimationFile:
        reader.ReadString(m_xAnimationFile);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CAnimatedMeshType::Load(CGraphics& graphics)
{
    // The text texture is a plain pointer set from outside, so a new load does not carry it over.
    m_textTexture = nullptr;
    m_textures = &graphics.GetTextureHandler();
    CShaderEffect* effect = nullptr;
    if (!m_effectFile.IsEmpty())
    {
        // The effect has to be there before the containers are made, since their loading asks it
        // which textures it reads. If it is not found, effect is null and no normal maps are
        // loaded.
        graphics.GetEffectHandler().LoadEffect(m_effectFile, m_effect, graphics.GetDevice());
        effect = graphics.GetEffectHandler().FindEffect(m_effect);
    }
    CXFileHierarchy hierarchy;
    CString error;
    // A file that cannot be read leaves the frames and containers of an earlier load in place, as
    // they are destroyed only in LoadHierarchy.
    if (!ReadHierarchyFile(m_xFile, hierarchy, error))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Error opeing file: " << m_xFile << " [" << error
                                                           << "]\n";
        return;
    }
    CAllocateHierarchy allocation(effect, m_textures, GetXFileFolder(m_xFile));
    LoadHierarchy(hierarchy, allocation, m_xFile);
}

bool CAnimatedMeshType::LoadHierarchy(const CXFileHierarchy& hierarchy, CAllocateHierarchy& allocation,
                                      const CString& path)
{
    DestroyHierarchy();
    for (const CXFileFrame& read : hierarchy.frames)
    {
        CMeshFrame frame = allocation.CreateFrame(read.name);
        frame.transformation = read.transform;
        frame.parent = read.parent;
        for (int container : read.containers)
        {
            // The size before the push is the index the new container gets. Containers are
            // renumbered in the order the frames name them: if the first frame lists container 2
            // of the file, it becomes 0 here.
            frame.containers.push_back(static_cast<int>(m_containers.size()));
            m_containers.push_back(allocation.CreateMeshContainer(hierarchy.containers[container]));
        }
        // Names and frames grow together in the file's order. That keeps read.parent valid as an
        // index and lets SetUpBones and ApplyController match a name to a frame by position.
        m_frameNames.push_back(read.name);
        m_frames.push_back(std::move(frame));
    }
    const int sets = static_cast<int>(hierarchy.animationSets.size());
    m_fileController =
        std::make_shared<CAnimationController>(static_cast<int>(m_frames.size()), sets, kTrackCount, kMostEvents);
    for (const CXFileAnimationSet& set : hierarchy.animationSets)
        m_fileController->RegisterSet(std::make_shared<CAnimationSet>(set, hierarchy.ticksPerSecond));
    if (sets > 0)
    {
        // Set 0 goes on track 0, the track m_track names below.
        m_fileController->SetTrackSet(0, 0);
        m_fileController->SetTrackEnable(0, true);
    }
    m_track = 0;
    // FindAnimation lowers its name in the same way, so "Models/Wolf.X" and "models/wolf.x" meet
    // in one entry.
    m_registry->Register(ToLowerCase(path), m_fileController);
    // The type plays and extends a clone, so the controller registered for others is not the one
    // its cross-fades work on.
    m_controller = m_fileController->Clone(m_fileController->GetMaxOutputs(), sets, kTrackCount, kMostEvents);
    m_textWidth = allocation.GetTextWidth();
    m_textHeight = allocation.GetTextHeight();
    // The sphere is measured while the vertices are still as loaded, before any software skinning
    // has written over them. Bones need the complete list of frame names, and an added animation
    // needs the controller made above, so it comes last.
    ComputeBoundingSphereOfFrames();
    SetUpBones();
    if (!m_xAnimationFile.IsEmpty())
        LoadAnimation(m_xAnimationFile);
    return true;
}

void CAnimatedMeshType::DestroyHierarchy()
{
    // A helper with neither effect nor folder will do, as releasing slots needs just the texture
    // handler. The slots live in the containers, so this must come before they are cleared.
    CAllocateHierarchy allocation(nullptr, m_textures, CString());
    for (const std::unique_ptr<CMeshContainer>& container : m_containers)
        allocation.DestroyMeshContainer(*container);
    m_containers.clear();
    m_frames.clear();
    m_frameNames.clear();
}

void CAnimatedMeshType::Unload(CGraphics&)
{
    DestroyHierarchy();
    // Only the type's own controllers go; objects made earlier hold clones of theirs.
    m_controller.reset();
    m_fileController.reset();
    m_textTexture = nullptr;
}

// A container whose bone has no frame stops the set-up: it and those after
// it keep no bones and are not drawn.
void CAnimatedMeshType::SetUpBones()
{
    // Appends to boneFrames, so it is meant to run once on containers just made. Of several frames
    // with the same name, the first is taken.
    for (const CMeshFrame& frame : m_frames)
    {
        for (int index : frame.containers)
        {
            CMeshContainer& container = *m_containers[index];
            for (const CString& bone : container.boneNames)
            {
                const auto found = std::find(m_frameNames.begin(), m_frameNames.end(), bone);
                if (found == m_frameNames.end())
                {
                    // A half-filled list must not stay: DrawSkinnedContainer recognises a
                    // container without bones by an empty one.
                    container.boneFrames.clear();
                    return;
                }
                container.boneFrames.push_back(static_cast<int>(found - m_frameNames.begin()));
            }
        }
    }
}

void CAnimatedMeshType::ComputeBoundingSphereOfFrames()
{
    // The identity as world puts the sphere in the model's own space.
    UpdateFrames(glm::mat4(1.0f));
    std::vector<glm::vec3> points;
    for (const CMeshFrame& frame : m_frames)
    {
        for (int index : frame.containers)
        {
            for (const CXFileVertex& vertex : m_containers[index]->mesh.vertices)
                points.push_back(glm::vec3(frame.combined * glm::vec4(GetPosition(vertex), 1.0f)));
        }
    }
    // A model without vertices keeps the sphere values it had, and the division below is spared a
    // zero.
    if (points.empty())
        return;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& point : points)
        centre += point;
    // The centre is the mean of the vertices, not the middle of their extent: points at 0, 0 and 3
    // on a line give centre 1 and radius 2, where 1.5 around the middle would do. The radius
    // covers the loaded pose; an animation may reach beyond it.
    centre /= static_cast<float>(points.size());
    float radius = 0.0f;
    for (const glm::vec3& point : points)
        radius = std::max(radius, glm::distance(centre, point));
    m_sphereCentre = glm::vec4(centre, 1.0f);
    m_sphereRadius = radius;
}

void CAnimatedMeshType::UpdateFrames(const glm::mat4& world)
{
    // One pass is enough as long as parents stand before their children in the list, for a child
    // reads its parent's fresh matrix. Frame 2 under frame 1 under root 0 gets world times the
    // transformations of 0, 1 and 2, in that order.
    for (CMeshFrame& frame : m_frames)
        frame.combined = (frame.parent < 0 ? world : m_frames[frame.parent].combined) * frame.transformation;
}

void CAnimatedMeshType::ApplyController(const CAnimationController& controller)
{
    std::vector<glm::mat4> transforms(m_frames.size());
    // Starting from the present transformations means that a frame Apply does not write keeps the
    // one it has. The combined matrices are still the old ones afterwards, until UpdateFrames
    // runs.
    for (std::size_t frame = 0; frame < m_frames.size(); ++frame)
        transforms[frame] = m_frames[frame].transformation;
    controller.Apply(m_frameNames, transforms);
    for (std::size_t frame = 0; frame < m_frames.size(); ++frame)
        m_frames[frame].transformation = transforms[frame];
}

C3dObject* CAnimatedMeshType::CreateInstance(CGraphics& graphics)
{
    // The object's destructor calls ReleaseInstance, which takes this back. The object keeps a
    // pointer to the type, so the type must outlive it, and the caller has to delete the object.
    ++m_instances;
    if (m_controller)
        m_controller->AdvanceTime(0.0);
    return new CAnimatedMeshObject(*this, graphics.GetTextureHandler());
}

void CAnimatedMeshType::ReleaseInstance()
{
    // Objects can also be constructed directly, without being counted, yet they release as well;
    // the floor keeps the count from going negative.
    m_instances = std::max(m_instances - 1, 0);
}

std::unique_ptr<CAnimationController> CAnimatedMeshType::CloneController() const
{
    // An object of a type with no model gets null and then runs without a controller.
    if (!m_controller)
        return nullptr;
    return m_controller->Clone(m_controller->GetMaxOutputs(), m_controller->GetMaxSets(),
                               m_controller->GetMaxTracks(), m_controller->GetMaxEvents());
}

bool CAnimatedMeshType::LoadAnimation(const CString& name)
{
    // Reads no file: the name has to be registered already, for instance by a model loaded before
    // this one.
    const CAnimationController* added = FindAnimation(name);
    if (!added || !m_controller)
        return false;
    // Counts the files added, which also picks the set to play: 1 for the first, following the
    // model's own set 0. The result is true for a name that was found, even when its sets do not
    // fit.
    ++m_animationFiles;
    if (CAnimationController::AddSets(m_controller, *added))
        PlayAnimation(m_animationFiles);
    return true;
}

const CAnimationController* CAnimatedMeshType::FindAnimation(const CString& name) const
{
    return m_registry->Find(ToLowerCase(name));
}

void CAnimatedMeshType::PlayAnimation(int index)
{
    // Also catches a count that has run past the sets the controller really has.
    if (!m_controller || index < 0 || index >= m_controller->GetSetCount())
        return;
    // The two tracks alternate: the leading one fades out as the other, 0 or 1, fades in and takes
    // the lead.
    const int next = 1 - m_track;
    m_controller->CrossFade(m_track, next, index, kFadeSeconds);
    m_track = next;
}

void CAnimatedMeshType::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short,
                             int)
{
    for (const CMeshFrame& frame : m_frames)
    {
        for (int index : frame.containers)
            DrawContainer(graphics, device, *m_containers[index], frame.combined);
    }
    // The model's place comes from the combined matrices of the last UpdateFrames; the world
    // passed in serves only to restore the device after the containers have set their own.
    // Emptying stage 0 keeps the last texture out of later draws.
    device.SetTransform(kTransformWorld, world);
    device.SetTexture(0, nullptr);
}

void CAnimatedMeshType::DrawContainer(CGraphics& graphics, CGraphicsDevice& device, CMeshContainer& container,
                                      const glm::mat4& world)
{
    if (container.IsSkinned())
    {
        DrawSkinnedContainer(device, container);
        return;
    }
    device.SetTransform(kTransformWorld, world);
    CShaderEffect* effect = m_effect.IsEmpty() ? nullptr : graphics.GetEffectHandler().FindEffect(m_effect);
    const int firstSlot = container.textures.empty() ? -1 : container.textures.front();
    for (std::size_t material = 0; material < container.mesh.subsets.size(); ++material)
    {
        const CXFileMaterial& read = container.mesh.materials[material];
        const bool text = IsTextTexture(read);
        device.SetMaterial(ToDeviceMaterial(read));
        // A text subset goes this way even when there is an effect, because m_textTexture is bound
        // here only.
        if (!effect || text)
        {
            CTexture* texture = text && m_textTexture ? m_textTexture
                                : firstSlot == -1     ? nullptr
                                                      : m_textures->GetTexture(firstSlot);
            device.SetTexture(0, texture);
            DrawSubset(device, container, static_cast<int>(material));
            continue;
        }
        if (effect->HasParameter("LightDirection"))
            effect->SetVector("LightDirection", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
        const CDeviceStates& states = device.GetStates();
        effect->SetMatrix("WorldMatrix", world);
        // Matrices act from right to left here, so a vertex goes through world, then view, then
        // projection.
        effect->SetMatrix("WorldViewProjectionMatrix",
                          states.transforms[kTransformProjection] * states.transforms[kTransformView] * world);
        const int passes = effect->Begin(0);
        for (int pass = 0; pass < passes; ++pass)
        {
            effect->BeginPass(pass);
            effect->CommitChanges();
            DrawSubset(device, container, static_cast<int>(material));
            effect->EndPass();
        }
        effect->End();
    }
}

// A device that blends takes the bones' placings and the vertices as
// loaded; otherwise the vertices are posed here. Either way the bones carry
// the world.
void CAnimatedMeshType::DrawSkinnedContainer(CGraphicsDevice& device, CMeshContainer& container)
{
    if (container.boneFrames.empty())
        return;
    const bool blended = IsBlendedBy(device, container);
    if (blended)
    {
        ComputeBoneMatrices(container, m_frames, m_boneMatrices);
        // The blend matrices stay set on the device for all the subsets below and are taken off
        // after the last.
        device.SetVertexBlendMatrices(m_boneMatrices.data(), static_cast<int>(m_boneMatrices.size()));
    }
    else
        SkinMeshContainer(container, m_frames, m_boneMatrices);
    // The identity is needed, as any other matrix here would place the mesh in the world a second
    // time.
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    for (std::size_t material = 0; material < container.mesh.subsets.size(); ++material)
    {
        device.SetMaterial(ToDeviceMaterial(container.mesh.materials[material]));
        const int slot = container.textures[material];
        device.SetTexture(0, slot == -1 ? nullptr : m_textures->GetTexture(slot));
        if (blended)
            DrawCorners(device, container.mesh, static_cast<int>(material), container.blended, m_drawnBlended,
                        kBlendedLayout);
        else
            DrawSubset(device, container, static_cast<int>(material));
    }
    // Without this, meshes drawn later could still be blended with these bones.
    if (blended)
        device.SetVertexBlendMatrices(nullptr, 0);
}

void CAnimatedMeshType::DrawSubset(CGraphicsDevice& device, const CMeshContainer& container, int subset)
{
    DrawCorners(device, container.mesh, subset, container.mesh.vertices, m_drawn, kVertexLayout);
}

float CAnimatedMeshType::Pick(const glm::mat4& world, const glm::vec3& point, const glm::vec3& direction,
                              bool screenRay) const
{
    // The ray is taken into each frame's space by the inverse matrix, which spares transforming
    // every vertex. The search ends at the first triangle hit in frame and index order, which need
    // not be the nearest.
    for (const CMeshFrame& frame : m_frames)
    {
        if (frame.containers.empty())
            continue;
        glm::mat4 product;
        MatrixMultiply(frame.combined, product, world);
        const glm::mat4 inverse = glm::inverse(product);
        // The inverse's last column is where the origin of the outer space lies within the frame.
        // A ray that is no screen ray starts there and leaves point unused.
        glm::vec3 origin(inverse[3]);
        glm::vec3 along = direction;
        if (screenRay)
        {
            origin = point;
            TransformPointNoDivide(origin, inverse);
            // A screen ray keeps only x and y of the transformed point and runs along z from -10,
            // so triangles nearer the start than that are not met.
            origin.z = kScreenRayStart;
            along = glm::vec3(0.0f, 0.0f, 1.0f);
        }
        else
        {
            // Cutting the matrix down to 3 by 3 drops its translation, which must not shift a
            // direction.
            Vector3Transform(along, glm::mat3(inverse));
        }
        for (int index : frame.containers)
        {
            const CXFileMesh& mesh = m_containers[index]->mesh;
            for (std::size_t corner = 0; corner + 2 < mesh.indices.size(); corner += 3)
            {
                const float distance = IntersectTriangle(origin, along, GetPosition(mesh.vertices[mesh.indices[corner]]),
                                                         GetPosition(mesh.vertices[mesh.indices[corner + 1]]),
                                                         GetPosition(mesh.vertices[mesh.indices[corner + 2]]));
                // Zero counts as a hit; only negative values mean a miss, as does the -1 returned
                // at the end.
                if (distance >= 0.0f)
                    return distance;
            }
        }
    }
    return -1.0f;
}
