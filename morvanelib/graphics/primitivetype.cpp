/*
 * Reads a primitive's texture, size and position from its tokens and makes a textured triangle
 * tied to the water effect. The type holds the texture by name from Load to Unload; each object
 * takes its own slots for that texture and the bump texture. The constructor hands both to the
 * effect, and the destructor takes them out again and releases the slots.
 */
#include "morvanelib/graphics/primitivetype.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/primitiverecords.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
const char* const kWaterEffectFile = "gfx/FX/water.fx";
// Its own name: the map binds other textures to its water effect.
const char* const kWaterEffect = "PrimitiveWater";
const char* const kBumpTexture = "gfx/oceanbump.tga";

float ValueOrZero(const CArray<float>& values, int index)
{
    return index < values.GetSize() ? values.GetAt(index) : 0.0f;
}

// A list shorter than the object needs is used with zeros for the rest.
void ReadFloatList(CTokenReader& reader, CArray<float>& values, int needed, const char* key)
{
    // Taken first, because reading the list may move the reader to a later line.
    const int line = reader.GetLineNumber();
    reader.ReadFloatVectorAppend(values);
    // A short list is reported, not refused: a position of 1 and 2 is logged as 2 values of 3, and
    // ValueOrZero then gives z = 0.
    if (values.GetSize() < needed)
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "primitiveType " << key << " of " << values.GetSize() << " values, " << needed << " needed, in file "
            << reader.GetFileName() << ", line " << line << ": the rest are 0\n";
}
} // namespace

void CPrimitiveType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordTextureFile:
        return reader.ReadString(m_textureFile);
    case kKeywordSize:
        return ReadFloatList(reader, m_size, 2, "size");
    case kKeywordPosition:
        return ReadFloatList(reader, m_position, 3, "position");
    default:
        ReadCommonField(reader, key);
    }
}

void CPrimitiveType::Load(CGraphics& graphics)
{
    graphics.GetTextureHandler().LoadTexture(m_textureFile, true);
}

void CPrimitiveType::Unload(CGraphics& graphics)
{
    // Load kept no slot, so the release goes by name, which must still be the one loaded.
    graphics.GetTextureHandler().ReleaseTextureByName(m_textureFile);
}

C3dObject* CPrimitiveType::CreateInstance(CGraphics& graphics)
{
    const glm::vec3 position{ValueOrZero(m_position, 0), ValueOrZero(m_position, 1), ValueOrZero(m_position, 2)};
    return new CPrimitiveObject(this, graphics, m_textureFile, position);
}

// The effect is the handler's, loaded once for every primitive; the bump
// texture is found in the data folders like any other.
CPrimitiveObject::CPrimitiveObject(C3dObjectType* type, CGraphics& graphics, const CString& textureFile,
                                   const glm::vec3& position)
    : C3dVisibleObject(type), m_graphics(graphics), m_textureFile(textureFile)
{
    CPrimitiveRequest triangle;
    // The upper left half of a rectangle 1.25 wide and 1 high round the origin, at depth
    // position.z; its texture coordinates run to 1 across and 0.75 down.
    triangle.points = {{-0.625f, 0.5f, position.z}, {0.625f, 0.5f, position.z}, {-0.625f, -0.5f, position.z}};
    triangle.textureCoordinates = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.75f}};
    triangle.firstTexture = textureFile;
    m_triangle = graphics.CreatePrimitive(triangle);
    m_effectHandle = graphics.GetEffectHandler().LoadEffect(CString(kWaterEffectFile), CString(kWaterEffect),
                                                            graphics.GetDevice());
    m_bumpSlot = graphics.GetTextureHandler().LoadTexture(CString(kBumpTexture), true);
    // Needs m_effectHandle from above. Without an effect the triangle and the bump slot remain,
    // and the destructor still releases the slots.
    CShaderEffect* effect = GetWaterEffect();
    if (!effect)
        return;
    CTextureHandler& textures = graphics.GetTextureHandler();
    if (effect->HasParameter("tex1"))
        effect->SetTexture("tex1", textures.GetTexture(m_bumpSlot));
    if (effect->HasParameter("tex0"))
        effect->SetTexture("tex0", textures.GetTexture(m_triangle->firstTexture));
}

CPrimitiveObject::~CPrimitiveObject()
{
    if (CShaderEffect* effect = GetWaterEffect())
    {
        // Cleared first, so the effect does not keep pointing at textures whose slots are given
        // back below.
        effect->SetTexture("tex0", nullptr);
        effect->SetTexture("tex1", nullptr);
    }
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    if (m_bumpSlot >= 0)
        textures.ReleaseTexture(m_bumpSlot);
    if (m_triangle->firstTexture >= 0)
        textures.ReleaseTexture(m_triangle->firstTexture);
}

CShaderEffect* CPrimitiveObject::GetWaterEffect() const
{
    // Asks the handler each time instead of keeping a pointer; the callers check the result for
    // null.
    return m_graphics.GetEffectHandler().GetEffect(m_effectHandle);
}
