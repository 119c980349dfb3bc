// Border lines over the water. Each unit square lies on one water pixel;
// its first coordinates pick the column of the pixel's shape code, one
// sixteenth of the width, of which the square spans the first 0.797. tex1
// gives the line's profile across it. ViewportSize is the view's size in
// pixels in its first two values.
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
out vec2 local;
flat out int shape;
uniform vec4 ViewportSize;
// Map units a screen pixel spans at the point, the greater of the map's
// two directions; 0 without a view size.
float MapUnitsPerPixel(vec4 at)
{
    if (ViewportSize.x <= 0.0 || ViewportSize.y <= 0.0)
        return 0.0;
    vec4 across = WorldViewProjectionMatrix * vec4(inPosition.x + 1.0, 0.4, inPosition.y, 1.0);
    vec4 down = WorldViewProjectionMatrix * vec4(inPosition.x, 0.4, inPosition.y + 1.0, 1.0);
    vec2 centre = at.xy / at.w;
    float pixels = min(length((across.xy / across.w - centre) * ViewportSize.xy * 0.5),
                       length((down.xy / down.w - centre) * ViewportSize.xy * 0.5));
    return 1.0 / max(pixels, 0.125);
}
void main()
{
    // Two floats, the map's x and y around the quad centre, over the sea.
    shape = int(floor(inTexCoord0.x * 16.0 + 0.01));
    vec2 corner = vec2((inTexCoord0.x * 16.0 - float(shape)) / 0.796875, 1.0 - inTexCoord0.y);
    vec4 at = WorldViewProjectionMatrix * vec4(inPosition.x, 0.4, inPosition.y, 1.0);
    // From afar a square is smaller than a pixel and most pixels would miss
    // the line along its edge: the square grows by half a pixel each way, so
    // that every pixel the line crosses draws its share of it.
    vec2 grow = (corner * 2.0 - 1.0) * 0.5 * MapUnitsPerPixel(at);
    local = corner + grow;
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x + grow.x, 0.4, inPosition.y + grow.y, 1.0);
}
@fragment
in vec2 local;
flat in int shape;
out vec4 outColor;
// tex1's line across half a square, from its middle (0) outwards (1).
float Profile(float distance)
{
    return texture(tex1, vec2(0.5, 0.5 + distance * 0.25)).a;
}
void main()
{
    vec4 edges = BorderEdges(shape);
    // Inwards from each edge; a square draws its own half of the line.
    vec4 distances = vec4(1.0 - local.x, local.x, 1.0 - local.y, local.y);
    vec4 spans = vec4(fwidth(local.x), fwidth(local.x), fwidth(local.y), fwidth(local.y));
    float peak = Profile(0.0);
    // The half line's ink as a width at full strength.
    float ink = 0.0;
    for (int step = 0; step < 8; ++step)
        ink += Profile((float(step) + 0.5) / 8.0) / 8.0;
    ink /= max(peak, 0.001);
    float line = 0.0;
    for (int edge = 0; edge < 4; ++edge)
    {
        float distance = distances[edge];
        float span = spans[edge];
        float near = Profile(clamp(distance, 0.0, 1.0)) * step(0.0, distance) * step(distance, 1.0);
        // Seen from afar the pixel averages the line over its width, which
        // is kept at a pixel or more, so that the line stays in sight.
        float width = max(ink, span * 0.5);
        float covered = min(distance + span * 0.5, width) - max(distance - span * 0.5, 0.0);
        float far = peak * clamp(covered / span, 0.0, 1.0);
        line = max(line, edges[edge] * mix(near, far, smoothstep(0.5, 1.0, span)));
    }
    outColor = vec4(texture(tex1, vec2(0.5, 0.5)).rgb, line * 0.8);
}
