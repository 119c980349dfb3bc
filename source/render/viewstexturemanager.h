#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGraphics;
class CTexture;
class CProvinceGraphics;
class CProvinceManager;

// Stands in for the map-mode colour textures until they come: Texture1 and
// Texture2 keep each province's two colours, one texel per province id
// (column id mod 256, row id / 256).
class CViewsTextureManager
{
public:
    static constexpr int kTextureWidth = 256;
    static constexpr int kTextureHeight = 512;

    CViewsTextureManager(CGraphics& graphics, CProvinceManager& manager);
    ~CViewsTextureManager();

    // Ids beyond the textures are left out.
    void SetColors(const std::vector<CProvinceGraphics*>& provinces);
    // Finishes a deferred refill when its countdown ends; nothing is
    // deferred yet.
    void Tick() {}
    void RefreshTextures() {}

    std::uint32_t GetPrimaryTexel(int provinceId) const;
    std::uint32_t GetSecondaryTexel(int provinceId) const;
    // The colours as textures for the terrain effect, brought up to date
    // with the last SetColors; null without a device.
    CTexture* GetTexture1();
    CTexture* GetTexture2();

private:
    void UploadTextures();

    CGraphics& m_graphics;
    std::unique_ptr<CTexture> m_deviceTexture1;
    std::unique_ptr<CTexture> m_deviceTexture2;
    bool m_changed = true;
    std::vector<std::uint32_t> m_texture1;
    std::vector<std::uint32_t> m_texture2;
};
