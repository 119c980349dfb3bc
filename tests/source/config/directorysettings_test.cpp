/*
 * Checks how CDirectorySettings turns a folder index and a file name into a path, with and without
 * a mod. Tests that need a mod write mod/ww1.mod and its files into the game folder, call LoadMod
 * and then ask for modes, paths or file lists, while the log recorder supplies the messages to
 * compare. A folder is read from its base, replaced by the mod's folder or extended by it, and the
 * tests fix what each mode means for single files and for lists. The last two cover a free path
 * function and the process-wide object.
 */
#include "source/config/directorysettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/gamefolder.h"

namespace {

// Indexed by folder number, so the order has to follow the kFolder constants. If kFolderCount grew
// without a new name here, this would still compile and leave a null pointer at the end, from
// which no std::string may be built.
const char* const kBaseNames[kFolderCount] = {
    "common",    "events", "gfx",       "history",  "interface", "localisation",
    "map",       "sound",  "decisions", "missions", "units",     "technologies",
};

std::vector<std::string> Paths(const CList<CString>& list)
{
    // Keeps the order of the list, since the tests check the sorting as well as the contents.
    std::vector<std::string> paths;
    for (const auto* node = list.GetHead(); node; node = node->next)
        paths.push_back(node->value.GetString());
    return paths;
}

class DirectorySettingsTest : public CGameFolderTest
{
protected:
    // The mode and mod path of every folder, compared with those expected.
    void ExpectFolders(const std::vector<std::pair<int, int>>& changedModes, bool pathsBuilt,
                       const std::string& context)
    {
        for (int folder = 0; folder < kFolderCount; ++folder) {
            // A folder that changedModes doesn't name is expected in the base mode.
            int mode = kModeBase;
            for (const auto& [changed, changedMode] : changedModes)
                mode = changed == folder ? changedMode : mode;
            EXPECT_EQ(settings.GetModMode(folder), mode) << context << " folder " << folder;
            const std::string base = kBaseNames[folder];
            // With pathsBuilt, a replaced events folder is expected at "mod/ww1/events", while an
            // untouched map folder stays at "map" although a mod is loaded. Without it the modes
            // may still differ, but each mod path is expected to equal the base name.
            const std::string modPath = pathsBuilt && mode != kModeBase ? "mod/ww1/" + base : base;
            EXPECT_EQ(settings.GetModPath(folder).GetString(), modPath) << context;
            EXPECT_EQ(settings.GetGamePath(folder).GetString(), base) << context;
        }
    }

    // Declared before settings, so the recorder is constructed first and destroyed last, and
    // messages are recorded for the whole life of settings.
    CLogRecorder log;
    CDirectorySettings settings;
};

TEST_F(DirectorySettingsTest, WithoutAModEveryFolderIsReadFromItsBase)
{
    for (int folder = 0; folder < kFolderCount; ++folder) {
        EXPECT_EQ(settings.GetModMode(folder), kModeBase);
        // Before any LoadMod the mod path is empty. After a mod file that couldn't be opened it is
        // the base name instead, which ExpectFolders checks in the test of the missing file.
        EXPECT_EQ(settings.GetModPath(folder), "");
        EXPECT_EQ(settings.GetGamePath(folder).GetString(), kBaseNames[folder]);
    }
    EXPECT_EQ(settings.GetFilePath(kFolderHistory, "countries/FRA.txt"), "history/countries/FRA.txt");
    // kFolderCount is one past the last folder and so the smallest index that is too large.
    EXPECT_THROW(settings.GetModMode(kFolderCount), std::out_of_range);
}

TEST_F(DirectorySettingsTest, ModFilesSetTheModesOfTheFoldersTheyName)
{
    struct Case
    {
        const char* name;
        const char* file;
        bool loaded;
        // Only the folders expected to leave kModeBase; ExpectFolders checks the others against
        // the base mode.
        std::vector<std::pair<int, int>> modes;
        bool pathsBuilt;
        const char* displayName;
    };
    // In "later key wins" history is named by replace and then by extend, and ends as kModeExtend.
    // The name broken over two lines is a reader error, yet the replace after it still sets its
    // mode. In the last case the valid extend of common comes before the unknown folder and must
    // be undone along with the rest.
    const Case cases[] = {
        {"replace, lower-cased", "name = \"The Great War\"\nreplace = Events\n", true,
         {{kFolderEvents, kModeReplace}}, true, "The Great War"},
        {"no keys", "", true, {}, true, ""},
        {"later key wins", "replace = history\nextend = history\n", true,
         {{kFolderHistory, kModeExtend}}, true, ""},
        {"unknown keys, a block among them, are passed over",
         "version = 3\nunknown = { replace = map }\nextend = units\n", true,
         {{kFolderUnits, kModeExtend}}, true, ""},
        {"a reader error keeps the mod but builds no mod path",
         "name = \"two\nlines\"\nreplace = map\n", true, {{kFolderMap, kModeReplace}}, false,
         "Unreadable String"},
        {"an unknown folder drops the whole mod", "extend = common\nreplace = event\nname = \"x\"\n",
         false, {}, false, ""},
    };
    for (const Case& c : cases) {
        WriteGameFile("mod/ww1.mod", c.file);
        // Starts each case from a fresh object, so that a mode or display name from the case
        // before can't be mistaken for a result of this one.
        settings = CDirectorySettings();
        EXPECT_EQ(settings.LoadMod("ww1"), c.loaded) << c.name;
        ExpectFolders(c.modes, c.pathsBuilt, c.name);
        EXPECT_EQ(settings.GetModDisplayName().GetString(), c.displayName) << c.name;
    }
    // back() is the latest error line, so a case added after the unknown folder must not log to
    // this channel.
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).back(), "Error in modfile. Token \"event\" is not recognised.\n");
}

TEST_F(DirectorySettingsTest, AMissingModFileLoadsNoMod)
{
    EXPECT_FALSE(settings.LoadMod("ww1"));
    // The loading message is expected although the file can't be opened. Both channels are
    // compared as whole lists, so an extra message would fail the test too.
    EXPECT_EQ(log.GetLines(LOG_KERNEL_RELEASE), std::vector<std::string>{"Loading mod ww1\n"});
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR),
              std::vector<std::string>{"Modfile mod/ww1.mod couldn't be opened.\n"});
    ExpectFolders({}, false, "missing");
}

TEST_F(DirectorySettingsTest, ModNamesThatAreNoPlainNamesAreRefusedBeforeAnyFileIsRead)
{
    // A mod file outside the mod folder that must never be read.
    WriteGameFile("outside.mod", "replace = map\n");
    for (const char* name : {"../outside", "mod/../../outside", "a\\b", "..", "", "/tmp/x"}) {
        CDirectorySettings fresh;
        EXPECT_FALSE(fresh.LoadMod(name)) << name;
        // Had "../outside" been followed from the mod folder, outside.mod would have set this
        // folder to replace. The empty mod path below shows that a refusal leaves the paths as
        // they were on construction.
        EXPECT_EQ(fresh.GetModMode(kFolderMap), kModeBase) << name;
        EXPECT_EQ(fresh.GetModPath(kFolderMap), "") << name;
        EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).back(),
                  "Mod name \"" + std::string(name) +
                      "\" refused: a mod is named by a plain name, without separators or \"..\".\n");
    }
}

TEST_F(DirectorySettingsTest, AnExtendedFolderTakesAFileFromTheModOnlyWhenTheModHasIt)
{
    WriteGameFile("mod/ww1.mod", "extend = common\nreplace = events\n");
    WriteGameFile("mod/ww1/common/Countries.txt", "");
    WriteGameFile("common/countries.txt", "");
    WriteGameFile("common/buildings.txt", "");
    WriteGameFile("common/readme.md", "");
    WriteGameFile("mod/ww1/events/war.txt", "");
    WriteGameFile("events/peace.txt", "");
    ASSERT_TRUE(settings.LoadMod("ww1"));

    // The four lookups differ in mode. In the extended common folder the mod's file is taken when
    // it exists and the base path otherwise. The replaced events folder gives the mod path even
    // for peace.txt, which only the base has. The map folder, not named by the mod, gives its base
    // path although default.map was never written.
    EXPECT_EQ(settings.GetFilePath(kFolderCommon, "Countries.txt"), "mod/ww1/common/Countries.txt");
    EXPECT_EQ(settings.GetFilePath(kFolderCommon, "buildings.txt"), "common/buildings.txt");
    EXPECT_EQ(settings.GetFilePath(kFolderEvents, "peace.txt"), "mod/ww1/events/peace.txt");
    EXPECT_EQ(settings.GetFilePath(kFolderMap, "default.map"), "map/default.map");

    // The base's countries.txt differs from the mod's Countries.txt only in case, so it counts as
    // the same file and is left out. The mod's files come first, and readme.md fails the
    // extension.
    EXPECT_EQ(Paths(settings.ListFiles(kFolderCommon, "", ".txt")),
              (std::vector<std::string>{"mod/ww1/common/Countries.txt", "common/buildings.txt"}));
    EXPECT_EQ(Paths(settings.ListFiles(kFolderEvents, "", ".txt")),
              std::vector<std::string>{"mod/ww1/events/war.txt"});
}

TEST_F(DirectorySettingsTest, WholeFoldersOfTypesListTheBaseFilesFirstAndDropThoseTheModHas)
{
    WriteGameFile("mod/ww1.mod", "extend = units\nreplace = technologies\n");
    WriteGameFile("mod/ww1/units/Destroyer.txt", "");
    WriteGameFile("mod/ww1/units/armor.txt", "");
    WriteGameFile("units/destroyer.txt", "");
    WriteGameFile("units/infantry.txt", "");
    WriteGameFile("units/Carrier.txt", "");
    WriteGameFile("mod/ww1/technologies/radar.txt", "");
    WriteGameFile("technologies/industry.txt", "");
    WriteGameFile("common/b.txt", "");
    WriteGameFile("common/A.txt", "");
    ASSERT_TRUE(settings.LoadMod("ww1"));

    // The base's destroyer.txt gives way to the mod's Destroyer.txt, again regardless of case.
    // Each part is sorted on its own, also ignoring case: by byte value Destroyer would come
    // before armor.
    EXPECT_EQ(Paths(settings.ListFilesBaseFirst(kFolderUnits, "", ".txt")),
              (std::vector<std::string>{"units/Carrier.txt", "units/infantry.txt",
                                        "mod/ww1/units/armor.txt", "mod/ww1/units/Destroyer.txt"}));
    EXPECT_EQ(Paths(settings.ListFilesBaseFirst(kFolderTechnologies, "", ".txt")),
              std::vector<std::string>{"mod/ww1/technologies/radar.txt"});
    EXPECT_EQ(Paths(settings.ListFilesBaseFirst(kFolderCommon, "", ".txt")),
              (std::vector<std::string>{"common/A.txt", "common/b.txt"}));
}

TEST_F(DirectorySettingsTest, RelativePathsThatLeaveTheirFolderAreRefused)
{
    // This file really lies one level above common, so the empty results below come from the
    // refusal and not from a missing file.
    WriteGameFile("settings.txt", "");
    EXPECT_EQ(settings.GetFilePath(kFolderCommon, "../settings.txt"), "");
    EXPECT_EQ(log.GetLines(LOG_ERROR).back(),
              "File name \"../settings.txt\" refused: it leaves the folder common.\n");
    EXPECT_TRUE(settings.ListFiles(kFolderCommon, "..", ".txt").IsEmpty());
}

TEST_F(DirectorySettingsTest, ChooseModOrBasePathPrefersAnExistingModFile)
{
    WriteGameFile("mod/ww1/gfx/flag.tga", "");
    EXPECT_EQ(ChooseModOrBasePath("mod/ww1/gfx/", "gfx/", "flag.tga"), "mod/ww1/gfx/flag.tga");
    // Neither folder has map.tga: the base path is returned without the file having to exist.
    EXPECT_EQ(ChooseModOrBasePath("mod/ww1/gfx/", "gfx/", "map.tga"), "gfx/map.tga");
}

TEST_F(DirectorySettingsTest, TheProcessWideObjectIsMadeAndDestroyedOnRequest)
{
    // Relies on no earlier test in the process leaving the object behind; this one destroys its
    // own at the end.
    EXPECT_EQ(GetDirectorySettings(), nullptr);
    CreateDirectorySettings();
    ASSERT_NE(GetDirectorySettings(), nullptr);
    EXPECT_EQ(GetDirectorySettings()->GetGamePath(kFolderMap), "map");
    DestroyDirectorySettings();
    EXPECT_EQ(GetDirectorySettings(), nullptr);
}

} // namespace
