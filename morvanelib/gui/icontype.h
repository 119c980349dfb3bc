#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C3dObjectGroup;
class CGraphicalObject;
class CIcon;

// A picture: a sprite on the screen, or a mesh in 3D space. Of "position"
// and "3dposition" the one read last decides; an icon given neither is 2D.
class CIconType : public CGuiType
{
public:
    CIconType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CIconType"; }
    void Describe(CGuiTypeDescription& description) const override;

    bool Is3d() const { return m_3d; }
    // The sprite type, or the mesh of a 3D icon.
    const CString& GetSpriteType() const { return m_spriteType; }
    // The 2D position the layout gives, before its orientation places it.
    CPoint<int> GetPosition() const { return m_position; }
    // A 2D icon placed by orientation in the reference area, its layer the
    // type's frame; or a 3D icon in the scene.
    CIcon* CreateWidget(C3dObjectGroup* scene, CGraphicalObject* parent, int referenceWidth,
                        int referenceHeight) const;

private:
    static const CGuiKey<CIconType> kKeys[];

    CString m_spriteType;
    CPoint<int> m_position;
    float m_position3d[3] = {0.0f, 0.0f, 0.0f};
    bool m_3d = false;
    float m_scale = 1.0f;
    int m_orientation = 0;
    int m_frame = 1;
    float m_rotation = 0.0f;
};
