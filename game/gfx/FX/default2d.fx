// Screen sprites: the sprite's texture as it is, its transparent pixels
// dropped.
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
