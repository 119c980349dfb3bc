#include "morvanelib/graphics/meshtype.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spherehit.h"
#include "morvanelib/graphics/textmesh.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr CVertexLayout kMeshLayout{sizeof(CTextMeshVertex), kVertexPosition | kVertexNormal | kVertexTexture1};

bool ReadMeshFile(const CString& fileName, CTextMesh& mesh, CString& error)
{
    CByteBuffer bytes;
    try
    {
        CDiscFile file(fileName, 0, false);
        file.ReadIntoBuffer(bytes);
    }
    catch (const CException&)
    {
        error = "cannot be opened";
        return false;
    }
    return ReadTextMesh(CString(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), mesh, error);
}
} // namespace

class CMeshType::CMaterial : public CMeshMaterial
{
public:
    explicit CMaterial(CMeshType& type) : m_type(&type) {}
    void Draw(CGraphicsDevice& device, CTextureHandler&, const glm::mat4&, C3dObject&) override
    {
        m_type->DrawTriangles(device);
    }

private:
    CMeshType* m_type;
};

CMeshType::CMeshType() : m_material(std::make_unique<CMaterial>(*this)) {}

CMeshType::~CMeshType() = default;

void CMeshType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordXFile:
        reader.ReadString(m_meshFile);
        return;
    case kKeywordTextureFile:
        reader.ReadString(m_textureFile);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CMeshType::Load(CGraphics& graphics)
{
    if (!m_textureFile.IsEmpty())
        m_textureSlot = graphics.GetTextureHandler().LoadTexture(m_textureFile, true);
    CTextMesh mesh;
    CString error;
    if (!ReadMeshFile(m_meshFile, mesh, error))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Mesh " << m_meshFile << ": " << error << "\n";
        return;
    }
    m_radius = mesh.radius;
    m_vertexCount = static_cast<int>(mesh.triangles.size());
    if (m_vertexCount > 0)
        m_vertices = graphics.GetDevice()->CreateVertexBuffer(
            mesh.triangles.data(), m_vertexCount * static_cast<int>(sizeof(CTextMeshVertex)));
}

void CMeshType::Unload(CGraphics& graphics)
{
    graphics.GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
    m_vertices.reset();
    m_vertexCount = 0;
}

void CMeshType::RegisterResources(std::vector<CMeshMaterial*>& materials)
{
    m_materialIndex = static_cast<int>(materials.size());
    materials.push_back(m_material.get());
}

void CMeshType::DrawTriangles(CGraphicsDevice& device) const
{
    if (m_vertices)
        device.DrawPrimitive(EPrimitiveType::kTriangleList, *m_vertices, kMeshLayout, 0, m_vertexCount / 3);
}

C3dObject* CMeshType::CreateInstance(CGraphics& graphics)
{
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
    const int texture = m_textureSlot >= 0 ? m_textureSlot : m_type->GetTextureSlot();
    m_part = {texture, m_type->GetMaterialIndex()};
    return &m_part;
}

float CMeshObject::GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool) const
{
    return GetSphereHitDistance(view, GetWorldMatrix(), ray, m_type->GetRadius());
}
