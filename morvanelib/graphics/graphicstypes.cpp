#include "morvanelib/graphics/graphics.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/lighttype.h"
#include "morvanelib/graphics/meshtype.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// The values a text sprite type made on first use takes.
constexpr int kTextTypeValues[4] = {0, 1, 120, 200};

// Keywords whose kinds are not drawn yet: their types keep name and group.
constexpr int kNamedOnlyKeywords[] = {
    kKeywordAnimatedMeshType, kKeywordParticleType, kKeywordFlareType,
    kKeywordResizeableSpriteType, kKeywordCorneredTileSpriteType, kKeywordArrowType, kKeywordPrimitiveType,
    kKeywordMapTextType, kKeywordPanelType, kKeywordAnimatedType, kKeywordAnimatedmaptext,
    kKeywordProgressbartype, kKeywordBitmapfont, kKeywordProgressbar3dType, kKeywordGunSmoke,
    kKeywordTileSpriteType, kKeywordPieChartType, kKeywordBillboardType,
};

void LogUnknownType(int line, const CString& name)
{
    CLogStream(__FILE__, line, LOG_MORVANE_ERROR) << "Unknown graphics object type: " << name << "\n";
}
} // namespace

CObjectType* CGraphics::CreateObjectType(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordSpriteType:
        return new CSpriteType();
    case kKeywordMeshType:
        return new CMeshType();
    case kKeywordTextSpriteType:
        return new CTextSpriteType();
    case kKeywordLightType:
        return new CLightType();
    case kKeywordFont:
        return new CFont();
    default:
        break;
    }
    for (int named : kNamedOnlyKeywords)
    {
        if (named == key)
            return new CNamedObjectType();
    }
    CFactory::Create(reader, key);
    return nullptr;
}

CPersistent* CGraphics::Create(CTokenReader& reader, int key)
{
    return CreateObjectType(reader, key);
}

void CGraphics::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordFonts:
        return ReadTypeBlock(reader, m_fonts);
    case kKeywordSpriteTypes:
        return ReadTypeBlock(reader, m_spriteTypes);
    case kKeywordObjectTypes:
        return ReadTypeBlock(reader, m_objectTypes);
    case kKeywordLightTypes:
        return ReadTypeBlock(reader, m_lightTypes);
    case kKeywordBitmapfonts:
        return ReadTypeBlock(reader, m_bitmapFonts);
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CGraphics::ReadTypeBlock(CTokenReader& reader, CHashTable<CObjectType, CObjectTypeName>& table)
{
    if (IsBlockValue(reader))
        reader.ReadNewObjectTable(table, *this);
}

bool CGraphics::ReadTypeFile(const CString& fileName)
{
    try
    {
        CTokenReader reader(new CTextLexer(fileName), CString("UNNAMED_SESSION"));
        Read(reader);
        return true;
    }
    catch (const CException&)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Could not open file: " << fileName << "\n";
        return false;
    }
}

CObjectType* CGraphics::GetFont(const CString& name) const
{
    CObjectType* font = m_fonts.Find(name);
    return font ? font : m_bitmapFonts.Find(name);
}

CObjectType* CGraphics::FindSpriteType(const CString& name) const
{
    return m_spriteTypes.Find(name);
}

CObjectType* CGraphics::FindObjectType(const CString& name) const
{
    return m_objectTypes.Find(name);
}

CObjectType* CGraphics::FindLightType(const CString& name) const
{
    return m_lightTypes.Find(name);
}

C3dObject* CGraphics::CreateObjectOfType(const CString& typeName, C3dObjectGroup& parent)
{
    CObjectType* type = FindObjectType(typeName);
    C3dObject* object = type ? type->CreateObject(*this) : nullptr;
    if (!object)
    {
        LogUnknownType(__LINE__, typeName);
        return nullptr;
    }
    parent.AddObject(object);
    return object;
}

void CGraphics::AddCreatedObject(C2dObject* object, C2dObject* parent, bool overlay)
{
    m_createdObjects.AddTail(object);
    if (overlay)
        object->AttachToParent(&m_overlayRoot);
    else
        object->AttachToParent(parent ? parent : &m_mainRoot);
}

C2dObject* CGraphics::CreateScreenObject(const CString& typeName, C2dObject* parent, bool overlay,
                                         const CString& text)
{
    CObjectType* type = FindSpriteType(typeName);
    C2dObject* object = type ? type->CreateInstance(*this, m_screenSize) : nullptr;
    if (!object)
    {
        LogUnknownType(__LINE__, typeName);
        return nullptr;
    }
    if (auto* textObject = dynamic_cast<C2dTextObject*>(object); textObject && !text.IsEmpty())
        textObject->SetText(text);
    AddCreatedObject(object, overlay ? nullptr : parent, overlay);
    return object;
}

C2dObject* CGraphics::CreateTextObject(const CString& typeName, const CString& text, const CString& font,
                                       const CString& format, const int values[6], C2dObject* parent)
{
    CObjectType* type = FindSpriteType(typeName);
    if (!type)
    {
        type = new CTextSpriteType(typeName, kTextTypeValues[0], kTextTypeValues[1], kTextTypeValues[2],
                                   kTextTypeValues[3]);
        m_spriteTypes.Insert(type);
    }
    C2dObject* object = type->CreateInstance(*this, m_screenSize);
    auto* textObject = dynamic_cast<CTextObject*>(object);
    if (!textObject)
    {
        delete object;
        LogUnknownType(__LINE__, typeName);
        return nullptr;
    }
    textObject->SetText(text);
    textObject->SetLayout(font, format, values);
    AddCreatedObject(object, parent, false);
    return object;
}

void CGraphics::LoadTypeGroup(int group)
{
    m_spriteTypes.ForEach([&](CObjectType* type) {
        if (type->GetLoadGroup() == group)
            type->Load(*this, group);
    });
    m_objectTypes.ForEach([&](CObjectType* type) {
        if (type->GetLoadGroup() == group && type->Load(*this, group))
            type->RegisterMaterials(m_materials);
    });
}

void CGraphics::UnloadTypeGroup(int group)
{
    const auto unload = [&](CObjectType* type) {
        if (type->GetLoadGroup() == group)
            type->Unload(*this, group);
    };
    m_spriteTypes.ForEach(unload);
    m_objectTypes.ForEach(unload);
}

// Scissor on and depth off while the types make their resources.
void CGraphics::LoadAlwaysLoadedTypes()
{
    const CViewport scissor = m_device->GetStates().viewport;
    m_device->SetRenderState(kStateScissorTestEnable, 1);
    m_device->SetRenderState(kStateZEnable, 0);
    m_objectTypes.ForEach([&](CObjectType* type) {
        if (type->Load(*this, kLoadGroupAlways))
            type->RegisterMaterials(m_materials);
    });
    m_spriteTypes.ForEach([&](CObjectType* type) { type->Load(*this, kLoadGroupAlways); });
    m_device->SetViewport(scissor);
    m_device->SetRenderState(kStateScissorTestEnable, 0);
    m_device->SetRenderState(kStateZEnable, 1);
}

void CGraphics::DeleteTypes()
{
    for (CHashTable<CObjectType, CObjectTypeName>* table :
         {&m_fonts, &m_bitmapFonts, &m_spriteTypes, &m_lightTypes, &m_objectTypes})
    {
        table->ForEach([](CObjectType* type) { delete type; });
        table->RemoveAll();
    }
}
