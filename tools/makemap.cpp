// Makes a map folder from a map description: a grid of area characters
// drawn as text, a grid of river cells, and one line per province giving
// its seed cell. Every pixel of an area is given to the province whose seed
// is nearest along the area (with a little noise in the distance), so each
// province is one connected piece. With a cell size of 1 and one seed per
// area character, every area character is exactly one province.
//
//     makemap <description> <map folder> [<localisation file>]
//
// Description lines (cells count from the top-left of the grid; names may
// hold blanks; '#' starts a comment):
//     size <columns> <rows>            cell <pixels>          noise <pixels>
//     climate <northern byte> <southern byte>
//     area <char> <land|sea|lake|none> <terrain> <flood group>
//     region <key> <continent or -> <display name>
//     text <key> <text>
//     map        followed by <rows> lines of area characters
//     rivers     followed by <rows> lines, '.' for no river
//     land <region> <column> <row> <name>
//     sea <region or -> <column> <row> <name>
//     lake <column> <row> <name>
//     adjacency <sea|river|impassable|-> <from> | <to> [| <through>]
//     highpressure <name>
//     lowpressure <name> | <season mask>
//     pti <column> <row>               the cell's land pixels get terrain 255

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "tools/makemaprivers.h"
#include "tools/provinceflood.h"
#include "tools/world.h"

namespace {

// ReadDescription parses the text into a CDescription, which holds the grids and seeds, and a
// CWorld, which holds regions, provinces and texts; then it checks the names, resolves the lines
// that refer to provinces and lets CMapMaker fill the pixel layers. Province ids start at 1:
// world.provinces[id] belongs to seeds[id - 1], and entry 0 stands for no province. Grid rows
// count down from the north while pixel y counts up from the south, so each step from one to the
// other flips the row. Errors are thrown through Fail and reported by main.
constexpr std::uint8_t kTerrainPti = 255;

// Pixels of a none area are left out of the flood and end up painted as ocean. The terrain is used
// for land pixels only. Areas that share a group name are flooded as one, even when their
// characters differ.
struct CArea
{
    EWorldKind kind = EWorldKind::kLand;
    bool none = false;
    int terrain = kTerrainPlains;
    std::string group;
};

// A grid cell, counted from the top left. It serves for pti cells as well as for province seeds.
struct CSeed
{
    int column = 0;
    int row = 0;
};

struct CDescription
{
    int columns = 0;
    int rows = 0;
    int cell = 1;
    int noise = 0;
    int northClimate = 100;
    int southClimate = 100;
    std::map<char, CArea> areas;
    std::vector<std::string> grid;
    std::vector<std::string> riverGrid;
    // Filled together with world.provinces, in the same order but without the reserved entry 0.
    std::vector<CSeed> seeds;
    std::vector<CSeed> ptiCells;
    // Adjacency and pressure-zone lines, resolved once every name is known.
    std::vector<std::string> references;
};

// Being noreturn, it can end FindProvince and FindSeedPixel, which have no value to return when
// their search fails.
[[noreturn]] void Fail(const std::string& message)
{
    throw std::runtime_error(message);
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty part between two bars is kept, but nothing is added after a final bar: "A | B" gives
// two parts and "A |" only one. The callers check the count.
std::vector<std::string> SplitBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, '|'))
        parts.push_back(Trim(part));
    return parts;
}

std::string RestOfLine(std::istringstream& stream)
{
    std::string rest;
    std::getline(stream, rest);
    return Trim(rest);
}

// Takes the next rows lines from the input as they are, so comments and blank lines cannot stand
// among them. Blanks count as characters, and each line must have exactly the given number of
// columns.
void ReadGrid(std::istream& input, int rows, std::vector<std::string>& grid, int columns)
{
    for (int row = 0; row < rows; ++row) {
        std::string line;
        if (!std::getline(input, line))
            Fail("the grid ends early");
        // Files with Windows line ends leave a carriage return here, which would make the row one
        // character too long.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (static_cast<int>(line.size()) != columns)
            Fail("grid row " + std::to_string(row) + " has " + std::to_string(line.size()) +
                 " characters");
        grid.push_back(line);
    }
}

// For none it returns kLand with the flag set, so callers have to look at the flag before they
// trust the kind.
EWorldKind ParseKind(const std::string& word, bool& none)
{
    none = word == "none";
    if (word == "sea")
        return EWorldKind::kSea;
    if (word == "lake")
        return EWorldKind::kLake;
    if (word != "land" && !none)
        Fail("unknown area kind " + word);
    return EWorldKind::kLand;
}

void AddProvince(CDescription& description, CWorld& world, EWorldKind kind, const std::string& region,
                 std::istringstream& stream)
{
    CSeed seed;
    stream >> seed.column >> seed.row;
    CWorldProvince province;
    province.kind = kind;
    province.region = region == "-" ? std::string() : region;
    province.name = RestOfLine(stream);
    // A word in place of a number fails the stream before its end and is caught here. A line that
    // merely stops early has also reached the end and passes, but its name is empty, so CheckNames
    // refuses it.
    if (!stream.eof() && stream.fail())
        Fail("bad province line for " + province.name);
    description.seeds.push_back(seed);
    world.provinces.push_back(province);
}

// Handles one line, but map and rivers read their rows from the input too, so the caller's next
// line is the one after the grid. The size line must come before map, rivers and pti, which use
// its numbers. Areas and regions may come after the lines that use them, since they are looked up
// once everything is read.
void ReadDescriptionLine(const std::string& line, std::istream& input, CDescription& description,
                         CWorld& world)
{
    std::istringstream stream(line);
    std::string word;
    stream >> word;
    if (word.empty() || word[0] == '#')
        return;
    if (word == "size") {
        stream >> description.columns >> description.rows;
    } else if (word == "cell") {
        stream >> description.cell;
    } else if (word == "noise") {
        stream >> description.noise;
    } else if (word == "climate") {
        stream >> description.northClimate >> description.southClimate;
    } else if (word == "area") {
        // Reading a char skips white space, so a blank cannot be defined as an area character.
        char character = 0;
        std::string kind, terrain;
        CArea area;
        stream >> character >> kind >> terrain >> area.group;
        area.kind = ParseKind(kind, area.none);
        area.terrain = FindTerrainIndex(terrain);
        if (area.terrain < 0)
            Fail("unknown terrain " + terrain);
        // A later line for the same character replaces the earlier one.
        description.areas[character] = area;
    } else if (word == "region") {
        CWorldRegion region;
        stream >> region.key >> region.continent;
        if (region.continent == "-")
            region.continent.clear();
        region.displayName = RestOfLine(stream);
        world.regions.push_back(region);
    } else if (word == "text") {
        std::string key;
        stream >> key;
        world.texts.emplace_back(key, RestOfLine(stream));
    } else if (word == "map") {
        ReadGrid(input, description.rows, description.grid, description.columns);
    } else if (word == "rivers") {
        ReadGrid(input, description.rows, description.riverGrid, description.columns);
    } else if (word == "land" || word == "sea") {
        std::string region;
        stream >> region;
        AddProvince(description, world, word == "land" ? EWorldKind::kLand : EWorldKind::kSea, region,
                    stream);
    } else if (word == "lake") {
        AddProvince(description, world, EWorldKind::kLake, "-", stream);
    } else if (word == "adjacency" || word == "highpressure" || word == "lowpressure") {
        // Kept whole, first word included, because the provinces it names may be declared further
        // down. ResolveReferences parses it again.
        description.references.push_back(line);
    } else if (word == "pti") {
        CSeed cell;
        stream >> cell.column >> cell.row;
        // MarkPtiCells turns these cells into pixel indices with no check of its own, so bad ones
        // are stopped here.
        if (!stream || cell.column < 0 || cell.row < 0 || cell.column >= description.columns ||
            cell.row >= description.rows)
            Fail("a pti cell lies outside the grid: " + line);
        description.ptiCells.push_back(cell);
    } else {
        Fail("unknown line: " + line);
    }
}

// Keeps references to the description and the world, so both must outlive it. m_chars, the ids and
// the other layers share the pixel index of CWorld::GetIndex, and each step of Make fills what the
// next ones read.
class CMapMaker
{
public:
    CMapMaker(const CDescription& description, CWorld& world)
        : m_description(description), m_world(world)
    {
    }

    void Make()
    {
        const int cell = m_description.cell;
        m_world.Resize(m_description.columns * cell, m_description.rows * cell);
        ClassifyPixels();
        // Handing a speck to its surroundings can change the size of other pieces, so passes
        // repeat until one changes nothing, ten at the most.
        for (int pass = 0; pass < 10 && RemoveSpecks(); ++pass) {
        }
        // The order matters from here on. Painting and rivers need the province ids, and the pti
        // cells must come after painting, which would overwrite their terrain.
        Flood();
        PaintPixels();
        MarkPtiCells();
        DrawRivers();
        ShapeRivers(m_world);
    }

private:
    // The grid character under a pixel, shifted by the coast noise.
    char GetGridChar(int x, int y) const
    {
        const int cell = m_description.cell;
        const int noise = m_description.noise;
        if (noise > 0) {
            // Held back until y is shifted, so that both noise values are sampled at the same
            // unshifted pixel.
            const int shiftX = static_cast<int>(std::lround(ValueNoise(x, y, cell * 2, 1) * noise));
            y += static_cast<int>(std::lround(ValueNoise(x, y, cell * 2, 2) * noise));
            x += shiftX;
        }
        // A pixel shifted off the map takes the character at the edge, which also keeps the grid
        // indices in range.
        x = std::clamp(x, 0, m_world.width - 1);
        y = std::clamp(y, 0, m_world.height - 1);
        // With 10 rows and a cell of 8, y = 0 reads row 9 and y = 79 reads row 0.
        return m_description.grid[m_description.rows - 1 - y / cell][x / cell];
    }

    // A grid character without an area line is noticed only when it is looked up here, not when
    // the grid is read.
    const CArea& GetArea(char character) const
    {
        const auto found = m_description.areas.find(character);
        if (found == m_description.areas.end())
            Fail(std::string("no area for the character '") + character + "'");
        return found->second;
    }

    void ClassifyPixels()
    {
        m_chars.resize(m_world.ids.size());
        for (int y = 0; y < m_world.height; ++y) {
            for (int x = 0; x < m_world.width; ++x)
                m_chars[m_world.GetIndex(x, y)] = GetGridChar(x, y);
        }
    }

    // Gives pieces of coast that the noise cut off, too small to hold a
    // province, to the area around them. True when something changed.
    bool RemoveSpecks()
    {
        // With a cell of 8 pieces under 16 pixels are given away. With a cell of 1 the limit is 0,
        // so nothing is and single-pixel provinces survive.
        const std::size_t smallest = m_description.cell * m_description.cell / 4;
        std::vector<bool> seen(m_chars.size(), false);
        bool changed = false;
        for (std::size_t start = 0; start < m_chars.size(); ++start) {
            if (seen[start])
                continue;
            // The list is both the piece found so far and the queue of the search. It grows while
            // the loop walks it, which is why the loop uses an index and not iterators.
            std::vector<int> piece{static_cast<int>(start)};
            std::map<char, int> around;
            seen[start] = true;
            for (std::size_t next = 0; next < piece.size(); ++next) {
                ForEachNeighbourPixel(m_world.width, m_world.height, piece[next], [&](int other) {
                    // Counts contacts, not pixels: a foreign pixel that touches the piece twice is
                    // counted twice, so the longest shared border wins.
                    if (m_chars[other] != m_chars[start])
                        ++around[m_chars[other]];
                    else if (!seen[other]) {
                        seen[other] = true;
                        piece.push_back(other);
                    }
                });
            }
            // Nothing surrounds the piece when the whole map is one character, and then there is
            // no area to give it to.
            if (piece.size() >= smallest || around.empty())
                continue;
            // On a tie the lower character stays, because the map is walked in order and only a
            // larger count replaces it.
            char commonest = around.begin()->first;
            for (const auto& [character, count] : around) {
                if (count > around[commonest])
                    commonest = character;
            }
            // These pixels stay marked as seen, so the area they join is measured with them only
            // in the next pass.
            for (int index : piece)
                m_chars[index] = commonest;
            changed = true;
        }
        return changed;
    }

    // Searches outward from the centre of the seed's cell for a free pixel of its flood group,
    // since the noise may have moved the coast over the centre or an earlier seed may have taken
    // it. Flood calls this before any province spreads, so a nonzero id here means another seed's
    // pixel.
    int FindSeedPixel(int id) const
    {
        const CSeed& seed = m_description.seeds[id - 1];
        const CWorldProvince& province = m_world.provinces[id];
        if (seed.column < 0 || seed.row < 0 || seed.column >= m_description.columns ||
            seed.row >= m_description.rows)
            Fail("the seed of " + province.name + " lies outside the grid");
        // The kind is checked on the grid as drawn, before noise, so a seed put in the wrong area
        // is reported and not moved to a coast nearby.
        const CArea& area = GetArea(m_description.grid[seed.row][seed.column]);
        if (area.none || area.kind != province.kind)
            Fail("the seed of " + province.name + " lies on an area of another kind");
        const int cell = m_description.cell;
        // With a cell of 8 and 10 rows, column 3 and row 2 give the centre x = 24 + 4 = 28 and y =
        // 7 * 8 + 4 = 60.
        const int cx = seed.column * cell + cell / 2;
        const int cy = (m_description.rows - 1 - seed.row) * cell + cell / 2;
        for (int radius = 0; radius <= 3 * cell; ++radius) {
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int x = cx + dx;
                    const int y = cy + dy;
                    // Skips the inside of the square, which smaller radii have covered. At radius
                    // 2 that leaves 16 of the 25 offsets.
                    if (std::max(std::abs(dx), std::abs(dy)) != radius || x < 0 || y < 0 ||
                        x >= m_world.width || y >= m_world.height)
                        continue;
                    const int index = m_world.GetIndex(x, y);
                    if (m_world.ids[index] == 0 && GetArea(m_chars[index]).group == area.group)
                        return index;
                }
            }
        }
        Fail("no free pixel of its area near the seed of " + province.name);
    }

    // Flood groups are numbered in the order of their names.
    void Flood()
    {
        std::map<std::string, int> numbers;
        for (const auto& [character, area] : m_description.areas) {
            // Numbers follow the order of the area characters, and a group met again keeps its
            // first number. If a is in west, b in east and c in west, then west is 0 and east is
            // 1.
            if (!area.none)
                numbers.emplace(area.group, static_cast<int>(numbers.size()));
        }
        std::vector<int> groups(m_chars.size());
        for (std::size_t index = 0; index < m_chars.size(); ++index) {
            const CArea& area = GetArea(m_chars[index]);
            groups[index] = area.none ? -1 : numbers[area.group];
        }
        std::vector<int> seeds(m_world.provinces.size());
        for (int id = 1; id < static_cast<int>(m_world.provinces.size()); ++id) {
            seeds[id] = FindSeedPixel(id);
            // Set at once, so that the search for the next seed sees this pixel as taken.
            m_world.ids[seeds[id]] = static_cast<std::uint16_t>(id);
        }
        const int unreached = FloodProvinces(m_world, groups, seeds, m_description.cell);
        if (unreached >= 0) {
            // Turns the pixel index back into a grid cell for the message. With a width of 800, a
            // cell of 8 and 10 rows, index 1605 is x = 5 and y = 2, which is column 0 and row 9.
            const int x = unreached % m_world.width;
            const int y = unreached / m_world.width;
            Fail("no seed reaches the cell at column " + std::to_string(x / m_description.cell) +
                 ", row " + std::to_string(m_description.rows - 1 - y / m_description.cell));
        }
    }

    void PaintPixels()
    {
        // The northernmost row is height - 1 steps from the southernmost. The minimum of 1 avoids
        // dividing by zero on a map one pixel high.
        const int span = std::max(1, m_world.height - 1);
        for (std::size_t index = 0; index < m_chars.size(); ++index) {
            const int id = m_world.ids[index];
            const EWorldKind kind = id == 0 ? EWorldKind::kSea : m_world.provinces[id].kind;
            // Land terrain comes from the pixel's own character and not from the province, so a
            // province that spans two areas of one group shows both terrains.
            if (kind == EWorldKind::kLand)
                m_world.terrain[index] = static_cast<std::uint8_t>(GetArea(m_chars[index]).terrain);
            else
                m_world.terrain[index] = kind == EWorldKind::kLake ? kTerrainLake : kTerrainOcean;
            const int y = static_cast<int>(index) / m_world.width;
            // Runs evenly from south to north in whole numbers. With 100 in the south, 200 in the
            // north and a height of 101, y = 50 gives 150.
            m_world.climate[index] = static_cast<std::uint8_t>(
                m_description.southClimate +
                (m_description.northClimate - m_description.southClimate) * y / span);
        }
    }

    // Marks the plain square of the cell, without the coast noise, so parts of it may lie in
    // water. Those keep their terrain.
    void MarkPtiCells()
    {
        const int cell = m_description.cell;
        for (const CSeed& pti : m_description.ptiCells) {
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const int index = m_world.GetIndex(pti.column * cell + x,
                                                       (m_description.rows - 1 - pti.row) * cell + y);
                    const int id = m_world.ids[index];
                    if (id != 0 && m_world.provinces[id].kind == EWorldKind::kLand)
                        m_world.terrain[index] = kTerrainPti;
                }
            }
        }
    }

    // Leaves the river layer as it is over sea, lakes and pixels without a province, so a river
    // drawn across a coast stops there.
    void PutRiverPixel(int x, int y)
    {
        const int index = m_world.GetIndex(x, y);
        const int id = m_world.ids[index];
        if (id != 0 && m_world.provinces[id].kind == EWorldKind::kLand)
            m_world.rivers[index] = 0;
    }

    // The bounds are tested before the grid is read, so DrawRivers may ask for the cell right of
    // the last column or below the last row.
    bool IsRiverCell(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < m_description.columns && row < m_description.rows &&
               m_description.riverGrid[row][column] != '.';
    }

    // A river cell is drawn from its centre to the centres of the river
    // cells right of it and below it, one pixel wide.
    void DrawRivers()
    {
        // The rivers block is optional.
        if (m_description.riverGrid.empty())
            return;
        const int cell = m_description.cell;
        for (int row = 0; row < m_description.rows; ++row) {
            for (int column = 0; column < m_description.columns; ++column) {
                if (!IsRiverCell(column, row))
                    continue;
                const int x = column * cell + cell / 2;
                const int y = (m_description.rows - 1 - row) * cell + cell / 2;
                PutRiverPixel(x, y);
                // The last step lands on the neighbour's centre: with a cell of 8, from x = 28 to
                // x = 36. Links to the left and upward are drawn on those cells' own turns.
                for (int step = 1; step <= cell && IsRiverCell(column + 1, row); ++step)
                    PutRiverPixel(x + step, y);
                // One grid row down is further south, so y falls.
                for (int step = 1; step <= cell && IsRiverCell(column, row + 1); ++step)
                    PutRiverPixel(x, y - step);
            }
        }
    }

    const CDescription& m_description;
    CWorld& m_world;
    std::vector<char> m_chars;
};

// Starts at 1 to pass over the reserved entry. CheckNames has already made sure that names are
// unique, so the first match is the only one.
int FindProvince(const CWorld& world, const std::string& name)
{
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        if (world.provinces[id].name == name)
            return static_cast<int>(id);
    }
    Fail("no province named " + name);
}

void ResolveReferences(const CDescription& description, CWorld& world)
{
    for (const std::string& line : description.references) {
        std::istringstream stream(line);
        std::string word;
        stream >> word;
        if (word == "highpressure") {
            world.highPressureZones.push_back(FindProvince(world, RestOfLine(stream)));
        } else if (word == "lowpressure") {
            const std::vector<std::string> parts = SplitBars(RestOfLine(stream));
            if (parts.size() != 2)
                Fail("bad line: " + line);
            // stoi throws a standard exception when the mask does not start with a number, and
            // main reports it like any other failure.
            world.lowPressureZones.emplace_back(FindProvince(world, parts[0]), std::stoi(parts[1]));
        } else {
            CWorldAdjacency adjacency;
            stream >> adjacency.type;
            if (adjacency.type == "-")
                adjacency.type.clear();
            const std::vector<std::string> parts = SplitBars(RestOfLine(stream));
            if (parts.size() != 2 && parts.size() != 3)
                Fail("bad line: " + line);
            adjacency.from = FindProvince(world, parts[0]);
            adjacency.to = FindProvince(world, parts[1]);
            // Without a third part it is 0, which is no province's id.
            adjacency.through = parts.size() == 2 ? 0 : FindProvince(world, parts[2]);
            world.adjacencies.push_back(adjacency);
        }
    }
}

// Names must be unique across land, sea and lakes together, since references give a name without
// its kind. An empty region is allowed.
void CheckNames(const CWorld& world)
{
    std::map<std::string, int> names;
    for (std::size_t id = 1; id < world.provinces.size(); ++id) {
        const CWorldProvince& province = world.provinces[id];
        if (province.name.empty() || ++names[province.name] > 1)
            Fail("province names must be given and unique: '" + province.name + "'");
        if (province.region.empty())
            continue;
        bool known = false;
        for (const CWorldRegion& region : world.regions)
            known = known || region.key == province.region;
        if (!known)
            Fail("unknown region " + province.region + " of " + province.name);
    }
}

CWorld ReadDescription(const std::string& path)
{
    std::ifstream input(path);
    if (!input)
        Fail("cannot open " + path);
    CDescription description;
    CWorld world;
    // Reserves entry 0, so the first province line gets id 1.
    world.provinces.resize(1);
    std::string line;
    while (std::getline(input, line))
        ReadDescriptionLine(line, input, description, world);
    if (description.grid.empty() || description.cell < 1)
        Fail("the description has no map");
    // The ids are stored in 16 bits. The count includes the reserved entry, so at most 65534
    // provinces pass.
    if (world.provinces.size() > 65535)
        Fail("too many provinces");
    // Must come before the references are resolved, because a duplicate name would otherwise lead
    // to whichever province was declared first.
    CheckNames(world);
    ResolveReferences(description, world);
    CMapMaker(description, world).Make();
    return world;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: makemap <description> <map folder> [<localisation file>]\n";
        return 2;
    }
    try {
        // The whole map is built before anything is written, so an error in the description leaves
        // the map folder untouched.
        const CWorld world = ReadDescription(argv[1]);
        WriteWorldFiles(world, argv[2], argc == 4 ? argv[3] : "");
        // Entry 0 is not a province and is taken off the count.
        std::cout << world.provinces.size() - 1 << " provinces, " << world.width << " x "
                  << world.height << " pixels\n";
    } catch (const std::exception& error) {
        std::cerr << "makemap: " << error.what() << "\n";
        return 1;
    } catch (const CException& error) {
        std::cerr << "makemap: " << error.GetText().GetCharPtr() << "\n";
        return 1;
    }
    return 0;
}
