// The sea: one square a quad at height 0.3. WorldMatrix places the square
// on the map, so the water colour map (tex3; its alpha marks the water) is
// read at the map position. tex0 is the sea's normal map, or the noise of
// the simple water; "Time" runs from 0 down to -100.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 CameraPosition;
uniform vec4 LightPosition;
uniform vec4 LightDirection;
uniform float Time;
uniform float MapWidth;
uniform float MapHeight;
uniform float BorderWidth;
uniform float BorderHeight;
uniform float ColorMapHeight;
uniform float ColorMapWidth;
uniform float ColorMapTextureHeight;
uniform float ColorMapTextureWidth;
uniform float vAlpha;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex3;
uniform sampler2D tex4;
uniform sampler2D tex5;

vec4 WaterColour(vec2 mapPos)
{
    return texture(tex3, mapPos / vec2(MapWidth, MapHeight));
}
@technique WaterShader_2_0
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 tiling;
out vec2 mapPos;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    tiling = inTexCoord0;
    mapPos = (WorldMatrix * vec4(inPosition, 1.0)).xz;
}
@fragment
in vec2 tiling;
in vec2 mapPos;
out vec4 outColor;
void main()
{
    vec4 water = WaterColour(mapPos);
    vec3 normal = normalize(texture(tex0, tiling + vec2(Time * 0.01, 0.0)).xzy * 2.0 - 1.0);
    float light = 0.7 + 0.3 * max(dot(normal, LightDirection.xyz), 0.0);
    outColor = vec4(water.rgb * texture(tex4, tiling).rgb * 2.0 * light, water.a * vAlpha);
}
@technique WaterShader_1_1
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 tiling;
out vec2 mapPos;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    tiling = inTexCoord0;
    mapPos = (WorldMatrix * vec4(inPosition, 1.0)).xz;
}
@fragment
in vec2 tiling;
in vec2 mapPos;
out vec4 outColor;
void main()
{
    vec4 water = WaterColour(mapPos);
    float ripple = texture(tex0, tiling + vec2(0.0, Time * 0.02)).r;
    vec3 blur = texture(tex1, tiling * 0.5).rgb;
    outColor = vec4(water.rgb * (0.8 + 0.4 * ripple) * blur * 2.0, water.a * vAlpha);
}
@technique BrelWaterShader_2_0
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 tiling;
out vec2 mapPos;
out vec3 toCamera;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    tiling = inTexCoord0;
    mapPos = (WorldMatrix * vec4(inPosition, 1.0)).xz;
    toCamera = CameraPosition.xyz;
}
@fragment
in vec2 tiling;
in vec2 mapPos;
in vec3 toCamera;
out vec4 outColor;
void main()
{
    vec4 water = WaterColour(mapPos);
    vec3 first = texture(tex0, tiling + vec2(Time * 0.01, Time * 0.004)).xzy * 2.0 - 1.0;
    vec3 second = texture(tex0, tiling * 0.7 - vec2(Time * 0.006, 0.0)).xzy * 2.0 - 1.0;
    vec3 normal = normalize(first + second);
    vec3 halfway = normalize(LightDirection.xyz + normalize(toCamera));
    float shine = pow(max(dot(normal, halfway), 0.0), 24.0);
    float light = 0.75 + 0.25 * max(dot(normal, LightDirection.xyz), 0.0);
    vec3 colour = water.rgb * texture(tex4, tiling).rgb * 2.0 * light + vec3(shine * 0.5);
    outColor = vec4(colour, water.a * vAlpha);
}
