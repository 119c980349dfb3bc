// Squares that face the camera: WorldMatrix turns them to it. u is moved
// to the frame drawn by vXOffset, and vFlip -1 mirrors the square. The
// weather symbols ("Billboard") let their lower layer run down with vTime.
@common
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform float vXOffset;
uniform float vFlip;
uniform float vTime;
uniform sampler2D tex0;
vec4 Place(vec3 position)
{
    return ViewProjectionMatrix * WorldMatrix * vec4(position.x * vFlip, position.y, position.z, 1.0);
}
@technique standard
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 uv;
void main()
{
    gl_Position = Place(inPosition);
    uv = vec2(inTexCoord0.x + vXOffset, inTexCoord0.y);
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    outColor = texture(tex0, uv);
}
@technique selected
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 uv;
void main()
{
    gl_Position = Place(inPosition);
    uv = vec2(inTexCoord0.x + vXOffset, inTexCoord0.y);
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, uv);
    outColor = vec4(min(texel.rgb * 1.4 + 0.15, vec3(1.0)), texel.a);
}
@technique Billboard
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 uv;
void main()
{
    gl_Position = Place(inPosition);
    uv = vec2(inTexCoord0.x + vXOffset, inTexCoord0.y - fract(vTime * 0.5));
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    outColor = texture(tex0, uv);
}
