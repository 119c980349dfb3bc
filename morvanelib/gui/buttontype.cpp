/*
 * Holds the shared description from which several kinds of button are built. The fields are read
 * through one key table, then Resolve completes them from the parent chain and works out the
 * orientation number. The Create methods copy the result into settings, so they depend on Resolve
 * having run. Standard and multi-sprite buttons share one checked path that can return null;
 * images, slider buttons and border pieces are returned without that check.
 */
#include "morvanelib/gui/buttontype.h"

#include "morvanelib/gui/borderbutton.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/multispritebutton.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/tooltipbutton.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

// Reading and describing both follow this table. The flags mark entries that need special
// treatment: the caption carries kKeyLocalised, while the two tooltip texts do not and are
// localised by their getters.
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
    // The table is tried first; only a key it does not know reaches the base class.
    if (!ReadKey<CButtonType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
}

void CButtonType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CButtonType>(description, kKeys);
}

bool CButtonType::InheritKeys(const CButtonType* from)
{
    // The single | is deliberate in effect: each key must be offered for inheritance, and || would
    // stop at the first true result. Only these three keys are inherited, so a tooltip box name or
    // a font has to be given on the type itself.
    return InheritKey(*this, from, &CButtonType::m_quadTextureSprite) |
           InheritKey(*this, from, &CButtonType::m_tooltipText) |
           InheritKey(*this, from, &CButtonType::m_delayedTooltipText);
}

void CButtonType::Resolve(const CGuiTypeTable& table)
{
    // The defaults wait for the parent chain, as filling them earlier would hide the ancestors'
    // texts. They are skipped when the chain does not resolve.
    if (ResolveParentChain(*this, table))
        ApplyTooltipDefaults(m_tooltipText, m_delayedTooltipText);
    // This runs whether or not the chain resolved, since the orientation comes from the type's own
    // field. The leading :: selects the free function and not a class member.
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}

CString CButtonType::GetTooltipText() const
{
    // The text is looked up on each call and the field keeps its key, so inheritance and
    // description go on working with keys.
    return Localise(m_tooltipText);
}

CString CButtonType::GetDelayedTooltipText() const
{
    return Localise(m_delayedTooltipText);
}

// The settings the standard and the tooltip button share.
template <class TSettings>
void CButtonType::FillSettings(TSettings& settings, C2dObject* parent) const
{
    // Works for any settings struct that has these member names; renaming one of them breaks each
    // caller of the template.
    settings.sprite = m_quadTextureSprite;
    // As the settings hold short coordinates, a position outside -32768 to 32767 does not survive
    // the cast.
    settings.position = {static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    settings.tooltip = m_tooltip;
    settings.tooltipText = GetTooltipText();
    settings.delayedTooltipText = GetDelayedTooltipText();
    settings.parent = parent;
}

template <class TWidget>
TWidget* CButtonType::CreateStandard(C2dObject* parent, int referenceWidth, int referenceHeight) const
{
    // TWidget must accept these settings in its constructor and offer GetGraphicalObject and
    // Release, which the check below relies on.
    CGuiButtonSettings settings;
    FillSettings(settings, parent);
    // The caption is passed on as stored, unlike the tooltip texts, which FillSettings gets
    // through the localising getters.
    settings.caption = m_buttonText;
    settings.fontName = m_buttonFont;
    // This is the number computed by Resolve, not the text that was read, so a type changed after
    // Resolve must be resolved again.
    settings.orientation = m_orientationNumber;
    settings.reference = {referenceWidth, referenceHeight};
    settings.size = m_size;
    settings.rotation = m_rotation;
    auto* button = new TWidget(this, GetGraphics(), GetGui(), settings);
    // A button without a graphical object would have nothing to show, so the fault is logged with
    // the type's name and the caller gets null.
    if (button->GetGraphicalObject())
        return button;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Button type " << GetName()
                                              << " gives neither a known sprite nor a caption and font\n";
    // Release comes first, while the widget is still whole; after the delete nothing may refer to
    // it.
    button->Release();
    delete button;
    return nullptr;
}

CGuiButton* CButtonType::CreateButton(C2dObject* parent, int referenceWidth, int referenceHeight) const
{
    // Differs from the multi-sprite version only in the widget class, so a change to
    // CreateStandard affects both.
    return CreateStandard<CGuiButton>(parent, referenceWidth, referenceHeight);
}

CMultiSpriteButton* CButtonType::CreateMultiSpriteButton(C2dObject* parent, int referenceWidth,
                                                         int referenceHeight) const
{
    return CreateStandard<CMultiSpriteButton>(parent, referenceWidth, referenceHeight);
}

CSpriteButton* CButtonType::CreateImage(C2dObject* parent) const
{
    const CPoint<short> position{static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    // An image takes the tooltip box name but none of the tooltip texts, caption, size or
    // rotation.
    return new CSpriteButton(this, GetGraphics(), GetGui(), m_quadTextureSprite, m_tooltip, position, parent);
}

CTooltipButton* CButtonType::CreateSliderButton(C2dObject* parent) const
{
    // The smaller settings struct leaves out caption, font, size and rotation, so those keys have
    // no effect on a slider button.
    CTooltipButtonSettings settings;
    FillSettings(settings, parent);
    return new CTooltipButton(this, GetGraphics(), GetGui(), settings);
}

CBorderButton* CButtonType::CreateBorderPiece(C2dObject* parent) const
{
    CTooltipButtonSettings settings;
    FillSettings(settings, parent);
    // The caller gets a widget even if its sprite could not be made; CButtonSprite then ignores
    // the drawing calls, and GetSpriteObject returns null.
    return new CBorderButton(this, GetGraphics(), GetGui(), settings);
}
