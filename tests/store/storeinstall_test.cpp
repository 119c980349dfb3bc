/*
 * Checks how an archive is unpacked into a game folder: the tests write a zip, in some cases
 * change its bytes on disk, install it and look at what the folder holds. There are two ways to
 * fail. An entry refused for its name, its type or its declared size stops the install before
 * anything is written, whereas one that breaks while it is unpacked leaves the entries before it
 * in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/store/storeinstall.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/store/ziparchive.h"

namespace
{

class StoreInstallTest : public testing::Test
{
protected:
    StoreInstallTest() { SetSystemInterface(new CSystem()); }
    ~StoreInstallTest() override { ReleaseSystemInterface(); }

    bool Install(const std::vector<SZipEntry>& entries)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that gives a bool.
        EXPECT_TRUE(WriteZip(m_download / "pack.zip", entries));
        return InstallArchive(CString((m_download / "pack.zip").c_str()), CString(m_game.operator/("").c_str()));
    }
    // Changes four bytes of the archive at every place where the text
    // stands.
    void PatchArchive(const std::string& from, const std::string& to)
    {
        std::string bytes = ReadFileBytes(m_download / "pack.zip");
        // A zip repeats an entry's sizes in its central directory, so every place has to change.
        // Both texts need the same length, or the offsets stored in the archive would no longer
        // fit.
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
            bytes.replace(at, from.size(), to);
        // The unnamed stream closes at the end of the statement, so the next install reads the
        // whole file.
        std::ofstream(m_download / "pack.zip", std::ios::binary) << bytes;
    }
    bool InstallAgain()
    {
        return InstallArchive(CString((m_download / "pack.zip").c_str()), CString(m_game.operator/("").c_str()));
    }
    bool GameFolderIsEmpty() const { return std::filesystem::is_empty(m_game / ""); }

    CTempDirectory m_game;
    CTempDirectory m_download;
};

} // namespace

TEST_F(StoreInstallTest, APackUnpacksBelowTheGameFolder)
{
    ASSERT_TRUE(Install({{"events/", "", S_IFDIR | 0755},
                         {"events/extras.txt", "event = { id = 1 }"},
                         {"gfx\\flag.tga", std::string(5000, 'f')}}));
    EXPECT_EQ(ReadFileBytes(m_game / "events/extras.txt"), "event = { id = 1 }");
    // The entry was named with a backslash, which counts as a folder separator and not as part of
    // the file name.
    EXPECT_EQ(ReadFileBytes(m_game / "gfx/flag.tga"), std::string(5000, 'f'));
    EXPECT_FALSE(std::filesystem::exists(m_game / "gfx/flag.tga.part"));
    // Installing again replaces the files.
    EXPECT_TRUE(InstallAgain());
}

TEST_F(StoreInstallTest, AnArchiveWithAnyRefusedEntryWritesNothing)
{
    // The entries stand for paths that leave the folder, links and devices, program files in
    // either case of letters, and extreme compression. "a/../../x" goes down one folder and up
    // two, so it ends outside.
    const std::vector<SZipEntry> refused = {
        {"../x", "x"},
        {"/tmp/x", "x"},
        {"C:\\x", "x"},
        {"a/../../x", "x"},
        {"link", "/etc/passwd", S_IFLNK | 0777},
        {"device", "", S_IFCHR | 0600},
        {"bin/cheat.so", "x"},
        {"bin/cheat.DLL", "x"},
        {"cheat.exe", "x"},
        // More than a thousand to one.
        {"bomb", std::string(4 * 1024 * 1024, '\0')},
    };
    for (const SZipEntry& entry : refused) {
        // The good entry comes first on purpose: if entries were checked one by one while
        // unpacking, "first.txt" would already be there when the bad one is met.
        EXPECT_FALSE(Install({{"first.txt", "first"}, entry})) << entry.name;
        EXPECT_TRUE(GameFolderIsEmpty()) << entry.name;
    }
}

TEST_F(StoreInstallTest, AnEntryDeclaredLargerThanTheLimitWritesNothing)
{
    // A stored entry of "BIGS" whose sizes then claim 2 GB.
    ASSERT_TRUE(WriteZip(m_download / "pack.zip", {{"first.txt", "first"}, {"big", "BIGS", S_IFREG | 0644, true}}));
    // The packed and the unpacked size stand side by side, low byte first, and both are 4 because
    // the entry is stored. The new bytes read as 0x80000000, or 2147483648, one more than a signed
    // 32-bit number holds. The length 8 is needed because the zeros would end the literals.
    PatchArchive(std::string("\x04\x00\x00\x00\x04\x00\x00\x00", 8), std::string("\x00\x00\x00\x80\x00\x00\x00\x80", 8));
    EXPECT_FALSE(InstallAgain());
    EXPECT_TRUE(GameFolderIsEmpty());
}

TEST_F(StoreInstallTest, AnEntryThatFailsToUnpackKeepsTheOnesBefore)
{
    ASSERT_TRUE(WriteZip(m_download / "pack.zip", {{"one.txt", "one"},
                                                   {"two.txt", "two"},
                                                   {"three.txt", "THIRDENTRYDATA", S_IFREG | 0644, true},
                                                   {"four.txt", "four"}}));
    // The entry is stored, so its text can be found in the archive. One changed byte breaks its
    // CRC-32, which shows when the data is read, after the first two files are written.
    PatchArchive("THIRDENTRYDATA", "THIRDENTRYDATB");
    EXPECT_FALSE(InstallAgain());
    EXPECT_EQ(ReadFileBytes(m_game / "one.txt"), "one");
    EXPECT_EQ(ReadFileBytes(m_game / "two.txt"), "two");
    EXPECT_FALSE(std::filesystem::exists(m_game / "three.txt"));
    // The broken entry leaves neither its final name nor its temporary one.
    EXPECT_FALSE(std::filesystem::exists(m_game / "three.txt.part"));
    EXPECT_FALSE(std::filesystem::exists(m_game / "four.txt"));
}

TEST_F(StoreInstallTest, WhatIsNotAnArchiveInstallsNothing)
{
    std::ofstream(m_download / "pack.zip") << "not a zip";
    EXPECT_FALSE(InstallAgain());
    // A path without a file fails in the same way as a file that is no zip.
    EXPECT_FALSE(InstallArchive(CString((m_download / "none.zip").c_str()), CString(m_game.operator/("").c_str())));
    EXPECT_TRUE(GameFolderIsEmpty());
}
