// The skeletal unit models: each vertex skinned by up to four bones of its
// part's palette (the palettes carry the model's place in the world), lit by
// the map light; the texture's alpha marks where the country's colour shows.
@common
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform mat4 Bones[48];
uniform vec4 LightDirection;
uniform vec4 PrimaryColor;
uniform sampler2D tex0;
@technique Standard
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
in vec4 inBlendIndices;
in vec4 inBlendWeights;
out vec2 uv;
out vec3 normal;
void main()
{
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        int index = int(inBlendIndices[k]);
        if (index < 48 && inBlendWeights[k] > 0.0)
        {
            skin += Bones[index] * inBlendWeights[k];
            total += inBlendWeights[k];
        }
    }
    if (total <= 0.0)
        skin = Bones[0];
    gl_Position = ViewProjectionMatrix * skin * vec4(inPosition, 1.0);
    normal = mat3(skin) * inNormal;
    uv = inTexCoord0;
}
@fragment
in vec2 uv;
in vec3 normal;
out vec4 outColor;
void main()
{
    vec3 light = length(LightDirection.xyz) > 0.0 ? normalize(LightDirection.xyz) : vec3(-0.3, -0.8, 0.5);
    float lit = 0.4 + 0.6 * max(dot(normalize(normal), -light), 0.0);
    vec4 texel = texture(tex0, uv);
    vec3 colour = mix(PrimaryColor.rgb, texel.rgb, texel.a);
    outColor = vec4(colour * lit, 1.0);
}
@technique Static
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec2 uv;
out vec3 normal;
void main()
{
    gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, 1.0);
    normal = mat3(WorldMatrix) * inNormal;
    uv = inTexCoord0;
}
@fragment
in vec2 uv;
in vec3 normal;
out vec4 outColor;
void main()
{
    vec3 light = length(LightDirection.xyz) > 0.0 ? normalize(LightDirection.xyz) : vec3(-0.3, -0.8, 0.5);
    float lit = 0.4 + 0.6 * max(dot(normalize(normal), -light), 0.0);
    vec4 texel = texture(tex0, uv);
    vec3 colour = mix(PrimaryColor.rgb, texel.rgb, texel.a);
    outColor = vec4(colour * lit, 1.0);
}
