// Vertex-animated models lit by the map's light with a specular highlight;
// "spec_color" tints the parts its colour mask marks (red, green, blue
// select Color1, Color2, Color3).
@common
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection;
uniform vec4 LightColor;
uniform vec4 LightAmbient;
uniform vec4 CameraPosition;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 Color1;
uniform vec4 Color2;
uniform vec4 Color3;
@technique spec
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec2 texCoord;
out vec3 normal;
out vec3 toEye;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vec4 world = WorldMatrix * vec4(inPosition, 1.0);
    normal = mat3(WorldMatrix) * inNormal;
    toEye = CameraPosition.xyz - world.xyz;
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
in vec3 normal;
in vec3 toEye;
out vec4 outColor;
void main()
{
    vec3 n = normalize(normal);
    vec3 light = -normalize(LightDirection.xyz);
    float diffuse = max(dot(n, light), 0.0);
    float specular = pow(max(dot(reflect(-light, n), normalize(toEye)), 0.0), 16.0);
    vec4 texel = texture(tex0, texCoord);
    outColor = vec4(texel.rgb * (LightAmbient.rgb + LightColor.rgb * diffuse) + vec3(0.3 * specular), texel.a);
}
@technique spec_color
@vertex
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec2 texCoord;
out vec3 normal;
out vec3 toEye;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vec4 world = WorldMatrix * vec4(inPosition, 1.0);
    normal = mat3(WorldMatrix) * inNormal;
    toEye = CameraPosition.xyz - world.xyz;
    texCoord = inTexCoord0;
}
@fragment
in vec2 texCoord;
in vec3 normal;
in vec3 toEye;
out vec4 outColor;
void main()
{
    vec3 n = normalize(normal);
    vec3 light = -normalize(LightDirection.xyz);
    float diffuse = max(dot(n, light), 0.0);
    float specular = pow(max(dot(reflect(-light, n), normalize(toEye)), 0.0), 16.0);
    vec4 texel = texture(tex0, texCoord);
    vec4 mask = texture(tex1, texCoord);
    vec3 tint = mix(vec3(1.0), Color1.rgb, mask.r) * mix(vec3(1.0), Color2.rgb, mask.g) *
                mix(vec3(1.0), Color3.rgb, mask.b);
    outColor = vec4(texel.rgb * tint * (LightAmbient.rgb + LightColor.rgb * diffuse) + vec3(0.3 * specular),
                    texel.a);
}
