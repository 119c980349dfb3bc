/*
 * Checks the MD5 class against known digests, with input given whole, in pieces and from files.
 * The calls have a fixed order: Update any number of times, Finalize once, then GetHexDigest. A
 * test of its own covers calls outside that order, which must leave the digest as it is.
 */
#include "morvanelib/lobby/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/fixturepath.h"

namespace {

// Feeds each piece in an Update of its own, so a test decides where the input is split. The hex
// text is copied into the returned string before the temporary that owns it goes away.
std::string Digest(const std::vector<std::string>& pieces)
{
    CMD5 digest;
    for (const std::string& piece : pieces)
        digest.Update(reinterpret_cast<const unsigned char*>(piece.data()),
                      static_cast<unsigned int>(piece.size()));
    digest.Finalize();
    return digest.GetHexDigest().get();
}

// Records the pieces a file is fed in.
class CPieceRecordingMD5 : public CMD5
{
public:
    // UpdateFromFile reaches this override because Update is virtual. The base call has to stay,
    // or the digest of the file would be wrong.
    void Update(const unsigned char* bytes, unsigned int count) override
    {
        pieces.push_back(count);
        CMD5::Update(bytes, count);
    }

    std::vector<unsigned int> pieces;
};

TEST(MD5Test, KnownDigestsOverEveryPaddingBranch)
{
    struct Case
    {
        std::vector<std::string> pieces;
        const char* digest;
    };
    // Padding takes one marker byte and eight length bytes. 55 bytes just fill a block of 64,
    // while 56 need a second one; 63, 64 and 65 lie around the block's end. 30 and 35 cross that
    // end in the second Update and must match 65 at once.
    const Case cases[] = {
        {{}, "d41d8cd98f00b204e9800998ecf8427e"},
        {{"abc"}, "900150983cd24fb0d6963f7d28e17f72"},
        {{"a", "bc"}, "900150983cd24fb0d6963f7d28e17f72"},
        {{std::string(55, 'a')}, "ef1772b6dff9a122358552954ad0df65"},
        {{std::string(56, 'a')}, "3b0c8ac703f828b04c6c197006d17218"},
        {{std::string(63, 'a')}, "b06521f39153d618550606be297466d5"},
        {{std::string(64, 'a')}, "014842d480b571495a4a0363793f7367"},
        {{std::string(65, 'a')}, "c743a45e0d2e6a95cb859adae0248435"},
        {{std::string(30, 'a'), std::string(35, 'a')}, "c743a45e0d2e6a95cb859adae0248435"},
        {{"message digest"}, "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Digest(c.pieces), c.digest) << c.pieces.size();
    EXPECT_EQ(GetMD5HexDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, MisuseChangesNothingAndIsReportedOnce)
{
    CMD5 digest;
    testing::internal::CaptureStderr();
    // Asking before Finalize gives an empty string, not null, and one line on stderr. Each later
    // misuse adds its own line, compared below in the order of the calls.
    EXPECT_STREQ(digest.GetHexDigest().get(), "");
    digest.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    digest.Finalize();
    digest.Update(reinterpret_cast<const unsigned char*>("x"), 1);
    digest.Finalize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::update:  Can't update a finalized digest!\n"
              "MD5::finalize:  Already finalized this digest!\n");
    EXPECT_STREQ(digest.GetHexDigest().get(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, FilesAreReadInPiecesOfAtMost1024Bytes)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned int> pieces;
        const char* digest;
    };
    // 2500 bytes are read as 1024, 1024 and 452. For 2048, an exact multiple, no empty piece
    // follows, and an empty file causes no Update at all.
    const Case cases[] = {
        {"blob2500.bin", {1024, 1024, 452}, "1974f999ecd3884a25480a1b54c24120"},
        {"blob2048.bin", {1024, 1024}, "23398bb02c75378fb86bf1b62d860dee"},
        {"blob0.bin", {}, "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::fopen((std::string(FixturesDir()) + "/lobby/" + c.name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << c.name;
        CPieceRecordingMD5 digest;
        digest.UpdateFromFile(file);
        EXPECT_EQ(digest.pieces, c.pieces) << c.name;
        digest.Finalize();
        EXPECT_STREQ(digest.GetHexDigest().get(), c.digest) << c.name;
    }
}

} // namespace
