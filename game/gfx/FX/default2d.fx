// Screen sprites drawn as they are in every state; the frame is moved in
// by vXOffset.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform vec4 Color;
uniform float vXOffset;
@technique up
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0 + vec2(vXOffset, 0.0);
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, texCoord) * Color;
    outColor = texel;
    if (outColor.a < 0.03)
        discard;
}
@technique over
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0 + vec2(vXOffset, 0.0);
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, texCoord) * Color;
    outColor = texel;
    if (outColor.a < 0.03)
        discard;
}
@technique down
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0 + vec2(vXOffset, 0.0);
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, texCoord) * Color;
    outColor = texel;
    if (outColor.a < 0.03)
        discard;
}
@technique disable
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0 + vec2(vXOffset, 0.0);
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, texCoord) * Color;
    outColor = texel;
    if (outColor.a < 0.03)
        discard;
}
