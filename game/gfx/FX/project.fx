// Decals laid onto the map from above. Vertices are two floats, the map's
// x and z; TextureMatrix takes them to the picture, which shows only inside
// its square, at the decal's alpha.
@common
uniform mat4 TextureMatrix;
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float Alpha;
uniform sampler2D tex0;
@technique Projection
@vertex
in vec3 inPosition;
out vec2 uv;
void main()
{
    vec4 ground = vec4(inPosition.x, 0.0, inPosition.y, 1.0);
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * ground;
    uv = (TextureMatrix * ground).xy;
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        discard;
    vec4 texel = texture(tex0, uv);
    outColor = vec4(texel.rgb, texel.a * Alpha);
}
