#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/app/messagehandler.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/country/countryworld.h"
#include "tests/source/economy/politicsworld.h"

namespace {

// Two countries whose files name the politics of the game folder.
class CountryPoliticsTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        RegisterModifierTypes();
        CreateEnglishTexts("TERM_DURATION;$YEARS$ months;x\nNEXT_ELECTION;Next;x\nMarch;March;x\n");
        Load("ideologies.txt", "D = { liberal = { } }\nA = { autocrat = { } }\n", &LoadIdeologies);
        Load("minister_types.txt", "calm = { }\nbold = { }\n", &LoadMinisterTypes);
        Load("government_positions.txt", "head = { }\nforeign = { }\n", &LoadGovernmentPositions);
        Load("governments.txt", "republic = { duration = 48 election = yes liberal = yes head = yes }\n",
             &LoadGovernments);
        Load("laws.txt", "draft = { none = { } short = { } }\neconomy = { civil = { } war = { } }\n", &LoadLaws);
        WriteGameFile("common/countries/Gallia.txt",
                      "government = republic\nlast_election = 1936.3.1\n"
                      "draft = short\neconomy = short\neconomy = civil\n"
                      "alignment = { position = { x = 2 y = 30 } }\n"
                      "ministers = {\n"
                      "  7 = { name = \"Anne\" ideology = liberal head = calm foreign = bold head = bold }\n"
                      "  8 = { name = \"Paul\" ideology = nobody deputy = calm foreign = unknown }\n"
                      "}\n"
                      "head = 7\nforeign = 8\n");
        WriteGameFile("common/countries/Nordia.txt", "color = { 1 2 3 }\n");
        LoadCountries("GAL = \"countries/Gallia.txt\"\nNOR = \"countries/Nordia.txt\"\n");
    }

    void TearDown() override
    {
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        DestroyPoliticsDataBases();
        SetTextDatabase(nullptr);
        CCountryWorldTest::TearDown();
    }

    template <typename TLoad>
    void Load(const std::string& name, const std::string& text, TLoad load)
    {
        WriteGameFile("common/" + name, text);
        load(OpenDataFile(("common/" + name).c_str()));
    }

    static CCountry& Gallia() { return *LookupCountryTag("GAL").GetCountry(); }
    static const CGovernmentPosition& Position(const char* key)
    {
        return *GetGovernmentPositionDataBase().GetByName(key);
    }
    static const CLawGroup& Group(const char* key) { return *GetLawDataBase().GetLawGroupByName(key); }
};

TEST_F(CountryPoliticsTest, TheCountryFileSetsThePoliticsThatANewGameStartsFrom)
{
    CCountry& gallia = Gallia();
    EXPECT_EQ(gallia.GetGovernment(), GetGovernmentByName("republic"));
    EXPECT_EQ(gallia.GetLaw(Group("draft"))->GetKey(), "short");
    EXPECT_EQ(gallia.GetLaw(Group("economy"))->GetKey(), "civil");
    EXPECT_EQ(gallia.GetMinister(Position("head")), FindMinister(7));
    EXPECT_EQ(gallia.GetAlignmentCord().y, CFixedPoint(30));

    gallia.SetLaw(Group("draft"), GetLawDataBase().GetLawByName("none"));
    gallia.SetGovernment(GetNullGovernment());
    gallia.Reset();
    EXPECT_EQ(gallia.GetGovernment(), GetGovernmentByName("republic"));
    EXPECT_EQ(gallia.GetLaw(Group("draft"))->GetKey(), "short");
    EXPECT_EQ(gallia.GetLastElectionDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(gallia.GetAlignmentCord().x, CFixedPoint(2));
    EXPECT_EQ(LookupCountryTag("NOR").GetCountry()->GetGovernment(), GetNullGovernment());
}

TEST_F(CountryPoliticsTest, MinistersKeepTheirFirstTypePerPostAndLogWhatIsUnknown)
{
    const CMinister& anne = *FindMinister(7);
    EXPECT_EQ(anne.GetName(), "Anne");
    EXPECT_EQ(anne.GetTypeForPosition(&Position("head")), GetMinisterTypeDataBase().GetByName("calm"));
    EXPECT_TRUE(anne.HasPosition(&Position("foreign")));
    EXPECT_EQ(anne.GetLoyalty().GetRaw(), 500);
    EXPECT_EQ(anne.GetPicture(), "empty_position");
    const CMinister& paul = *FindMinister(8);
    EXPECT_FALSE(paul.GetIdeology()->IsValid());
    EXPECT_FALSE(paul.HasPosition(&Position("foreign")));
    EXPECT_EQ(paul.GetTypeForPosition(&Position("foreign")), GetNullMinisterType());
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Unknown law ==>'short'<==  in common/countries/Gallia.txt # 4\n",
                            DataErrorLine("unknown Ideology 'nobody'", "common/countries/Gallia.txt", 9),
                            DataErrorLine("unknown government position 'deputy'", "common/countries/Gallia.txt", 9),
                            DataErrorLine("unknown Ministertype 'unknown'", "common/countries/Gallia.txt", 9),
                        }));
}

TEST_F(CountryPoliticsTest, ATermWithElectionsShowsTheNextElection)
{
    const CString text = GetGovernmentByName("republic")->GetTermText(LookupCountryTag("GAL"));
    EXPECT_EQ(text, "48 months\nNext: \xA7YMarch 1, 1940");
}

TEST_F(CountryPoliticsTest, ADeadMinisterLeavesEveryPostAndTheAvailableList)
{
    CCountry& gallia = Gallia();
    CMinister& anne = *FindMinister(7);
    gallia.SetMinister(Position("foreign"), &anne);
    gallia.GetMinisters().AddTail(&anne);
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("NOR"));
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    anne.PostDeathMessage(gallia.GetCountryTag());
    EXPECT_EQ(gallia.GetMinister(Position("head")), GetNullMinister());
    EXPECT_EQ(gallia.GetMinister(Position("foreign")), GetNullMinister());
    EXPECT_TRUE(gallia.GetMinisters().IsEmpty());
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);

    CMinister& paul = *FindMinister(8);
    gallia.GetMinisters().AddTail(&paul);
    GetCurrentGameState().SetPlayerCountry(gallia.GetCountryTag());
    gallia.GetMinisters().BeginWalk();
    paul.PostDeathMessage(gallia.GetCountryTag());
    EXPECT_EQ(gallia.GetMinisters().GetSize(), 1);
    gallia.GetMinisters().RemoveMarked();
    EXPECT_TRUE(gallia.GetMinisters().IsEmpty());
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "MINISTER_DEATH");
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    GetNullMinister()->PostDeathMessage(gallia.GetCountryTag());
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
}

TEST_F(CountryPoliticsTest, AChangedLawIsToldToTheCountrysPlayerOnly)
{
    CCountry& gallia = Gallia();
    CLaw* none = GetLawDataBase().GetLawByName("none");
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("NOR"));
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    gallia.ChangeLaw(Group("draft"), none);
    EXPECT_EQ(gallia.GetLaw(Group("draft")), none);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);
    GetCurrentGameState().SetPlayerCountry(gallia.GetCountryTag());
    gallia.ChangeLaw(Group("economy"), GetLawDataBase().GetLawByName("war"));
    EXPECT_EQ(gallia.GetLawFromIndex(2)->GetKey(), "war");
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "LAW_APPOINTED");
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(gallia.GetLawFromIndex(3), GetNullLaw());
}

} // namespace
