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

void CLightType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordType: {
        CString kind;
        reader.ReadString(kind);
        m_record.type = kind == "PointLight"  ? ELightType::kPoint
                        : kind == "SpotLight" ? ELightType::kSpot
                                              : ELightType::kDirectional;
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
    default:
        CObjectType::ReadField(reader, key);
    }
}

CLight* CLightType::CreateLight() const
{
    auto* light = new CLight();
    light->GetRecord() = m_record;
    return light;
}
