/*
 * Checks the table of message types: reading it from text, looking up entries, writing the custom
 * file and joining it with the base file, and also the offsets given to new dialogs. All of it
 * lives in one shared handler, so the fixture destroys that instance after each test and the next
 * one starts with an empty table. The files are named by relative paths inside a game folder that
 * the base fixture provides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/messagehandler.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/source/game/gamefolder.h"

namespace {

TEST(MessageCategoryTest, NamesAreFoundExactlyAndAnythingElseIsOther)
{
    struct Case
    {
        const char* name;
        int category;
    };
    // Five names have a category of their own, 0 to 4. The rest give 5, the same as cat_other: a
    // name with one character more or less, one in capitals, one without its prefix and the empty
    // one.
    const Case cases[] = {
        {"cat_combat", 0}, {"cat_diplomacy", 1}, {"cat_units", 2}, {"cat_province", 3},
        {"cat_events", 4}, {"cat_other", 5},     {"cat_units2", 5}, {"CAT_UNITS", 5},
        {"cat_unit", 5},   {"", 5},              {"CAT_COMBAT", 5}, {"combat", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMessageCategory(c.name), c.category) << c.name;
}

class MessageTypeTableTest : public CGameFolderTest
{
protected:
    void TearDown() override
    {
        // The handler outlives a test unless it is destroyed, and its types would then turn up in
        // the next test's names.
        CMessageHandler::DestroyInstance();
        CGameFolderTest::TearDown();
    }

    static bool Read(const std::string& text)
    {
        return CMessageHandler::GetInstance().ReadMessageTypes(
            std::make_unique<CTokenReader>(new CTextLexer(MakeTextSource(text)), "UNNAMED_SESSION"));
    }
    // Gives null for an unknown name and logs nothing here, unlike GetMessageType, which answers
    // with the null type.
    static CMessageType* Find(const char* name) { return CMessageHandler::GetInstance().FindMessageType(name); }
    // Lists the names in the order the handler keeps them, which the tests use to tell which file
    // or entry was read first.
    static std::vector<std::string> Names()
    {
        CList<CMessageType*> types;
        CMessageHandler::GetInstance().GetMessageTypes(types);
        std::vector<std::string> names;
        for (const auto* node = types.GetHead(); node; node = node->next)
            names.push_back(node->value->GetName().GetString());
        return names;
    }
};

TEST_F(MessageTypeTableTest, ASecondEntryOfATypeGivesTheSameObjectAllItsSettings)
{
    // The second A names only onmap, and its other settings do not carry over from the first: log
    // goes back to yes, popup to no and the category to 5. A keeps its place before B, since the
    // object is reused and not added again.
    ASSERT_TRUE(Read("A = { log = no popup = yes categories = \"cat_units\" }\nB = { }\nA = { onmap = yes }\n"));
    const CMessageType* a = Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>({"A", "B"}));
    EXPECT_TRUE(a->IsLogged());
    EXPECT_FALSE(a->IsPopup());
    EXPECT_TRUE(a->IsOnMap());
    EXPECT_EQ(a->GetCategory(), 5);
}

TEST_F(MessageTypeTableTest, FlagsAndCategoriesReadAsWritten)
{
    // Values are read without regard to case, as NO and Yes show, while the names of types are
    // not. Since log is on by default, only a value that was really read can turn it off.
    ASSERT_TRUE(Read("T = { log = NO onmap = Yes popup = yes idle = yes option = yes pausepopup = yes "
                     "categories = \"cat_combat\" }"));
    const CMessageType& type = *Find("T");
    EXPECT_FALSE(type.IsLogged());
    EXPECT_TRUE(type.IsOnMap() && type.IsPopup() && type.IsIdle() && type.HasOption() && type.IsPausePopup());
    EXPECT_EQ(type.GetCategory(), 0);
    EXPECT_EQ(Find("t"), nullptr) << "names are case-sensitive";
}

TEST_F(MessageTypeTableTest, AMissingTypeIsTheLoggedNullType)
{
    CLogRecorder log;
    // Callers get an object they can use even for a wrong name. It is logged but never shown, so a
    // mistyped name leaves a trace and opens nothing.
    CMessageType* type = CMessageHandler::GetInstance().GetMessageType("NOPE");
    EXPECT_EQ(type, &CNullMessageType::GetInstance());
    EXPECT_EQ(type->GetName(), "NULL_MESSAGE");
    EXPECT_TRUE(type->IsLogged());
    EXPECT_FALSE(type->IsOnMap() || type->IsPopup() || type->IsPausePopup());
    EXPECT_EQ(type->GetCategory(), 5);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>({"Failed to find message type: NOPE\n"}));
}

TEST_F(MessageTypeTableTest, AnUnknownKeyStopsTheReadingAndKeepsTheEarlierEntries)
{
    CLogRecorder log;
    // B fails in the middle of its entry and is not added, and C is never reached. A was complete
    // before the error and stays.
    EXPECT_FALSE(Read("A = { popup = yes }\nB = { colour = red }\nC = { }\n"));
    EXPECT_EQ(Names(), std::vector<std::string>({"A"}));
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    // Searched for among the errors, because the reader may log its own complaint about the key as
    // well.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Failed to read message types\n"), errors.end());
}

TEST_F(MessageTypeTableTest, WritingReadingAndWritingAgainGivesTheSameFile)
{
    ASSERT_TRUE(Read("B = { log = no onmap = yes categories = \"cat_events\" }\nA = { popup = yes idle = yes "
                     "option = yes pausepopup = yes }\n"));
    // Changed before writing so that the 0 found after reading back proves the layout is not in
    // the file.
    Find("A")->SetPopupLayout(CMessageType::kNoPopupLayout);
    ASSERT_TRUE(CMessageHandler::GetInstance().WriteCustomMessageTypes());
    const std::string first = ReadGameFile("messagetypes_custom.txt");
    EXPECT_NE(first.find("categories=\"cat_events\""), std::string::npos) << first;
    // Empties the table, so that what is found next can come only from the file just written.
    CMessageHandler::DestroyInstance();
    CMessageHandler::GetInstance().ReadStartupMessageTypes();
    // The order B, A survives the round trip, so the file is written in table order and not sorted
    // by name.
    EXPECT_EQ(Names(), std::vector<std::string>({"B", "A"}));
    EXPECT_EQ(Find("A")->GetPopupLayout(), 0) << "the layout is never stored";
    ASSERT_TRUE(CMessageHandler::GetInstance().WriteCustomMessageTypes());
    EXPECT_EQ(ReadGameFile("messagetypes_custom.txt"), first);
}

TEST_F(MessageTypeTableTest, AFailedWriteIsLoggedAndKeepsTheTable)
{
    ASSERT_TRUE(Read("A = { popup = yes }"));
    // A folder with the file's name makes it impossible to open the file for writing.
    std::filesystem::create_directory("messagetypes_custom.txt");
    // Made only now, so that the single error counted below belongs to the failed write.
    CLogRecorder log;
    EXPECT_FALSE(CMessageHandler::GetInstance().WriteCustomMessageTypes());
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
    EXPECT_TRUE(Find("A")->IsPopup());
}

TEST_F(MessageTypeTableTest, ACustomFileThatStopsIsReadOverTheBaseFile)
{
    WriteGameFile("interface/messagetypes.txt", "A = { popup = yes }\nB = { onmap = yes }\nC = { }\n");
    WriteGameFile("messagetypes_custom.txt", "B = { log = no }\nC = { broken = yes }\n");
    CLogRecorder log;
    // B stands first although the base file begins with A, so the custom file's entries enter the
    // table first. Its C stops the reading and leaves no entry, and the C in the table comes from
    // the base file, behind A.
    CMessageHandler::GetInstance().ReadStartupMessageTypes();
    EXPECT_EQ(Names(), std::vector<std::string>({"B", "A", "C"})) << "in the order first read";
    EXPECT_FALSE(Find("B")->IsLogged());
    // The base file sets onmap for B and the custom entry does not mention it. The settings of the
    // two files are not mixed within one type.
    EXPECT_FALSE(Find("B")->IsOnMap()) << "the custom entry whole";
    EXPECT_TRUE(Find("A")->IsPopup());
}

TEST_F(MessageTypeTableTest, RestoringTheDefaultsDeletesTheCustomFileAndKeepsTypesOnlyItNames)
{
    WriteGameFile("interface/messagetypes.txt", "A = { popup = yes }\n");
    WriteGameFile("messagetypes_custom.txt", "A = { popup = no }\nX = { onmap = yes }\n");
    CMessageHandler::GetInstance().ReadStartupMessageTypes();
    EXPECT_FALSE(Find("A")->IsPopup());
    // A returns to the base file's popup setting. X is not in the base file, so nothing replaces
    // it and it keeps its onmap setting even though its file is gone.
    CMessageHandler::GetInstance().RestoreDefaults();
    EXPECT_TRUE(Find("A")->IsPopup());
    EXPECT_TRUE(Find("X")->IsOnMap());
    EXPECT_FALSE(std::filesystem::exists("messagetypes_custom.txt"));
}

TEST(MessageHandlerTest, DialogOffsetsCascadeFromOneToTenThenStartAgain)
{
    // The counter belongs to the shared instance and this test has no fixture to reset it, so it
    // clears the instance before and after.
    CMessageHandler::DestroyInstance();
    std::vector<int> offsets;
    for (int call = 0; call < 12; ++call)
        offsets.push_back(CMessageHandler::GetInstance().NextDialogOffset());
    // The first call gives 1, but after 10 the count goes on from 0, so the eleventh call gives 0
    // and the twelfth 1. From then on a round has eleven values.
    EXPECT_EQ(offsets, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
    CMessageHandler::DestroyInstance();
}

} // namespace
