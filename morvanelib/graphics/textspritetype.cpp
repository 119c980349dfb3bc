#include "morvanelib/graphics/textspritetype.h"

#include <algorithm>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

CTextSpriteType::CTextSpriteType(const CString& name, int first, int second, int third, int fourth)
    : m_values{first, second, third, fourth}
{
    SetName(name);
}

CTextSpriteType::~CTextSpriteType()
{
    if (m_graphics)
        Unload(*m_graphics);
}

void CTextSpriteType::ReadField(CTokenReader& reader, int key)
{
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
    m_textureSlot = -1;
}

C2dObject* CTextSpriteType::CreateInstance(CGraphics&, std::pair<int, int> screenSize)
{
    auto* object = new CTextObject(screenSize);
    object->SetObjectType(this);
    return object;
}

void CTextObject::SetLayout(const CString& font, const CString& format, const int values[6])
{
    m_font = font;
    m_format = format;
    std::copy(values, values + 6, m_values);
}
