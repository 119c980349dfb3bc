// Country shields: the flag's cell of the atlas (FlagCoords: columns, rows,
// the cell's top left u and v; 1, 1, 0, 0 for a picture of its own) cut by
// the mask's alpha. "over" lightens, "down" darkens, "disable" greys.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 FlagCoords;
@technique tec0
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 flagCoord;
out vec2 maskCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    flagCoord = FlagCoords.zw + inTexCoord0 / FlagCoords.xy;
    maskCoord = inTexCoord1;
}
@fragment
in vec2 flagCoord;
in vec2 maskCoord;
out vec4 outColor;
void main()
{
    vec3 flag = texture(tex0, flagCoord).rgb;
    outColor = vec4(flag, texture(tex1, maskCoord).a);
    if (outColor.a < 0.03)
        discard;
}
@technique over
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 flagCoord;
out vec2 maskCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    flagCoord = FlagCoords.zw + inTexCoord0 / FlagCoords.xy;
    maskCoord = inTexCoord1;
}
@fragment
in vec2 flagCoord;
in vec2 maskCoord;
out vec4 outColor;
void main()
{
    vec3 flag = texture(tex0, flagCoord).rgb;
    outColor = vec4(min(flag * 1.25, vec3(1.0)), texture(tex1, maskCoord).a);
    if (outColor.a < 0.03)
        discard;
}
@technique down
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 flagCoord;
out vec2 maskCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    flagCoord = FlagCoords.zw + inTexCoord0 / FlagCoords.xy;
    maskCoord = inTexCoord1;
}
@fragment
in vec2 flagCoord;
in vec2 maskCoord;
out vec4 outColor;
void main()
{
    vec3 flag = texture(tex0, flagCoord).rgb;
    outColor = vec4(flag * 0.75, texture(tex1, maskCoord).a);
    if (outColor.a < 0.03)
        discard;
}
@technique disable
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 flagCoord;
out vec2 maskCoord;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    flagCoord = FlagCoords.zw + inTexCoord0 / FlagCoords.xy;
    maskCoord = inTexCoord1;
}
@fragment
in vec2 flagCoord;
in vec2 maskCoord;
out vec4 outColor;
void main()
{
    vec3 flag = texture(tex0, flagCoord).rgb;
    outColor = vec4(vec3(dot(flag, vec3(0.3, 0.59, 0.11))), texture(tex1, maskCoord).a);
    if (outColor.a < 0.03)
        discard;
}
