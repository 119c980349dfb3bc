/*
 * Checks a country's politics from the data files up to the commands that change them: government,
 * laws, ministers, sliders, occupation policy and the texts and messages drawn from them. SetUp
 * writes a small game folder with one country that names most of these and one that names none,
 * then loads it in order of dependence. Tests read the loaded state, change it directly or through
 * a command, and look at the country, the message handler or the error log. The databases and the
 * game state are shared globals, so they are taken down after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/country/countrycommands.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/distributionsetting.h"
#include "source/country/slidercommands.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/app/playeridler.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/country/countryworld.h"
#include "tests/source/economy/politicsworld.h"

namespace {

// Two countries whose files name the politics of the game folder.
class CountryPoliticsTest : public CCountryWorldTest
{
protected:
    // The order matters, as each file names things from earlier ones: governments name ideologies
    // and posts, and the country files name all of these. A name that is not loaded yet would be
    // logged as unknown, and the error log test compares the whole log.
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        RegisterModifierTypes();
        CreateEnglishTexts("TERM_DURATION;$YEARS$ months;x\nNEXT_ELECTION;Next;x\nMarch;March;x\n");
        Load("ideologies.txt", "D = { liberal = { } }\nA = { autocrat = { } }\n", &LoadIdeologies);
        Load("minister_types.txt", "calm = { }\nbold = { }\n", &LoadMinisterTypes);
        Load("government_positions.txt", "head = { }\nforeign = { }\n", &LoadGovernmentPositions);
        // The government allows only liberal ministers and has only the post of head. The command
        // test relies on both to have a minister or a post refused.
        Load("governments.txt", "republic = { duration = 48 election = yes liberal = yes head = yes }\n",
             &LoadGovernments);
        Load("laws.txt", "draft = { none = { } short = { } }\neconomy = { civil = { } war = { } }\n", &LoadLaws);
        // Several entries are wrong on purpose: a draft law under economy, a second type for head,
        // and an ideology, a post and a minister type that do not exist. The log test below
        // expects each unknown name to be reported while the rest of the file still loads.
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
        // The game state needs its own list of the loaded countries, in the order of the database.
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        GetCurrentGameState().SetCountries(countries);
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1));
    }

    void TearDown() override
    {
        // Taken down against the order of loading: the game state holds pointers to the countries,
        // and the countries point to governments, laws and ministers, so each goes before what it
        // points to.
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        DestroyPoliticsDataBases();
        SetTextDatabase(nullptr);
        DestroyModifierTypes();
        CCountryWorldTest::TearDown();
    }

    // Writes the file below common and hands the opened file to the given loader. The loader is a
    // template parameter, so any function that accepts such a file can be passed.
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
    // The first economy entry names a law of the other group and is refused; the one after it
    // still counts.
    EXPECT_EQ(gallia.GetLaw(Group("economy"))->GetKey(), "civil");
    EXPECT_EQ(gallia.GetMinister(Position("head")), FindMinister(7));
    EXPECT_EQ(gallia.GetAlignmentCord().y, CFixedPoint(30));

    // Both are changed first, so that the checks after Reset show values brought back from the
    // country file and not ones that never moved.
    gallia.SetLaw(Group("draft"), GetLawDataBase().GetLawByName("none"));
    gallia.SetGovernment(GetNullGovernment());
    gallia.Reset();
    EXPECT_EQ(gallia.GetGovernment(), GetGovernmentByName("republic"));
    EXPECT_EQ(gallia.GetLaw(Group("draft"))->GetKey(), "short");
    EXPECT_EQ(gallia.GetLastElectionDate(), CKovDate(1936, 3, 1));
    EXPECT_EQ(gallia.GetAlignmentCord().x, CFixedPoint(2));
    // Nordia's file names no government, and the country then holds the null government, an object
    // that can be compared and asked.
    EXPECT_EQ(LookupCountryTag("NOR").GetCountry()->GetGovernment(), GetNullGovernment());
}

TEST_F(CountryPoliticsTest, MinistersKeepTheirFirstTypePerPostAndLogWhatIsUnknown)
{
    const CMinister& anne = *FindMinister(7);
    EXPECT_EQ(anne.GetName(), "Anne");
    // The text gives head twice, first calm and then bold, and the first one stays.
    EXPECT_EQ(anne.GetTypeForPosition(&Position("head")), GetMinisterTypeDataBase().GetByName("calm"));
    EXPECT_TRUE(anne.HasPosition(&Position("foreign")));
    // The file sets neither loyalty nor picture, so these are the defaults.
    EXPECT_EQ(anne.GetLoyalty().GetRaw(), 500);
    EXPECT_EQ(anne.GetPicture(), "empty_position");
    const CMinister& paul = *FindMinister(8);
    // An unknown ideology leaves an object that says it is not valid, so callers need no test for
    // a null pointer.
    EXPECT_FALSE(paul.GetIdeology()->IsValid());
    EXPECT_FALSE(paul.HasPosition(&Position("foreign")));
    EXPECT_EQ(paul.GetTypeForPosition(&Position("foreign")), GetNullMinisterType());
    // The whole log is compared, so an extra message would fail as well. The numbers count rows of
    // the country text: economy = short is the fourth and Paul's entry the ninth. Anne's repeated
    // type is not reported.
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
    // The election of 1936.3.1 plus the term of 48 months gives 1940.3.1.
    EXPECT_EQ(text, "48 months\nNext: \xA7YMarch 1, 1940");
}

TEST_F(CountryPoliticsTest, ADeadMinisterLeavesEveryPostAndTheAvailableList)
{
    CCountry& gallia = Gallia();
    CMinister& anne = *FindMinister(7);
    // Anne already is head from the file; with this second post the test can show that her death
    // empties both and not just the first one found.
    gallia.SetMinister(Position("foreign"), &anne);
    gallia.GetMinisters().AddTail(&anne);
    // Another country's player must not be told, so the message count has to stay the same through
    // Anne's death.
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
    // While the list is being walked an entry may only be marked, as removing it would break the
    // walk. So the size is still 1 after the death and drops to 0 with RemoveMarked.
    gallia.GetMinisters().BeginWalk();
    // The idler is a local object that collects the player's messages. It has to be unset as the
    // current one before it goes out of scope, or the global pointer would be left dangling.
    CPlayerIdler idler(gallia.GetCountryTag());
    SetCurrentIdler(&idler);
    paul.PostDeathMessage(gallia.GetCountryTag());
    SetCurrentIdler(nullptr);
    ASSERT_EQ(idler.GetMessageLog().size(), 1u);
    const CMessageVariableList& variables = idler.GetMessageLog().back()->GetVariables();
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].name, "NAME");
    EXPECT_EQ(variables[0].value, paul.GetName());
    EXPECT_EQ(gallia.GetMinisters().GetSize(), 1);
    gallia.GetMinisters().RemoveMarked();
    EXPECT_TRUE(gallia.GetMinisters().IsEmpty());
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "MINISTER_DEATH");
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    // The null minister stands in vacant posts and cannot die: the count stays where Paul's death
    // left it.
    GetNullMinister()->PostDeathMessage(gallia.GetCountryTag());
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
}

TEST_F(CountryPoliticsTest, AChangedLawIsToldToTheCountrysPlayerOnly)
{
    CCountry& gallia = Gallia();
    CLaw* none = GetLawDataBase().GetLawByName("none");
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("NOR"));
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    // The law changes whoever the player is; only the message depends on the player leading this
    // country.
    gallia.ChangeLaw(Group("draft"), none);
    EXPECT_EQ(gallia.GetLaw(Group("draft")), none);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);
    GetCurrentGameState().SetPlayerCountry(gallia.GetCountryTag());
    gallia.ChangeLaw(Group("economy"), GetLawDataBase().GetLawByName("war"));
    // Groups count from 1 here: draft is 1 and economy 2. Index 3 is past the last group and gives
    // the null law.
    EXPECT_EQ(gallia.GetLawFromIndex(2)->GetKey(), "war");
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "LAW_APPOINTED");
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(gallia.GetLawFromIndex(3), GetNullLaw());
}

// The commands that change a country's politics: every index, id and key is
// checked, and only the machine that leads the country may send one.
TEST_F(CountryPoliticsTest, ALawCommandTakesOnlyALawOfItsGroup)
{
    const CCountryTag gallia = Gallia().GetCountryTag();
    // Laws count from 1 across both groups: none 1, short 2, civil 3, war 4. So law 4 fits group 2
    // but not group 1, and 0 is no valid choice for either number.
    struct Case
    {
        const char* country;
        int law;
        int group;
        bool valid;
    } const cases[] = {
        {"GAL", 2, 1, true},  {"GAL", 4, 2, true},   {"GAL", 4, 1, false}, {"GAL", 0, 0, false},
        {"GAL", -1, 1, false}, {"GAL", 99, 1, false}, {"GAL", 1, 7, false}, {"XXX", 1, 1, false},
    };
    for (const Case& c : cases) {
        CChangeLawCommand command;
        const std::string text = "law = " + std::to_string(c.law) + " position = " + std::to_string(c.group) +
                                 " country = " + c.country;
        // Read from text, as the constructor takes real laws and groups and could not produce
        // numbers out of range.
        ReadFromText(command, text);
        EXPECT_EQ(command.IsValid(), c.valid) << text;
    }
    // Built from objects this time, to show that the constructor's numbers pass the same check and
    // that Execute changes the law.
    CChangeLawCommand command(gallia, *GetLawDataBase().GetLawByName("war"), Group("economy"));
    ASSERT_TRUE(command.IsValid());
    command.Execute();
    EXPECT_EQ(Gallia().GetLaw(Group("economy"))->GetKey(), "war");
}

TEST_F(CountryPoliticsTest, AMinisterCommandTakesALivingMinisterOfTheCountryTheGovernmentAllows)
{
    const CCountryTag gallia = Gallia().GetCountryTag();
    CMinister& anne = *FindMinister(7);
    CMinister& paul = *FindMinister(8);
    EXPECT_TRUE(CChangeMinisterCommand(gallia, anne, Position("head")).IsValid());
    // The government has no foreign minister; Paul's ideology is none it allows.
    EXPECT_FALSE(CChangeMinisterCommand(gallia, anne, Position("foreign")).IsValid());
    EXPECT_FALSE(CChangeMinisterCommand(gallia, paul, Position("head")).IsValid());
    // Anne belongs to Gallia, so Nordia cannot appoint her even to a post she is able to hold.
    EXPECT_FALSE(CChangeMinisterCommand(LookupCountryTag("NOR"), anne, Position("head")).IsValid());
    EXPECT_FALSE(CChangeMinisterCommand(gallia, *GetNullMinister(), Position("head")).IsValid());
    // Each text spoils one field: a position past the end, a negative one, an id type other than
    // 38, and an id no minister has.
    for (const char* text : {"id = { type = 38 id = 7 } position = 9 country = GAL",
                             "id = { type = 38 id = 7 } position = -1 country = GAL",
                             "id = { type = 12 id = 7 } position = 1 country = GAL",
                             "id = { type = 38 id = 99 } position = 1 country = GAL"}) {
        CChangeMinisterCommand command;
        ReadFromText(command, text);
        EXPECT_FALSE(command.IsValid()) << text;
    }
}

TEST_F(CountryPoliticsTest, OnlyTheMachineLeadingTheCountrySendsItsPolitics)
{
    // Gallia is given to no player here, so the host's machine leads it and the client has no say.
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    const CCountryTag gallia = Gallia().GetCountryTag();
    CChangeLawCommand law(gallia, *GetLawDataBase().GetLawByName("war"), Group("economy"));
    CChangeMinisterCommand minister(gallia, *FindMinister(7), Position("head"));
    CArray<CFixedPoint> values;
    for (int index = 0; index < 4; ++index)
        values.Add(CFixedPoint(25));
    CChangeLeadershipCommand sliders(gallia, values);
    // The three commands are asked through their base class, so one loop shows that they share the
    // rule.
    for (CCommand* command : std::initializer_list<CCommand*>{&law, &minister, &sliders}) {
        EXPECT_TRUE(command->IsAllowedFrom(host));
        EXPECT_FALSE(command->IsAllowedFrom(client));
    }
    // A command without a country is refused even from the host, as nobody can lead an empty tag.
    CChangeLawCommand nobody(CCountryTag(), *GetLawDataBase().GetLawByName("war"), Group("economy"));
    EXPECT_FALSE(nobody.IsAllowedFrom(host));
}

TEST_F(CountryPoliticsTest, ASliderCommandCarriesOneShareOfZeroToHundredPerSlider)
{
    const CCountryTag gallia = Gallia().GetCountryTag();
    // Leadership has four sliders, so lists of five, two or no values are refused. The range is
    // checked for each value by itself: the row with -10 is refused although its values add up to
    // 100.
    struct Case
    {
        const char* data;
        bool valid;
    } const cases[] = {
        {"{ 10.000 20.000 30.000 40.000 }", true},
        {"{ 10.000 20.000 30.000 40.000 0.000 }", false},
        {"{ 50.000 50.000 }", false},
        {"{ -10.000 60.000 25.000 25.000 }", false},
        {"{ 110.000 0.000 0.000 0.000 }", false},
        {"{ 40.000 40.000 40.000 0.000 }", false},
        {"{ 33.334 33.334 33.334 0.000 }", true},
        {"{ }", false},
    };
    for (const Case& c : cases) {
        CChangeLeadershipCommand command;
        ReadFromText(command, std::string("country = GAL data = ") + c.data);
        EXPECT_EQ(command.IsValid(), c.valid) << c.data;
    }
    CArray<CFixedPoint> values;
    // Five values for five investment sliders. Execute scales them to a hundred: 30 of 150 is a
    // fifth, so each slider ends at 20.
    for (int index = 0; index < 5; ++index)
        values.Add(CFixedPoint(30));
    CChangeInvestmentCommand investment(gallia, values);
    ASSERT_TRUE(investment.IsValid());
    investment.Execute();
    EXPECT_EQ(Gallia().GetProductionDistributionAt(4)->GetPercentage(), CFixedPoint(20));
    // The same five values are one more than leadership has sliders, so this command is refused.
    CChangeLeadershipCommand tooFew(gallia, values);
    EXPECT_FALSE(tooFew.IsValid());
}

TEST_F(CountryPoliticsTest, APolicyCommandNeedsALoadedPolicyAndTwoCountries)
{
    // SetUp loads no occupation policies, so this test brings its own.
    Load("occupation_policies.txt", "military_administration = { }\n", &LoadOccupationPolicies);
    COccupationPolicy& policy = *FindOccupationPolicy("military_administration");
    const CCountryTag gallia = Gallia().GetCountryTag();
    const CCountryTag nordia = LookupCountryTag("NOR");
    // The target has to be a second, real country: neither the sender itself nor an empty tag will
    // do.
    EXPECT_FALSE(CChangeOccupationPolicyCommand(gallia, gallia, policy).IsValid());
    EXPECT_FALSE(CChangeOccupationPolicyCommand(gallia, CCountryTag(), policy).IsValid());
    EXPECT_FALSE(CChangeOccupationPolicyCommand(gallia, nordia, *GetNullOccupationPolicy()).IsValid());
    // A policy name that was never loaded has to end in a refused command, not in one that carries
    // some other policy.
    CChangeOccupationPolicyCommand unknown;
    ReadFromText(unknown, "which = GAL target = NOR occupation_policy = never_loaded");
    EXPECT_FALSE(unknown.IsValid());
    CChangeOccupationPolicyCommand command(gallia, nordia, policy);
    // The command needs the relation between the two countries, so it has to be valid exactly when
    // that relation exists. Execute runs only then.
    ASSERT_EQ(command.IsValid(), Gallia().GetRelation(nordia) != nullptr);
    if (command.IsValid()) {
        command.Execute();
        EXPECT_EQ(Gallia().GetRelation(nordia)->GetOccupationPolicy(), &policy);
    }
}

TEST_F(CountryPoliticsTest, TextVariablesNameTheCountryItsRulerAndEveryPostButTheFirst)
{
    CreateEnglishTexts("republic_ruler;President;x\nhead;Head of State;x\nforeign;Foreign Minister;x\n"
                       "MINISTER_MESSAGE_ENTRY;$TITLE$: $NAME$;x\n");
    CCountry& gallia = Gallia();
    // A vacant post still gets its variable, filled with the null minister's name, so a text that
    // uses it does not keep a gap.
    gallia.SetMinister(Position("foreign"), GetNullMinister());
    gallia.GetTextVariables();
    // Rebuilt, not appended to, by a second call.
    std::vector<std::pair<std::string, std::string>> variables;
    // GetTextVariables rebuilds the list at each call, so it is called once to start the loop and
    // not again inside it, where it could invalidate the node being read.
    for (const auto* node = gallia.GetTextVariables().GetHead(); node; node = node->next)
        variables.emplace_back(node->value.first.GetCharPtr(), node->value.second.GetCharPtr());
    const std::string vacant = "Foreign Minister: " + std::string(GetNullMinister()->GetName().GetCharPtr());
    // The order counts: country, the two ruler titles, then the posts in the order of their file.
    // The ruler's title is looked up under the government's key followed by _ruler.
    EXPECT_EQ(variables, (std::vector<std::pair<std::string, std::string>>{
                             {"COUNTRY", gallia.GetCountryTag().GetName().GetCharPtr()},
                             {"MONARCHTITLE", "President"},
                             {"TITLE", "President"},
                             {"head", "Head of State: Anne"},
                             {"foreign", vacant},
                         }));
    gallia.ClearTextVariables();
    // After clearing, only the posts are added: head and foreign make two entries, without country
    // and titles.
    EXPECT_EQ(gallia.AddMinisterTextVariables().GetSize(), 2);
}

// A subject's head of state takes the government's subject title when the
// texts have one.
TEST_F(CountryPoliticsTest, TheHeadOfStateOfASubjectTakesTheSubjectTitle)
{
    // Both titles are loaded from the start, so the change seen below comes from the overlord
    // alone and not from a missing text.
    CreateEnglishTexts("republic_ruler;President;x\nrepublic_ruler_vassal;Governor;x\n");
    CCountry& gallia = Gallia();
    EXPECT_EQ(gallia.GetHeadOfStateTitle(), "President");
    gallia.SetOverlord(LookupCountryTag("NOR"));
    EXPECT_EQ(gallia.GetHeadOfStateTitle(), "Governor");
    EXPECT_EQ(gallia.GetRulerTitle(), "President") << "messages keep the plain title";
    // The bond is undone, so that the country is free again before the teardown.
    gallia.SetOverlord(CCountryTag());
}

// A named source of the country's modifiers, as laws and ministers are.
class CNamedSource : public CModifier
{
public:
    // Each source carries exactly one value, so a test can tell by its name which kind of modifier
    // was picked.
    CNamedSource(const char* name, int type, float value) : m_name(name)
    {
        AddValue(CModifierEntry(CFixedPoint(value), GetModifierDefinition(type)));
    }
    CString GetName() const override { return m_name; }

private:
    CString m_name;
};

// The unity text lists each source of national unity and nothing else.
TEST_F(CountryPoliticsTest, TheGlobalModifierTextListsTheSourcesOfNationalUnity)
{
    // This is the country's own total, not a copy, so the sources added below are what
    // GetGlobalModifierText reads.
    CModifier& total = Gallia().GetGlobalModifier();
    EXPECT_EQ(Gallia().GetGlobalModifierText(), "");
    const CNamedSource rally("Rally", kModifierNationalUnity, 5.0f);
    // Strike changes only dissent and has to be missing from the text, though it was added between
    // the other two.
    const CNamedSource strike("Strike", kModifierDissent, 2.0f);
    const CNamedSource purge("Purge", kModifierNationalUnity, -1.5f);
    for (const CModifier* source : {&rally, &strike, &purge})
        total.AddSource(source);
    const std::string text = Gallia().GetGlobalModifierText().GetCharPtr();
    // The sources are local objects and the total only points to them, so it is emptied before
    // they go out of scope. The text was copied out one step earlier.
    total.Clear();
    // The sources come in the order they were added, with a line break between them and none after
    // the last.
    EXPECT_EQ(text, std::string(rally.GetValueText(kModifierNationalUnity, CFixedPoint(1)).GetCharPtr()) + "\n" +
                        purge.GetValueText(kModifierNationalUnity, CFixedPoint(1)).GetCharPtr());
    EXPECT_NE(text.find("Rally: "), std::string::npos);
}

TEST_F(CountryPoliticsTest, AMinisterIsAppointableWhereTheGovernmentAdmitsHisIdeologyAndHeMayHoldThePost)
{
    const CCountry& gallia = Gallia();
    const CMinister& anne = *FindMinister(7);
    const CMinister& paul = *FindMinister(8);
    // The government has no foreign post, yet the answer is yes: CanAppoint looks at the ideology
    // and at the posts the minister may hold. The command tested above is stricter and refuses the
    // same pair.
    EXPECT_TRUE(gallia.CanAppoint(anne, Position("foreign")));
    EXPECT_FALSE(gallia.CanAppoint(paul, Position("foreign")));
    EXPECT_FALSE(gallia.CanAppoint(anne, *GetNullGovernmentPosition()));
    // The null government admits no ideology, so even the minister who is head now can no longer
    // be appointed.
    Gallia().SetGovernment(GetNullGovernment());
    EXPECT_FALSE(gallia.CanAppoint(anne, Position("head")));
}

} // namespace
