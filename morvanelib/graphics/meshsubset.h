#pragma once

#include <array>
#include <cstdint>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/meshmaterial.h"
#include "morvanelib/graphics/xfilemesh.h"

class CGraphics;
class CMeshType;
class CShaderEffect;

// The triangles of one material of a mesh type: the material's colours, up
// to four textures and, when the type names one, the effect drawing them.
class CMeshSubset : public CMeshMaterial
{
public:
    static constexpr int kTextureCount = 4;

    // Holds nothing until built; it keeps its address while its type lives,
    // since the graphics object's material array points at it.
    CMeshSubset(CGraphics& graphics, const CMeshType& type) : m_graphics(&graphics), m_type(&type) {}
    CMeshSubset(const CMeshSubset&) = delete;
    CMeshSubset& operator=(const CMeshSubset&) = delete;

    // Takes a new id and loads the material's texture, found as written or
    // beside the .x file (the directory, with its closing separator); with an
    // effect, also its normal map. The slots it held must be released.
    void Build(int subset, const CXFileMaterial& material, CShaderEffect* effect, int effectIndex,
               const CString& directory);

    void Draw(CGraphicsDevice& device, CTextureHandler& textures, const glm::mat4& world, C3dObject& object) override;
    void DrawGeometry(CGraphicsDevice& device) override;
    // Binds the textures of stages 1 to 3 (the 3D pass bound stage 0) and
    // draws the triangles.
    void DrawFixedFunction(CGraphicsDevice& device);

    void SetTexture(int index, int slot) { m_textures[index] = slot; }
    int GetTexture(int index) const { return m_textures[index]; }
    int GetEffectIndex() const { return m_effectIndex; }
    int GetId() const { return m_id; }
    const CXFileMaterial& GetMaterial() const { return m_material; }
    // Frees the slots it holds; run before it is dropped.
    void ReleaseTextures(CTextureHandler& textures);

    // Its place in the graphics object's material array, -1 until handed.
    int GetMaterialIndex() const { return m_materialIndex; }
    void SetMaterialIndex(int index) { m_materialIndex = index; }

private:
    void LoadMaterialTexture(CTextureHandler& textures, const CString& directory);
    void SetEffectValues(const CDeviceStates& states, const glm::mat4& world, std::uint32_t tint);

    int m_id = 0;
    CGraphics* m_graphics;
    const CMeshType* m_type;
    int m_subset = 0;
    CXFileMaterial m_material;
    CShaderEffect* m_effect = nullptr;
    int m_effectIndex = -1;
    std::array<int, kTextureCount> m_textures{-1, -1, -1, -1};
    int m_materialIndex = -1;
};

// The normal map beside a texture: "tank_color.dds" gives "tank_normal.dds";
// empty for names of fewer than nine characters.
CString GetNormalMapName(const CString& textureName);
