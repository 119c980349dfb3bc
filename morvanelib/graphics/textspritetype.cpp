/*
 * Holds the effect and the optional background texture of a kind of text sprite, and creates those
 * sprites. Load works from the keys that ReadField took in, so reading comes first; CreateInstance
 * adds the default effect where none was loaded. The graphics object remembered on the way serves
 * GetEffect and the destructor, so it must outlive the type.
 */
#include "morvanelib/graphics/textspritetype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

CTextSpriteType::CTextSpriteType(const CString& name, int first, int second, int third, int fourth)
    : m_values{first, second, third, fourth}
{
    SetName(name);
}

CTextSpriteType::~CTextSpriteType()
{
    // Still null when neither Load nor UseDefaultEffect has run, and then no texture is held
    // either.
    if (m_graphics)
        Unload(*m_graphics);
}

void CTextSpriteType::ReadField(CTokenReader& reader, int key)
{
    // The sprite keys get the first try; a key they don't take goes to the common fields.
    if (!m_keys.Read(reader, key))
        ReadCommonField(reader, key);
}

void CTextSpriteType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    if (!m_keys.effectFile.IsEmpty())
        m_effectHandle = graphics.GetEffectHandler().LoadEffect(m_keys.effectFile, CString("ButtonEffect"),
                                                                graphics.GetDevice());
    if (IsNoRefCount() && !m_keys.textureFile.IsEmpty())
        m_textureSlot = graphics.GetTextureHandler().LoadTexture(m_keys.textureFile, true);
}

void CTextSpriteType::Unload(CGraphics& graphics)
{
    if (!IsNoRefCount() || m_textureSlot < 0)
        return;
    graphics.GetTextureHandler().ReleaseTexture(m_textureSlot);
    // Marks the slot as given back, so a second Unload, such as the destructor's, releases nothing
    // twice.
    m_textureSlot = -1;
}

CShaderEffect* CTextSpriteType::GetEffect() const
{
    return m_graphics ? m_graphics->GetEffectHandler().GetEffect(m_effectHandle) : nullptr;
}

void CTextSpriteType::UseDefaultEffect(CGraphics& graphics)
{
    m_graphics = &graphics;
    // Handle 0 means no effect yet, so an effect named by the file is kept.
    if (m_effectHandle == 0)
        m_effectHandle = graphics.GetEffectHandler().LoadEffect(CString("gfx\\FX\\buttonstate.fx"),
                                                                CString("ButtonEffect"), graphics.GetDevice());
}

C2dObject* CTextSpriteType::CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize)
{
    UseDefaultEffect(graphics);
    return new CTextSprite(*this, graphics, screenSize);
}
