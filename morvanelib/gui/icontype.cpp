/*
 * Reads an icon's layout keys through one table that ties keywords to members, describes them from
 * the same table, and packs the values into the CIconSettings a CIcon is built from.
 */
#include "morvanelib/gui/icontype.h"

#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

// "spriteType" and "buttonMesh" fill the same member, so a type holds one picture name whichever
// key gave it.
const CGuiKey<CIconType> CIconType::kKeys[] = {
    {kKeywordSpriteType, "spriteType", &CIconType::m_spriteType},
    {kKeywordButtonMesh, "buttonMesh", &CIconType::m_spriteType},
    {kKeywordPosition, "position", &CIconType::m_position},
    {kKeyword3dposition, "3dposition", &CIconType::m_position3d},
    {kKeywordScale, "scale", &CIconType::m_scale},
    {kKeywordOrientation, "orientation", &CIconType::m_orientation, kKeyOrientationNumber},
    {kKeywordFrame, "frame", &CIconType::m_frame},
    {kKeywordRotation, "rotation", &CIconType::m_rotation},
};

// Of the two positions, the one read last decides.
void CIconType::ReadField(CTokenReader& reader, int key)
{
    // Keys outside the table go to the base class. Both positions keep their values and only the
    // flag changes: "position" followed by "3dposition" leaves m_3d true, and GetSettings then
    // ignores m_position.
    if (!ReadKey<CIconType>(reader, key, kKeys))
        CGuiType::ReadField(reader, key);
    else if (key == kKeywordPosition || key == kKeyword3dposition)
        m_3d = key == kKeyword3dposition;
}

void CIconType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CIconType>(description, kKeys);
    description.Key("3d", m_3d);
}

CIconSettings CIconType::GetSettings(C3dObjectGroup* scene, CGraphicalObject* parent, int referenceWidth,
                                     int referenceHeight) const
{
    CIconSettings settings;
    settings.spriteType = m_spriteType;
    settings.scene = scene;
    settings.twoDimensional = !m_3d;
    if (m_3d)
    {
        settings.x = m_position3d[0];
        settings.y = m_position3d[1];
        settings.z = m_position3d[2];
    }
    else
    {
        // z keeps its default of 0. The whole numbers become floats because both kinds share the
        // fields; CIcon::Place2d turns them back.
        settings.x = static_cast<float>(m_position.x);
        settings.y = static_cast<float>(m_position.y);
    }
    settings.parent = parent;
    settings.scale = m_scale;
    settings.orientation = m_orientation;
    // The area that CIcon::Place2d hands to the orientation to find the offset.
    settings.reference = {referenceWidth, referenceHeight};
    settings.rotation = m_rotation;
    return settings;
}
