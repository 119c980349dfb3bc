// Objects standing on the map, lit by the map light.
@common
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection;
uniform sampler2D tex0;
@technique MapObject
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec2 uv;
out float lit;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    lit = 0.35 + 0.65 * max(dot(normalize(mat3(WorldMatrix) * inNormal), -normalize(LightDirection.xyz)), 0.0);
    uv = inTexCoord0;
}
@fragment
in vec2 uv;
in float lit;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, uv);
    outColor = vec4(texel.rgb * lit, texel.a);
}
