// The map's ground. Terrain vertices carry their province id in their
// colour (red the low byte, green the high); tex2 and tex3 hold every
// province's two colours, one texel per id (column id mod 256, row id / 256).
// tex1 is the quad's offset texture: per map pixel the tile bytes of the
// pixel (blue), of (x-1, y+1) (green), (x-1, y) (red) and (x, y+1) (alpha);
// a byte of 255 is no tile. tex6 is the terrain sheet: its tiles side by
// side, each 28/256 of its width, the tile of byte b beginning at u = b/256.
@common
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldMatrix;
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform vec4 LightDirection;
uniform float ColorMapHeight;
uniform float ColorMapWidth;
uniform float ColorMapTextureHeight;
uniform float ColorMapTextureWidth;
uniform float MapWidth;
uniform float MapHeight;
uniform float BorderWidth;
uniform float BorderHeight;
uniform float TerrainIndexOffsetX;
uniform float TerrainIndexOffsetY;
uniform float TerrainIndexSizeX;
uniform float TerrainIndexSizeY;
uniform float vAlpha;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform sampler2D tex4;
uniform sampler2D tex5;
uniform sampler2D tex6;
uniform sampler2D tex7;
const float kTileWidth = 28.0 / 256.0;
const float kTileRepeat = 16.0;
// Keeps the filter of a tile's edge off its neighbour in the sheet.
const float kTileInset = 1.5 / 56.0;
const vec3 kSeaFloor = vec3(0.12, 0.2, 0.3);

float ProvinceId(vec4 colour)
{
    return floor(colour.r * 255.0 + 0.5) + floor(colour.g * 255.0 + 0.5) * 256.0;
}

vec4 ProvinceColour(sampler2D table, float id)
{
    return texture(table, vec2((mod(id, 256.0) + 0.5) / 256.0, (floor(id / 256.0) + 0.5) / 512.0));
}

// The second colour shows in the stripes where a province has one.
vec3 StripedColour(float id, vec2 mapPos)
{
    vec4 second = ProvinceColour(tex3, id);
    float stripe = texture(tex7, mapPos / 8.0).a * second.a;
    return mix(ProvinceColour(tex2, id).rgb, second.rgb, stripe);
}

vec4 OffsetTexel(vec2 pixel)
{
    vec2 texel = clamp(pixel - vec2(TerrainIndexOffsetX, TerrainIndexOffsetY), vec2(0.0),
                       vec2(TerrainIndexSizeX - 1.0, TerrainIndexSizeY - 1.0));
    return texelFetch(tex1, ivec2(texel), 0);
}

// The gradients of the tile coordinates come from the fragment shader: the
// wrap inside a tile must not pick the smallest mip level.
vec3 SheetTile(float tileByte, vec2 local, vec2 gradientX, vec2 gradientY)
{
    vec2 inside = clamp(fract(local), vec2(kTileInset), vec2(1.0 - kTileInset));
    vec2 uv = vec2(tileByte / 256.0 + inside.x * kTileWidth, inside.y);
    return textureGrad(tex6, uv, gradientX, gradientY).rgb;
}

// The four tiles around the point, weighted by where it lies between the
// pixel centres; no tile at all is the sea floor.
vec3 TerrainColour(vec2 mapPos, vec2 gradientX, vec2 gradientY)
{
    vec2 local = mapPos / kTileRepeat;
    vec2 point = mapPos - 0.5;
    vec2 cell = floor(point) + vec2(1.0, 0.0);
    vec2 f = fract(point);
    vec4 bytes = floor(OffsetTexel(cell) * 255.0 + 0.5);
    if (bytes.b >= 255.0)
        return kSeaFloor;
    vec4 tiles = mix(vec4(bytes.b), bytes, step(bytes, vec4(254.0)));
    if (all(equal(tiles, vec4(tiles.b))))
        return SheetTile(tiles.b, local, gradientX, gradientY);
    return SheetTile(tiles.r, local, gradientX, gradientY) * (1.0 - f.x) * (1.0 - f.y) +
           SheetTile(tiles.b, local, gradientX, gradientY) * f.x * (1.0 - f.y) +
           SheetTile(tiles.g, local, gradientX, gradientY) * (1.0 - f.x) * f.y +
           SheetTile(tiles.a, local, gradientX, gradientY) * f.x * f.y;
}

vec2 Gradient(vec2 mapGradient)
{
    return mapGradient / kTileRepeat * vec2(kTileWidth, 1.0);
}

// Province vertices are two floats, the map's x and y around the quad
// centre; the ground lies at the land's height.
vec3 GroundPosition(vec3 vertex)
{
    return vec3(vertex.x, 0.02, vertex.y);
}

// The edges of a pixel that carry a border (right, left, down, up) by the
// shape code of its corner cell: direction bits, 16 for a region border,
// or one of the codes where a province border turns into a region border.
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

// Shore strips lie over the ground they fringe.
vec3 ShorePosition(vec3 vertex)
{
    return vec3(vertex.x, 0.025, vertex.y);
}

vec2 ColourMapUv(vec2 mapPos)
{
    return mapPos / vec2(MapWidth, MapHeight);
}
@technique TerrainShader_Graphical
@vertex
in vec3 inPosition;
in vec4 inColor;
out vec2 mapPos;
void main()
{
    vec3 position = GroundPosition(inPosition);
    gl_Position = WorldViewProjectionMatrix * vec4(position, 1.0);
    mapPos = (AbsoluteWorldMatrix * vec4(position, 1.0)).xz;
}
@fragment
in vec2 mapPos;
out vec4 outColor;
void main()
{
    vec3 tint = texture(tex4, ColourMapUv(mapPos)).rgb * 2.0;
    outColor = vec4(TerrainColour(mapPos, Gradient(dFdx(mapPos)), Gradient(dFdy(mapPos))) * tint, 1.0);
}
@technique TerrainShader_General
@vertex
in vec3 inPosition;
in vec4 inColor;
out vec2 mapPos;
flat out float provinceId;
void main()
{
    vec3 position = GroundPosition(inPosition);
    gl_Position = WorldViewProjectionMatrix * vec4(position, 1.0);
    mapPos = (AbsoluteWorldMatrix * vec4(position, 1.0)).xz;
    provinceId = ProvinceId(inColor);
}
@fragment
in vec2 mapPos;
flat in float provinceId;
out vec4 outColor;
void main()
{
    vec3 terrain = TerrainColour(mapPos, Gradient(dFdx(mapPos)), Gradient(dFdy(mapPos)));
    float light = dot(terrain, vec3(0.3, 0.59, 0.11));
    vec3 province = StripedColour(provinceId, mapPos);
    vec3 tint = texture(tex4, ColourMapUv(mapPos)).rgb * 2.0;
    outColor = vec4(province * (0.55 + 0.6 * light) * tint * (0.9 + 0.2 * texture(tex5, mapPos / 64.0).r), 1.0);
}
@technique TerrainShader_General_Low
@vertex
in vec3 inPosition;
in vec4 inColor;
out vec2 mapPos;
flat out float provinceId;
void main()
{
    vec3 position = GroundPosition(inPosition);
    gl_Position = WorldViewProjectionMatrix * vec4(position, 1.0);
    mapPos = (AbsoluteWorldMatrix * vec4(position, 1.0)).xz;
    provinceId = ProvinceId(inColor);
}
@fragment
in vec2 mapPos;
flat in float provinceId;
out vec4 outColor;
void main()
{
    vec3 province = StripedColour(provinceId, mapPos);
    outColor = vec4(province * texture(tex5, mapPos / 32.0).rgb * 2.0, 1.0);
}
@technique TerrainShader_Border
@vertex
in vec3 inPosition;
in vec4 inColor;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 entry;
out vec2 local;
flat out int shape;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x, 0.03, inPosition.y, 1.0);
    entry = inTexCoord0;
    // Across the pixel from its left, and down from its upper edge.
    local = vec2(inTexCoord1.x, (0.23 - inTexCoord1.y) / 0.21);
    shape = int(floor(inColor.b * 255.0 / 8.0 + 0.5));
}
@fragment
in vec2 entry;
in vec2 local;
flat in int shape;
out vec4 outColor;
void main()
{
    // tex4 holds the pixel's entry of the border lookup: a neighbour's
    // (blue set, alpha when its controller differs) or a corner's (red the
    // country-border bits).
    vec4 lookup = texture(tex4, entry);
    bool country = lookup.b > 0.5 ? lookup.a > 0.1 : lookup.r > 0.01;
    float scale = country ? 0.12 : 0.25;
    vec4 edges = BorderEdges(shape);
    vec4 distances = vec4(1.0 - local.x, local.x, 1.0 - local.y, local.y);
    float line = 0.0;
    for (int edge = 0; edge < 4; ++edge)
        line = max(line, edges[edge] * texture(tex2, vec2(0.5, 0.5 + distances[edge] * scale)).a);
    float strength = country ? 1.0 : (shape >= 16 ? 0.8 : 0.55);
    vec3 colour = texture(tex2, vec2(0.5, 0.5)).rgb * (country ? 0.6 : 1.0);
    outColor = vec4(colour, line * strength);
}
@technique TreeShader
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 uv;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
    uv = inTexCoord0;
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    vec4 texel = texture(tex0, uv);
    // Cut out, so that a layer hides those below only where it has leaves.
    if (texel.a < 0.5)
        discard;
    outColor = vec4(texel.rgb, texel.a * vAlpha);
}
@technique PTIShader
@vertex
in vec3 inPosition;
void main()
{
    gl_Position = ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(inPosition, 1.0);
}
@fragment
out vec4 outColor;
void main()
{
    outColor = vec4(0.42, 0.38, 0.33, 1.0);
}
@technique BeachShader_Graphical
@vertex
in vec3 inPosition;
in vec4 inColor;
out vec2 mapPos;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(ShorePosition(inPosition), 1.0);
    mapPos = (AbsoluteWorldMatrix * vec4(ShorePosition(inPosition), 1.0)).xz;
}
@fragment
in vec2 mapPos;
out vec4 outColor;
void main()
{
    outColor = vec4(TerrainColour(mapPos, Gradient(dFdx(mapPos)), Gradient(dFdy(mapPos))) * texture(tex4, ColourMapUv(mapPos)).rgb * 2.0, 1.0);
}
@technique BeachShader_General
@vertex
in vec3 inPosition;
in vec4 inColor;
out vec2 mapPos;
flat out float provinceId;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(ShorePosition(inPosition), 1.0);
    mapPos = (AbsoluteWorldMatrix * vec4(ShorePosition(inPosition), 1.0)).xz;
    provinceId = ProvinceId(inColor);
}
@fragment
in vec2 mapPos;
flat in float provinceId;
out vec4 outColor;
void main()
{
    float light = dot(TerrainColour(mapPos, Gradient(dFdx(mapPos)), Gradient(dFdy(mapPos))), vec3(0.3, 0.59, 0.11));
    outColor = vec4(ProvinceColour(tex2, provinceId).rgb * (0.55 + 0.6 * light), 1.0);
}
@technique BeachShader_General_Low
@vertex
in vec3 inPosition;
in vec4 inColor;
flat out float provinceId;
void main()
{
    gl_Position = WorldViewProjectionMatrix * vec4(ShorePosition(inPosition), 1.0);
    provinceId = ProvinceId(inColor);
}
@fragment
flat in float provinceId;
out vec4 outColor;
void main()
{
    outColor = vec4(ProvinceColour(tex2, provinceId).rgb, 1.0);
}
