#pragma once

#include <memory>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/meshmaterial.h"

// A 3D mesh read from a text mesh file (xFile) with one texture; its
// objects are one part drawn by the type's material.
class CMeshType : public C3dObjectType
{
public:
    CMeshType();
    ~CMeshType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void RegisterResources(std::vector<CMeshMaterial*>& materials) override;
    C3dObject* CreateInstance(CGraphics& graphics) override;

    int GetTextureSlot() const { return m_textureSlot; }
    int GetMaterialIndex() const { return m_materialIndex; }
    float GetRadius() const { return m_radius; }
    // Draws the triangles with the states and transforms set now.
    void DrawTriangles(CGraphicsDevice& device) const;

private:
    class CMaterial;

    CString m_meshFile;
    CString m_textureFile;
    int m_textureSlot = -1;
    int m_materialIndex = -1;
    int m_vertexCount = 0;
    float m_radius = 0.0f;
    std::unique_ptr<CVertexBuffer> m_vertices;
    std::unique_ptr<CMaterial> m_material;
};

class CMeshObject : public C3dVisibleObject
{
public:
    CMeshObject(CMeshType& type, CTextureHandler& textures);
    ~CMeshObject() override;
    CMeshObject(const CMeshObject&) = delete;
    CMeshObject& operator=(const CMeshObject&) = delete;

    // Its part is drawn with the file's texture from then on; an empty name
    // gives it back the type's.
    void SetTexture(const CString& fileName);
    const CString& GetTextureName() const { return m_textureName; }

    int GetMeshPartCount() const override { return 1; }
    // The part follows its type's loads.
    const CMeshPart* GetMeshParts() const override;
    // Hits its bounding sphere.
    float GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool orthographic) const override;

private:
    CMeshType* m_type;
    CTextureHandler* m_textures;
    CString m_textureName;
    // The texture of its own, -1 while it draws the type's.
    int m_textureSlot = -1;
    mutable CMeshPart m_part;
};
