/*
 * Reads the look of the arrows from keyed text and holds the texture slots and effect that Load
 * obtains for it. Load remembers the graphics object so that the destructor, which is handed none,
 * can still give the textures back; that object must therefore outlive a loaded type. Unload and
 * the destructor share one release path.
 */
#include "morvanelib/graphics/arrowtype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
constexpr const char* kEffectName = "ArrowEffect";
} // namespace

CArrowType::~CArrowType()
{
    ReleaseTextures();
}

void CArrowType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordHeight:
        reader.ReadFloat(m_height);
        return;
    case kKeywordTextureFile:
        reader.ReadString(m_textureFile);
        return;
    case kKeywordSize:
        reader.ReadFloat(m_size);
        return;
    case kKeywordColor:
        reader.ReadObject(&m_color);
        return;
    case kKeywordEndAt:
        reader.ReadFloat(m_endAt);
        return;
    case kKeywordEffect:
        reader.ReadString(m_effect);
        return;
    case kKeywordHeading:
        reader.ReadFloat(m_heading);
        return;
    case kKeywordType:
        reader.ReadInt(m_type);
        return;
    case kKeywordBodytexture:
        reader.ReadString(m_bodyTexture);
        return;
    case kKeywordColortwo:
        reader.ReadObject(&m_colorTwo);
        return;
    default:
        C3dObjectType::ReadField(reader, key);
    }
}

void CArrowType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    CTextureHandler& textures = graphics.GetTextureHandler();
    // A texture without a file name keeps its slot at -1, which ReleaseTextures skips.
    if (!m_textureFile.IsEmpty())
        m_textureSlot = textures.LoadTexture(m_textureFile, true);
    if (!m_bodyTexture.IsEmpty())
        m_bodySlot = textures.LoadTexture(m_bodyTexture, true);
    // Without an effect file the index and the effect pointer stay as they were, at first -1 and
    // null.
    if (m_effect.IsEmpty())
        return;
    m_effectIndex = graphics.GetEffectHandler().LoadEffect(m_effect, kEffectName, graphics.GetDevice());
    m_effectObject = graphics.GetEffectHandler().GetEffect(m_effectIndex);
}

void CArrowType::Unload(CGraphics&)
{
    ReleaseTextures();
}

void CArrowType::ReleaseTextures()
{
    // Null means Load never ran, so there is nothing to give back.
    if (!m_graphics)
        return;
    // The loop goes over pointers so that the members themselves are reset to -1, which makes a
    // second run release nothing.
    for (int* slot : {&m_bodySlot, &m_textureSlot})
    {
        if (*slot != -1)
            m_graphics->GetTextureHandler().ReleaseTexture(*slot);
        *slot = -1;
    }
}
