/*
 * Packs the countries' flag pictures into one atlas, caches it on disk and checks when the cache
 * is used and when it is rebuilt. Grid size and cell coordinates are tested first on plain
 * numbers. The fixture then writes pictures and a country file to a temporary folder, and Load
 * reports through the callback whether the atlas was built anew. The cache is a list of picture
 * names beside the atlas image, and a change to either, to a picture or to the countries makes it
 * stale.
 */
#include "source/app/flagtexturemap.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/country/countrydatabase.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
TEST(FlagGridTest, TheGridIsThePowerOfTwoAroundTheSquareRoot)
{
    // In these cases the width is the power of two that holds the root rounded up, and the height
    // the one that holds it rounded down. For 65 the root is about 8.06: 9 needs 16 and 8 needs 8,
    // giving 16 x 8.
    const std::vector<std::pair<int, CPoint<int>>> cases = {
        {64, {8, 8}}, {65, {16, 8}}, {100, {16, 16}}, {31, {8, 8}}, {2, {2, 1}}, {5, {4, 2}}};
    for (const auto& [count, grid] : cases)
        EXPECT_EQ(CFlagTextureMap::ComputeGrid(count), grid) << count;
}

TEST(FlagGridTest, ACountryOwnsTheCellBeforeItsIndex)
{
    CFlagTextureMap map(93, 64);
    map.SetGrid(70);
    // Seventy countries give a grid of 16 x 8. Index 40 owns cell 39, which is row 2, column 7, so
    // its coordinates are 7/16 and 2/8. Index 0 has no cell before it and shares the first one
    // with index 1.
    const std::vector<std::pair<int, std::pair<float, float>>> cases = {
        {0, {0.0f, 0.0f}}, {1, {0.0f, 0.0f}}, {18, {0.0625f, 0.125f}}, {40, {0.4375f, 0.25f}}};
    for (const auto& [index, coords] : cases)
        EXPECT_EQ(map.GetFlagCoords(index), coords) << index;
}

// Thirty countries with a flag picture each, 4 x 4 pixels of a colour of
// their own.
class FlagTextureMapTest : public ::testing::Test
{
protected:
    FlagTextureMapTest()
    {
        m_paths.cacheFolder = CString((m_folder / "").c_str());
        m_paths.baseFolder = CString((m_folder / "").c_str());
        for (int index = 0; index < 30; ++index)
        {
            // The thirty tags run from AAA to AAZ and on from ABA to ABD.
            const std::string tag{'A', static_cast<char>('A' + index / 26), static_cast<char>('A' + index % 26)};
            m_tags.push_back(tag);
            // The highest red value is 29 * 8 = 232, so each picture has its own red within one
            // byte.
            WriteFlag(tag, static_cast<std::uint8_t>(index * 8));
        }
        LoadCountries(m_tags);
    }

    void WriteFlag(const std::string& tag, std::uint8_t red)
    {
        std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
        // Red is the first of a pixel's four bytes; the other three stay at 255.
        for (std::size_t at = 0; at < pixels.size(); at += 4)
            pixels[at] = red;
        stbi_write_tga((m_folder / (tag + ".tga")).c_str(), 4, 4, 4, pixels.data());
    }

    void LoadCountries(const std::vector<std::string>& tags)
    {
        std::ofstream file(m_folder / "countries.txt");
        for (const std::string& tag : tags)
            file << tag << " = { }\n";
        file.close();
        m_countries.Load(std::make_unique<CTokenReader>(new CTextLexer((m_folder / "countries.txt").c_str()),
                                                        CString("UNNAMED_SESSION")));
    }

    // Whether the load rebuilt the atlas.
    bool Load()
    {
        // Stays false if the callback does not come.
        bool rebuilt = false;
        m_map.Load(m_paths, m_countries, nullptr, [&](bool rebuilding) { rebuilt = rebuilding; });
        return rebuilt;
    }

    CTextureImage ReadAtlas() const
    {
        CTextureImage atlas;
        CString error;
        EXPECT_TRUE(ReadTextureImageFile((m_folder / "flagfiles.tga").c_str(), atlas, error)) << error;
        return atlas;
    }

    CLogRecorder m_log;
    CTempDirectory m_folder;
    CFlagPaths m_paths;
    std::vector<std::string> m_tags;
    CCountryDataBase m_countries;
    CFlagTextureMap m_map{93, 64};
};

TEST_F(FlagTextureMapTest, TheFirstLoadBuildsTheCacheAndTheSecondReadsIt)
{
    EXPECT_TRUE(Load());
    std::ifstream list(m_folder / "flagfiles.txt");
    std::stringstream text;
    text << list.rdbuf();
    // The list holds the file names in the order of the countries.
    EXPECT_EQ(text.str().substr(0, 16), "AAA.tga AAB.tga ");
    std::istringstream names(text.str());
    EXPECT_EQ(std::distance(std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()), 30);
    const CTextureImage atlas = ReadAtlas();
    // The root of 30 is about 5.48, so the grid is 8 x 8, and cells of 93 x 64 pixels make 744 x
    // 512.
    EXPECT_EQ(atlas.GetWidth(), 744);
    EXPECT_EQ(atlas.GetHeight(), 512);
    // AAC has index 3: column 2 of row 0, scaled from its 4 x 4 pixels.
    const std::vector<std::uint8_t>& bytes = atlas.levels.front().bytes;
    // The byte lies in pixel row 10, 50 pixels into the third cell, and is the red of AAC. The
    // fixture counts from 0, so that is 2 * 8 = 16.
    EXPECT_EQ(bytes[(10 * 744 + 2 * 93 + 50) * 4], 16);
    EXPECT_FALSE(Load());
}

TEST_F(FlagTextureMapTest, ANewerPictureOrAnotherCountryRebuilds)
{
    ASSERT_TRUE(Load());
    // Ten seconds past the list's own time, so that a coarse file clock cannot make the two look
    // equal.
    const auto later = std::filesystem::last_write_time(m_folder / "flagfiles.txt") + std::chrono::seconds(10);
    std::filesystem::last_write_time(m_folder / "ABC.tga", later);
    EXPECT_TRUE(Load());
    // ZZZ gets a country entry but no picture, so the rebuild also has to report the missing flag.
    m_tags.push_back("ZZZ");
    LoadCountries(m_tags);
    EXPECT_TRUE(Load());
    EXPECT_NE(m_log.GetLines(LOG_ERROR).size(), 0u);
    bool logged = false;
    for (const std::string& line : m_log.GetLines(LOG_ERROR))
        logged = logged || line.find("Missing flag for ZZZ") != std::string::npos;
    EXPECT_TRUE(logged);
    // The missing picture keeps the cache stale.
    EXPECT_TRUE(Load());
}

TEST_F(FlagTextureMapTest, AnAtlasOfAnotherSizeIsStale)
{
    ASSERT_TRUE(Load());
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
    // The list and the pictures are untouched, so only the size of the atlas can give the stale
    // cache away.
    stbi_write_tga((m_folder / "flagfiles.tga").c_str(), 8, 8, 4, pixels.data());
    EXPECT_TRUE(Load());
    EXPECT_EQ(ReadAtlas().GetWidth(), 744);
}
} // namespace
