/*
 * Holds the GLSL 3.30 sources of one program's two halves. vColor, vTexCoord0 and vTexCoord1 leave
 * the vertex shader and enter the fragment shader, so a change to their names or types has to be
 * made in both. Lighting, skinning and texture stages are chosen at run time through uniforms, so
 * switching one of them needs a uniform change and no other program.
 */
#include "morvanelib/graphics/openglfixedprogram.h"

// Skinning comes before uWorld, so the bones work in model space. A bone index outside 0 to 47
// adds nothing, and the weights are not rescaled, so they should add up to 1. uLightDirection
// points the way the light travels, hence the minus sign. The light sum is clamped before it meets
// the base colour: ambient 0.2 plus diffuse 1.0 at lit 0.5 gives 0.7, and a base of 0.5 ends as
// 0.35. Alpha stays that of the vertex.
const char* const kFixedVertexShader = R"(#version 330 core
in vec3 inPosition;
in vec3 inNormal;
in vec4 inColor;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
in vec4 inBlendIndices;
in vec4 inBlendWeights;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform bool uLighting;
uniform bool uHasDiffuse;
// Two-float positions lie on the ground: x and z.
uniform bool uGround;
uniform vec3 uLightDirection;
uniform vec4 uLightDiffuse;
uniform vec4 uLightAmbient;
uniform vec4 uMaterialDiffuse;
// Skinned vertices: the weighed sum of their bones' placings, as the CPU
// poses them.
uniform bool uSkinned;
uniform mat4 uBones[48];
out vec4 vColor;
out vec2 vTexCoord0;
out vec2 vTexCoord1;
void main()
{
    vec3 position = uGround ? vec3(inPosition.x, 0.0, inPosition.y) : inPosition;
    vec3 vertexNormal = inNormal;
    if (uSkinned)
    {
        mat4 skin = mat4(0.0);
        for (int k = 0; k < 4; ++k)
        {
            int index = int(inBlendIndices[k]);
            if (index >= 0 && index < 48)
                skin += uBones[index] * inBlendWeights[k];
        }
        position = (skin * vec4(position, 1.0)).xyz;
        vertexNormal = mat3(skin) * inNormal;
    }
    gl_Position = uProjection * uView * uWorld * vec4(position, 1.0);
    vec4 color = inColor;
    if (uLighting)
    {
        vec3 normal = normalize(mat3(uWorld) * vertexNormal);
        float lit = max(dot(normal, -normalize(uLightDirection)), 0.0);
        vec3 base = uHasDiffuse ? inColor.rgb : uMaterialDiffuse.rgb;
        color = vec4(clamp(uLightAmbient.rgb + uLightDiffuse.rgb * lit, 0.0, 1.0) * base, color.a);
    }
    vColor = color;
    vTexCoord0 = inTexCoord0;
    vTexCoord1 = inTexCoord1;
}
)";

// Each stage vector holds the operation in x and its two arguments in y and z. Colour operation 1
// ends the chain, so a disabled stage 0 lets the vertex colour through and stage 1 is not reached;
// alpha operation 1 only keeps the alpha so far. An absent texture reads as white, which leaves a
// product unchanged. Operation 5 doubles the product and caps it: 0.5 and 0.5 give 0.5, 0.75 and
// 0.75 give 1.0.
const char* const kFixedFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord0;
in vec2 vTexCoord1;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform bool uHasTexture0;
uniform bool uHasTexture1;
uniform ivec3 uColorStage[2];
uniform ivec3 uAlphaStage[2];
uniform vec4 uTextureFactor;
out vec4 outColor;
vec4 Argument(int argument, vec4 current, vec4 texel)
{
    if (argument == 0)
        return vColor;
    if (argument == 2)
        return texel;
    if (argument == 3)
        return uTextureFactor;
    return current;
}
vec4 Operate(int operation, vec4 first, vec4 second)
{
    if (operation == 3)
        return second;
    if (operation == 4)
        return first * second;
    if (operation == 5)
        return min(first * second * 2.0, 1.0);
    if (operation == 7)
        return min(first + second, 1.0);
    return first;
}
void main()
{
    vec4 texels[2];
    texels[0] = uHasTexture0 ? texture(uTexture0, vTexCoord0) : vec4(1.0);
    texels[1] = uHasTexture1 ? texture(uTexture1, vTexCoord1) : vec4(1.0);
    vec4 current = vColor;
    for (int stage = 0; stage < 2; ++stage)
    {
        if (uColorStage[stage].x == 1)
            break;
        vec4 texel = texels[stage];
        vec4 color = Operate(uColorStage[stage].x, Argument(uColorStage[stage].y, current, texel),
                             Argument(uColorStage[stage].z, current, texel));
        float alpha = current.a;
        if (uAlphaStage[stage].x != 1)
            alpha = Operate(uAlphaStage[stage].x, Argument(uAlphaStage[stage].y, current, texel),
                            Argument(uAlphaStage[stage].z, current, texel)).a;
        current = vec4(color.rgb, alpha);
    }
    outColor = current;
}
)";
