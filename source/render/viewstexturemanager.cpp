#include "source/render/viewstexturemanager.h"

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

CViewsTextureManager::CViewsTextureManager(CGraphics&, CProvinceManager&)
    : m_texture1(kTexels, 0), m_texture2(kTexels, 0)
{
}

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
