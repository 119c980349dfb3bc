// Meshes lit by one directional light, with their texture.
@common
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection;
uniform sampler2D BaseTexture;
@technique Default
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec2 texCoord;
out float lit;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    vec3 normal = normalize(mat3(WorldMatrix) * inNormal);
    lit = 0.3 + 0.7 * max(dot(normal, -normalize(LightDirection.xyz)), 0.0);
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
in float lit;
out vec4 outColor;
void main()
{
    vec4 texel = texture(BaseTexture, texCoord);
    outColor = vec4(texel.rgb * lit, texel.a);
}
