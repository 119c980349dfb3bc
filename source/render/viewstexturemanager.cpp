#include "source/render/viewstexturemanager.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/textureimage.h"
#include "source/render/provincegraphics.h"

namespace
{
constexpr int kTexels = CViewsTextureManager::kTextureWidth * CViewsTextureManager::kTextureHeight;

int TexelOf(int provinceId)
{
    const int column = provinceId % CViewsTextureManager::kTextureWidth;
    const int row = provinceId / CViewsTextureManager::kTextureWidth;
    return provinceId >= 0 && row < CViewsTextureManager::kTextureHeight
               ? row * CViewsTextureManager::kTextureWidth + column
               : -1;
}
} // namespace

CViewsTextureManager::CViewsTextureManager(CGraphics& graphics, CProvinceManager&)
    : m_graphics(graphics), m_texture1(kTexels, 0), m_texture2(kTexels, 0)
{
}

CViewsTextureManager::~CViewsTextureManager() = default;

void CViewsTextureManager::SetColors(const std::vector<CProvinceGraphics*>& provinces)
{
    for (std::size_t id = 0; id < provinces.size(); ++id)
    {
        const int texel = TexelOf(static_cast<int>(id));
        if (!provinces[id] || texel < 0)
            continue;
        m_texture1[texel] = provinces[id]->m_primaryColor;
        m_texture2[texel] = provinces[id]->m_secondaryColor;
    }
    m_changed = true;
}

std::uint32_t CViewsTextureManager::GetPrimaryTexel(int provinceId) const
{
    const int texel = TexelOf(provinceId);
    return texel < 0 ? 0 : m_texture1[texel];
}

std::uint32_t CViewsTextureManager::GetSecondaryTexel(int provinceId) const
{
    const int texel = TexelOf(provinceId);
    return texel < 0 ? 0 : m_texture2[texel];
}

CTexture* CViewsTextureManager::GetTexture1()
{
    UploadTextures();
    return m_deviceTexture1.get();
}

CTexture* CViewsTextureManager::GetTexture2()
{
    UploadTextures();
    return m_deviceTexture2.get();
}

// Packed ARGB texels become RGBA bytes, sampled without filtering.
void CViewsTextureManager::UploadTextures()
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!m_changed || !device)
        return;
    m_changed = false;
    const auto upload = [device](const std::vector<std::uint32_t>& texels) {
        CTextureImage image;
        CTextureLevel& level = image.levels.emplace_back();
        level.width = kTextureWidth;
        level.height = kTextureHeight;
        level.bytes.reserve(texels.size() * 4);
        for (std::uint32_t texel : texels)
        {
            const std::uint8_t bytes[] = {static_cast<std::uint8_t>(texel >> 16), static_cast<std::uint8_t>(texel >> 8),
                                          static_cast<std::uint8_t>(texel), static_cast<std::uint8_t>(texel >> 24)};
            level.bytes.insert(level.bytes.end(), bytes, bytes + 4);
        }
        return device->CreateTexture(image);
    };
    m_deviceTexture1 = upload(m_texture1);
    m_deviceTexture2 = upload(m_texture2);
}
