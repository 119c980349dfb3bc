#pragma once

#include <glm/vec4.hpp>

#include "morvanelib/graphics/devicetypes.h"

class CShaderEffect;

glm::vec4 ToVector(const CColorValue& color);

// "LightDirection" (of length 1), "LightColor" (the diffuse colour) and
// "LightAmbient", each with 1 as fourth value.
void SetLightValues(CShaderEffect& effect, const CDeviceLight& light);
