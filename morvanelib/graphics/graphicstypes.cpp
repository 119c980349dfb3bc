/*
 * Builds graphics types from token files, keeps them in five registries and makes objects from
 * them by name. ReadTypeFile starts a read; ReadField picks the registry for a group, and the
 * entries are built through Create and CreateObjectType. Objects are made by a registry lookup
 * followed by CreateInstance, and a dynamic cast turns down types of the wrong kind. Sprite and
 * object types are loaded and unloaded by phase, so they must be read before loading, and
 * DeleteTypes comes last because it frees them.
 */
#include "morvanelib/graphics/graphics.h"

#include <algorithm>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/animatedmeshtype.h"
#include "morvanelib/graphics/animatedtype.h"
#include "morvanelib/graphics/animationregistry.h"
#include "morvanelib/graphics/arrowtype.h"
#include "morvanelib/graphics/billboardtype.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/corneredtilespritetype.h"
#include "morvanelib/graphics/d3dxfont.h"
#include "morvanelib/graphics/flaretype.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/lighttype.h"
#include "morvanelib/graphics/maskedspritetype.h"
#include "morvanelib/graphics/meshtype.h"
#include "morvanelib/graphics/paneltype.h"
#include "morvanelib/graphics/particletype.h"
#include "morvanelib/graphics/piecharttype.h"
#include "morvanelib/graphics/primitivetype.h"
#include "morvanelib/graphics/progressbartype.h"
#include "morvanelib/graphics/resizeablespritetype.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/standinobjecttype.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/graphics/tilespritetype.h"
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

// The engine's keywords whose classes come later.
constexpr CStandInKeyword kStandInKeywords[] = {
    {kKeywordMapTextType, EStandInBase::k3d},
    {kKeywordAnimatedmaptext, EStandInBase::k3d},
};

// The loading screen is redrawn after every fiftieth part of the types, and
// at least after every type.
constexpr int kLoadingScreenSteps = 50;

// Takes the caller's line, so the log entry points at the call that failed and not at this
// function.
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
        return new CD3DXFont(this);
    case kKeywordBitmapfont:
        return new CBitmapFont(*this);
    case kKeywordProgressbartype:
        return new CProgressbarType();
    case kKeywordProgressbar3dType:
        return new CProgressbar3dType();
    case kKeywordTileSpriteType:
        return new CTileSpriteType();
    case kKeywordPieChartType:
        return new CPieChartType();
    case kKeywordArrowType:
        return new CArrowType();
    case kKeywordCorneredTileSpriteType:
        return new CCorneredTileSpriteType();
    case kKeywordResizeableSpriteType:
        return new CResizeableSpriteType();
    case kKeywordPanelType:
        return new CPanelType();
    case kKeywordPrimitiveType:
        return new CPrimitiveType();
    case kKeywordMaskedShieldType:
        return new CMaskedSpriteType();
    case kKeywordBillboardType:
        return new CBillboardType();
    case kKeywordAnimatedType:
        return new CAnimatedType();
    case kKeywordAnimatedMeshType:
        return new CAnimatedMeshType(GetAnimationRegistry());
    case kKeywordFlareType:
    case kKeywordGunSmoke:
        return new CFlareType();
    case kKeywordParticleType:
        return new CParticleType();
    default:
        break;
    }
    if (CObjectType* standIn = CreateStandInType(kStandInKeywords, key))
        return standIn;
    CFactory::Create(reader, key);
    return nullptr;
}

// Only a block can describe a type; for other values the result is null.
CPersistent* CGraphics::Create(CTokenReader& reader, int key)
{
    return IsBlockValue(reader) ? CreateObjectType(reader, key) : nullptr;
}

void CGraphics::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordFonts:
        return ReadTypeGroup(reader, m_fonts);
    case kKeywordSpriteTypes:
        return ReadTypeGroup(reader, m_spriteTypes);
    case kKeywordObjectTypes:
        return ReadTypeGroup(reader, m_objectTypes);
    case kKeywordLightTypes:
        return ReadTypeGroup(reader, m_lightTypes);
    case kKeywordBitmapfonts:
        return ReadTypeGroup(reader, m_bitmapFonts);
    default:
        CPersistent::ReadField(reader, key);
    }
}

// Passes this object as the factory, so the entries come back through Create. A value that is no
// block leaves the registry as it was.
void CGraphics::ReadTypeGroup(CTokenReader& reader, CHashTable<CObjectType, CObjectTypeName>& registry)
{
    if (IsBlockValue(reader))
        reader.ReadNewObjectTable(registry, *this);
}

// A CException from opening or from reading ends here, so callers see only true or false.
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

// A name present in both tables gives the entry of m_fonts; null means neither has it.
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

// An unknown name, a type that is not three-dimensional and a failed instance all end in the same
// log entry and null. On success the object joins the parent group.
C3dObject* CGraphics::CreateObjectOfType(const CString& typeName, C3dObjectGroup& parent)
{
    auto* type = dynamic_cast<C3dObjectType*>(FindObjectType(typeName));
    C3dObject* object = type ? type->CreateInstance(*this) : nullptr;
    if (!object)
    {
        LogUnknownType(__LINE__, typeName);
        return nullptr;
    }
    parent.AddObject(object);
    return object;
}

// Keeps the list node by object, so Remove2dObject can take the object out without a search. With
// overlay set the parent is not looked at.
void CGraphics::AddCreatedObject(C2dObject* object, C2dObject* parent, bool overlay)
{
    m_createdNodes[object] = m_createdObjects.AddTail(object);
    if (overlay)
        object->AttachToParent(&m_overlayRoot);
    else
        object->AttachToParent(parent ? parent : &m_mainRoot);
}

C2dObject* CGraphics::CreateScreenObject(const CString& typeName, C2dObject* parent, bool overlay,
                                         const CString& text)
{
    auto* type = dynamic_cast<C2dObjectType*>(FindSpriteType(typeName));
    C2dObject* object = type ? type->CreateInstance(*this, m_screenSize) : nullptr;
    if (!object)
    {
        LogUnknownType(__LINE__, typeName);
        return nullptr;
    }
    if (!text.IsEmpty())
        object->SetText(text);
    AddCreatedObject(object, overlay ? nullptr : parent, overlay);
    return object;
}

// A missing type is made on first use and put into the sprite registry, so later calls with that
// name find it.
C2dObject* CGraphics::CreateTextObject(const CString& typeName, const CString& text, const CString& font,
                                       const CString& format, const int values[6], C2dObject* parent)
{
    auto* type = dynamic_cast<C2dObjectType*>(FindSpriteType(typeName));
    if (!type)
    {
        type = new CTextSpriteType(typeName, kTextTypeValues[0], kTextTypeValues[1], kTextTypeValues[2],
                                   kTextTypeValues[3]);
        m_spriteTypes.Insert(type);
    }
    C2dObject* object = type->CreateInstance(*this, m_screenSize);
    auto* textObject = dynamic_cast<CTextSprite*>(object);
    // The object is neither attached nor recorded yet, so deleting it is all the clean-up a wrong
    // type needs.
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

// An object type that loaded registers its resources.
void CGraphics::LoadTypeForPhase(CObjectType& type, int phase)
{
    if (!type.LoadForPhase(*this, phase))
        return;
    // Only 3D types reach the material registration; sprite types are done after loading.
    if (auto* type3d = dynamic_cast<C3dObjectType*>(&type))
        type3d->RegisterResources(m_materials);
}

// Only sprite and object types take part, and of these only the ones whose own load phase equals
// the given one. UnloadTypes uses the same test, so a phase is undone by the same number.
void CGraphics::LoadTypes(int phase)
{
    const auto load = [&](CObjectType* type) {
        if (type->GetLoadPhase() == phase)
            LoadTypeForPhase(*type, phase);
    };
    m_spriteTypes.ForEach(load);
    m_objectTypes.ForEach(load);
}

void CGraphics::UnloadTypes(int phase)
{
    const auto unload = [&](CObjectType* type) {
        if (type->GetLoadPhase() == phase)
            type->UnloadForPhase(*this, phase);
    };
    m_spriteTypes.ForEach(unload);
    m_objectTypes.ForEach(unload);
}

// Scissor on and depth off while the types make their resources.
void CGraphics::LoadStartupTypes()
{
    // The viewport is put back at the end, because loading and the progress display may change it
    // in between.
    const CViewport scissor = m_device->GetStates().viewport;
    m_device->SetRenderState(kStateScissorTestEnable, 1);
    m_device->SetRenderState(kStateZEnable, 0);
    // With 250 types the step is 5, so the screen is redrawn after every fifth. With 30 the
    // division gives 0, and the lower bound of 1 keeps the remainder below from dividing by zero.
    const int step = std::max(1, (m_objectTypes.GetSize() + m_spriteTypes.GetSize()) / kLoadingScreenSteps);
    int done = 0;
    // The counter is captured by reference and runs on across both tables. Unlike LoadTypes, this
    // does not compare the load phase first.
    const auto load = [&](CObjectType* type) {
        LoadTypeForPhase(*type, kLoadPhaseStartup);
        if (++done % step == 0)
            ShowLoadingProgress();
    };
    m_objectTypes.ForEach(load);
    m_spriteTypes.ForEach(load);
    m_device->SetViewport(scissor);
    m_device->SetRenderState(kStateScissorTestEnable, 0);
    m_device->SetRenderState(kStateZEnable, 1);
}

// The tables hold plain pointers, so each is emptied right after its types are deleted; otherwise
// lookups would return freed types.
void CGraphics::DeleteTypes()
{
    for (CHashTable<CObjectType, CObjectTypeName>* table :
         {&m_fonts, &m_bitmapFonts, &m_spriteTypes, &m_lightTypes, &m_objectTypes})
    {
        table->ForEach([](CObjectType* type) { delete type; });
        table->RemoveAll();
    }
}
