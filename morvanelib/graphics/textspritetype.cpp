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
    switch (key)
    {
    case kKeywordNoOfFrames:
        reader.ReadUnsigned(m_frameCount);
        return;
    case kKeywordTextureFile:
        reader.ReadString(m_textureFile);
        return;
    case kKeywordDefaultAnimationTime:
        reader.ReadFloat(m_defaultAnimationTime);
        return;
    case kKeywordEffectFile:
        reader.ReadString(m_effectFile);
        return;
    case kKeywordClicksound:
        reader.ReadString(m_clickSound);
        return;
    default:
        ReadCommonField(reader, key);
    }
}

void CTextSpriteType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    if (!m_effectFile.IsEmpty())
        m_effectHandle = graphics.GetEffectHandler().LoadEffect(m_effectFile, CString("ButtonEffect"),
                                                                graphics.GetDevice());
    if (IsNoRefCount() && !m_textureFile.IsEmpty())
        m_textureSlot = graphics.GetTextureHandler().LoadTexture(m_textureFile, true);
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
