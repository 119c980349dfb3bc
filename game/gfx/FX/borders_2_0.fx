// Border lines over the water. Each unit square lies on one water pixel;
// its first coordinates pick the column of the pixel's shape code, one
// sixteenth of the width, of which the square spans the first 0.797. tex1
// gives the line's profile across it.
@common
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex1;
uniform sampler2D tex3;

// The edges of a pixel that carry a border (right, left, down, up) by its
// shape code: direction bits, 16 for a region border, or one of the codes
// where a province border turns into a region border.
vec4 BorderEdges(int code)
{
    if (code == 3 || code == 7)
        return vec4(1.0, 0.0, 1.0, 0.0);
    if (code == 11 || code == 12)
        return vec4(0.0, 1.0, 1.0, 0.0);
    if (code == 13 || code == 14)
        return vec4(1.0, 0.0, 0.0, 1.0);
    if (code == 15 || code == 19)
        return vec4(0.0, 1.0, 0.0, 1.0);
    return vec4(float(code & 1), float((code >> 1) & 1), float((code >> 2) & 1), float((code >> 3) & 1));
}
@technique WaterBorderShader
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 column;
flat out int shape;
void main()
{
    // Two floats, the map's x and y around the quad centre, over the sea.
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x, 0.4, inPosition.y, 1.0);
    column = inTexCoord0;
    shape = int(floor(inTexCoord0.x * 16.0 + 0.01));
}
@fragment
in vec2 column;
flat in int shape;
out vec4 outColor;
void main()
{
    vec2 local = vec2((column.x * 16.0 - float(shape)) / 0.796875, 1.0 - column.y);
    vec4 edges = BorderEdges(shape);
    vec4 distances = vec4(1.0 - local.x, local.x, 1.0 - local.y, local.y);
    float line = 0.0;
    for (int edge = 0; edge < 4; ++edge)
        line = max(line, edges[edge] * texture(tex1, vec2(0.5, 0.5 + distances[edge] * 0.25)).a);
    outColor = vec4(texture(tex1, vec2(0.5, 0.5)).rgb, line * 0.8);
}
