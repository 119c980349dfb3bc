/*
 * Packs a country database's flags into one atlas texture, or reuses the atlas saved on disc. Load
 * drives the work: it checks the cache, sets the grid, and on a rebuild gathers the pictures in
 * m_pending, which BuildAtlas walks alongside the country indices to fill the cells. The grid is
 * shared by the size check, the building and GetFlagCoords, so it must be set for the current
 * countries before coordinates are asked for. A picture that cannot be read costs only its own
 * cell, which stays white.
 */
#include "source/app/flagtexturemap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <stb/stb_image_write.h>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"

namespace
{
constexpr const char* kListFile = "flagfiles.txt";
constexpr const char* kAtlasFile = "flagfiles.tga";
constexpr std::uint8_t kWhite = 255;

bool IsPowerOfTwo(int value)
{
    // A power of two has a single bit set: 16 & 15 is 0, while 14 & 13 is 12. Zero is refused,
    // which ComputeGrid meets when there are no countries.
    return value > 0 && (value & (value - 1)) == 0;
}

int PowerOfTwoNotBelow(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

bool ReadPicture(const CString& path, CTextureImage& image)
{
    CString error;
    // Other formats and volume textures are refused because CopyIntoCell takes four bytes per
    // pixel from a flat picture.
    return ReadTextureImageFile(path, image, error) && image.format == ETextureFormat::kRGBA8 && !image.volume;
}

// Names are separated by blanks.
std::vector<CString> ReadNameList(const CString& path)
{
    std::ifstream file(path.GetCharPtr());
    std::vector<CString> names;
    std::string name;
    while (file >> name)
        names.emplace_back(name.c_str());
    return names;
}

bool WriteNameList(const CString& path, const std::vector<CString>& names)
{
    std::ofstream file(path.GetCharPtr(), std::ios::trunc);
    // Each name is followed by a blank, which ReadNameList splits on, so a name must not contain
    // one.
    for (const CString& name : names)
        file << name.GetCharPtr() << ' ';
    return static_cast<bool>(file);
}

// 0 when the file or its time cannot be read.
std::filesystem::file_time_type ModificationTime(const CString& path, bool& readable)
{
    // The error-code form reports a missing file through readable instead of throwing; the time
    // means nothing unless readable is true.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path.GetCharPtr(), error);
    readable = !error;
    return time;
}
} // namespace

CString CFlagPaths::GetPicturePath(const CString& name) const
{
    // Folder and name are joined as they are, so the folder must end in its own separator. A
    // picture the mod lacks falls back to the base folder.
    const CString modPath = modFolder + name;
    if (extend && std::filesystem::exists(modPath.GetCharPtr()))
        return modPath;
    return baseFolder + name;
}

std::vector<CString> GetExpectedFlagNames(const CCountryDataBase& countries)
{
    std::vector<CString> names;
    for (int index = 0; index < countries.GetCount(); ++index)
    {
        const CCountryTag tag = countries.GetTagOfIndex(index);
        // Tags that do not begin with a letter have no picture. The cast is needed because isalpha
        // is undefined for negative characters.
        if (std::isalpha(static_cast<unsigned char>(tag.GetLetters()[0])))
            names.push_back(tag.GetString() + CString(".tga"));
    }
    return names;
}

CFlagTextureMap::CFlagTextureMap(int cellWidth, int cellHeight) : m_cellWidth(cellWidth), m_cellHeight(cellHeight) {}

CFlagTextureMap::~CFlagTextureMap() = default;

CPoint<int> CFlagTextureMap::ComputeGrid(int countryCount)
{
    // The root is rounded down and both sides come out as powers of two. With 200 countries the
    // root 14 gives 16 by 16. With 256 it is 16 and fits exactly, and with 260 the columns double
    // to give 32 by 16.
    const int root = static_cast<int>(std::sqrt(static_cast<float>(countryCount)));
    if (!IsPowerOfTwo(root))
    {
        const int side = PowerOfTwoNotBelow(root);
        return {side, side};
    }
    const int columns = root * root >= countryCount ? root : PowerOfTwoNotBelow(root + 1);
    return {columns, root};
}

void CFlagTextureMap::SetGrid(int countryCount)
{
    m_grid = ComputeGrid(countryCount);
}

std::pair<float, float> CFlagTextureMap::GetFlagCoords(int countryIndex) const
{
    // On a 16 by 16 grid, index 18 has cell 17, so column 1 and row 1, giving (0.0625, 0.0625).
    const int cell = std::max(countryIndex, 1) - 1;
    const int column = cell % m_grid.x;
    const int row = cell / m_grid.x;
    // An index beyond the grid gets the corner of the first cell rather than coordinates outside
    // the texture.
    if (row >= m_grid.y)
        return {0.0f, 0.0f};
    return {static_cast<float>(column) / static_cast<float>(m_grid.x),
            static_cast<float>(row) / static_cast<float>(m_grid.y)};
}

void CFlagTextureMap::InsertFlag(int countryIndex, CTextureImage picture)
{
    // Finds the first entry with a greater index, which keeps the list sorted for BuildAtlas and
    // puts a repeated index after its equals.
    const auto place = std::upper_bound(m_pending.begin(), m_pending.end(), countryIndex,
                                        [](int index, const CPending& pending) { return index < pending.index; });
    m_pending.insert(place, CPending{countryIndex, std::move(picture)});
}

void CFlagTextureMap::Clear()
{
    m_texture.reset();
    m_pending.clear();
}

bool CFlagTextureMap::IsCacheStale(const CFlagPaths& paths, const std::vector<CString>& expected) const
{
    const CString listPath = paths.GetCachePath(kListFile);
    if (!std::filesystem::exists(listPath.GetCharPtr()) ||
        !std::filesystem::exists(paths.GetCachePath(kAtlasFile).GetCharPtr()))
        return true;
    bool readable = false;
    // The list's time stands for the age of the whole cache: a picture changed after it makes the
    // atlas stale.
    const auto listTime = ModificationTime(listPath, readable);
    if (!readable)
        return true;
    const std::vector<CString> listed = ReadNameList(listPath);
    // Catches a country that has gone, which the loop below would miss because it looks only for
    // expected names.
    if (listed.size() != expected.size())
        return true;
    const std::set<CString> known(listed.begin(), listed.end());
    for (const CString& name : expected)
    {
        if (!known.count(name))
            return true;
        const auto pictureTime = ModificationTime(paths.GetPicturePath(name), readable);
        // A picture that is missing from disc also makes the cache stale, so such a flag causes a
        // rebuild on each load.
        if (!readable || pictureTime > listTime)
            return true;
    }
    return false;
}

void CFlagTextureMap::Load(const CFlagPaths& paths, const CCountryDataBase& countries, CGraphicsDevice* device,
                           const std::function<void(bool rebuilding)>& progress)
{
    const std::vector<CString> expected = GetExpectedFlagNames(countries);
    CTextureImage atlasFile;
    bool rebuilding = IsCacheStale(paths, expected);
    // Must come before the size check below, which multiplies the cells by the grid. With cells of
    // 32 by 32 and a 16 by 8 grid, the saved atlas has to be 512 by 256.
    SetGrid(countries.GetCount());
    // An atlas of another grid was made for other countries.
    if (!rebuilding && (!ReadPicture(paths.GetCachePath(kAtlasFile), atlasFile) ||
                        atlasFile.GetWidth() != m_cellWidth * m_grid.x ||
                        atlasFile.GetHeight() != m_cellHeight * m_grid.y))
        rebuilding = true;
    if (progress)
        progress(rebuilding);
    // Writing the list renews the time that IsCacheStale compares with, so it is done on a rebuild
    // only and after the check. A failed write is logged and the load goes on.
    if (rebuilding && !WriteNameList(paths.GetCachePath(kListFile), expected))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not write " << paths.GetCachePath(kListFile) << "\n";
    ReadPictures(paths, countries, expected, rebuilding);
    if (rebuilding)
    {
        atlasFile = BuildAtlas(countries);
        const CTextureLevel& level = atlasFile.levels.front();
        if (!stbi_write_tga(paths.GetCachePath(kAtlasFile).GetCharPtr(), level.width, level.height, 4,
                            level.bytes.data()))
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not write " << paths.GetCachePath(kAtlasFile) << "\n";
    }
    // The pictures are in the atlas by now, or were empty entries from a cached load.
    m_pending.clear();
    m_texture = device ? device->CreateTexture(atlasFile) : nullptr;
}

void CFlagTextureMap::ReadPictures(const CFlagPaths& paths, const CCountryDataBase& countries,
                                   const std::vector<CString>& names, bool rebuilding)
{
    for (const CString& name : names)
    {
        CTextureImage picture;
        // With a valid cache no picture is read. The loop then serves to log names without a
        // country, and the empty pictures it inserts are dropped at the end of Load.
        if (rebuilding && !ReadPicture(paths.GetPicturePath(name), picture))
            continue;
        // Cuts off the four characters of ".tga", so "ABC.tga" is looked up as "ABC".
        const CString tagText = name.Mid(0, name.GetLength() - 4);
        const CCountryTag tag = countries.Lookup(tagText.GetCharPtr());
        if (tag.GetIndex() != 0 && tagText.GetLength() <= 3)
            InsertFlag(tag.GetIndex(), std::move(picture));
        else
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Flag for none existant country " << tagText << " found!\n";
    }
}

CTextureImage CFlagTextureMap::BuildAtlas(const CCountryDataBase& countries)
{
    CTextureImage atlas;
    CTextureLevel level;
    level.width = m_cellWidth * m_grid.x;
    level.height = m_cellHeight * m_grid.y;
    // White stays visible in cells without a picture and in those after the last country.
    level.bytes.assign(static_cast<std::size_t>(level.width) * level.height * 4, kWhite);
    atlas.levels.push_back(std::move(level));
    auto pending = m_pending.begin();
    // Starts at 1 because index 0 has no cell; country n goes to cell n - 1, as in GetFlagCoords.
    for (int index = 1; index < countries.GetCount(); ++index)
    {
        // Both sequences rise, so one pass is enough. If two pictures share index 5, the first is
        // copied and the second is skipped here when index 6 comes.
        while (pending != m_pending.end() && pending->index < index)
            ++pending;
        const int cell = index - 1;
        if (pending != m_pending.end() && pending->index == index)
        {
            CopyIntoCell(pending->picture, atlas, cell % m_grid.x, cell / m_grid.x);
            ++pending;
        }
        else
        {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Missing flag for " << countries.GetTagOfIndex(index).GetString() << "\n";
        }
    }
    return atlas;
}

// The picture is scaled to the cell, nearest pixel.
void CFlagTextureMap::CopyIntoCell(const CTextureImage& picture, CTextureImage& atlas, int column, int row) const
{
    const CTextureLevel& source = picture.levels.front();
    CTextureLevel& target = atlas.levels.front();
    for (int y = 0; y < m_cellHeight; ++y)
    {
        // Multiplying before dividing keeps the precision: from 64 source rows to 32 cell rows,
        // row 5 reads row 10 and row 31 reads row 62. The result stays below the source height
        // because y is below the cell height.
        const int sourceY = y * source.height / m_cellHeight;
        for (int x = 0; x < m_cellWidth; ++x)
        {
            const int sourceX = x * source.width / m_cellWidth;
            const std::size_t from = (static_cast<std::size_t>(sourceY) * source.width + sourceX) * 4;
            // Skips the full rows above the pixel, then the cells to its left, and turns pixels
            // into bytes. With 32 by 32 cells and an atlas 512 wide, the first pixel of column 1,
            // row 1 is (32 * 512 + 32) * 4 = 65664.
            const std::size_t to =
                (static_cast<std::size_t>(row * m_cellHeight + y) * target.width + column * m_cellWidth + x) * 4;
            std::copy_n(source.bytes.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        target.bytes.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
}
