// The rivers: ribbons lying on the map at height 0.4, and the quads of
// their mouths. tex0 is the river body (or the mouth cells), tex1 the
// movement, which flows along texture coordinate 1 with "vTime"; the water
// colour map (tex3) tints them by the map position.
@common
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform float vTime;
uniform float MapWidth;
uniform float MapHeight;
uniform float ColorMapHeight;
uniform float ColorMapWidth;
uniform float ColorMapTextureHeight;
uniform float ColorMapTextureWidth;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex3;
@technique RiverShader
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 body;
out vec2 flow;
out vec2 mapPos;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    body = inTexCoord0;
    flow = vec2(inTexCoord1.x, inTexCoord1.y * 0.25 - vTime * 0.2);
    mapPos = (AbsoluteWorldMatrix * vec4(inPosition, 1.0)).xz;
}
@fragment
in vec2 body;
in vec2 flow;
in vec2 mapPos;
out vec4 outColor;
void main()
{
    vec4 river = texture(tex0, body);
    float movement = texture(tex1, flow).r;
    vec3 water = texture(tex3, mapPos / vec2(MapWidth, MapHeight)).rgb;
    vec3 colour = mix(river.rgb, water, 0.25) * (0.8 + 0.4 * movement);
    outColor = vec4(colour, river.a * 0.9);
}
