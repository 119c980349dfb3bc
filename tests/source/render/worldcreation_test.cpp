/*
 * Checks how the graphical world is created over a loaded map and how its quad caches are written,
 * read and renewed. WorldCreationTest builds the world again over the same map and looks at log
 * lines, loading texts, effect handles and single cache files. QuadCacheStartTest loads the map
 * anew as well, ages the cache files beforehand and tells from their times which ones a start has
 * rewritten. The tests work on real files under map/cache, relative to the working directory, so
 * deleting or ageing a file has to come before the start that should notice it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/window/messagebox.h"
#include "source/common/localisedtext.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/render/provincegraphics.h"
#include "source/render/maplayer.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/render/mapgroundfixture.h"
#include "tests/support/fixturepath.h"

namespace
{
// A file that can't be opened gives an empty vector, so callers must check for emptiness before
// they compare two results.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The braces hold two iterators, which can't become bytes, so the vector is built from the
    // range rather than from two elements.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Unpacks at most kQuadCacheBufferBytes, and longer content is cut off there. A missing file gives
// an empty vector.
std::vector<std::uint8_t> Inflate(const std::string& path)
{
    std::vector<std::uint8_t> bytes(kQuadCacheBufferBytes);
    gzFile file = gzopen(path.c_str(), "rb");
    const int read = file ? gzread(file, bytes.data(), static_cast<unsigned int>(bytes.size())) : 0;
    if (file)
        gzclose(file);
    // gzread returns -1 on an error, which must not reach resize as a huge unsigned size.
    bytes.resize(std::max(read, 0));
    return bytes;
}

// Whether the texts begin the lines in this order, other lines between.
::testing::AssertionResult BeginInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts)
{
    auto line = lines.begin();
    for (const std::string& text : texts)
    {
        // rfind from position 0 can match only at the start of the line, so this is a test for the
        // prefix.
        line = std::find_if(line, lines.end(), [&](const std::string& candidate) { return candidate.rfind(text, 0) == 0; });
        if (line == lines.end())
            return ::testing::AssertionFailure() << "no line \"" << text << "\" in its place";
        // Stepping past the match keeps one line from serving two texts, so a text listed twice
        // needs two lines.
        ++line;
    }
    return ::testing::AssertionSuccess();
}

class WorldCreationTest : public MapGroundTest
{
protected:
    // The graphical map made again over the loaded map.
    void CreateWorldAgain()
    {
        // The old world goes before the new one is made. Assigning straight away would build the
        // second while the first still held its resources on the same device and map.
        m_graphicalMap.reset();
        // The texts and their advance flags are parallel lists, so both are emptied together.
        m_graphics->m_loadingLines.clear();
        m_graphics->m_loadingAdvances.clear();
        m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
    }

    // Takes the first quad that lists a province, without asking whether that province is land. If
    // no quad lists one, it falls back to the first quad.
    CTerrainQuad& FirstLandQuad()
    {
        for (CTerrainQuad& quad : Manager().GetQuads())
        {
            if (!quad.provinces.empty())
                return quad;
        }
        return Manager().GetQuads().front();
    }

    // The index comes from the distance to the start of the manager's vector, so the argument must
    // be an element of it, not a copy.
    int QuadIndex(const CTerrainQuad& quad) { return static_cast<int>(&quad - Manager().GetQuads().data()); }

    // Eight vertices, a terrain list and a province list over them.
    void FillQuad(CTerrainQuad& quad)
    {
        CGraphicsDevice& device = Device();
        // The bytes count upwards and wrap at 256, so data read back shifted or from the wrong
        // place would differ.
        std::vector<std::uint8_t> vertices(8 * kProvinceVertexBytes);
        for (std::size_t at = 0; at < vertices.size(); ++at)
            vertices[at] = static_cast<std::uint8_t>(at);
        quad.provinceMesh.Release();
        quad.provinceMesh.CreateVertexBuffer(device, vertices.data(), 8, {kProvinceVertexBytes, kVertexPosition});
        quad.terrainIndexLists.clear();
        // The cache is serialised with the map's number of terrains, so there has to be one list
        // for each, even if only the first gets indices.
        quad.terrainIndexLists.resize(m_map->GetTerrainCount());
        // Two triangles over the eight vertices; all indices stay below 8.
        quad.terrainIndexLists[0].CreateIndices(device, std::vector<std::uint16_t>{0, 1, 2, 4, 5, 6});
        quad.provinceIndexLists.clear();
        quad.provinceIndexLists.resize(1);
        quad.provinceIndexLists[0].CreateIndices(device, std::vector<std::uint16_t>{0, 1, 2});
    }

    std::string CachePath(const char* name) { return Manager().GetRendererCachePath(name).GetCharPtr(); }
};

TEST_F(WorldCreationTest, LogsTheFourteenStagesInOrder)
{
    CLogRecorder recorder;
    CreateWorldAgain();
    const std::vector<std::string> timing = recorder.GetLines(LOG_TIMING);
    // These are prefixes, since the measured time after the bracket changes from run to run.
    EXPECT_TRUE(BeginInOrder(timing, {"CKovMapCache creation <", "Finished creating beach manager <",
                                      "Province collision meshes <", "Creating borders <", "Creating the world <",
                                      "Creating texts <", "Creating trees <", "Creating rivers <",
                                      "Writing timefile for map<", "Cleaning up provincemanager<"}));
    for (const std::string& line : timing)
    {
        // Lines that open a bracket for a time must also close it, whatever the number between.
        // The two other patterns catch the lines written without a space before the bracket.
        if (line.find(" <") != std::string::npos || line.find("map<") != std::string::npos ||
            line.find("manager<") != std::string::npos) {
            EXPECT_NE(line.find('>'), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(BeginInOrder(recorder.GetLines(LOG_SETUP),
                             {"CKovMapCache creation.", "Creating beach manager.", "Creating province collision data.",
                              "Finished creating province collision data."}));
    EXPECT_TRUE(BeginInOrder(
        recorder.GetLines(LOG_MEMORY),
        {"     --------------------======================------------------", "Used RAM before World is created [",
         "Used video memory before World is created: ", "[RAM usage] CKovMapCache. [", "Used RAM  [",
         "[RAM usage] loading .fx [", "[RAM usage] terrain textures. [", "[RAM usage] Beach manager. [",
         "[RAM usage] Province collision meshes [", "Used video memory before CreateBorders(): ",
         "[RAM usage] CreateBorders() [", "Used video memory before CreateMesh(): ", "[RAM usage] CreateMesh() [",
         "Used video memory before CreateProvinceTexts(): ", "[RAM usage] CreateProvinceTexts() [",
         "Used video memory before CreateProvinceTrees(): ", "[RAM usage] CreateProvinceTrees() [",
         "Used video memory before CreateRivers(): ", "[RAM usage] CreateRivers() [",
         "Used video memory after World is created: ", "[RAM usage] DeleteInitData() [",
         "[RAM usage] KovMapCache memory usage after cleanup [", "Used RAM after World is created ["}));
}

TEST_F(WorldCreationTest, ShowsTheLoadingKeysAdvancingThePictureForTheWorldAndTheTexts)
{
    CreateWorldAgain();
    const std::vector<std::pair<const char*, bool>> keys = {{"CREATING_BORDERS", false}, {"CREATING_THE_WORLD", true},
                                                            {"CREATING_TEXTS", true},    {"CREATING_TREES", false},
                                                            {"CREATING_RIVERS", false},  {"MAP_PROPERLY_INIT", false}};
    const std::vector<std::string>& lines = m_graphics->m_loadingLines;
    // The search goes on behind the previous hit, so the keys must appear in this order, though
    // other texts may stand between them.
    auto from = lines.begin();
    for (const auto& [key, advance] : keys)
    {
        // The screen shows localised text, so each key is looked up the same way before comparing.
        const std::string text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetCharPtr();
        from = std::find(from, lines.end(), text);
        ASSERT_NE(from, lines.end()) << key;
        // The position in the list of texts is also the position of its flag. The assertion above
        // keeps the end iterator from being used as an index.
        EXPECT_EQ(m_graphics->m_loadingAdvances[from - lines.begin()], advance) << key;
        ++from;
    }
}

TEST_F(WorldCreationTest, WritesTheCacheTimeFileAndTakesAHandleOfEveryEffectName)
{
    // The file is deleted first, so finding it afterwards proves that this creation wrote it.
    std::filesystem::remove("map/cache/time");
    CreateWorldAgain();
    EXPECT_TRUE(std::filesystem::exists("map/cache/time"));
    const struct
    {
        const CEffectHandles& handles;
        std::size_t techniques;
        // Expected numbers of technique and parameter names for each effect. An empty handle would
        // mean that a name got none.
        std::size_t parameters;
    } effects[] = {{Manager().GetBordersHandles(), 1, 1},
                   {Manager().GetTerrainHandles(), 9, 17},
                   {Manager().GetWaterHandles(), 3, 16}};
    for (const auto& effect : effects)
    {
        ASSERT_EQ(effect.handles.techniques.size(), effect.techniques);
        ASSERT_EQ(effect.handles.parameters.size(), effect.parameters);
        for (const CString& handle : effect.handles.techniques)
            EXPECT_FALSE(handle.IsEmpty());
        for (const CString& handle : effect.handles.parameters)
            EXPECT_FALSE(handle.IsEmpty());
    }
}

TEST(WorldCreationGrid, AddsAQuadEvenWhereTheMapSizeIsAMultiple)
{
    // The count is the size divided by the quad size, plus one: 5000 / 50 + 1 = 101.
    EXPECT_EQ(CProvinceManager::CountQuads(5000, 50), 101);
    EXPECT_EQ(CProvinceManager::CountQuads(100, 50), 3);
    EXPECT_EQ(CProvinceManager::CountQuads(150, 50), 4);
    // With three quads across, index 4 is column 1 in row 1. Its corner is at 50, 50 and half a
    // quad more makes 75, 75.
    EXPECT_EQ(CProvinceManager::GetQuadCentre(4, 3, 50, 50), (CPoint<int>{75, 75}));
}

TEST_F(WorldCreationTest, ARefusedDeclarationShowsTheErrorAndEndsTheProgram)
{
    // A message box would hold up the process that is meant to end, so boxes are off until the
    // check is over.
    SetMessageBoxesShown(false);
    int made = 0;
    // The counter is compared before it rises, so calls 0, 1 and 2 succeed and the fourth, for the
    // border declaration, is refused.
    Manager().SetDeclarationMaker([&made](const CMapVertexDeclaration&) { return made++ != 3; });
    // The statement runs in a child process, so its exit doesn't end the test program. The text is
    // a regular expression matched against the error output, hence the escaped brackets.
    EXPECT_EXIT(Manager().CreateVertexDeclarations(), ::testing::ExitedWithCode(1),
                "ERROR: CreateVertexDeclaration failed!! \\(BorderVertexDecl\\)");
    SetMessageBoxesShown(true);
}

// The read adds the cached waves to the beach manager's: the meshes are
// compared without them.
TEST_F(WorldCreationTest, AQuadCacheIsWrittenTwiceAndReadBackEqual)
{
    CTerrainQuad& quad = FirstLandQuad();
    const int index = QuadIndex(quad);
    FillQuad(quad);
    Manager().WriteQuadCache(index);
    const std::string bin = CachePath(("quad_" + std::to_string(index) + ".bin").c_str());
    const std::vector<std::uint8_t> bytes = ReadBytes(bin);
    // Two unreadable files would both come back empty and compare as equal.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Inflate(bin + ".gz"), bytes);
    EXPECT_TRUE(Manager().QuadCacheExists(index));

    // The expected bytes are taken before the quad is emptied, with no waves in them.
    const std::vector<std::uint8_t> meshes = SerializeQuadCache(quad, {}, m_map->GetTerrainCount());
    // The mesh and the terrain lists are dropped so that they can match again only if the read
    // fills them.
    quad.provinceMesh.Release();
    quad.terrainIndexLists.clear();
    quad.terrainIndexLists.resize(m_map->GetTerrainCount());
    ASSERT_TRUE(Manager().ReadQuadCache(index));
    EXPECT_EQ(SerializeQuadCache(quad, {}, m_map->GetTerrainCount()), meshes);
}

TEST_F(WorldCreationTest, AQuadCacheThatBreaksItsFormatIsAMissLeavingTheQuad)
{
    CTerrainQuad& quad = FirstLandQuad();
    const int index = QuadIndex(quad);
    FillQuad(quad);
    Manager().WriteQuadCache(index);
    const std::string gz = CachePath(("quad_" + std::to_string(index) + ".bin.gz").c_str());
    // One content is a byte longer than the reader's buffer, the other ends after four bytes.
    const std::vector<std::vector<std::uint8_t>> broken = {std::vector<std::uint8_t>(kQuadCacheBufferBytes + 1),
                                                           {0xFF, 0xFF, 0xFF, 0x7F}};
    for (const std::vector<std::uint8_t>& content : broken)
    {
        gzFile file = gzopen(gz.c_str(), "wb");
        gzwrite(file, content.data(), static_cast<unsigned int>(content.size()));
        gzclose(file);
        // A recorder for each round starts without lines, so the single error belongs to this
        // content alone.
        CLogRecorder recorder;
        EXPECT_FALSE(Manager().ReadQuadCache(index));
        EXPECT_EQ(recorder.GetLines(LOG_ERROR).size(), 1u);
        // A failed read must not have touched the quad: it keeps the eight vertices from FillQuad.
        EXPECT_EQ(quad.provinceMesh.m_vertexCount, 8);
    }
    // The plain .bin file is still there, so this miss shows that reading depends on the packed
    // one.
    std::filesystem::remove(gz);
    EXPECT_FALSE(Manager().ReadQuadCache(index));
}

TEST_F(WorldCreationTest, TheFormatAndCornerFilesReadBackWhatWasWritten)
{
    std::filesystem::remove(CachePath("quad_format.bin"));
    // A missing format file counts as one that doesn't match.
    EXPECT_FALSE(Manager().CheckQuadFormatFile());
    Manager().WriteQuadFormatFile();
    EXPECT_EQ(ReadBytes(CachePath("quad_format.bin")).size(), 68u);
    EXPECT_TRUE(Manager().CheckQuadFormatFile());

    CCornerCache corners(m_map->GetNumProvinces());
    // Only province 1 gets corners. The other lists stay empty and must come back empty, so that
    // the positions still match the province ids.
    corners[1] = {{5, 6}, {7, 8}};
    Manager().GetCornerCache() = corners;
    Manager().WriteCornerCache();
    // Cleared so that the comparison can't succeed on what was left in memory.
    Manager().GetCornerCache().clear();
    ASSERT_TRUE(Manager().ReadCornerCache());
    EXPECT_EQ(Manager().GetCornerCache(), corners);
}
} // namespace

namespace
{
using CFileTimes = std::map<std::string, std::filesystem::file_time_type>;

// The renderer's fixture world: 5 x 3 quads, the last row outside the map.
class QuadCacheStartTest : public MapGroundTest
{
protected:
    QuadCacheStartTest() : MapGroundTest(std::string(FixturesDir()) + "/render") {}

    // A start anew: the map loaded again, then its world created.
    void Start()
    {
        // The graphical map was built over the map and refers to it, so it has to go before the
        // map is destroyed. Loading the map again also lets it judge anew whether its caches are
        // stale.
        m_graphicalMap.reset();
        DestroyMap();
        m_graphics->m_loadingLines.clear();
        m_map = CreateMap(nullptr);
        m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
    }

    // The times of the quad files, each set an hour back first, so that a
    // file written afterwards is newer. The map's own caches keep theirs.
    static CFileTimes AgeCacheFiles()
    {
        CFileTimes times;
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry : std::filesystem::recursive_directory_iterator("map/cache"))
        {
            // Keeps the files whose own name begins with "quad", in subfolders too, which takes in
            // the textures and the format file but not the corner cache.
            if (!entry.is_regular_file() || entry.path().filename().string().rfind("quad", 0) != 0)
                continue;
            std::filesystem::last_write_time(entry.path(), old);
            times[entry.path().generic_string()] = old;
        }
        return times;
    }

    // The cache files written since AgeCacheFiles, by name.
    static std::vector<std::string> Rewritten(const CFileTimes& times)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("map/cache"))
        {
            const std::string path = entry.path().generic_string();
            // A file counts as written if its time has changed or if it wasn't there when the
            // times were taken. A file that was deleted and not made again is not reported.
            const auto found = times.find(path);
            if (entry.is_regular_file() && path.find("/quad") != std::string::npos &&
                (found == times.end() || entry.last_write_time() != found->second))
                names.push_back(entry.path().filename().string());
        }
        // Directory entries come in no fixed order, and sorting lets callers compare against a
        // plain list.
        std::sort(names.begin(), names.end());
        return names;
    }

    int FirstCachedQuad()
    {
        // Stops at 14, the last of the 15 quads, and returns it even if it has no cache either.
        int index = 0;
        while (index < 14 && !Manager().QuadCacheExists(index))
            ++index;
        return index;
    }

    std::vector<std::uint8_t> QuadBytes(int index)
    {
        // The waves are included here, so comparing these bytes also covers what the cache
        // restores to the beach manager.
        return SerializeQuadCache(Manager().GetQuads()[index], Manager().GetBeachManager()->GetWavePixels(index),
                                  m_map->GetTerrainCount());
    }
};

TEST_F(QuadCacheStartTest, TheFirstStartWritesEveryQuadWithLandAndTheSecondReadsThem)
{
    ASSERT_EQ(Manager().GetQuadsAcross(), 5);
    ASSERT_EQ(Manager().GetQuadsDown(), 3);
    std::vector<std::vector<std::uint8_t>> built;
    for (int index = 0; index < 15; ++index)
    {
        const bool land = Manager().GetQuads()[index].provinceMesh.m_vertexCount > 0;
        // A quad without vertices gets no file.
        EXPECT_EQ(Manager().QuadCacheExists(index), land) << index;
        const std::vector<CProvinceGraphics*>& provinces = Manager().GetQuads()[index].provinces;
        const bool hasLand = std::any_of(provinces.begin(), provinces.end(), [](const CProvinceGraphics* record) {
            return record->GetTemplate()->IsLand();
        });
        // Quads 10 to 14 form the row outside the map and stay empty even if provinces are listed
        // for them. In the other rows one land province is enough for a mesh.
        EXPECT_EQ(land, index < 10 && hasLand) << index;
        built.push_back(QuadBytes(index));
    }
    EXPECT_EQ(ReadBytes("map/cache/quad_format.bin"), MakeQuadFormatBytes());
    EXPECT_TRUE(std::filesystem::exists("map/cache/border_adj.bin"));

    const CFileTimes times = AgeCacheFiles();
    Start();
    // An empty list means that the second start wrote no quad file, and the loop after it shows
    // that the quads still equal the built ones.
    EXPECT_EQ(Rewritten(times), std::vector<std::string>());
    for (int index = 0; index < 15; ++index)
        EXPECT_EQ(QuadBytes(index), built[index]) << index;
}

TEST_F(QuadCacheStartTest, AMissingQuadFileOrTextureIsMadeAgainAlone)
{
    const int first = FirstCachedQuad();
    // The search from the end finds a second cached quad. It must differ from the first, so that
    // the missing file and the missing texture belong to separate quads.
    int last = 14;
    while (last > first && !Manager().QuadCacheExists(last))
        --last;
    ASSERT_GT(last, first);
    const std::string name = "quad_" + std::to_string(last) + ".bin";
    const std::string texture = "quad_texture_" + std::to_string(first) + ".dds";
    const CFileTimes times = AgeCacheFiles();
    std::filesystem::remove("map/cache/" + name);
    std::filesystem::remove("map/cache/quad_textures/" + texture);
    Start();
    // Losing the .bin alone has the .gz written again too. The names stand in sorted order, as
    // Rewritten returns them: digits come before letters, so quad_14.bin would precede
    // quad_texture_0.dds.
    EXPECT_EQ(Rewritten(times), (std::vector<std::string>{name, name + ".gz", texture}));
}

TEST_F(QuadCacheStartTest, ANewerProvinceBitmapRebuildsEveryQuad)
{
    const CFileTimes times = AgeCacheFiles();
    // A minute ahead of the clock makes the bitmap newer than any cache file, including those
    // written just now.
    std::filesystem::last_write_time("map/provinces.bmp",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1));
    Start();
    ASSERT_TRUE(m_map->AreCachesStale());
    std::vector<std::string> expected;
    for (int index = 0; index < 15; ++index)
    {
        // Quads without a file of their own have nothing to rewrite and are left out. The check
        // below asks only that the expected names are present, so textures may be rewritten as
        // well.
        if (Manager().QuadCacheExists(index))
        {
            expected.push_back("quad_" + std::to_string(index) + ".bin");
            expected.push_back("quad_" + std::to_string(index) + ".bin.gz");
        }
    }
    const std::vector<std::string> rewritten = Rewritten(times);
    for (const std::string& name : expected)
        EXPECT_NE(std::find(rewritten.begin(), rewritten.end(), name), rewritten.end()) << name;
}

TEST_F(QuadCacheStartTest, AMissingCornerCacheRebuildsEveryQuad)
{
    const CFileTimes times = AgeCacheFiles();
    // This is the file of the corner cache. It isn't among the aged files, so its return is
    // checked by its presence.
    std::filesystem::remove("map/cache/border_adj.bin");
    Start();
    EXPECT_TRUE(std::filesystem::exists("map/cache/border_adj.bin"));
    const std::vector<std::string> rewritten = Rewritten(times);
    // One quad stands for the rest: nothing of its own was removed, so only the lost corner cache
    // can have caused the rewrite.
    const std::string name = "quad_" + std::to_string(FirstCachedQuad()) + ".bin.gz";
    EXPECT_NE(std::find(rewritten.begin(), rewritten.end(), name), rewritten.end());
}

TEST_F(QuadCacheStartTest, LogsTheSevenTotalsOfTheQuadLoop)
{
    CLogRecorder recorder;
    Start();
    EXPECT_TRUE(BeginInOrder(recorder.GetLines(LOG_TIMING),
                             {"Creating terrain textures <", "Creating vis\xED" "ble from <", "Creating meshes from <",
                              "Waterborders <", "Pti <", "MapObj <", "QuadRead <", "vQuadTextureReadTime <",
                              "QuadCreate <", "Creating waves <"}));
    EXPECT_TRUE(BeginInOrder(recorder.GetLines(LOG_MEMORY), {"Used RAM (corner cache) [",
                                                             "Used video memory before waves are created: ",
                                                             "[RAM usage] Creating waves. ["}));
}
} // namespace

namespace
{
TEST_F(WorldCreationTest, AStageThatThrowsLeavesAManagerThatTearsDown)
{
    // The manager is given pointers to these layers, so they are declared before it and outlive
    // it.
    std::array<CMapLayer, 14> layers;
    std::array<CMapLayer*, 14> pointers;
    for (std::size_t index = 0; index < layers.size(); ++index)
        pointers[index] = &layers[index];
    auto manager = std::make_unique<CProvinceManager>(*m_graphics, *m_map, pointers);
    // A body that only throws would make the lambda return void; the stated bool lets it stand in
    // for a real maker.
    manager->SetDeclarationMaker([](const CMapVertexDeclaration&) -> bool { throw std::runtime_error("refused"); });
    EXPECT_THROW(manager->CreateWorld(), std::runtime_error);
    // The province records exist by the time the declarations are made, so the manager is left
    // half built.
    EXPECT_FALSE(manager->GetAllProvinceGraphics().empty());
    // The destructor has to cope with stages that never ran. Calling it here makes a failure show
    // up inside this test.
    manager.reset();
}
} // namespace
