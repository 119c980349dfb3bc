/*
 * Checks the chat line classes in three ways: the text they display, the form they are written in,
 * and the factory that makes them from a keyword. The round trip compares written text with
 * written text, so a field counts as kept when a second writing gives the same result. Reading
 * needs the keyword tree, which the fixture sets up before each test.
 */
#include "morvanelib/gui/chatline.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace
{

std::string WrittenLine(CChatLine& line)
{
    return Written(false, [&](CTokenWriter& writer) { writer.WriteRoot(line); });
}

// Keeps the order of the names, which the round trip test later looks for in the written text.
CArray<CString> Users(std::initializer_list<const char*> names)
{
    CArray<CString> users;
    for (const char* name : names)
        users.Add(name);
    return users;
}

class ChatLineTest : public ::testing::Test
{
protected:
    void SetUp() override { InitKeywordTree(); }
};

TEST_F(ChatLineTest, EachKindShowsItsUserAndCountryAroundTheMessage)
{
    // Pairs a line with the text it must show; name labels a failure.
    struct Case
    {
        const char* name;
        std::unique_ptr<CChatLine> line;
        std::string shown;
    };
    // A plain array lets each unique_ptr be built in place, where copying from an initializer list
    // would not compile. The star has opposite senses in two kinds: a personal message carries it
    // when sent to all, a country message when it is not. A missing user, or a missing country in
    // a country message, leaves the bare message. In "\xA7YBob" the hex escape ends at Y, which is
    // no hex digit.
    const Case cases[] = {
        {"a system notice", std::make_unique<CSystemMessage>("news"), "news"},
        {"a chat message", std::make_unique<CStandardChatMessage>("hi", "Bob"), "\xA7YBob\xA7W: hi"},
        {"a chat message without user", std::make_unique<CStandardChatMessage>("hi", ""), "hi"},
        {"a personal message", std::make_unique<CPersonalMessage>("hi", "Bob", Users({"Ann"}), false), "Bob> hi"},
        {"a personal message to all", std::make_unique<CPersonalMessage>("hi", "Bob", Users({}), true), "Bob*> hi"},
        {"a personal message without user", std::make_unique<CPersonalMessage>("hi", "", Users({}), true), "hi"},
        {"a country message", std::make_unique<CCountryChat>("hi", "Bob", Users({"Ann"}), false, 3, "GER"),
         "Bob(GER)*: hi"},
        {"a country message to all", std::make_unique<CCountryChat>("hi", "Bob", Users({}), true, 3, "GER"),
         "Bob(GER): hi"},
        {"a country message without country", std::make_unique<CCountryChat>("hi", "Bob", Users({}), true, 3, ""),
         "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line->GetDisplayText().GetString(), c.shown);
    }
}

TEST_F(ChatLineTest, EachKindReadsBackWhatItWrote)
{
    CSystemMessage system("news");
    CStandardChatMessage standard("hi", "Bob");
    CStandardChatMessage anonymous("hi", "");
    // Three recipients, so that a list read or written in the wrong order shows up.
    CPersonalMessage personal("hi", "Bob", Users({"Ann", "Cid", "Dee"}), true);
    CCountryChat country("hi", "Bob", Users({"Ann"}), false, 3, "GER");
    for (CChatLine* line : std::initializer_list<CChatLine*>{&system, &standard, &anonymous, &personal, &country}) {
        SCOPED_TRACE(line->GetType());
        const std::string written = WrittenLine(*line);
        std::unique_ptr<CChatLine> read = CreateChatLine(line->GetType());
        ASSERT_TRUE(read);
        // The false matches the one WrittenLine gives to Written, so the text is read in the form
        // it was written in.
        read->Read(*MakeReader(written, false));
        EXPECT_EQ(read->GetType(), line->GetType());
        EXPECT_EQ(WrittenLine(*read), written);
        // A clone must write the same text as its source, which holds copying to the same standard
        // as reading.
        EXPECT_EQ(WrittenLine(*line->Clone()), written);
    }
    // An empty user is left out of the text altogether, not written as an empty value.
    EXPECT_EQ(WrittenLine(anonymous).find("user"), std::string::npos);
    const std::string users = WrittenLine(personal);
    EXPECT_LT(users.find("\"Ann\""), users.find("\"Cid\""));
    EXPECT_LT(users.find("\"Cid\""), users.find("\"Dee\""));
}

TEST_F(ChatLineTest, OnlyTheFourKindsAreMadeFromTheirKeywords)
{
    for (int type : {kKeywordSystemmessage, kKeywordStandardchatmessage, kKeywordPersonalmessage,
                     kKeywordCountrychat}) {
        std::unique_ptr<CChatLine> line = CreateChatLine(type);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetType(), type);
    }
    // Neither an unknown number nor a real keyword that names no chat line makes an object.
    EXPECT_EQ(CreateChatLine(999), nullptr);
    EXPECT_EQ(CreateChatLine(kKeywordMessage), nullptr);
}

} // namespace
