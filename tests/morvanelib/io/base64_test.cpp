/*
 * Pins down the Base64 functions, which work on raw buffers and explicit counts instead of
 * terminated strings. Encoding and decoding go in groups of 3 bytes and 4 characters, and the
 * caller must supply room for whole groups. The returned count and the space written can differ
 * when decoding.
 */
#include "morvanelib/io/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Base64Test, EncodedLengthGrowsByFourPerStartedGroup)
{
    // One to three bytes fill one group of 4; the fourth byte starts a second one, giving 8.
    const unsigned int expected[] = {0, 4, 4, 4, 8};
    for (unsigned int count = 0; count < 5; ++count)
        EXPECT_EQ(Base64EncodedLength(count), expected[count]) << count;
}

TEST(Base64Test, ShortGroupsArePaddedAndDecodeToTheirDataCount)
{
    struct Case
    {
        const char* bytes;
        const char* text;
        int decoded;
    };
    const Case cases[] = {{"M", "TQ==", 1}, {"Ma", "TWE=", 2}, {"Man", "TWFu", 3}};
    for (const Case& c : cases) {
        // Exactly one group with no room for a terminator, hence the explicit length when it is
        // compared.
        char text[4];
        const auto count = static_cast<unsigned int>(std::string(c.bytes).size());
        EXPECT_EQ(Base64Encode(text, reinterpret_cast<const unsigned char*>(c.bytes), count), 4);
        EXPECT_EQ(std::string(text, 4), c.text);
        // A whole group of output is written even where the data is shorter.
        unsigned char bytes[3] = {0xEE, 0xEE, 0xEE};
        EXPECT_EQ(Base64Decode(bytes, c.text, 4), c.decoded) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), c.decoded), c.bytes);
    }
}

TEST(Base64Test, PaddingInsideTheTextCountsInItsOwnGroup)
{
    unsigned char bytes[9] = {};
    // Each group writes at its own place, 0, 3 and 6, while the result adds up the data bytes: 1 +
    // 2 + 3 = 6. With padding inside the text, the result is therefore not the end of the output,
    // which here reaches 9.
    EXPECT_EQ(Base64Decode(bytes, "TQ==TWE=TWFu", 12), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 9), std::string("M\0\0Ma\0Man", 9));
}

TEST(Base64Test, EmptyInputWritesNothing)
{
    char text[1] = {'x'};
    unsigned char bytes[1] = {7};
    EXPECT_EQ(Base64Encode(text, bytes, 0), 0);
    EXPECT_EQ(Base64Decode(bytes, text, 0), 0);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(bytes[0], 7);
}

TEST(Base64Test, BadArgumentsThrowBeforeWriting)
{
    unsigned char bytes[6] = {1, 1, 1, 1, 1, 1};
    char text[8] = {'x'};
    // Turns the outcome of a call into text, so that a missing exception shows up as a plain
    // mismatch. Exceptions of other types pass through and fail the test.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { Base64Decode(bytes, "TWFuT", 5); }), "Invalid source, size is not a multiple of 4");
    EXPECT_EQ(bytes[0], 1);
    // Null pointers are refused even when the count is 0.
    EXPECT_EQ(message([&] { Base64Decode(bytes, nullptr, 0); }), "Invalid parameter");
    EXPECT_EQ(message([&] { Base64Decode(nullptr, "TWFu", 4); }), "Invalid parameter");
    EXPECT_EQ(message([&] { Base64Encode(text, nullptr, 3); }), "Invalid parameter");
    EXPECT_EQ(message([&] { Base64Encode(nullptr, bytes, 0); }), "Invalid parameter");
    EXPECT_EQ(text[0], 'x');
}

} // namespace
