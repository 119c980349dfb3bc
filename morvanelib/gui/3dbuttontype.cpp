/*
 * Reads a mesh button's fields from tokens, completes them from its ancestors and builds the
 * button from them. One key table serves both ReadField and Describe, so a new key is added in a
 * single place. Resolve belongs between reading and building, because CreateWidget copies the
 * fields as they stand. The text fields hold keys until CreateWidget localises them.
 */
#include "morvanelib/gui/3dbuttontype.h"

#include "morvanelib/gui/3dbutton.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

const CGuiKey<C3dButtonType> C3dButtonType::kKeys[] = {
    {kKeywordButtonMesh, "buttonMesh", &C3dButtonType::m_buttonMesh},
    {kKeywordTextureFile, "textureFile", &C3dButtonType::m_textureFile},
    {kKeywordPosition, "position", &C3dButtonType::m_position},
    {kKeyword3dposition, "3dposition", &C3dButtonType::m_position3d},
    {kKeywordButtonText, "buttonText", &C3dButtonType::m_buttonText},
    {kKeywordButtonFont, "buttonFont", &C3dButtonType::m_buttonFont},
    {kKeywordTooltip, "tooltip", &C3dButtonType::m_tooltip},
    {kKeywordTooltipText, "tooltipText", &C3dButtonType::m_tooltipText},
    {kKeywordDelayedTooltipText, "delayedTooltipText", &C3dButtonType::m_delayedTooltipText},
    {kKeywordParent, "parent", &C3dButtonType::m_parent},
};

void C3dButtonType::ReadField(CTokenReader& reader, int key)
{
    // Keys outside this table go on to the base class, which reads the fields common to the GUI
    // types.
    if (!ReadKey<C3dButtonType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void C3dButtonType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<C3dButtonType>(description, kKeys);
}

bool C3dButtonType::InheritKeys(const C3dButtonType* from)
{
    // One negative coordinate is enough to meet this test: {-1, 40} does, {0, 0} does not.
    const auto negative = [](const CPoint<int>& point) { return point.x < 0 || point.y < 0; };
    // The single | makes each InheritKey call run; with || the first true result would skip the
    // keys after it.
    return InheritKey(*this, from, &C3dButtonType::m_buttonMesh) |
           InheritKey(*this, from, &C3dButtonType::m_tooltip) |
           InheritKey(*this, from, &C3dButtonType::m_tooltipText) |
           InheritKey(*this, from, &C3dButtonType::m_delayedTooltipText) |
           InheritKey(*this, from, &C3dButtonType::m_buttonText) |
           InheritKey(*this, from, &C3dButtonType::m_buttonFont) |
           InheritKey(*this, from, &C3dButtonType::m_position, negative);
}

void C3dButtonType::Resolve(const CGuiTypeTable& table)
{
    if (!ResolveParentChain(*this, table))
        return;
    ApplyTooltipDefaults(m_tooltipText, m_delayedTooltipText);
    // The default name comes after the parent chain, so a tooltip inherited from an ancestor is
    // kept.
    if (m_tooltip.IsEmpty())
        m_tooltip = CString("NOTOOLTIP");
}

C3dButton* C3dButtonType::CreateWidget(C3dObjectGroup* parent) const
{
    C3dButtonSettings settings;
    settings.meshType = m_buttonMesh;
    // The coordinates are narrowed to short and must lie within -32768 to 32767.
    settings.position = {static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    settings.tooltip = m_tooltip;
    settings.tooltipText = Localise(m_tooltipText);
    settings.delayedTooltipText = Localise(m_delayedTooltipText);
    settings.buttonText = Localise(m_buttonText);
    settings.fontName = m_buttonFont;
    settings.parent = parent;
    settings.position3d = {m_position3d[0], m_position3d[1], m_position3d[2]};
    settings.textureFile = m_textureFile;
    return new C3dButton(this, GetGraphics(), GetGui(), settings);
}
