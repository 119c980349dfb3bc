/*
 * Loads a mesh file into vertex and index buffers, bounds and one part per material, then draws,
 * measures and hit-tests it. Load runs from the mesh to the parts to the extra textures, since
 * each step works on what the one before it made; Unload gives back the textures and buffers but
 * keeps the part objects. The parts call back into DrawSubset for their triangles. Instances hold
 * no geometry: they combine the type's parts with a tint and, optionally, a texture of their own.
 */
#include "morvanelib/graphics/meshtype.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/meshsubset.h"
#include "morvanelib/graphics/spherehit.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/trianglehit.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr CVertexLayout kMeshLayout{sizeof(CXFileVertex), kVertexPosition | kVertexNormal | kVertexTexture1};
// Squared ground distance from which GetHeightAt starts, so a vertex more than about 65536 units
// away is not chosen.
constexpr double kFarthestSquare = 4294967295.0;

bool ReadMeshFile(const CString& fileName, CXFileMesh& mesh, CString& error)
{
    CByteBuffer bytes;
    return ReadXFileBytes(fileName, bytes, error) && ReadXFileMesh(bytes.GetData(), bytes.GetSize(), mesh, error);
}

glm::vec3 GetPosition(const CXFileVertex& vertex)
{
    return glm::make_vec3(vertex.position);
}
} // namespace

CMeshType::CMeshType() = default;

CMeshType::~CMeshType() = default;

void CMeshType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordXFile:
        reader.ReadString(m_xFile);
        return;
    case kKeywordTextureFile:
        // Each occurrence of the key adds a file, and its position in the list becomes its texture
        // stage.
        m_textureFiles.emplace_back();
        reader.ReadString(m_textureFiles.back());
        return;
    case kKeywordEffect:
        reader.ReadString(m_effect);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CMeshType::Load(CGraphics& graphics)
{
    if (LoadMesh(graphics))
        MakeParts(graphics);
    // Runs even when the mesh could not be read; with no parts, the type then just holds its own
    // use of each file.
    LoadTextureFiles(graphics);
}

bool CMeshType::LoadMesh(CGraphics& graphics)
{
    CString error;
    if (!ReadMeshFile(m_xFile, m_mesh, error))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Error opeing file: " << m_xFile << " [" << error
                                                           << "]\n";
        return false;
    }
    CGraphicsDevice& device = *graphics.GetDevice();
    // An empty mesh gets no buffers, which DrawSubset takes as nothing to draw.
    if (!m_mesh.vertices.empty())
        m_vertices = device.CreateVertexBuffer(m_mesh.vertices.data(),
                                               static_cast<int>(m_mesh.vertices.size() * sizeof(CXFileVertex)));
    if (!m_mesh.indices.empty())
    {
        const int bytes = static_cast<int>(m_mesh.indices.size() * sizeof(std::uint32_t));
        m_indices = device.CreateIndexBuffer(bytes, false);
        device.FillIndexBuffer(*m_indices, m_mesh.indices.data(), bytes);
    }
    // Measured from the model's origin, unlike the bounding sphere: vertices at x = 10 and x = 12
    // give 12 here, but a sphere of radius 1 round x = 11.
    m_originRadius = 0.0f;
    for (const CXFileVertex& vertex : m_mesh.vertices)
        m_originRadius = std::max(m_originRadius, glm::length(GetPosition(vertex)));
    ComputeBoundingBox();
    ComputeBoundingSphere();
    return true;
}

void CMeshType::MakeParts(CGraphics& graphics)
{
    CShaderEffect* effect = nullptr;
    int effectIndex = -1;
    if (!m_effectFile.IsEmpty())
    {
        // Without a name of its own the effect goes by its file's path with forward slashes:
        // "fx\water.fx" becomes "fx/water.fx". The name is stored, so later loads use it again.
        if (m_effect.IsEmpty())
        {
            m_effect = m_effectFile;
            m_effect.ReplaceChar('\\', '/');
        }
        effectIndex = graphics.GetEffectHandler().LoadEffect(m_effectFile, m_effect, graphics.GetDevice());
        effect = graphics.GetEffectHandler().GetEffect(effectIndex);
    }
    const CString directory = GetXFileFolder(m_xFile);
    m_partCount = static_cast<int>(m_mesh.materials.size());
    for (int index = 0; index < m_partCount; ++index)
    {
        // Existing parts are rebuilt in place and new ones are added only past the end. Going from
        // three materials to two leaves the third part allocated but outside m_partCount; going to
        // four adds one.
        if (index == static_cast<int>(m_parts.size()))
            m_parts.push_back(std::make_unique<CMeshSubset>(graphics, *this));
        m_parts[index]->Build(index, m_mesh.materials[index], effect, effectIndex, directory);
    }
}

// Each part holds its own use of a texture, so that releasing the parts
// frees every use once; the type keeps one more of each file.
void CMeshType::LoadTextureFiles(CGraphics& graphics)
{
    CTextureHandler& textures = graphics.GetTextureHandler();
    for (std::size_t file = 0; file < m_textureFiles.size(); ++file)
    {
        // This is the type's own use. Two files and three parts make eight loads: two kept here
        // and six held by the parts.
        m_loadedTextures.push_back(textures.LoadTexture(m_textureFiles[file], true));
        if (file >= CMeshSubset::kTextureCount)
            continue;
        const int stage = static_cast<int>(file);
        for (int index = 0; index < m_partCount; ++index)
        {
            CMeshSubset& part = *m_parts[index];
            const int previous = part.GetTexture(stage);
            // Replaces what the material loaded for this stage. The new use is taken before the
            // old one is released, so a texture that is the same in both is not dropped in
            // between.
            part.SetTexture(stage, textures.LoadTexture(m_textureFiles[file], true));
            if (previous != -1)
                textures.ReleaseTexture(previous);
        }
    }
}

void CMeshType::Unload(CGraphics& graphics)
{
    CTextureHandler& textures = graphics.GetTextureHandler();
    // Has to run before m_partCount is reset, as that count says which parts hold slots. The parts
    // themselves stay, because the material array still points at them.
    for (int index = 0; index < m_partCount; ++index)
        m_parts[index]->ReleaseTextures(textures);
    for (int slot : m_loadedTextures)
        textures.ReleaseTexture(slot);
    m_loadedTextures.clear();
    m_partCount = 0;
    m_mesh = CXFileMesh();
    m_vertices.reset();
    m_indices.reset();
}

void CMeshType::RegisterResources(std::vector<CMeshMaterial*>& materials)
{
    // m_handedParts survives reloads, so a repeated call appends only parts added since. The index
    // is the list's size before the push: with seven entries present, two new parts get 7 and 8.
    for (; m_handedParts < static_cast<int>(m_parts.size()); ++m_handedParts)
    {
        m_parts[m_handedParts]->SetMaterialIndex(static_cast<int>(materials.size()));
        materials.push_back(m_parts[m_handedParts].get());
    }
}

void CMeshType::DrawSubset(CGraphicsDevice& device, int subset) const
{
    // A part can still be asked to draw after Unload, when the buffers are gone and the subset
    // list is empty; it then draws nothing.
    if (!m_vertices || !m_indices || subset < 0 || subset >= static_cast<int>(m_mesh.subsets.size()))
        return;
    const CXFileSubset& range = m_mesh.subsets[subset];
    if (range.triangleCount > 0)
        device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_vertices, *m_indices, kMeshLayout,
                                    range.firstIndex, range.triangleCount);
}

void CMeshType::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    const CDeviceStates& states = device.GetStates();
    if (!AreBoundsInView(GetBounds(), world, states.transforms[kTransformView], states.transforms[kTransformProjection]))
        return;
    CTextureHandler& textures = graphics.GetTextureHandler();
    for (int index = 0; index < m_partCount; ++index)
    {
        CMeshSubset& part = *m_parts[index];
        // DrawFixedFunction starts at stage 1, so stage 0 must be bound here for each part. This
        // path does not use the parts' effect.
        device.SetTexture(0, part.GetTexture(0) == -1 ? nullptr : textures.GetTexture(part.GetTexture(0)));
        part.DrawFixedFunction(device);
    }
    device.SetTexture(0, nullptr);
}

int CMeshType::ComputeBoundingBox()
{
    if (m_mesh.vertices.empty())
        return C3dObjectType::ComputeBoundingBox();
    glm::vec3 low = GetPosition(m_mesh.vertices.front());
    glm::vec3 high = low;
    for (const CXFileVertex& vertex : m_mesh.vertices)
    {
        low = glm::min(low, GetPosition(vertex));
        high = glm::max(high, GetPosition(vertex));
    }
    // Only x, y and z change; the w already stored is kept.
    m_boxMin = glm::vec4(low, m_boxMin.w);
    m_boxMax = glm::vec4(high, m_boxMax.w);
    return 0;
}

// Round the vertices' mean.
int CMeshType::ComputeBoundingSphere()
{
    if (m_mesh.vertices.empty())
        return C3dObjectType::ComputeBoundingSphere();
    // Summed in double, since a float total over many vertices would lose the small digits.
    glm::dvec3 sum(0.0);
    for (const CXFileVertex& vertex : m_mesh.vertices)
        sum += glm::dvec3(GetPosition(vertex));
    // The mean leans towards dense areas, so the sphere encloses all vertices but need not be the
    // smallest: x values 0, 0, 0 and 4 give centre 1 and radius 3.
    const glm::vec3 centre(sum / static_cast<double>(m_mesh.vertices.size()));
    float radius = 0.0f;
    for (const CXFileVertex& vertex : m_mesh.vertices)
        radius = std::max(radius, glm::distance(centre, GetPosition(vertex)));
    m_sphereCentre = glm::vec4(centre, 1.0f);
    m_sphereRadius = radius;
    return 0;
}

float CMeshType::Intersect(const glm::vec3& origin, const glm::vec3& direction, void*, bool) const
{
    float nearest = -1.0f;
    const std::vector<std::uint32_t>& indices = m_mesh.indices;
    // The vertices are used untransformed, so the ray must be in model space. Comparing corner + 2
    // skips an incomplete last triangle and copes with an empty list.
    for (std::size_t corner = 0; corner + 2 < indices.size(); corner += 3)
    {
        const float distance = IntersectTriangle(origin, direction, GetPosition(m_mesh.vertices[indices[corner]]),
                                                 GetPosition(m_mesh.vertices[indices[corner + 1]]),
                                                 GetPosition(m_mesh.vertices[indices[corner + 2]]));
        if (distance >= 0.0f && (nearest < 0.0f || distance < nearest))
            nearest = distance;
    }
    return nearest;
}

float CMeshType::GetHeightAt(float x, float z) const
{
    if (m_partCount == 0)
        return -1.0f;
    double best = kFarthestSquare;
    float height = -1.0f;
    for (const CXFileVertex& vertex : m_mesh.vertices)
    {
        const double dx = static_cast<double>(x) - vertex.position[0];
        const double dz = static_cast<double>(z) - vertex.position[2];
        const double distance = dx * dx + dz * dz;
        // Accepting equality is what lets the later of two equally near vertices win.
        if (best >= distance)
        {
            best = distance;
            height = vertex.position[1];
        }
    }
    return height;
}

bool CMeshType::IsInView(const CCamera* camera, const glm::mat4& world) const
{
    // No camera counts as in view. Otherwise the camera's own matrices are used, where Draw takes
    // those set on the device.
    return !camera || AreBoundsInView(GetBounds(), world, *camera->GetViewMatrix(), *camera->GetProjectionMatrix());
}

CModelBounds CMeshType::GetBounds() const
{
    return {glm::vec3(m_boxMin), glm::vec3(m_boxMax), glm::vec3(m_sphereCentre), m_sphereRadius};
}

C3dObject* CMeshType::CreateInstance(CGraphics& graphics)
{
    // The type keeps no pointer to the instance, while the instance points at both the type and
    // the texture handler, which must outlive it.
    return new CMeshObject(*this, graphics.GetTextureHandler());
}

CMeshObject::CMeshObject(CMeshType& type, CTextureHandler& textures)
    : C3dVisibleObject(&type), m_type(&type), m_textures(&textures)
{
}

CMeshObject::~CMeshObject()
{
    if (m_textureSlot >= 0)
        m_textures->ReleaseTexture(m_textureSlot);
}

// The new file is loaded before the old one goes, so that the same name
// keeps its texture.
void CMeshObject::SetTexture(const CString& fileName)
{
    m_textureName = fileName;
    const int previous = m_textureSlot;
    m_textureSlot = fileName.IsEmpty() ? -1 : m_textures->LoadTexture(fileName, true);
    m_textures->ReleaseTexture(previous);
}

const CMeshPart* CMeshObject::GetMeshParts() const
{
    // Refilled on each call, so that reloads, tint and texture changes show up. The returned
    // pointer holds only until the next call, which may move the array.
    m_parts.resize(m_type->GetPartCount());
    for (int index = 0; index < m_type->GetPartCount(); ++index)
    {
        const CMeshSubset& part = m_type->GetPart(index);
        const int texture = m_textureSlot >= 0 ? m_textureSlot : part.GetTexture(0);
        m_parts[index] = {texture, part.GetMaterialIndex(), GetTintColor()};
    }
    return m_parts.data();
}

float CMeshObject::GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool) const
{
    // Uses the radius about the model's origin, not the sphere round the vertices' mean.
    return GetSphereHitDistance(view, GetWorldMatrix(), ray, m_type->GetRadius());
}
