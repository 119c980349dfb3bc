// The shadow map. "RenderShadow" draws the casters, seen from the light,
// dark into a white target; "RenderShadowToScene" projects that target on
// what the camera sees and gives how much of the frame's colour to take
// away (the pass multiplies the frame by the inverse of this colour).
@common
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldViewMatrix;
uniform mat4 ViewToLightProjectionMatrix;
uniform float GroundHeight;
uniform sampler2D ShadowTexture;
@technique RenderShadow
@vertex
in vec3 inPosition;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
}
@fragment
out vec4 outColor;
void main()
{
    outColor = vec4(0.3, 0.3, 0.3, 1.0);
}
@technique RenderShadowToScene
@vertex
in vec3 inPosition;
out vec4 lightPosition;
void main()
{
    // The receivers are the map's ground: two floats, x and y around the
    // quad centre. They are placed exactly as the ground's own pass places
    // them, so that the depth test keeps them just where the ground is seen.
    vec4 position = vec4(inPosition.x, GroundHeight, inPosition.y, 1.0);
    gl_Position = WorldViewProjectionMatrix * position;
    lightPosition = ViewToLightProjectionMatrix * (WorldViewMatrix * position);
}
@fragment
in vec4 lightPosition;
out vec4 outColor;
void main()
{
    vec2 place = lightPosition.xy / lightPosition.w * 0.5 + 0.5;
    float light = texture(ShadowTexture, place).r;
    // Alpha 0 leaves the frame's alpha as it was.
    outColor = vec4(vec3((1.0 - light) * 0.5), 0.0);
}
