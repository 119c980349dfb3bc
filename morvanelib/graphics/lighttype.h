#pragma once

#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/objecttype.h"

// A light read from a ".gfx" file: its kind (key "light": "PointLight",
// "SpotLight" or "DirectionalLight"; a spot light when absent or unknown),
// colours, position, direction, range, fall-off, attenuation and cone
// angles; everything else 0.
class CLightType : public CObjectType
{
public:
    CLightType();

    void ReadField(CTokenReader& reader, int key) override;
    // A light holds nothing of the device.
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
    // A new light of the type, owned by the caller.
    CLight* CreateLight() const;

private:
    CDeviceLight m_record;
};

// The kind a "light" value names: point 1, directional 3, anything else a
// spot light (2).
ELightType GetLightKind(const CString& name);
