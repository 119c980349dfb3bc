#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A world map held in memory by the map-making tools, written out as the
// map folder the game reads. Pixel (x, y) is element y * width + x, with
// y = 0 the southern row: the bottom row of every bitmap written.

enum class EWorldKind
{
    kLand,
    kSea,
    kLake,
};

struct CWorldProvince
{
    std::string name;
    EWorldKind kind = EWorldKind::kLand;
    // Region key, empty for none.
    std::string region;
};

struct CWorldRegion
{
    std::string key;
    std::string displayName;
    // Continent key of its land provinces, empty for none.
    std::string continent;
};

struct CWorldAdjacency
{
    int from = 0;
    int to = 0;
    // "sea", "river", "impassable" or empty.
    std::string type;
    int through = 0;
};

// The colour indices of the terrain bitmap, one per terrain type that
// WriteWorldFiles defines.
enum ETerrainIndex : std::uint8_t
{
    kTerrainPlains,
    kTerrainForest,
    kTerrainHills,
    kTerrainMountain,
    kTerrainDesert,
    kTerrainMarsh,
    kTerrainArctic,
    kTerrainOcean,
    kTerrainLake,
    kTerrainCount
};

// The terrain index of a terrain name; -1 for an unknown name.
int FindTerrainIndex(const std::string& name);

struct CWorld
{
    int width = 0;
    int height = 0;
    // Index = province id; id 0 is the "no province" entry.
    std::vector<CWorldProvince> provinces;
    std::vector<CWorldRegion> regions;
    std::vector<CWorldAdjacency> adjacencies;
    std::vector<int> highPressureZones;
    // Province id and season mask.
    std::vector<std::pair<int, int>> lowPressureZones;
    // Localisation keys and texts added to the generated names.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::uint16_t> ids;
    std::vector<std::uint8_t> terrain;
    // 255 where no river runs.
    std::vector<std::uint8_t> rivers;
    std::vector<std::uint8_t> climate;

    void Resize(int newWidth, int newHeight);
    int GetIndex(int x, int y) const { return y * width + x; }
    bool IsWater(int id) const { return id > 0 && provinces[id].kind != EWorldKind::kLand; }
};

// The pairs of provinces (lower id first) whose pixels touch; the map wraps
// east-west.
std::set<std::pair<int, int>> FindTouchingProvinces(const CWorld& world);

// The id's colour in the definitions table: distinct for every id below
// 2^24, never black or white.
std::uint32_t GetProvinceColour(int id);

// The first row of a localisation table, and a row of one text in every
// language.
extern const char* const kLocalisationHeader;
std::string LocalisationRow(const std::string& key, const std::string& text);

// Writes the text as the whole file, creating the missing folders; throws
// CFileException when it cannot.
void WriteTextFile(const std::string& path, const std::string& text);

// Writes the map folder: "default.map", the four bitmaps, the definitions
// and adjacencies tables, positions, continents, regions, terrain and tree
// definitions; and, when localisationFile is not empty, the province
// and region names with the extra texts as a localisation table.
// Throws CFileException when a file cannot be written.
void WriteWorldFiles(const CWorld& world, const std::string& mapFolder,
                     const std::string& localisationFile);
