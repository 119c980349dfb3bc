/*
 * Reads a light's description from tokens into a device record and makes lights from it. The
 * constructor sets the defaults, ReadField overwrites the parts whose keys occur, and CreateLight
 * copies the record into a new light, so reading must be finished first.
 */
#include "morvanelib/graphics/lighttype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
void ReadColor(CTokenReader& reader, CColorValue& color)
{
    reader.ReadFloat4(color.red, color.green, color.blue, color.alpha);
}

void ReadVector(CTokenReader& reader, glm::vec3& vector)
{
    reader.ReadFloat3(vector.x, vector.y, vector.z);
}
} // namespace

// Names are compared whole; "SpotLight" itself is not tested and falls through to the last return.
ELightType GetLightKind(const CString& name)
{
    if (name == "PointLight")
        return ELightType::kPoint;
    if (name == "DirectionalLight")
        return ELightType::kDirectional;
    return ELightType::kSpot;
}

CLightType::CLightType()
{
    m_record.type = ELightType::kSpot;
    m_record.direction = glm::vec3(0.0f);
}

// A key that does not occur keeps its default, and one that occurs twice keeps the later value.
void CLightType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordLight: {
        CString kind;
        reader.ReadString(kind);
        m_record.type = GetLightKind(kind);
        return;
    }
    case kKeywordDiffuse:
        ReadColor(reader, m_record.diffuse);
        return;
    case kKeywordAmbient:
        ReadColor(reader, m_record.ambient);
        return;
    case kKeywordSpecular:
        ReadColor(reader, m_record.specular);
        return;
    case kKeywordDirection:
        ReadVector(reader, m_record.direction);
        return;
    case kKeywordPosition:
        ReadVector(reader, m_record.position);
        return;
    case kKeywordRange:
        reader.ReadFloat(m_record.range);
        return;
    case kKeywordFalloff:
        reader.ReadFloat(m_record.falloff);
        return;
    case kKeywordAttenuation:
        reader.ReadFloat3(m_record.attenuation0, m_record.attenuation1, m_record.attenuation2);
        return;
    case kKeywordTheta:
        reader.ReadFloat(m_record.theta);
        return;
    case kKeywordPhi:
        reader.ReadFloat(m_record.phi);
        return;
    default:
        CObjectType::ReadField(reader, key);
    }
}

CLight* CLightType::CreateLight() const
{
    auto* light = new CLight();
    // Assigns by value, so later changes to one light touch neither the type nor other lights made
    // from it.
    light->GetRecord() = m_record;
    return light;
}
