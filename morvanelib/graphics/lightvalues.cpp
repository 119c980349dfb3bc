/*
 * Passes a device light to a shader effect as named vectors, normalising the direction on the way.
 */
#include "morvanelib/graphics/lightvalues.h"

#include <glm/geometric.hpp>

#include "morvanelib/graphics/shadereffect.h"

glm::vec4 ToVector(const CColorValue& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

void SetLightValues(CShaderEffect& effect, const CDeviceLight& light)
{
    const float length = glm::length(light.direction);
    // A zero direction stays zero instead of being divided by 0; (0, 0, 5) becomes (0, 0, 1).
    const glm::vec3 direction = length > 0.0f ? light.direction / length : light.direction;
    effect.SetVector("LightDirection", glm::vec4(direction, 1.0f));
    effect.SetVector("LightColor", glm::vec4(glm::vec3(ToVector(light.diffuse)), 1.0f));
    effect.SetVector("LightAmbient", glm::vec4(glm::vec3(ToVector(light.ambient)), 1.0f));
}
