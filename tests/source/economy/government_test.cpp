/*
 * Checks how governments are read from a data file and how their titles are put together. The
 * fixture first loads texts, ideologies and positions, because the keys inside a government block
 * are looked up among them. Each test then writes its own governments file, loads it and asks the
 * database by name or index. A CLogRecorder made before the load catches the lines that loading
 * writes.
 */
#include "source/economy/government.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/countrytag.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/economy/politicsworld.h"

namespace {

class GovernmentTest : public CPoliticsTest
{
protected:
    GovernmentTest()
        : CPoliticsTest("TERM_FOR_LIFE;For life;x\nking;King;x\nking_ruler;King;x\nking_ruler_female;Queen;x\n"
                        "king_ruler_vassal;Viceroy;x\nking_vassal;Dominion;x\n")
    {
        LoadIdeologies(File("ideologies.txt", "D = { liberal = { } conservative = { } }\n"));
        // The position liberal shares its key with an ideology on purpose, to show which of the
        // two a government's key reaches.
        LoadGovernmentPositions(File("government_positions.txt", "head = { }\nforeign = { }\nliberal = { }\n"));
    }

    static const CGovernmentDataBase& Governments() { return GetGovernmentDataBase(); }
    static const CGovernmentPosition& Position(const char* key)
    {
        return *GetGovernmentPositionDataBase().GetByName(key);
    }
    static CIdeology* Ideology(const char* key) { return GetIdeologyDataBase().GetIdeologyByName(key); }
};

TEST_F(GovernmentTest, AnEmptyFileHoldsOnlyTheNullGovernment)
{
    CLogRecorder log;
    LoadGovernments(File("governments.txt", ""));
    ASSERT_EQ(Governments().GetCount(), 1);
    EXPECT_EQ(GetGovernmentByName("nogovernment"), GetNullGovernment());
    EXPECT_FALSE(GetNullGovernment()->IsValid());
    // The null government is not valid itself, yet it carries true as its value for new countries.
    EXPECT_TRUE(GetNullGovernment()->IsValidForNewCountry());
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              std::vector<std::string>{"Government #0 tag = nogovernment name = nogovernment\n"});
}

// An ideology key wins over a position of the same key; the positions take
// the size of the position database at the first one.
TEST_F(GovernmentTest, KeysAreIdeologiesThenPositionsThenModifiers)
{
    CLogRecorder log;
    LoadGovernments(File("governments.txt", "republic = {\n"
                                            "  duration = 48 election = yes valid_for_new_country = maybe\n"
                                            "  liberal = yes conservative = no liberal = yes\n"
                                            "  foreign = yes head = no\n"
                                            "  national_unity = 0.5\n"
                                            "  nonsense = 1\n"
                                            "}\n"
                                            "dictatorship = { conservative = yes }\n"));
    const CGovernment& republic = *GetGovernmentByName("republic");
    EXPECT_EQ(republic.GetDuration(), 48);
    EXPECT_TRUE(republic.HasElection());
    // The word maybe counts as no.
    EXPECT_FALSE(republic.IsValidForNewCountry());
    EXPECT_EQ(republic.GetIdeologies().GetSize(), 2);
    EXPECT_TRUE(republic.HasEntry(Ideology("liberal")));
    EXPECT_FALSE(republic.HasEntry(Ideology("conservative")));
    EXPECT_TRUE(republic.HasPosition(Position("foreign")));
    EXPECT_FALSE(republic.HasPosition(Position("head")));
    // The key liberal went to the ideology, so the position of that name stays unset.
    EXPECT_FALSE(republic.HasPosition(Position("liberal")));
    EXPECT_EQ(republic.GetValue(kModifierNationalUnity).GetRaw(), 500);
    // The key nonsense is no ideology, position or modifier, so it is reported with its line in
    // the file, the sixth. Loading goes on, and the dictatorship after it is still read.
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("unknown modifier 'nonsense'", GetPath(), 6)});

    const CGovernment& dictatorship = *GetGovernmentByName("dictatorship");
    EXPECT_EQ(dictatorship.GetDuration(), 0);
    // This block names no position, so its position list was never given a size. The question must
    // still get a plain no, for the null position too.
    EXPECT_FALSE(dictatorship.HasPosition(Position("head")));
    EXPECT_FALSE(dictatorship.HasPosition(*GetNullGovernmentPosition()));
    // The null government takes index 0, so the second government of the file is at 2.
    EXPECT_EQ(Governments().GetByIndex(2), &dictatorship);
}

TEST_F(GovernmentTest, TitlesFallBackToTheFormWithoutTheVassalSuffix)
{
    LoadGovernments(File("governments.txt", "king = { }\nrepublic = { }\n"));
    const CGovernment& king = *GetGovernmentByName("king");
    EXPECT_EQ(king.GetRulerTitle(false, false), "King");
    EXPECT_EQ(king.GetRulerTitle(false, true), "Viceroy");
    // The arguments are female and vassal. The texts hold no title for a female vassal ruler, so
    // the female title without the suffix is used.
    EXPECT_EQ(king.GetRulerTitle(true, true), "Queen");
    EXPECT_EQ(king.GetDisplayName(true), "Dominion");
    const CGovernment& republic = *GetGovernmentByName("republic");
    // With no text for either form, the key itself is shown.
    EXPECT_EQ(republic.GetDisplayName(true), "republic");
    // The duration is 0 here, which reads as a term for life. The text ends with a line break.
    EXPECT_EQ(republic.GetTermText(CCountryTag()), "For life\n");
}

} // namespace
