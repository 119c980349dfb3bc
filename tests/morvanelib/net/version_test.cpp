/*
 * Checks how a version is compared, how its checksums become the four letters in its text, and how
 * file bytes are added to the data checksum. The file tests write small trees into a temporary
 * directory and reach them through backslash paths and the installed system interface. Starting
 * checksums other than 0 tell adding from overwriting, and byte values that are powers of two tell
 * which files were summed.
 */
#include "morvanelib/net/version.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

CVersion Make(const char* name, int executable, int data)
{
    CVersion version(name);
    version.SetExecutableChecksum(executable);
    version.SetDataChecksum(data);
    return version;
}

// The minimum value takes no part in the comparison. The other cases change one thing each: the
// case of a letter, or one checksum by 1.
TEST(Version, SameMeansEqualChecksumsAndExactlyEqualName)
{
    const CVersion version = Make("Brel v1.1b", 10, 20);
    CVersion withMinimum = version;
    CFixedPoint minimum;
    minimum.SetRaw(1010);
    withMinimum.SetMinimumValue(minimum);
    EXPECT_TRUE(version.IsSame(withMinimum));
    EXPECT_FALSE(version.IsSame(Make("brel v1.1b", 10, 20)));
    EXPECT_FALSE(version.IsSame(Make("Brel v1.1b", 11, 20)));
    EXPECT_FALSE(version.IsSame(Make("Brel v1.1b", 10, 21)));
}

// The first three letters fit the size of the sum, of the sum shifted right by 4 and of it shifted
// by 8, each modulo 26. For 668 + 667 = 1335 that is 9, then 83 giving 5, then 5: J, F, F. A sum
// of -1 stays -1 under each shift, hence BBBB. 0x7FFFFFFF + 1 is expected to wrap to the most
// negative int.
TEST(Version, CheckLettersComeFromTheSumOfTheChecksums)
{
    struct Case
    {
        int executable;
        int data;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "v (AAAA)"},
        {20, 7, "v (BBAA)"},
        {-1, 0, "v (BBBB)"},
        {0x7FFFFFFF, 1, "v (YIUY)"},
        {668, 667, "v (JFFA)"},
        {100, -2000, "v (CPIB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make("v", c.executable, c.data).ToString(), CString(c.text)) << c.text;
}

} // namespace

// File sums over a folder tree in a temporary directory, listed by the
// platform's own listing.
class VersionFileSums : public testing::Test
{
protected:
    // Installed before the test body runs, because listing a folder needs a system interface. The
    // fixture keeps no pointer to it and gives it up through ReleaseSystemInterface.
    VersionFileSums() { SetSystemInterface(new CSystem()); }
    ~VersionFileSums() override { ReleaseSystemInterface(); }

    // The name inside the directory, written as the data files write paths.
    CString Path(const std::string& name) const
    {
        // The slashes of the temporary directory are turned as well, so the code under test gets a
        // path with backslashes only and has to find the file from that.
        std::string path = m_folder / name;
        for (char& character : path) {
            if (character == '/')
                character = '\\';
        }
        return CString(path.c_str());
    }

    // The checksum starts at 5, so a sum that replaced it instead of adding to it would come out 5
    // too low.
    int SumOfFolder(const std::string& pattern, bool recurse) const
    {
        CVersion version("v");
        version.SetDataChecksum(5);
        version.AddFolderChecksum(Path(pattern), recurse);
        return version.GetDataChecksum() - 5;
    }

    CTempDirectory m_folder;
};

TEST_F(VersionFileSums, FilesAddTheirBytesAsUnsignedValues)
{
    WriteFileBytes(m_folder / "empty.txt", "");
    WriteFileBytes(m_folder / "ff.txt", "\xFF\xFF\xFF");
    WriteFileBytes(m_folder / "text.txt", "AB");
    WriteFileBytes(m_folder / "big.bin", std::string(70000, '\x80'));
    struct Case
    {
        const char* name;
        int sum;
    };
    // Three 0xFF bytes give 3 * 255 = 765, where signed bytes would give -3. TEXT.TXT finds
    // text.txt whatever the case, with 65 + 66 = 131. A missing file or an empty name adds 0.
    const Case cases[] = {
        {"empty.txt", 0}, {"missing.txt", 0}, {"ff.txt", 765}, {"TEXT.TXT", 131}, {"big.bin", 70000 * 128}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SumFileBytes(Path(c.name)), c.sum) << c.name;
        CVersion version("v");
        // Starting at -1 shows that the call returns the file's own sum while the version keeps
        // the running total.
        version.SetDataChecksum(-1);
        EXPECT_EQ(version.AddFileChecksum(Path(c.name)), c.sum) << c.name;
        EXPECT_EQ(version.GetDataChecksum(), c.sum - 1) << c.name;
    }
}

TEST_F(VersionFileSums, AFolderPatternSumsTheFilesItMatches)
{
    WriteFileBytes(m_folder / "common/a.txt", "\x01");
    WriteFileBytes(m_folder / "common/B.TXT", "\x02");
    WriteFileBytes(m_folder / "common/c.lua", "\x04");
    WriteFileBytes(m_folder / "common/noextension", "\x08");
    // A folder whose own name matches *.txt: without recursion it adds nothing, with recursion its
    // d.txt adds 16.
    WriteFileBytes(m_folder / "common/sub.txt/d.txt", "\x10");
    struct Case
    {
        const char* pattern;
        bool recurse;
        int sum;
    };
    // Each sum names its files: 3 is a.txt and B.TXT, so case does not matter, and 15 also holds
    // c.lua and noextension, so *.* matches a name without a dot.
    const Case cases[] = {
        {"common/*.txt", false, 3},
        {"common/*.*", false, 15},
        {"common/*.lua", false, 4},
        {"common/?.txt", false, 3},
        {"common/*.txt", true, 3 + 16},
        {"missing/*.*", false, 0},
        {"common/*.gfx", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SumOfFolder(c.pattern, c.recurse), c.sum) << c.pattern << " " << c.recurse;
}

// The version-control folder is left out at every depth; a file of that name
// is summed.
TEST_F(VersionFileSums, ARecursiveSumSkipsSvnFoldersButNotSvnFiles)
{
    WriteFileBytes(m_folder / "provinces/1.txt", "\x01");
    WriteFileBytes(m_folder / "provinces/.svn/entries", "\x02");
    WriteFileBytes(m_folder / "provinces/europe/.SVN/entries", "\x04");
    WriteFileBytes(m_folder / "provinces/europe/2.txt", "\x08");
    WriteFileBytes(m_folder / "provinces/europe/east/.svn", "\x10");
    // The missing 2 and 4 are the entries in .svn and .SVN, so the folder name is matched in any
    // case. The 16 is the plain file called .svn.
    EXPECT_EQ(SumOfFolder("provinces/*.*", true), 1 + 8 + 16);
    EXPECT_EQ(SumOfFolder("provinces/*.*", false), 1);
}

TEST_F(VersionFileSums, SumsWrapAtThirtyTwoBits)
{
    WriteFileBytes(m_folder / "ff.txt", "\xFF");
    CVersion version("v");
    version.SetDataChecksum(0x7FFFFFFF);
    EXPECT_EQ(version.AddFileChecksum(Path("ff.txt")), 255);
    // The expected value is added as unsigned, since signed overflow is undefined; 0x800000FE
    // becomes a negative int.
    EXPECT_EQ(version.GetDataChecksum(), static_cast<int>(0x7FFFFFFFu + 255u));
    const CString text = version.ToString();
    // The text ends in four letters and a bracket, so they lie from length - 5 to length - 2. A
    // negative remainder would give a character before A.
    for (int index = text.GetLength() - 5; index < text.GetLength() - 1; ++index)
        EXPECT_TRUE(text.GetAt(index) >= 'A' && text.GetAt(index) <= 'Z') << text.GetCharPtr();
}
