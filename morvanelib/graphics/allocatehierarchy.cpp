/*
 * Turns the parsed data of a model file into frames and mesh containers ready for drawing.
 * CreateMeshContainer copies the mesh and loads a texture for each material; for a mesh with bones
 * it then sorts the weights by vertex and decides between blending on the device and skinning in
 * software. That choice rests on the influence table, so the table has to be built first. The
 * texture slots belong to the container until DestroyMeshContainer gives them back.
 */
#include "morvanelib/graphics/allocatehierarchy.h"

#include <algorithm>
#include <set>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/meshsubset.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
int g_softwareSkinningLogs = 0;

void LogSoftwareSkinningOnce()
{
    if (g_softwareSkinningLogs > 0)
        return;
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "To many influences!! Using software skinning instead!\n";
    ++g_softwareSkinningLogs;
}
} // namespace

CAllocateHierarchy::CAllocateHierarchy(CShaderEffect* effect, CTextureHandler* textures, const CString& folder)
    : m_effect(effect), m_textures(textures), m_folder(folder)
{
}

CMeshFrame CAllocateHierarchy::CreateFrame(const CString& name) const
{
    CMeshFrame frame;
    frame.name = name;
    return frame;
}

std::unique_ptr<CMeshContainer> CAllocateHierarchy::CreateMeshContainer(const CXFileMeshContainer& data)
{
    auto container = std::make_unique<CMeshContainer>();
    container->name = data.name;
    container->mesh = data.mesh;
    // One slot for each material, so a slot and its material share an index even when nothing is
    // loaded.
    container->textures.assign(container->mesh.materials.size(), -1);
    for (std::size_t material = 0; material < container->mesh.materials.size(); ++material)
        LoadMaterialTexture(*container, static_cast<int>(material));
    if (!data.bones.empty())
    {
        // SetInfluences takes its vertex count from this copy, so it has to be filled first.
        container->source = container->mesh.vertices;
        for (const CXFileSkinWeights& bone : data.bones)
        {
            container->boneNames.push_back(bone.frameName);
            container->boneOffsets.push_back(bone.offset);
        }
        SetInfluences(*container, data.bones);
        GenerateSkinnedMesh(*container);
    }
    return container;
}

// A material without a texture name stays untextured rather than taking
// the folder for its texture.
void CAllocateHierarchy::LoadMaterialTexture(CMeshContainer& container, int material)
{
    // A reference on purpose: the container's own name becomes the full path once the texture is
    // loaded, or empty when the file is missing.
    CString& name = container.mesh.materials[material].textureFile;
    if (name.IsEmpty())
        return;
    const CString path = m_folder + name;
    if (!m_textures || !GetSystemInterface()->FileExists(FindPathIgnoringCase(path)))
    {
        name = CString();
        return;
    }
    m_lastDiffuse = m_textures->LoadTexture(path, true);
    container.textures[material] = m_lastDiffuse;
    name = path;
    CTexture* texture = m_textures->GetTexture(m_lastDiffuse);
    // The text texture ends here, without a normal map. The test for a zero width keeps the size
    // of the first one that could be fetched.
    if (GetFileName(path) == "text.tga")
    {
        if (texture && m_textWidth == 0)
        {
            m_textWidth = texture->GetWidth();
            m_textHeight = texture->GetHeight();
        }
        return;
    }
    if (!m_effect || !m_effect->HasParameter("tex1"))
        return;
    // An empty name means there is no normal map to use, and the effect's textures stay as they
    // are.
    const CString normalMap = GetNormalMapName(path);
    if (normalMap.IsEmpty())
        return;
    m_lastNormal = m_textures->LoadTexture(normalMap, false);
    m_effect->SetTexture("tex1", m_textures->GetTexture(m_lastNormal));
    if (m_effect->HasParameter("tex0"))
        m_effect->SetTexture("tex0", texture);
}

void CAllocateHierarchy::DestroyMeshContainer(CMeshContainer& container) const
{
    if (!m_textures)
        return;
    for (int& slot : container.textures)
    {
        if (slot != -1)
            m_textures->ReleaseTexture(slot);
        // Clearing the slot makes a second call harmless, as it finds nothing left to release.
        slot = -1;
    }
}

void CAllocateHierarchy::SetInfluences(CMeshContainer& container, const std::vector<CXFileSkinWeights>& bones)
{
    // Turns the weights, listed by bone, into lists by vertex laid end to end. With two influences
    // on vertex 0, none on vertex 1 and one on vertex 2, influenceStart becomes 0, 2, 2, 3. Its
    // extra last entry lets the last vertex find its end like the others. Each vertex number in
    // the bones must be below the vertex count, and each bone needs a weight for every vertex it
    // lists.
    const std::size_t vertexCount = container.source.size();
    std::vector<std::vector<CVertexInfluence>> byVertex(vertexCount);
    for (std::size_t bone = 0; bone < bones.size(); ++bone)
    {
        for (std::size_t entry = 0; entry < bones[bone].vertices.size(); ++entry)
            byVertex[bones[bone].vertices[entry]].push_back({static_cast<int>(bone), bones[bone].weights[entry]});
    }
    container.influenceStart.assign(1, 0);
    for (const std::vector<CVertexInfluence>& influences : byVertex)
    {
        container.influences.insert(container.influences.end(), influences.begin(), influences.end());
        container.influenceStart.push_back(static_cast<std::uint32_t>(container.influences.size()));
    }
}

// The most bones moving the corners of one face decide whether the device
// could blend the mesh.
void CAllocateHierarchy::GenerateSkinnedMesh(CMeshContainer& container) const
{
    if (!container.IsSkinned())
        return;
    const std::vector<std::uint32_t>& indices = container.mesh.indices;
    container.maxFaceInfluences = 0;
    for (std::size_t corner = 0; corner + 2 < indices.size(); corner += 3)
    {
        // A set counts a bone shared by several corners once: corners moved by bones 0 and 1, 1
        // and 2, and 2 and 3 make four, which still fits, while a fifth bone sends the whole mesh
        // to software skinning.
        std::set<int> bones;
        for (std::size_t offset = 0; offset < 3; ++offset)
        {
            const std::uint32_t vertex = indices[corner + offset];
            for (std::uint32_t entry = container.influenceStart[vertex]; entry < container.influenceStart[vertex + 1];
                 ++entry)
                bones.insert(container.influences[entry].bone);
        }
        container.maxFaceInfluences = std::max(container.maxFaceInfluences, static_cast<int>(bones.size()));
    }
    container.softwareSkinning = container.maxFaceInfluences > kMostBlendedInfluences ||
                                 static_cast<int>(container.boneNames.size()) > CGraphicsDevice::kBlendPaletteSize;
    // Emptied before the choice, so that a mesh generated again for software keeps no old blended
    // vertices.
    container.blended.clear();
    if (container.softwareSkinning)
        LogSoftwareSkinningOnce();
    else
        MakeBlendedVertices(container);
}

// A vertex on no face may have more bones than a face; it is never drawn,
// so its first ones do.
void CAllocateHierarchy::MakeBlendedVertices(CMeshContainer& container)
{
    container.blended.resize(container.source.size());
    for (std::size_t vertex = 0; vertex < container.source.size(); ++vertex)
    {
        const CXFileVertex& source = container.source[vertex];
        CSkinnedVertex& blended = container.blended[vertex];
        blended = CSkinnedVertex{};
        std::copy_n(source.position, 3, blended.position);
        std::copy_n(source.normal, 3, blended.normal);
        blended.uv[0] = source.u;
        blended.uv[1] = source.v;
        const std::uint32_t first = container.influenceStart[vertex];
        // The cap keeps entry - first below four, the number of influences copied to one vertex.
        const std::uint32_t end = std::min(container.influenceStart[vertex + 1],
                                           first + static_cast<std::uint32_t>(kMostBlendedInfluences));
        for (std::uint32_t entry = first; entry < end; ++entry)
        {
            blended.blendIndices[entry - first] = static_cast<float>(container.influences[entry].bone);
            blended.blendWeights[entry - first] = container.influences[entry].weight;
        }
    }
}

CString CAllocateHierarchy::GetFileName(const CString& path)
{
    // A slash counts only when there is no backslash at all: "a/b\c.tga" gives "c.tga", but
    // "a\b/c.tga" gives "b/c.tga". With neither, separator stays negative, at -1, and the whole
    // path is kept.
    int separator = path.ReverseFind('\\', -1);
    if (separator < 0)
        separator = path.ReverseFind('/', -1);
    return path.Mid(separator + 1, path.GetLength());
}

int CAllocateHierarchy::GetSoftwareSkinningLogCount()
{
    return g_softwareSkinningLogs;
}
