/*
 * Checks which localisation files are listed when base and mod folders both hold some, and how the
 * listed files are read into one buffer. The fixture writes files whose text names the side they
 * came from, so a wrong pick shows in the result. The listing depends on the directory settings
 * and on the mod loaded into them, so these are made anew whenever the mod file changes.
 */
#include "source/game/localisationfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/config/directorysettings.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/gamefolder.h"

namespace {

std::vector<std::string> ToVector(const CList<CString>& list)
{
    std::vector<std::string> values;
    for (const auto* node = list.GetHead(); node; node = node->next)
        values.emplace_back(node->value.GetCharPtr());
    return values;
}

class LocalisationFilesTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CreateDirectorySettings();
        // c.csv exists on both sides under the same name, while B.csv and b.csv differ only in
        // case; the cases below rest on that difference.
        for (const char* name : {"a.csv", "B.csv", "c.csv"})
            WriteGameFile(std::string("localisation/") + name, std::string("base ") + name + "\n");
        for (const char* name : {"b.csv", "c.csv"})
            WriteGameFile(std::string("mod/m/localisation/") + name, std::string("mod ") + name + "\n");
    }
    void TearDown() override
    {
        DestroyDirectorySettings();
        CGameFolderTest::TearDown();
    }
};

TEST_F(LocalisationFilesTest, TheModModeDecidesWhichFoldersAreListedAndInWhichOrder)
{
    struct Case
    {
        const char* modFile;
        std::vector<std::string> paths;
        std::vector<std::string> logLines;
    };
    const std::string nothing = "Collecting files (GAME_NOTHING)\n";
    const std::string replace = "Collecting files (GAME_REPLACE)\n";
    // With extend, the mod's c.csv takes the place of the base one, so three base and two mod
    // files give four paths, base first.
    const Case cases[] = {
        // Names are compared exactly: the mod's b.csv leaves the base B.csv.
        {"extend = localisation\n",
         {"localisation/a.csv", "localisation/B.csv", "mod/m/localisation/b.csv", "mod/m/localisation/c.csv"},
         {nothing, replace}},
        {"replace = localisation\n", {"mod/m/localisation/b.csv", "mod/m/localisation/c.csv"}, {nothing}},
        {"extend = common\n", {"localisation/a.csv", "localisation/B.csv", "localisation/c.csv"}, {replace}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modFile);
        WriteGameFile("mod/m.mod", c.modFile);
        // A mod loaded by the previous case must not carry over, so each case starts from new
        // settings.
        DestroyDirectorySettings();
        CreateDirectorySettings();
        ASSERT_TRUE(GetDirectorySettings()->LoadMod("m"));
        // Started after the mod is loaded, so that only lines logged by the listing are compared.
        CLogRecorder log;
        EXPECT_EQ(ToVector(ListLocalisationFiles()), c.paths);
        EXPECT_EQ(log.GetLines(LOG_KERNEL_RELEASE), c.logLines);
    }
}

TEST_F(LocalisationFilesTest, FilesAreJoinedWithNothingBetweenThem)
{
    CList<CString> paths;
    paths.AddTail("localisation/c.csv");
    paths.AddTail("mod/m/localisation/b.csv");
    const CByteBuffer bytes = ReadLocalisationFiles(paths);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()),
              "base c.csv\nmod b.csv\n");
}

TEST_F(LocalisationFilesTest, AnEmptyFolderListsNothing)
{
    // The mod's files stay on disk, but no mod is loaded here, so they must not be listed either.
    std::filesystem::remove_all("localisation");
    CLogRecorder log;
    EXPECT_TRUE(ListLocalisationFiles().IsEmpty());
    EXPECT_TRUE(log.GetLines(LOG_KERNEL_RELEASE).empty());
}

} // namespace
