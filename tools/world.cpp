#include "tools/world.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"

namespace {

struct CTerrainType
{
    const char* name;
    const char* properties;
    const char* tree;
};

// Indexed by ETerrainIndex.
const CTerrainType kTerrainTypes[kTerrainCount] = {
    {"plains", "movement_cost = 1.000 humidity = 0.500 precipitation = 0.400", ""},
    {"forest", "movement_cost = 1.500 defence = 0.200 attrition = 0.100 humidity = 0.600", "pine"},
    {"hills", "movement_cost = 1.500 defence = 0.250 attack = -0.100", ""},
    {"mountain", "movement_cost = 2.000 defence = 0.500 attack = -0.300 attrition = 0.200", ""},
    {"desert", "movement_cost = 1.250 attrition = 0.300 humidity = 0.100 precipitation = 0.050", ""},
    {"marsh", "movement_cost = 2.000 attack = -0.300 humidity = 0.900", "birch"},
    {"arctic", "movement_cost = 1.500 attrition = 0.400 precipitation = 0.300", ""},
    {"ocean", "movement_cost = 1.000 is_water = yes humidity = 1.000", ""},
    {"lake", "movement_cost = 1.000 is_water = yes inland_sea = yes humidity = 1.000", ""},
};

const char* const kNavalBaseKey = "naval_base";

struct CPoint
{
    int x = -1;
    int y = -1;
};

// Where the positions file puts each province: its most inland pixel, and
// for a coastal land province the naval base on its shore.
struct CPlacement
{
    CPoint unit;
    CPoint navalBase;
};

void WriteBitmap(const std::string& path, const CBitmap& bitmap)
{
    CDiscFile file(path.c_str(), 0, true);
    bitmap.WriteToStream(file);
}

void WriteByteMap(const CWorld& world, const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    CBitmap bitmap(world.width, world.height, 8);
    for (int y = 0; y < world.height; ++y)
        std::copy_n(bytes.begin() + world.GetIndex(0, y), world.width, bitmap.GetRowFromBottom(y));
    WriteBitmap(path, bitmap);
}

void WriteProvinceMap(const CWorld& world, const std::string& path)
{
    CBitmap bitmap(world.width, world.height, 24);
    for (int y = 0; y < world.height; ++y) {
        std::uint8_t* row = bitmap.GetRowFromBottom(y);
        for (int x = 0; x < world.width; ++x) {
            const int id = world.ids[world.GetIndex(x, y)];
            const std::uint32_t colour = id == 0 ? 0 : GetProvinceColour(id);
            row[3 * x] = static_cast<std::uint8_t>(colour);
            row[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(colour >> 16);
        }
    }
    WriteBitmap(path, bitmap);
}

// Distance in steps from each pixel to the edge of its province, the map's
// top and bottom rows counting as edges; the map wraps east-west.
std::vector<int> GetInlandDistances(const CWorld& world)
{
    std::vector<int> distances(world.ids.size(), -1);
    std::deque<int> queue;
    const auto neighbour = [&](int x, int y, int direction) {
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        const int ny = y + dy[direction];
        if (ny < 0 || ny >= world.height)
            return -1;
        return world.GetIndex((x + dx[direction] + world.width) % world.width, ny);
    };
    for (int y = 0; y < world.height; ++y) {
        for (int x = 0; x < world.width; ++x) {
            const int index = world.GetIndex(x, y);
            for (int direction = 0; direction < 4; ++direction) {
                const int other = neighbour(x, y, direction);
                if (other < 0 || world.ids[other] != world.ids[index]) {
                    distances[index] = 0;
                    queue.push_back(index);
                    break;
                }
            }
        }
    }
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        for (int direction = 0; direction < 4; ++direction) {
            const int other = neighbour(index % world.width, index / world.width, direction);
            if (other >= 0 && distances[other] < 0) {
                distances[other] = distances[index] + 1;
                queue.push_back(other);
            }
        }
    }
    return distances;
}

// The sea province that the game's port rule finds next to a shore pixel:
// the first water pixel among the right, upper, left and lower neighbours.
int GetPortSea(const CWorld& world, int x, int y)
{
    const int dx[] = {1, 0, -1, 0};
    const int dy[] = {0, 1, 0, -1};
    for (int direction = 0; direction < 4; ++direction) {
        const int nx = x + dx[direction];
        const int ny = y + dy[direction];
        if (nx < 0 || ny < 0 || nx >= world.width || ny >= world.height)
            continue;
        const int id = world.ids[world.GetIndex(nx, ny)];
        if (world.IsWater(id))
            return id;
    }
    return 0;
}

long long SquaredDistance(const CPoint& a, int x, int y)
{
    const long long dx = a.x - x;
    const long long dy = a.y - y;
    return dx * dx + dy * dy;
}

std::vector<CPlacement> PlaceProvinces(const CWorld& world)
{
    const std::vector<int> distances = GetInlandDistances(world);
    std::vector<CPlacement> placements(world.provinces.size());
    std::vector<int> best(world.provinces.size(), -1);
    for (int y = 0; y < world.height; ++y) {
        for (int x = 0; x < world.width; ++x) {
            const int index = world.GetIndex(x, y);
            const int id = world.ids[index];
            if (id != 0 && distances[index] > best[id]) {
                best[id] = distances[index];
                placements[id].unit = {x, y};
            }
        }
    }
    // Ports open on the sea, not on lakes; the shore pixel nearest the
    // province's inland point.
    std::vector<long long> nearest(world.provinces.size(), -1);
    for (int y = 0; y < world.height; ++y) {
        for (int x = 0; x < world.width; ++x) {
            const int id = world.ids[world.GetIndex(x, y)];
            if (id == 0 || world.provinces[id].kind != EWorldKind::kLand)
                continue;
            const int sea = GetPortSea(world, x, y);
            if (sea == 0 || world.provinces[sea].kind != EWorldKind::kSea)
                continue;
            const long long distance = SquaredDistance(placements[id].unit, x, y);
            if (nearest[id] < 0 || distance < nearest[id]) {
                nearest[id] = distance;
                placements[id].navalBase = {x, y};
            }
        }
    }
    return placements;
}

std::string PointBlock(const char* key, const CPoint& point)
{
    return std::string("\t") + key + " = { x = " + std::to_string(point.x) +
           " y = " + std::to_string(point.y) + " }\n";
}

std::string GetPositionsText(const CWorld& world)
{
    const std::vector<CPlacement> placements = PlaceProvinces(world);
    std::string text;
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        const CPlacement& placement = placements[id];
        if (placement.unit.x < 0)
            continue;
        text += "#" + world.provinces[id].name + "\n" + std::to_string(id) + " = {\n";
        text += PointBlock("unit", placement.unit);
        text += PointBlock("text_position", placement.unit);
        text += PointBlock("city", placement.unit);
        if (placement.navalBase.x >= 0) {
            text += "\tbuilding_position = {\n\t";
            text += PointBlock(kNavalBaseKey, placement.navalBase);
            text += "\t}\n";
        }
        text += "}\n";
    }
    return text;
}

std::string IdListEntry(const std::string& key, const std::vector<int>& ids)
{
    std::string text = key + " = {";
    for (std::size_t index = 0; index < ids.size(); ++index)
        text += (index % 20 == 0 ? "\n\t" : " ") + std::to_string(ids[index]);
    return text + "\n}\n";
}

std::string GetContinentText(const CWorld& world)
{
    std::map<std::string, std::string> continentOfRegion;
    std::vector<std::string> order;
    for (const CWorldRegion& region : world.regions) {
        continentOfRegion[region.key] = region.continent;
        if (!region.continent.empty() &&
            std::find(order.begin(), order.end(), region.continent) == order.end())
            order.push_back(region.continent);
    }
    order.push_back("lake");
    std::string text;
    for (const std::string& continent : order) {
        std::vector<int> ids;
        for (std::size_t id = 1; id < world.provinces.size(); ++id) {
            const CWorldProvince& province = world.provinces[id];
            const bool member = province.kind == EWorldKind::kLake
                                    ? continent == "lake"
                                    : province.kind == EWorldKind::kLand &&
                                          continentOfRegion[province.region] == continent;
            if (member)
                ids.push_back(static_cast<int>(id));
        }
        if (!ids.empty())
            text += IdListEntry(continent, ids);
    }
    return text;
}

std::string GetRegionText(const CWorld& world)
{
    std::string text;
    for (const CWorldRegion& region : world.regions) {
        std::vector<int> ids;
        for (std::size_t id = 1; id < world.provinces.size(); ++id) {
            if (world.provinces[id].region == region.key)
                ids.push_back(static_cast<int>(id));
        }
        text += IdListEntry(region.key, ids);
    }
    return text;
}

std::string GetDefinitionsText(const CWorld& world)
{
    std::string text = "province;red;green;blue;x;x\n";
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        const std::uint32_t colour = GetProvinceColour(static_cast<int>(id));
        text += std::to_string(id) + ";" + std::to_string(colour >> 16) + ";" +
                std::to_string((colour >> 8) & 255) + ";" + std::to_string(colour & 255) + ";" +
                world.provinces[id].name + ";x\n";
    }
    return text;
}

std::string GetAdjacenciesText(const CWorld& world)
{
    std::string text = "From;To;Type;Through;Data;Comment\n";
    for (const CWorldAdjacency& adjacency : world.adjacencies) {
        text += std::to_string(adjacency.from) + ";" + std::to_string(adjacency.to) + ";" +
                adjacency.type + ";" + std::to_string(adjacency.through) + ";-1;" +
                world.provinces[adjacency.from].name + " - " + world.provinces[adjacency.to].name +
                "\n";
    }
    return text + "-1;-1;;-1;-1;-1\n";
}

std::string GetTerrainText()
{
    std::string text = "terrain = " + std::to_string(kTerrainCount) + "\n\ncategories = {\n";
    for (const CTerrainType& type : kTerrainTypes)
        text += std::string("\t") + type.name + " = { " + type.properties + " }\n";
    text += "}\n\n";
    for (int index = 0; index < kTerrainCount; ++index) {
        const CTerrainType& type = kTerrainTypes[index];
        text += std::string("t_") + type.name + " = {\n\ttype = " + type.name +
                "\n\tcolor = { " + std::to_string(index) + " }\n\tpriority = " +
                std::to_string(index) + "\n";
        if (*type.tree)
            text += std::string("\ttree = ") + type.tree + "\n\ttree_density = 2\n";
        text += "}\n";
    }
    return text;
}

// Trees stand on pixel centres: planted on every pixel they would close into
// a regular lattice, so only some pixels of a forest get one.
std::string GetTreeText()
{
    return "pine = {\n\ttexture = \"pine.dds\"\n\ttree_density = 0.3\n}\n"
           "birch = {\n\ttexture = \"birch.dds\"\n\ttree_density = 0.2\n}\n";
}

std::string IdList(const std::vector<int>& ids)
{
    std::string text = "{";
    for (int id : ids)
        text += " " + std::to_string(id);
    return text + " }";
}

std::string GetDefaultMapText(const CWorld& world)
{
    std::vector<int> seas;
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        if (world.provinces[id].kind != EWorldKind::kLand)
            seas.push_back(static_cast<int>(id));
    }
    std::string lowPressure = "{";
    for (const auto& [id, mask] : world.lowPressureZones)
        lowPressure += " " + std::to_string(id) + " = " + std::to_string(mask);
    lowPressure += " }";
    return "max_provinces = " + std::to_string(world.provinces.size()) +
           "\n"
           "definitions = \"definition.csv\"\n"
           "provinces = \"provinces.bmp\"\n"
           "positions = \"positions.txt\"\n"
           "terrain = \"terrain.bmp\"\n"
           "rivers = \"rivers.bmp\"\n"
           "climate = \"climate.bmp\"\n"
           "terrain_definition = \"terrain.txt\"\n"
           "tree_definition = \"trees.txt\"\n"
           "continent = \"continent.txt\"\n"
           "adjacencies = \"adjacencies.csv\"\n"
           "region = \"region.txt\"\n"
           "tree = 400\n"
           "border_cutoff = 1100.0\n"
           "border_heights = { 500 800 1100 }\n"
           "terrain_sheet_heights = { 500 }\n"
           "sea_starts = " +
           IdList(seas) + "\nhigh_pressure_zones = " + IdList(world.highPressureZones) +
           "\nlow_pressure_zones = " + lowPressure + "\n";
}

std::string GetLocalisationText(const CWorld& world)
{
    std::string text = kLocalisationHeader;
    for (std::size_t id = 1; id < world.provinces.size(); ++id)
        text += LocalisationRow("PROV" + std::to_string(id), world.provinces[id].name);
    for (const CWorldRegion& region : world.regions)
        text += LocalisationRow(region.key, region.displayName);
    for (const auto& [key, value] : world.texts)
        text += LocalisationRow(key, value);
    return text;
}

}  // namespace

const char* const kLocalisationHeader = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;"
                                        "HUNGARIAN;DUTCH;PORTUGESE;RUSSIAN;FINNISH;x\n";

std::string LocalisationRow(const std::string& key, const std::string& text)
{
    std::string row = key + ";";
    for (int language = 1; language <= 13; ++language)
        row += text + ";";
    return row + "x\n";
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    CDiscFile file(path.c_str(), 0, true);
    if (!text.empty())
        file.Write(text.data(), static_cast<int>(text.size()));
}

int FindTerrainIndex(const std::string& name)
{
    for (int index = 0; index < kTerrainCount; ++index) {
        if (name == kTerrainTypes[index].name)
            return index;
    }
    return -1;
}

void CWorld::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    const std::size_t size = static_cast<std::size_t>(width) * height;
    ids.assign(size, 0);
    terrain.assign(size, kTerrainOcean);
    rivers.assign(size, 255);
    climate.assign(size, 100);
}

std::set<std::pair<int, int>> FindTouchingProvinces(const CWorld& world)
{
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y < world.height; ++y) {
        for (int x = 0; x < world.width; ++x) {
            const int id = world.ids[world.GetIndex(x, y)];
            const int right = world.ids[world.GetIndex((x + 1) % world.width, y)];
            const int up = y + 1 < world.height ? world.ids[world.GetIndex(x, y + 1)] : id;
            for (int other : {right, up}) {
                if (other != id && id != 0 && other != 0)
                    pairs.emplace(std::min(id, other), std::max(id, other));
            }
        }
    }
    return pairs;
}

std::uint32_t GetProvinceColour(int id)
{
    // Multiplying by an odd number is a bijection modulo 2^24.
    return (static_cast<std::uint32_t>(id) * 2654435761u) & 0xFFFFFF;
}

void WriteWorldFiles(const CWorld& world, const std::string& mapFolder,
                     const std::string& localisationFile)
{
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        const std::uint32_t colour = GetProvinceColour(static_cast<int>(id));
        if (colour == 0 || colour == 0xFFFFFF)
            throw std::runtime_error("no colour for province " + std::to_string(id));
    }
    const std::string folder = mapFolder + "/";
    WriteTextFile(folder + "default.map", GetDefaultMapText(world));
    WriteTextFile(folder + "definition.csv", GetDefinitionsText(world));
    WriteTextFile(folder + "adjacencies.csv", GetAdjacenciesText(world));
    WriteTextFile(folder + "positions.txt", GetPositionsText(world));
    WriteTextFile(folder + "continent.txt", GetContinentText(world));
    WriteTextFile(folder + "region.txt", GetRegionText(world));
    WriteTextFile(folder + "terrain.txt", GetTerrainText());
    WriteTextFile(folder + "trees.txt", GetTreeText());
    WriteProvinceMap(world, folder + "provinces.bmp");
    WriteByteMap(world, world.terrain, folder + "terrain.bmp");
    WriteByteMap(world, world.rivers, folder + "rivers.bmp");
    WriteByteMap(world, world.climate, folder + "climate.bmp");
    if (!localisationFile.empty())
        WriteTextFile(localisationFile, GetLocalisationText(world));
}
