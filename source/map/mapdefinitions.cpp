/*
 * Loads the map's descriptive data (trees, terrain types and colour entries, continents and
 * regions) from data files into lists the map owns, then ties the provinces to it. Each reader
 * follows one pattern: a named block becomes an object, the object parses its own body, and it is
 * then moved into its list. The assigning functions work on those finished lists, so they need the
 * matching files read and the provinces created first. Lookup tables and provinces hold plain
 * pointers to the listed objects, so the lists must outlive them.
 */
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/pairreader.h"
#include "source/map/continent.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/map/terrain.h"
#include "source/map/tree.h"

// Returns false, with the object untouched, when the value does not open a block; callers use the
// result to decide whether to keep the object.
bool CMap::ReadBlock(CTokenReader& reader, CPersistent& object)
{
    if (reader.GetValue().type == kTokenOpenBrace) {
        reader.ReadObject(&object);
        return true;
    }
    LogDataError(reader, CString("entry '") + reader.GetKey().text + "' without a block");
    return false;
}

// The loop only moves on to the next entry, so the handler itself must read or skip the block it
// is given.
void CMap::ReadBlockEntries(const CString& path, const std::function<void(CTokenReader&)>& handle)
{
    const std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    while (NextBlockEntry(*reader))
        handle(*reader);
}

void CMap::ReadTreeDefinitions()
{
    ReadBlockEntries(m_treeDefinitionFile, [this](CTokenReader& reader) {
        auto tree = std::make_unique<CTree>(reader.GetKey().text);
        reader.ReadObject(tree.get());
        // Logged before the push, so the size is the index the tree is about to get: the first one
        // is #0.
        CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Tree #" << m_trees.size() << " name = " << tree->GetName()
                                                 << " with texture " << tree->GetTexture() << " added.\n";
        m_trees.push_back(std::move(tree));
    });
}

// Besides the blocks of the types and the colour entries the file holds the
// number of terrain textures, so its pairs are taken one by one.
void CMap::ReadTerrainDefinitions()
{
    const std::unique_ptr<CTokenReader> file = OpenDataFile(m_terrainDefinitionFile);
    CPairReader entries([this](CTokenReader& reader) {
        switch (reader.GetKey().type) {
        case kKeywordTerrain:
            m_terrainTextureCount = reader.GetValue().GetInt();
            break;
        case kKeywordCategories: {
            int index = 0;
            CPairReader categories([&](CTokenReader& category) {
                // The number counts the entries of the block, including those ReadBlock refuses,
                // and so gives a place in the file.
                auto terrain = std::make_unique<CTerrain>(category.GetKey().text, index++);
                if (ReadBlock(category, *terrain))
                    m_terrains.push_back(std::move(terrain));
            });
            // The pair reader is itself the object being read, so this call runs the lambda above
            // for each type while index is still in scope.
            ReadBlock(reader, categories);
            break;
        }
        default:
            AddTerrainGraphical(reader);
            break;
        }
    });
    entries.Read(*file);
}

void CMap::AddTerrainGraphical(CTokenReader& reader)
{
    // Unlike the types, a refused entry uses up no number, so the index equals the position in
    // m_terrainGraphicals.
    const int index = static_cast<int>(m_terrainGraphicals.size());
    auto entry = std::make_unique<CTerrainGraphical>(reader.GetKey().text, index, *this);
    if (!ReadBlock(reader, *entry))
        return;
    const CString& name = entry->GetName();
    if (entry->GetColours().GetSize() == 0)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Terrain <" << name << "> has no colors assigned to it.\n";
    for (int colour : entry->GetColours()) {
        // The colour comes straight from the file and would index past the table; only this colour
        // is dropped, the rest of the entry still counts.
        if (colour < 0 || colour >= static_cast<int>(m_terrainByColourIndex.size())) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Terrain <" << name << "> uses the index (" << colour << "), which is no colour index.\n";
            continue;
        }
        // A clash is only logged and the later entry takes the slot: if two entries list colour 5,
        // the second one answers for it.
        if (m_terrainByColourIndex[colour]) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Terrain <" << name << "> attempts to use index (" << colour << "), which is already used.\n";
        }
        // The plain pointer stays valid after the push below, because moving a unique_ptr does not
        // move the object it owns.
        m_terrainByColourIndex[colour] = entry.get();
    }
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Terrain #" << index << " name = " << name << " with "
                                             << entry->GetColours().GetSize() << " colors assigned.\n";
    m_terrainGraphicals.push_back(std::move(entry));
}

// A unit position outside the terrain map, or on a colour index without a
// terrain type, takes the first type of the province's kind.
void CMap::AssignTerrain(CProvinceTemplate& provinceTemplate) const
{
    CPoint<int> position = provinceTemplate.GetUnitPosition();
    if (provinceTemplate.GetId() == 1737)
        position = provinceTemplate.GetTextPosition().ToIntPoint();
    const CTerrainGraphical* entry = GetTerrainByColourIndex(GetTerrainIndexAt(position.x, position.y));
    CTerrain* terrain = entry ? entry->GetTerrain() : nullptr;
    const bool land = provinceTemplate.IsLand();
    // A missing type and a water type under a land province are both replaced; a sea province on a
    // land type keeps that type.
    if (!terrain || (land && terrain->IsWater())) {
        for (const auto& candidate : m_terrains) {
            // True when the kinds agree: for land the first type with IsWater() false is taken,
            // for sea the first with it true. Without such a type, terrain stays as it was,
            // possibly null.
            if (candidate->IsWater() != land) {
                terrain = candidate.get();
                break;
            }
        }
    }
    provinceTemplate.SetTerrain(terrain);
}

void CMap::ReadContinents()
{
    ReadBlockEntries(m_continentFile, [this](CTokenReader& reader) {
        auto continent = std::make_unique<CContinent>(reader.GetKey().text);
        reader.ReadObject(continent.get());
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Continent #" << m_continents.size() << " name = " << continent->GetLocalisedName() << " with "
            << continent->GetSize() << "province assigned.\n";
        m_continents.push_back(std::move(continent));
    });
}

void CMap::ReadRegions()
{
    ReadBlockEntries(m_regionFile, [this](CTokenReader& reader) {
        auto region = std::make_unique<CRegion>(reader.GetKey().text);
        reader.ReadObject(region.get());
        // Must come before the move on the next line, which empties the local pointer; the
        // region's address does not change.
        m_regionsByName.Insert(region.get());
        m_regions.push_back(std::move(region));
    });
}

// The first continent in file order that lists a province keeps it; later claims are logged and
// dropped. Ids without a province are passed over silently.
void CMap::AssignContinents()
{
    for (const auto& continent : m_continents) {
        for (const auto* node = continent->GetHead(); node; node = node->next) {
            const int id = node->value;
            if (id < 0 || id >= static_cast<int>(m_provinces.size()))
                continue;
            CProvince& province = *m_provinces[id];
            if (province.GetContinent()) {
                CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Province #" << id << " assigned to multiple continents.\n";
                continue;
            }
            province.SetContinent(continent.get());
            // Reached only for the continent that won the province, so a lake continent listing it
            // second does not make it a lake.
            if (!continent->IsNotLake())
                m_provinceTemplates[id]->SetLake();
        }
    }
}

// In contrast to continents, a province may belong to several regions and collects them in file
// order.
void CMap::AssignRegionsToProvinces()
{
    for (const auto& region : m_regions) {
        for (const auto* node = region->GetHead(); node; node = node->next) {
            if (node->value >= 0 && node->value < static_cast<int>(m_provinces.size()))
                m_provinces[node->value]->AddRegion(region.get());
        }
    }
}
