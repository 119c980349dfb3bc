// The surf along the coasts: tex0 the shore, tex1 its alpha (or outline),
// tex2 the alpha gradient; the waves roll in with "vTime".
@common
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform float vTime;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
@technique BeachShader
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 first;
out vec2 second;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    first = inTexCoord0;
    second = inTexCoord1;
}
@fragment
in vec2 first;
in vec2 second;
out vec4 outColor;
void main()
{
    float wave = fract(second.y - vTime * 0.25);
    vec4 shore = texture(tex0, first);
    float alpha = texture(tex1, second).a * texture(tex2, vec2(wave, 0.5)).a;
    outColor = vec4(shore.rgb, shore.a * alpha);
}
@technique BeachShaderColor
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 first;
out vec2 second;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    first = inTexCoord0;
    second = inTexCoord1;
}
@fragment
in vec2 first;
in vec2 second;
out vec4 outColor;
void main()
{
    outColor = vec4(0.85, 0.9, 1.0, texture(tex1, second).a * 0.8);
}
