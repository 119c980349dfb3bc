// Unit arrows: a ribbon in the colour of the type's texture, filled up to
// CurrentProgress, narrowing into a head where the head coordinate rises
// from 0.5 to 1. The edge coordinate runs from 0 (left) to 0.5 (right).
@common
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentProgress;
uniform sampler2D tex0;
@technique tec0
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 along;
out vec2 across;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    along = inTexCoord0;
    across = inTexCoord1;
}
@fragment
in vec2 along;
in vec2 across;
out vec4 outColor;
void main()
{
    float fromMiddle = abs(across.y - 0.25) / 0.25;
    float halfWidth = across.x > 0.5 ? 2.0 * (1.0 - across.x) : 0.5;
    if (fromMiddle > halfWidth)
        discard;
    vec4 texel = texture(tex0, vec2(0.5, 0.5));
    float filled = along.x <= CurrentProgress ? 1.0 : 0.45;
    outColor = vec4(texel.rgb, texel.a * filled);
}
