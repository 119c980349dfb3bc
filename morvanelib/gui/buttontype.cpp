#include "morvanelib/gui/buttontype.h"

#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<CButtonType> CButtonType::kKeys[] = {
    {kKeywordPosition, "position", &CButtonType::m_position},
    {kKeywordSize, "size", &CButtonType::m_size},
    {kKeywordOrientation, "orientation", &CButtonType::m_orientation},
    {kKeywordQuadTextureSprite, "quadTextureSprite", &CButtonType::m_quadTextureSprite},
    {kKeywordUpSprite, "upSprite", &CButtonType::m_upSprite},
    {kKeywordDownSprite, "downSprite", &CButtonType::m_downSprite},
    {kKeywordOverSprite, "overSprite", &CButtonType::m_overSprite},
    {kKeywordDissableSprite, "dissableSprite", &CButtonType::m_dissableSprite},
    {kKeywordButtonText, "buttonText", &CButtonType::m_buttonText, kKeyLocalised},
    {kKeywordButtonFont, "buttonFont", &CButtonType::m_buttonFont},
    {kKeywordOrigo, "origo", &CButtonType::m_buttonFont},
    {kKeywordFormat, "format", &CButtonType::m_format, kKeyAlignment},
    {kKeywordTooltip, "tooltip", &CButtonType::m_tooltip},
    {kKeywordTooltipText, "tooltipText", &CButtonType::m_tooltipText},
    {kKeywordDelayedTooltipText, "delayedTooltipText", &CButtonType::m_delayedTooltipText},
    {kKeywordParent, "parent", &CButtonType::m_parent},
    {kKeywordUpsound, "upsound", &CButtonType::m_upsound},
    {kKeywordDownsound, "downsound", &CButtonType::m_downsound},
    {kKeywordOversound, "oversound", &CButtonType::m_oversound},
    {kKeywordClicksound, "clicksound", &CButtonType::m_clicksound},
    {kKeywordShortcut, "shortcut", &CButtonType::m_shortcut},
    {kKeywordLuaClick, "luaClick", &CButtonType::m_luaClick},
    {kKeywordRotation, "rotation", &CButtonType::m_rotation},
};

void CButtonType::ReadField(CTokenReader& reader, int key)
{
    if (!ReadKey<CButtonType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CButtonType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CButtonType>(description, kKeys);
}

bool CButtonType::InheritKeys(const CButtonType* from)
{
    return InheritKey(*this, from, &CButtonType::m_quadTextureSprite) |
           InheritKey(*this, from, &CButtonType::m_tooltipText) |
           InheritKey(*this, from, &CButtonType::m_delayedTooltipText);
}

void CButtonType::Resolve(const CGuiTypeTable& table)
{
    if (ResolveParentChain(*this, table))
        ApplyTooltipDefaults(m_tooltipText, m_delayedTooltipText);
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}
