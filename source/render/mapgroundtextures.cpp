/*
 * Loads the effects and textures that the map's ground, water and borders are drawn with, and
 * makes an offset texture for a terrain quad. Map textures are found through the mod and base
 * folders and kept as slot numbers of the texture handler, while effects are kept as pointers that
 * FindEffects must fetch again after a reload. An offset texture stores, per pixel, the terrain
 * tiles of the pixel and three neighbours in its four channels. EnsureQuadTexture takes it from a
 * cached file when that still fits, else it has the file written and then loads it.
 */
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovgraphics.h"
#include "source/config/directorysettings.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"
#include "source/render/beachmanager.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/render/rivermanager.h"

namespace
{
// The map folder's files come from these two folders: the mod's first.
struct CMapFolders
{
    CString first;
    CString second;
};

// Replace mode gives the mod's folder twice, so the base folder is not consulted; extend mode puts
// the mod first with the base behind it. In other modes both are the base folder, and without
// settings both are the relative folder "map".
CMapFolders GetMapFolders()
{
    const CDirectorySettings* settings = GetDirectorySettings();
    if (!settings)
        return {"map", "map"};
    const CString base = settings->GetGamePath(kFolderMap);
    const CString mod = settings->GetModPath(kFolderMap);
    switch (settings->GetModMode(kFolderMap))
    {
    case kModeReplace:
        return {mod, mod};
    case kModeExtend:
        return {mod, base};
    default:
        return {base, base};
    }
}

// File and effect name. The names are also spelled out in LoadMapEffects, FindEffects and
// ReloadEffects and must match there. The leading slash is expected by GetGfxFilePath.
const char* const kEffectFiles[][2] = {{"/FX/borders_2_0.fx", "Borders"},
                                       {"/FX/terrain_2_0.fx", "TerrainShader"},
                                       {"/FX/mapobject.fx", "MapObjectShader"},
                                       {"/FX/water.fx", "WaterShader"}};

// The techniques and parameters world creation takes a handle of, per
// effect.
const std::vector<CString> kBorderTechniques = {"WaterBorderShader"};
const std::vector<CString> kBorderParameters = {"WorldViewProjectionMatrix"};
// A handle sits at the same position as its name in these lists, so changing the order here moves
// the handles too.
const std::vector<CString> kTerrainTechniques = {
    "TerrainShader_Graphical", "TerrainShader_General", "TerrainShader_General_Low",
    "TerrainShader_Border",    "BeachShader_Graphical", "BeachShader_General",
    "BeachShader_General_Low", "PTIShader",             "TreeShader"};
const std::vector<CString> kTerrainParameters = {
    "tex0",          "tex1",          "tex2",          "tex3",           "WorldViewProjectionMatrix",
    "WorldMatrix",   "ViewMatrix",    "ProjectionMatrix", "LightDirection", "ColorMapHeight",
    "ColorMapWidth", "ColorMapTextureHeight", "ColorMapTextureWidth", "MapWidth", "MapHeight",
    "BorderWidth",   "BorderHeight"};
const std::vector<CString> kWaterTechniques = {"WaterShader_2_0", "WaterShader_1_1", "BrelWaterShader_2_0"};
const std::vector<CString> kWaterParameters = {
    "tex0",           "tex1",          "Time",           "WorldViewProjectionMatrix", "WorldMatrix",
    "CameraPosition", "LightPosition", "LightDirection", "MapWidth",                  "MapHeight",
    "BorderWidth",    "BorderHeight",  "ColorMapHeight", "ColorMapWidth",             "ColorMapTextureHeight",
    "ColorMapTextureWidth"};

// A handle is the name the effect knows, or empty where it lacks it.
CEffectHandles FindHandles(const CShaderEffect* effect, const std::vector<CString>& techniques,
                           const std::vector<CString>& parameters)
{
    // A missing name is stored as an empty string rather than left out, which keeps the positions
    // aligned with the lists. A null effect gives handles that are all empty.
    CEffectHandles handles;
    for (const CString& name : techniques)
        handles.techniques.push_back(effect && effect->HasTechnique(name) ? name : CString());
    for (const CString& name : parameters)
        handles.parameters.push_back(effect && effect->HasParameter(name) ? name : CString());
    return handles;
}

// Looked for first, so that a missing file is not searched for in every
// letter case.
bool ReadExistingImage(const CString& path, CTextureImage& image)
{
    // The error text is dropped: callers learn only that there is no usable image.
    CString error;
    return std::filesystem::exists(path.GetCharPtr()) && ReadTextureImageFile(path, image, error);
}
} // namespace

CString CProvinceManager::GetGfxFilePath(const CString& name)
{
    // With settings the leading slash is cut off, as the path is built from the folder; without
    // them it serves as the separator, so "/FX/water.fx" becomes "gfx/FX/water.fx".
    const CDirectorySettings* settings = GetDirectorySettings();
    return settings ? settings->GetFilePath(kFolderGfx, name.Mid(1, name.GetLength())) : CString("gfx") + name;
}

std::uint8_t CProvinceManager::GetTileValue(int tileIndex, int tileCount)
{
    // The byte is the tile's index times a whole-number step: with 16 tiles the step is 16 and
    // tile 3 gives 48, with 10 tiles it is 25 and tile 3 gives 75. A negative index counts as tile
    // 2, a tile count below 1 as 1, and the clamp keeps the result from wrapping round in the
    // byte.
    const int index = tileIndex < 0 ? 2 : tileIndex;
    return static_cast<std::uint8_t>(std::clamp(256 / std::max(tileCount, 1) * index, 0, 255));
}

CString CProvinceManager::GetLevelTextureName(const char* stem, int level)
{
    // The first level has no number and the next starts at 2: "borders" gives /terrain/borders.tga
    // for level 0 and /terrain/borders2.tga for level 1.
    return CString("/terrain/") + stem + (level == 0 ? CString() : CString::FromInt(level + 1)) + ".tga";
}

void CProvinceManager::LoadMapEffects()
{
    CEffectHandler& effects = m_graphics.GetEffectHandler();
    CGraphicsDevice* device = m_graphics.GetDevice();
    for (const auto& [file, name] : kEffectFiles)
    {
        const int index = effects.LoadEffect(GetGfxFilePath(file), name, device);
        // Wrapped in a CString so that the text is compared, not the pointers. The terrain and
        // water effects are later fetched by these indices, the borders effect by its name.
        if (CString(name) == "TerrainShader")
            m_terrainEffectId = index;
        else if (CString(name) == "WaterShader")
            m_waterEffectId = index;
    }
    FindEffects();
}

// Our effects take their parameters by name: what a handle was is the
// effect itself, which a reload replaces.
void CProvinceManager::FindEffects()
{
    CEffectHandler& effects = m_graphics.GetEffectHandler();
    // Pointers and handles are renewed together, since the handles say what this very effect
    // knows.
    m_terrainEffect = effects.GetEffect(m_terrainEffectId);
    m_bordersEffect = effects.FindEffect("Borders");
    m_waterEffect = effects.GetEffect(m_waterEffectId);
    m_bordersHandles = FindHandles(m_bordersEffect, kBorderTechniques, kBorderParameters);
    m_terrainHandles = FindHandles(m_terrainEffect, kTerrainTechniques, kTerrainParameters);
    m_waterHandles = FindHandles(m_waterEffect, kWaterTechniques, kWaterParameters);
}

// Textures are reloaded into the slots they already have, so the stored slot numbers stay as they
// are. The effects follow, and the pointers to them are refreshed near the end.
void CProvinceManager::ReloadEffects()
{
    CTextureHandler& textures = m_graphics.GetTextureHandler();
    CGraphicsDevice* device = m_graphics.GetDevice();
    for (int slot : m_terrainSheetTextures)
        textures.ReloadTexture(slot);
    for (int slot : m_borderTextures)
        textures.ReloadTexture(slot);
    for (int slot : {m_textures.testNoise, m_textures.noiseTest2, m_textures.colormap})
        textures.ReloadTexture(slot);
    // Taken again because the file may have come back with another size.
    std::tie(m_colormapWidth, m_colormapHeight) = textures.GetTextureSize(m_textures.colormap);
    for (int slot : {m_textures.base, m_textures.stripes, m_textures.colormapWater, m_textures.terrainAlpha,
                     m_textures.noise2d, m_textures.waterBlur, m_textures.water})
        textures.ReloadTexture(slot);
    CEffectHandler& effects = m_graphics.GetEffectHandler();
    effects.ReloadEffect("TerrainShader", device);
    effects.ReloadEffect("WaterShader", device);
    textures.ReloadTexture(m_textures.seaNormal);
    textures.ReloadTexture(m_textures.colormapPolitical);
    if (m_beachManager)
        m_beachManager->ReloadEffects();
    effects.ReloadEffect("Borders", device);
    // Must come after the terrain, water and borders reloads: a reload replaces the effect, so
    // pointers fetched earlier would be stale.
    FindEffects();
    if (m_riverManager)
        m_riverManager->ReloadEffect();
}

int CProvinceManager::LoadMapTexture(const CString& firstFolder, const CString& secondFolder, const CString& name)
{
    return m_graphics.GetTextureHandler().LoadTexture(ChooseModOrBasePath(firstFolder, secondFolder, name), true);
}

int CProvinceManager::LoadMapFolderTexture(const CString& name)
{
    // The folders are worked out from the settings on each call and are not stored.
    const CMapFolders folders = GetMapFolders();
    return LoadMapTexture(folders.first, folders.second, name);
}

// The sheets and border textures by camera height, and the textures of the
// water and its borders.
void CProvinceManager::LoadMapTextures()
{
    // The heights are the limits between levels, so there is one more texture than heights: two
    // heights load texturesheet.tga, texturesheet2.tga and texturesheet3.tga.
    const auto byLevel = [this](const char* stem, const CArray<int>& heights) {
        std::vector<int> slots;
        for (int level = 0; level <= heights.GetSize(); ++level)
            slots.push_back(LoadMapFolderTexture(GetLevelTextureName(stem, level)));
        return slots;
    };
    m_terrainSheetTextures = byLevel("texturesheet", m_map.GetTerrainSheetHeights());
    m_borderTextures = byLevel("borders", m_map.GetBorderHeights());
    m_textures.waterBorders = LoadMapFolderTexture("/terrain/water_borders.tga");
    m_textures.waterDiagBorders = LoadMapFolderTexture("/terrain/water_diag_borders.tga");
    m_textures.seaNormal = LoadMapFolderTexture("/terrain/sea_normal.dds");
    m_textures.mapOverlay = LoadMapFolderTexture("/terrain/map_overlay_tile.dds");
}

void CProvinceManager::LoadTerrainTextures()
{
    // Pairs the address of each member with its file, so that the loop can store the slot straight
    // into the member.
    for (auto [slot, name] : {std::pair<int*, const char*>{&m_textures.base, "/terrain/base.dds"},
                              {&m_textures.colormap, "/terrain/colormap.dds"},
                              {&m_textures.colormapPolitical, "/terrain/colormap_political.dds"},
                              {&m_textures.stripes, "/terrain/stripes.dds"},
                              {&m_textures.colormapWater, "/terrain/colormap_water.dds"},
                              {&m_textures.terrainAlpha, "/terrain/terrainalpha.tga"},
                              {&m_textures.noise2d, "/terrain/noise-2d.dds"},
                              {&m_textures.waterBlur, "/terrain/water_blur_20_pixels_tilable.dds"},
                              {&m_textures.water, "/terrain/water.dds"},
                              {&m_textures.testNoise, "/terrain/test_noise.dds"},
                              {&m_textures.noiseTest2, "/terrain/noise_test2.dds"}})
        *slot = LoadMapFolderTexture(name);
    std::tie(m_colormapWidth, m_colormapHeight) = m_graphics.GetTextureHandler().GetTextureSize(m_textures.colormap);

    // Maps a terrain colour to the position of the graphical terrain that lists it. A colour
    // nobody lists stays at 0, the first entry; one listed twice goes to the later entry, and one
    // outside the table is skipped.
    m_terrainColorToGraphical.assign(m_map.GetTerrainGraphicalCount(), 0);
    m_terrainGraphicalTextures.clear();
    int ordinal = 0;
    for (const std::unique_ptr<CTerrainGraphical>& entry : m_map.GetTerrainGraphicals())
    {
        const CArray<int>& colours = entry->GetColours();
        for (int index = 0; index < colours.GetSize(); ++index)
        {
            const int colour = colours.GetAt(index);
            if (colour >= 0 && colour < static_cast<int>(m_terrainColorToGraphical.size()))
                m_terrainColorToGraphical[colour] = ordinal;
        }
        // Keeps one element per graphical terrain, in the same order; no texture is loaded for
        // them here.
        m_terrainGraphicalTextures.push_back(-1);
        ++ordinal;
    }

    // Tree texture names come from a data file: one that would leave the map
    // folder is refused.
    m_treeTextures.clear();
    m_treeTextureIndex.clear();
    for (const CTree* tree : m_map.GetTrees())
    {
        // A refused texture still takes a place in the list, with -1 as its slot, so every tree
        // has an index.
        int slot = -1;
        if (IsPathInsideFolder(tree->GetTexture()))
            slot = LoadMapFolderTexture(CString("/") + tree->GetTexture());
        else
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "trees.txt: tree " << tree->GetName() << " names a texture outside the map folder\n";
        // The size before the push is the position the slot is about to get. When two trees share
        // a name, the name leads to the later one.
        m_treeTextureIndex[tree->GetName()] = static_cast<int>(m_treeTextures.size());
        m_treeTextures.push_back(slot);
    }
}

CString CProvinceManager::GetQuadTextureFolder() const
{
    // Built on the first folder, so with a mod in replace or extend mode the quad files are kept
    // in the mod's folder, apart from those of the base game.
    return GetMapFolders().first + kQuadTextureFolder;
}

// Adds a border of two pixels on all sides: a quad at x 128 and 64 wide gets a texture from x 126
// that is 68 wide. It starts from the quad's own rectangle, so a second call changes nothing.
void CProvinceManager::GrowQuadTextureRect(CTerrainQuad& quad)
{
    quad.texX = quad.x - 2;
    quad.texY = quad.y - 2;
    quad.texWidth = quad.width + 4;
    quad.texHeight = quad.height + 4;
}

void CProvinceManager::SpreadOffsetValue(std::uint8_t* buffer, int x, int y, int width, int height,
                                         std::uint8_t value, int channel)
{
    // Visits the eight texels around the given one, leaving out row 0, column 0 and whatever lies
    // past the far edges.
    for (int row = y - 1; row <= y + 1; ++row)
    {
        for (int column = x - 1; column <= x + 1; ++column)
        {
            if ((row == y && column == x) || column < 1 || column >= width || row < 1 || row >= height)
                continue;
            std::uint8_t& byte = buffer[(static_cast<std::size_t>(row) * width + column) * 4 + channel];
            // 0xFF marks a byte nothing has been written to. A byte that already has another value
            // keeps it, so among spreading neighbours the first one wins.
            if (byte == 0xFF)
                byte = value;
        }
    }
}

// The cached file is read once: the image that passed the size check is
// the one the device gets.
void CProvinceManager::EnsureQuadTexture(int quadIndex, const CString& folder,
                                         const std::function<std::vector<std::vector<CPoint<int>>>()>& makeLists)
{
    CTerrainQuad& quad = m_quads[quadIndex];
    // Has to come first: the size check below and the making of the texels both use the grown
    // rectangle.
    GrowQuadTextureRect(quad);
    const CString path = folder + "quad_texture_" + CString::FromInt(quadIndex) + ".dds";
    CTextureImage image;
    // The tests run from left to right, so stale caches are not even read, and the image's size is
    // looked at only once it has been read.
    const bool cached = !m_map.AreCachesStale() && ReadExistingImage(path, image) &&
                        image.GetWidth() == quad.texWidth && image.GetHeight() == quad.texHeight;
    // A file of another size was made for another map: it is made again.
    if (!cached)
    {
        // The pixel lists are asked for only here, so a usable cached file spares building them.
        // LoadQuadTexture reads from GetQuadTextureFolder, so the folder passed in has to be that
        // one for the new file to be found.
        CreateTerrainOffsetTexture(path, quadIndex, makeLists());
        LoadQuadTexture(quadIndex);
    }
    else if (CGraphicsDevice* device = m_graphics.GetDevice())
    {
        quad.texture = device->CreateTexture(image);
    }
}

std::vector<std::uint8_t> CProvinceManager::ComputeOffsetTexels(
    const CTerrainQuad& quad, const std::vector<std::vector<CPoint<int>>>& lists) const
{
    const int width = quad.texWidth;
    const int height = quad.texHeight;
    // All bytes start as 0xFF, the mark SpreadOffsetValue looks for.
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4, 0xFF);
    const int tileCount = m_map.GetTerrainTextureCount();
    const int mapHeight = m_map.GetMapHeight();
    const auto entryAt = [this](int x, int y) { return m_map.GetTerrainByColourIndex(m_map.GetTerrainIndexAt(x, y)); };
    for (const std::vector<CPoint<int>>& list : lists)
    {
        for (const CPoint<int>& pixel : list)
        {
            const CTerrainGraphical* own = entryAt(pixel.x, pixel.y);
            // Water and pixels without a terrain write nothing. Their texels stay 0xFF unless a
            // land pixel beside them spreads into them.
            if (!own || (own->GetTerrain() && own->GetTerrain()->IsWater()))
                continue;
            const int ownTile = own->GetTextureIndex() < 0 ? 2 : own->GetTextureIndex();
            // The pixel's own tile stands in for a neighbour that is off the map, has no terrain
            // entry or has a negative tile index, so such an edge shows no change of tile.
            const auto tileOf = [&](bool exists, int x, int y) {
                const CTerrainGraphical* entry = exists ? entryAt(x, y) : nullptr;
                return entry && entry->GetTextureIndex() >= 0 ? entry->GetTextureIndex() : ownTile;
            };
            // Column 0 is not used as a neighbour: a pixel at x 1 takes its own tile for the left
            // side.
            const bool left = pixel.x - 1 > 0;
            const bool below = pixel.y + 1 < mapHeight;
            // The channels hold, in order, the pixel itself, the neighbour left and one row
            // further, the left one, and the one a row further. With 16 tiles, tile 3 here and
            // tile 5 on the left give 48, 48, 80, 48 if the other two are also tile 3.
            const int tiles[4] = {ownTile, tileOf(left && below, pixel.x - 1, pixel.y + 1),
                                  tileOf(left, pixel.x - 1, pixel.y), tileOf(below, pixel.x, pixel.y + 1)};
            // A listed pixel outside the texture's rectangle is written to the nearest edge texel,
            // which keeps the index inside the buffer.
            const int tx = std::clamp(pixel.x - quad.texX, 0, width - 1);
            const int ty = std::clamp(pixel.y - quad.texY, 0, height - 1);
            for (int channel = 0; channel < 4; ++channel)
            {
                const std::uint8_t value = GetTileValue(tiles[channel], tileCount);
                // Written whatever is there, so a pixel's own value replaces one spread from a
                // neighbour earlier. Spreading afterwards fills the border and the gaps left by
                // skipped pixels.
                texels[(static_cast<std::size_t>(ty) * width + tx) * 4 + channel] = value;
                SpreadOffsetValue(texels.data(), tx, ty, width, height, value, channel);
            }
        }
    }
    return texels;
}

// The texels go straight into the file: there is no device texture to lock
// on the way, so the creation and lock failures cannot happen.
void CProvinceManager::CreateTerrainOffsetTexture(const CString& path, int quadIndex,
                                                  const std::vector<std::vector<CPoint<int>>>& lists)
{
    m_graphics.ShowLoadingScreen("Creating texture for Quad " + CString::FromInt(quadIndex), false, false);
    const CTerrainQuad& quad = m_quads[quadIndex];
    const std::vector<std::uint8_t> texels = ComputeOffsetTexels(quad, lists);
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, writing the file fails and
    // is logged below.
    std::filesystem::create_directories(std::filesystem::path(path.GetCharPtr()).parent_path(), error);
    if (!WriteDdsFile(path, quad.texWidth, quad.texHeight, texels.data()))
        CLogStream("provincemanager", __LINE__, LOG_ERROR)
            << "CreateTerrainOffsetTexture: Failed to create texture for quad " << quadIndex << " with error "
            << "the file " << path << " cannot be written\n";
}

void CProvinceManager::LoadQuadTexture(int quadIndex)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    // The name must be put together exactly as in EnsureQuadTexture. Without a device or a
    // readable file the quad's texture is left as it was.
    const CString path = GetQuadTextureFolder() + "quad_texture_" + CString::FromInt(quadIndex) + ".dds";
    CTextureImage image;
    if (device && ReadExistingImage(path, image))
        m_quads[quadIndex].texture = device->CreateTexture(image);
}

void CProvinceManager::ReleaseQuadTextures()
{
    // Drops the textures but not the quads' rectangles or the files, so LoadQuadTexture can bring
    // them back.
    for (CTerrainQuad& quad : m_quads)
        quad.texture.reset();
}

CTexture* CProvinceManager::GetTexture(int slot) const
{
    return m_graphics.GetTextureHandler().GetTexture(slot);
}
