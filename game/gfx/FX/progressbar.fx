// Progress bars: the part of the bar below CurrentState (in u) is filled,
// "tec0" with the first colour over the second, "ColorProgress" with the
// fill texture over the background texture.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState;
uniform vec4 vFirstColor;
uniform vec4 vSecondColor;
uniform sampler2D tex0;
uniform sampler2D tex1;
@technique tec0
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    outColor = texCoord.x < CurrentState ? vFirstColor : vSecondColor;
}
@technique ColorProgress
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    outColor = texCoord.x < CurrentState ? texture(tex0, texCoord) * vFirstColor : texture(tex1, texCoord);
}
