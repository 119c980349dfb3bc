// Border lines over the water: tex1 the straight pieces, tex3 the diagonal.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex1;
uniform sampler2D tex3;
@technique WaterBorderShader
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 straight;
out vec2 diagonal;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    straight = inTexCoord0;
    diagonal = inTexCoord1;
}
@fragment
in vec2 straight;
in vec2 diagonal;
out vec4 outColor;
void main()
{
    outColor = max(texture(tex1, straight), texture(tex3, diagonal));
}
