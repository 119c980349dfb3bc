#pragma once

#include <memory>
#include <vector>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/boundsinview.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/xfilemesh.h"

class CMeshSubset;
class CTextureHandler;

// A static model read from a text .x file, one part per material of the
// file, drawn by the parts' effect when the type names one and by the
// fixed stages otherwise.
class CMeshType : public C3dObjectType
{
public:
    CMeshType();
    ~CMeshType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void RegisterResources(std::vector<CMeshMaterial*>& materials) override;
    C3dObject* CreateInstance(CGraphics& graphics) override;
    int ComputeBoundingBox() override;
    int ComputeBoundingSphere() override;
    // The nearest triangle the ray meets, -1 for none.
    float Intersect(const glm::vec3& origin, const glm::vec3& direction, void*, bool) const override;
    // The height of the vertex nearest to (x, z) across the ground; of
    // equally near ones the last; -1 without parts.
    float GetHeightAt(float x, float z) const override;
    bool IsInView(const CCamera* camera, const glm::mat4& world) const override;

    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    const CString& GetEffectName() const { return m_effect; }
    int GetPartCount() const { return m_partCount; }
    CMeshSubset& GetPart(int index) const { return *m_parts[index]; }
    // Of the vertices' distances from the model's origin.
    float GetRadius() const { return m_originRadius; }
    // Draws the triangles of the subset with the states and transforms set now.
    void DrawSubset(CGraphicsDevice& device, int subset) const;

private:
    bool LoadMesh(CGraphics& graphics);
    void MakeParts(CGraphics& graphics);
    void LoadTextureFiles(CGraphics& graphics);
    CModelBounds GetBounds() const;

    CString m_xFile;
    CString m_effectFile;
    CString m_effect;
    std::vector<CString> m_textureFiles;
    std::vector<int> m_loadedTextures;
    CXFileMesh m_mesh;
    float m_originRadius = 0.0f;
    std::unique_ptr<CVertexBuffer> m_vertices;
    std::unique_ptr<CIndexBuffer> m_indices;
    // Parts are kept across loads: the graphics object's materials point at
    // them. The first m_partCount belong to the mesh loaded now.
    std::vector<std::unique_ptr<CMeshSubset>> m_parts;
    int m_partCount = 0;
    int m_handedParts = 0;
    bool m_flag = false;
};

class CMeshObject : public C3dVisibleObject
{
public:
    CMeshObject(CMeshType& type, CTextureHandler& textures);
    ~CMeshObject() override;
    CMeshObject(const CMeshObject&) = delete;
    CMeshObject& operator=(const CMeshObject&) = delete;

    // Its parts are drawn with the file's texture from then on; an empty
    // name gives them back the type's.
    void SetTexture(const CString& fileName);
    const CString& GetTextureName() const { return m_textureName; }

    int GetMeshPartCount() const override { return m_type->GetPartCount(); }
    // The parts follow their type's loads.
    const CMeshPart* GetMeshParts() const override;
    // Hits its bounding sphere.
    float GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool orthographic) const override;

private:
    CMeshType* m_type;
    CTextureHandler* m_textures;
    CString m_textureName;
    // The texture of its own, -1 while it draws the type's.
    int m_textureSlot = -1;
    mutable std::vector<CMeshPart> m_parts;
};
