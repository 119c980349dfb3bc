// Buttons: "Default" draws the picture, "Disabled" a grey of it.
@common
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform sampler2D BaseTexture;
@technique Default
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    outColor = texture(BaseTexture, texCoord);
    if (outColor.a < 0.03)
        discard;
}
@technique Disabled
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 texCoord;
void main()
{
    gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, 1.0);
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
out vec4 outColor;
void main()
{
    vec4 texel = texture(BaseTexture, texCoord);
    float grey = dot(texel.rgb, vec3(0.3, 0.59, 0.11));
    outColor = vec4(vec3(grey), texel.a);
    if (outColor.a < 0.03)
        discard;
}
