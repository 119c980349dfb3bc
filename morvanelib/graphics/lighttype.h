#pragma once

#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/objecttype.h"

// A light read from a ".gfx" file: its kind ("DirectionalLight",
// "PointLight", "SpotLight"), colours, direction, position and range.
class CLightType : public CObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    // A light holds nothing of the device.
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
    // A new light of the type, owned by the caller.
    CLight* CreateLight() const;

private:
    CDeviceLight m_record;
};
