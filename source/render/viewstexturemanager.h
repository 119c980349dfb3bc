#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/graphics/lostdeviceinterface.h"

class CBorderManager;
class CGraphics;
class CGraphicsDevice;
class CTexture;
class CProvinceGraphics;
class CProvinceManager;

// The four textures through which the map's passes see per-province data:
// the map mode's two colours (one texel per province id), the border lookup
// (14 entries per id) and the fog of war stretched over the map. Each is
// filled on the CPU into a staging copy and uploaded when a pass asks for it.
class CViewsTextureManager : public CLostDeviceInterface
{
public:
    static constexpr int kRefillFrames = 5;
    // Province ids are 16-bit: a larger colour table is refused.
    static constexpr std::size_t kMostColorEntries = 65536;

    CViewsTextureManager(CGraphics& graphics, CProvinceManager& manager);
    ~CViewsTextureManager() override;
    CViewsTextureManager(const CViewsTextureManager&) = delete;
    CViewsTextureManager& operator=(const CViewsTextureManager&) = delete;

    void OnDeviceLost() override { OnLost(); }
    void OnDeviceReset() override { OnReset(); }
    void OnLost();
    void OnReset();

    void SetColors(const std::vector<CProvinceGraphics*>& provinces);
    // Counts down the refill a reset asked for; the fifth call refills.
    void TickRefill();
    void FillColorTextures();
    void FillFogOfWar();
    void RenderBorderLookup();

    // The staging copies, as the textures hold them.
    const std::vector<std::uint8_t>& GetPrimaryTexels() const { return m_primary.texels; }
    const std::vector<std::uint8_t>& GetSecondaryTexels() const { return m_secondary.texels; }
    const std::vector<std::uint8_t>& GetBorderLookupTexels() const { return m_borderLookup.texels; }
    const std::vector<std::uint8_t>& GetFogTexels() const { return m_fog.texels; }
    // The ARGB word of a province's colour texel; 0 outside the texture.
    std::uint32_t GetPrimaryTexel(int provinceId) const;
    std::uint32_t GetSecondaryTexel(int provinceId) const;
    bool IsRefillPending() const { return m_refillPending; }

    // Brought up to date with the staging copy; null without a device.
    CTexture* GetTexture1() { return Upload(m_primary); }
    CTexture* GetTexture2() { return Upload(m_secondary); }
    CTexture* GetBorderLookupTexture() { return Upload(m_borderLookup); }
    CTexture* GetFogTexture() { return Upload(m_fog); }

    // A staging copy as the device's RGBA texture: four bytes blue, green,
    // red, alpha a texel, or one byte read as R, R, R, 1.
    static std::unique_ptr<CTexture> CreateDeviceTexture(CGraphicsDevice& device, int width, int height,
                                                         int bytesPerTexel, const std::vector<std::uint8_t>& texels);

private:
    struct CStagedTexture
    {
        CStagedTexture(int textureWidth, int textureHeight, int textureBytesPerTexel)
            : width(textureWidth), height(textureHeight), bytesPerTexel(textureBytesPerTexel),
              texels(static_cast<std::size_t>(textureWidth) * textureHeight * textureBytesPerTexel, 0)
        {
        }

        int width;
        int height;
        int bytesPerTexel;
        std::vector<std::uint8_t> texels;
        std::unique_ptr<CTexture> texture;
        bool changed = true;
    };

    CTexture* Upload(CStagedTexture& staged);
    void FillColorTexture(CStagedTexture& staged, bool primary, int mapModeWord);
    void FillBorderEntries(int provinceId, const CProvinceGraphics& record);
    void WriteBorderEntry(int provinceId, int entry, std::uint32_t argb);
    void Refill();

    CGraphics& m_graphics;
    CProvinceManager& m_manager;
    CStagedTexture m_primary;
    CStagedTexture m_secondary;
    CStagedTexture m_borderLookup;
    CStagedTexture m_fog;
    std::vector<CProvinceGraphics*> m_colorTable;
    bool m_refillPending = false;
    int m_refillCountdown = 0;
    bool m_spillLogged = false;
    bool m_outsideLogged = false;
};
