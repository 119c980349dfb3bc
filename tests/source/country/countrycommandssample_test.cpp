/*
 * Takes the commands that change a country through their life on the sample world: built or read
 * from text, checked with IsValid, applied with Execute. The helpers hand out live objects of the
 * global game state, so a test reads a command's effect from the world and not from the command.
 * Validity depends on the world at the moment of asking, which is why many tests ask IsValid
 * before Execute and again after it, when the same order is often refused. A separate helper
 * writes a command as text and as a packet, reads both back and compares the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/country/cancelmissioncommand.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/createunitcommand.h"
#include "source/country/mobilizecommand.h"
#include "source/country/policycommands.h"
#include "source/country/researchcommands.h"
#include "source/country/spycommands.h"
#include "source/country/templatecommands.h"
#include "source/country/vassalcommands.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/spypresence.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The country commands on the sample world, once a new game has begun.
class CountryCommandsSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
    }

    // The tag has to belong to a country, since the pointer is dereferenced unchecked. The
    // reference is to the live country: what a test changes through it is what the commands see.
    static CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }
    static CCountryTag Tag(const char* tag) { return LookupCountryTag(tag); }
    static CCurrentGameState& State() { return GetCurrentGameState(); }

    // Takes a database index, not a name. The tests use 0, 1 and 2, so the sample data has to hold
    // at least three technologies.
    static const CTechnology& Technology(int index) { return *GetTechnologyDataBase().GetTechnology(index); }

    // The type key is written in front of the object, as a reader needs it to know which command
    // to create. The result is also the yardstick by which two commands are compared here.
    static std::string Text(CCommand& command)
    {
        return Written(false, [&](CTokenWriter& writer) { writer.WriteObject(command.GetType(), command); });
    }

    // The command read back from its text and from its binary form, as a
    // machine receives it, written again.
    static void ExpectRoundTrip(CCommand& command)
    {
        const std::string text = Text(command);
        CTokenReader reader(new CTextLexer(MakeTextSource(text)), "SESSION");
        // The first key is the command's type. It has to be taken before ReadObject can fill the
        // empty command that the factory makes.
        reader.NextKey();
        std::unique_ptr<CCommand> fromText = CreateCommandByType(reader, command.GetType());
        // A fatal assertion returns only from this helper, so a command that can't be read back
        // ends its own check and a caller's loop still goes on to the next one.
        ASSERT_TRUE(fromText) << text;
        reader.ReadObject(fromText.get());
        EXPECT_EQ(Text(*fromText), text);
        // The binary trip is judged by its text too. Comparing texts shows a field that is lost or
        // altered in the packet, but only if the text form writes that field.
        const CByteBuffer packet = WriteCommandPacket(command);
        std::unique_ptr<CCommand> fromBinary = ReadCommandPacket(packet.GetData(), packet.GetSize(), "SESSION");
        ASSERT_TRUE(fromBinary) << text;
        EXPECT_EQ(Text(*fromBinary), text);
    }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(CountryCommandsSampleTest, EveryCommandTravelsInTextAndBinaryForm)
{
    const CCountryTag hungary = Tag("HUN");
    CDivisionTemplate division;
    CStartResearchCommand start(hungary, Technology(0));
    CStopResearchCommand stop(hungary, Technology(1));
    CChangeTechPriorityCommand priority(hungary, Technology(2), -2);
    CChangeSpyPriority spyPriority(hungary, Tag("ROM"), 2);
    CChangeSpyMission spyMission(hungary, Tag("ROM"), SPYMISSION_TECH);
    CToggleMobilizationCommand mobilize(hungary, true);
    CCreateVassalCommand vassal(Tag("SLO"), Tag("CZE"));
    CLiberateCountryCommand liberate(Tag("POL"), Tag("ENG"));
    CChangeFoG government(hungary, *GetGovernmentByName("fascist_dictatorship"));
    CCancelMissionCommand mission(hungary);
    // The first saved template is sent for slot 1, so the index and the template's content are
    // separate values that both have to survive the trip.
    CChangeTemplateCommand changeTemplate(hungary, 1, *Country("HUN").GetSavedTemplates().GetAt(0));
    CChangeProvinceNameCommand name("Hajdu", 226);
    CCreateUnitCommand unit(hungary, CID{4713, 77}, 225, CCreateUnitCommand::kFleet, true, 225);
    // IsValid is not asked for here: a command has to travel unchanged whatever the world allows
    // at the moment.
    for (CCommand* command : std::initializer_list<CCommand*>{&start, &stop, &priority, &spyPriority, &spyMission,
                                                              &mobilize, &vassal, &liberate, &government, &mission,
                                                              &changeTemplate, &name, &unit})
        ExpectRoundTrip(*command);
    // The round trip compares text with text, so a field that the writer leaves out would be
    // absent on both sides and go unnoticed. These two searches make sure that the flag and the
    // template are written at all.
    EXPECT_NE(Text(unit).find("client_only=yes"), std::string::npos) << Text(unit);
    EXPECT_NE(Text(changeTemplate).find("which="), std::string::npos) << Text(changeTemplate);
}

// The queue runs through [0], [0, 1], [0, 1], [1, 0], [0, 1] and at last [1], written as
// technology indexes. The priority change is an offset from the present place, negative towards
// the head, and it stops at either end of the queue.
TEST_F(CountryCommandsSampleTest, ATechnologyStartsOnceStopsOnlyQueuedAndMovesWithinTheQueue)
{
    const CCountryTag hungary = Tag("HUN");
    CList<const CTechnology*>& queue = Country("HUN").GetResearchQueue();
    // The reference is to the country's own queue. Emptying it first makes the places checked
    // below independent of what the new game put there.
    queue.RemoveAll();
    const CTechnology& first = Technology(0);
    const CTechnology& second = Technology(1);
    CStartResearchCommand start(hungary, first);
    ASSERT_TRUE(start.IsValid());
    start.Execute();
    // The first technology is queued now, so it can't be started again; the second is not, so it
    // can be neither stopped nor moved.
    EXPECT_FALSE(CStartResearchCommand(hungary, first).IsValid());
    EXPECT_FALSE(CStopResearchCommand(hungary, second).IsValid());
    EXPECT_FALSE(CChangeTechPriorityCommand(hungary, second, 1).IsValid());
    CStartResearchCommand(hungary, second).Execute();

    // The first technology already leads the queue. Moving it up by one is still a valid order and
    // leaves it where it is.
    CChangeTechPriorityCommand up(hungary, first, -1);
    ASSERT_TRUE(up.IsValid());
    up.Execute();
    EXPECT_EQ(queue.GetHead()->value, &first);
    // From place 1, an offset of -2 would lead to place -1; the technology ends at the head
    // instead. The +2 after it overshoots the tail in the same way.
    CChangeTechPriorityCommand(hungary, second, -2).Execute();
    EXPECT_EQ(queue.GetHead()->value, &second);
    CChangeTechPriorityCommand(hungary, second, 2).Execute();
    EXPECT_EQ(queue.GetTail()->value, &second);

    CStopResearchCommand stop(hungary, first);
    ASSERT_TRUE(stop.IsValid());
    stop.Execute();
    EXPECT_EQ(queue.GetSize(), 1);
    EXPECT_FALSE(stop.IsValid());

    // The constructor takes a technology by reference and so can't express an unknown one. Only
    // reading can, and a name that isn't found has to leave the command invalid.
    CStartResearchCommand unknown;
    ReadFromText(unknown, "country = HUN technology = no_such_technology");
    EXPECT_FALSE(unknown.IsValid());
}

TEST_F(CountryCommandsSampleTest, SpiesTakeAPriorityInRangeAndOnlyAMissionAllowedNow)
{
    const CCountryTag hungary = Tag("HUN");
    const CCountryTag romania = Tag("ROM");
    // Both ends of the range count as valid: 0 and kMaxSpyPriority pass, while one step beyond
    // either is refused.
    struct Case
    {
        int priority;
        bool valid;
    } const priorities[] = {{-1, false}, {0, true}, {kMaxSpyPriority, true}, {kMaxSpyPriority + 1, false}};
    for (const Case& c : priorities)
        EXPECT_EQ(CChangeSpyPriority(hungary, romania, c.priority).IsValid(), c.valid) << c.priority;
    EXPECT_FALSE(CChangeSpyPriority(hungary, CCountryTag(), 1).IsValid());
    CChangeSpyPriority priority(hungary, romania, 2);
    priority.Execute();
    EXPECT_EQ(Country("HUN").GetSpyPresence(romania)->GetPriority(), 2);

    // Lowering a country's neutrality is a mission for spies at home only.
    const CFixedPoint neutrality = Country("ROM").GetNeutrality();
    CChangeSpyMission abroad(hungary, romania, SPYMISSION_LOWER_NEUTRALITY);
    EXPECT_FALSE(abroad.IsValid());
    // Execute is called although IsValid has just refused the order. It has to check for itself
    // and leave both the mission and the target's neutrality untouched.
    abroad.Execute();
    EXPECT_EQ(Country("HUN").GetSpyPresence(romania)->GetMission(), SPYMISSION_NONE);
    EXPECT_EQ(Country("ROM").GetNeutrality(), neutrality);
    // The upper bound of the enumeration is no mission itself and has to be refused like a value
    // out of range.
    EXPECT_FALSE(CChangeSpyMission(hungary, romania, SPYMISSION_MAX).IsValid());

    CChangeSpyMission tech(hungary, romania, SPYMISSION_TECH);
    ASSERT_TRUE(tech.IsValid());
    tech.Execute();
    EXPECT_EQ(Country("HUN").GetSpyPresence(romania)->GetMission(), SPYMISSION_TECH);
    // The presence remembers the day on which the mission was set. The refusal below rests on it,
    // as no time has passed since.
    EXPECT_EQ(Country("HUN").GetSpyPresence(romania)->GetDate(), State().GetDate());
    // The spies need time before they change their mission again.
    EXPECT_FALSE(CChangeSpyMission(hungary, romania, SPYMISSION_MILITARY).IsValid());
}

TEST_F(CountryCommandsSampleTest, MobilisationChangesOnlyInPeaceAndDemobilisingRefundsOnce)
{
    const CCountryTag hungary = Tag("HUN");
    CCountry& country = Country("HUN");
    ASSERT_FALSE(country.IsAtWar());
    // The country is not mobilised yet, so there is nothing to call off. An order for the state
    // the country is already in is refused in both directions, as the check after mobilising
    // shows.
    EXPECT_FALSE(CToggleMobilizationCommand(hungary, false).IsValid());
    // The type of message depends on who is playing. With Romania as the player, Hungary's order
    // is reported as another country's; the player changes to Hungary further down to get the WE_
    // form.
    State().SetPlayerCountry(Tag("ROM"));
    CToggleMobilizationCommand mobilize(hungary, true);
    ASSERT_TRUE(mobilize.IsValid());
    mobilize.Execute();
    EXPECT_TRUE(country.IsMobilized());
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "OTHER_MOBILIZE");
    EXPECT_FALSE(mobilize.IsValid());

    // A reserve brigade filled up while mobilised stands above its peace
    // strength once the army goes home.
    CSubUnit* reserve = nullptr;
    // Takes the first sub-unit it finds and passes over units that have none, as the head of an
    // empty list can't be read.
    for (const auto* unit = country.GetUnits().GetHead(); unit && !reserve; unit = unit->next) {
        if (!unit->value->GetSubUnitList().IsEmpty())
            reserve = unit->value->GetSubUnitList().GetHead()->value;
    }
    ASSERT_TRUE(reserve);
    // The brigade has to be a reserve at full strength, and the penalty modifier has to be in
    // place, before demobilising. Without a gap between its strength and its peace strength there
    // would be no manpower to give back.
    reserve->SetReserve(true);
    reserve->SetStrength(reserve->GetMaxStrength(false));
    country.GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint::FromRawSaturated(-500), GetModifierDefinition(kModifierReservesPenaltySize)));
    // Both values are taken after the preparation and right before the order, so the comparisons
    // below measure the work of Execute alone.
    const CFixedPoint strength = reserve->GetStrength();
    const CFixedPoint manpower = country.GetManpower();
    State().SetPlayerCountry(hungary);
    CToggleMobilizationCommand demobilize(hungary, false);
    ASSERT_TRUE(demobilize.IsValid());
    demobilize.Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "WE_DEMOBILIZE");
    // The command pays the manpower back but does not cut the brigade's strength itself.
    EXPECT_EQ(reserve->GetStrength(), strength);
    EXPECT_GT(country.GetManpower(), manpower);
    const CFixedPoint refunded = country.GetManpower();
    EXPECT_FALSE(demobilize.IsValid());
    // A second Execute goes past IsValid on purpose: the country is no longer mobilised, so the
    // refund must not be paid again.
    demobilize.Execute();
    EXPECT_EQ(country.GetManpower(), refunded);
}

TEST_F(CountryCommandsSampleTest, SlovakiaIsReleasedAsCzechoslovakiasVassalWithoutPrague)
{
    const CCountryTag slovakia = Tag("SLO");
    const CCountryTag czechoslovakia = Tag("CZE");
    // The tag has to be known although the country need not exist yet; it is the release that
    // makes Exists true.
    ASSERT_FALSE(slovakia.IsNull());
    // The refused pairs are a country with itself, one with REB, Hungary with Czechoslovakia, and
    // the tag ---. They are read from text, the way a command arrives from elsewhere.
    for (const char* bad : {"from = SLO to = SLO", "from = SLO to = REB", "from = HUN to = CZE", "from = --- to = CZE"}) {
        CCreateVassalCommand command;
        ReadFromText(command, bad);
        EXPECT_FALSE(command.IsValid()) << bad;
    }
    CCreateVassalCommand release(slovakia, czechoslovakia);
    ASSERT_TRUE(release.IsValid());
    release.Execute();
    const CCountry& freed = Country("SLO");
    EXPECT_TRUE(freed.Exists());
    EXPECT_EQ(freed.GetOverlord(), czechoslovakia);
    // The overlord gives up land for the new country but has to keep the province of its own true
    // capital.
    EXPECT_EQ(State().GetProvince(Country("CZE").GetTrueCapital())->GetOwner(), czechoslovakia);
    EXPECT_FALSE(release.IsValid());
}

// The first case frees France by England with France as the player, which gives the message
// addressed to us and no vassal. The second frees Poland by Sweden with Italy looking on, which
// gives the neutral message and makes Poland a vassal. The cases use different countries, so the
// world left by the first doesn't disturb the second.
TEST_F(CountryCommandsSampleTest, ALiberatedCountryBecomesAVassalOnlyOutsideItsLiberatorsFaction)
{
    struct Case
    {
        const char* exile;
        const char* liberator;
        const char* player;
        const char* message;
        bool vassal;
    } const cases[] = {
        {"FRA", "ENG", "FRA", "RETURN_EXILE_US", false},
        {"POL", "SWE", "ITA", "RETURN_EXILE", true},
    };
    for (const Case& c : cases) {
        CCountry& exile = Country(c.exile);
        const CCountryTag liberator = Tag(c.liberator);
        CProvince* held = State().GetProvince(exile.GetTrueCapital());
        held->SetController(liberator, State().GetDate(), false, false);
        // Holding the capital is not enough: until the country is flagged as a government in exile
        // there is nobody to bring back.
        EXPECT_FALSE(CLiberateCountryCommand(exile.GetCountryTag(), liberator).IsValid()) << c.exile;
        exile.SetGovernmentInExileFlag(true);
        State().SetPlayerCountry(Tag(c.player));
        CLiberateCountryCommand liberate(exile.GetCountryTag(), liberator);
        ASSERT_TRUE(liberate.IsValid()) << c.exile;
        liberate.Execute();
        EXPECT_EQ(held->GetController(), exile.GetCountryTag()) << c.exile;
        EXPECT_FALSE(exile.IsGovernmentInExile());
        // Comparing the equality with the flag covers both outcomes: the overlord has to be the
        // liberator in one case and must not be in the other.
        EXPECT_EQ(exile.GetOverlord() == liberator, c.vassal) << c.exile;
        EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), c.message) << c.exile;
    }
}

TEST_F(CountryCommandsSampleTest, GovernmentTemplateNameMissionAndUnitChangeThroughCommands)
{
    const CCountryTag hungary = Tag("HUN");
    CCountry& country = Country("HUN");
    CChangeFoG unknown;
    ReadFromText(unknown, "country = HUN government = no_government");
    EXPECT_FALSE(unknown.IsValid());
    CChangeFoG government(hungary, *GetGovernmentByName("fascist_dictatorship"));
    government.Execute();
    EXPECT_EQ(country.GetGovernment()->GetKey(), "fascist_dictatorship");

    const CDivisionTemplate& saved = *country.GetSavedTemplates().GetAt(0);
    // Valid slots run from 0 to the size less one, so the size itself is the first index too high
    // and -1 the first too low.
    EXPECT_FALSE(CChangeTemplateCommand(hungary, country.GetSavedTemplates().GetSize(), saved).IsValid());
    EXPECT_FALSE(CChangeTemplateCommand(hungary, -1, saved).IsValid());
    CChangeTemplateCommand naval;
    ReadFromText(naval, "country = HUN index = 1 which = { infantry_brigade destroyer }");
    EXPECT_FALSE(naval.IsValid()) << "a template holds land types only";
    CChangeTemplateCommand changeTemplate;
    ReadFromText(changeTemplate, "country = HUN index = 1 which = { infantry_brigade artillery_brigade }");
    ASSERT_TRUE(changeTemplate.IsValid());
    // The text above gives brigades but no name. Execute has to replace the slot's brigades, two
    // of them here, and leave the name that the slot had before.
    const CString name = country.GetSavedTemplates().GetAt(1)->GetName();
    changeTemplate.Execute();
    EXPECT_EQ(country.GetSavedTemplates().GetAt(1)->GetBrigades().GetSize(), 2);
    EXPECT_EQ(country.GetSavedTemplates().GetAt(1)->GetName(), name);

    // An empty name is accepted, while a line break, a name of 65 characters and province 0 are
    // refused. The last uses a name that is fine elsewhere, so the province alone decides.
    EXPECT_TRUE(CChangeProvinceNameCommand("", 226).IsValid());
    EXPECT_FALSE(CChangeProvinceNameCommand("Two\nlines", 226).IsValid());
    EXPECT_FALSE(CChangeProvinceNameCommand(CString(std::string(65, 'a').c_str()), 226).IsValid());
    EXPECT_FALSE(CChangeProvinceNameCommand("Hajdu", 0).IsValid());
    CChangeProvinceNameCommand("Hajdu", 226).Execute();
    EXPECT_EQ(State().GetProvince(226)->GetName(), "Hajdu");

    const int units = country.GetUnits().GetSize();
    // Each order has a fresh id, so a clash of ids can't be the cause of a refusal. Refused are an
    // army with the client-only flag, the kind 3, and a fleet without that flag; the plain army
    // below passes.
    EXPECT_FALSE(CCreateUnitCommand(hungary, CID::New(), 225, CCreateUnitCommand::kArmy, true, -1).IsValid());
    EXPECT_FALSE(CCreateUnitCommand(hungary, CID::New(), 225, 3, false, -1).IsValid());
    EXPECT_FALSE(CCreateUnitCommand(hungary, CID::New(), 225, CCreateUnitCommand::kFleet, false, 225).IsValid());
    const CID id = CID::New();
    CCreateUnitCommand unit(hungary, id, 225, CCreateUnitCommand::kArmy, false, -1);
    ASSERT_TRUE(unit.IsValid());
    unit.Execute();
    EXPECT_EQ(country.GetUnits().GetSize(), units + 1);
    // A new unit joins the end of its owner's list, under the id that the command carried.
    EXPECT_EQ(country.GetUnits().GetTail()->value->GetID(), id);
    // Running the command used up its id: a unit bears it now, so the same order can't be valid
    // again.
    EXPECT_FALSE(unit.IsValid());

    EXPECT_FALSE(CCancelMissionCommand(CCountryTag()).IsValid());
    // The search starts at 1 because index 0 is the null country. The first country with an active
    // mission is enough, so the loop ends there.
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        CCountry& owner = *GetCountryDataBase().GetCountry(index);
        if (!owner.GetActiveMission().HasMission())
            continue;
        CCancelMissionCommand cancel(owner.GetCountryTag());
        ASSERT_TRUE(cancel.IsValid());
        cancel.Execute();
        EXPECT_FALSE(owner.GetActiveMission().HasMission());
        EXPECT_FALSE(cancel.IsValid());
        break;
    }
}

// The buildable sub-units of the first unit with a place and at least the
// count of them (a led army gives one away from three on), of any country.
std::vector<CSubUnit*> FindMovableSubUnits(std::size_t count)
{
    // Starts behind the null country at index 0.
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry* country = GetCountryDataBase().GetCountry(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            // The list starts empty for each unit, so sub-units of different units are never
            // mixed. The split below relies on all of them sharing one unit and province.
            std::vector<CSubUnit*> found;
            for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
                if (sub->value->GetDefinition().IsBuildable())
                    found.push_back(sub->value);
            }
            if (found.size() >= count && node->value->GetLocationProvince())
                return found;
        }
    }
    // An empty result means that no unit fits. This is clear only for a count above zero, and the
    // caller has to check it before taking the first element.
    return {};
}

// A split names the sub-units instead of an id: every machine takes the id
// from the game's unit counter, in the order the commands run.
TEST_F(CountryCommandsSampleTest, ASplitTakesTheNextUnitIdAndOnlyTheCountrysSubUnitsOfTheProvince)
{
    // Four are asked for although two are moved, so at least two stay behind and the source unit
    // remains large enough to give them away.
    const std::vector<CSubUnit*> own = FindMovableSubUnits(4);
    ASSERT_FALSE(own.empty());
    CUnit* source = own.front()->GetUnit();
    const CCountryTag tag = source->GetOwner();
    CCountry& country = *tag.GetCountry();
    // Any sub-unit of another country will do, so the first one of the first unit found is taken.
    CSubUnit* foreign = nullptr;
    for (int index = 1; index < GetCountryDataBase().GetCount() && !foreign; ++index) {
        const CCountry* other = GetCountryDataBase().GetCountry(index);
        const CUnit* unit =
            other && other != &country && !other->GetUnits().IsEmpty() ? other->GetUnits().GetHeadData() : nullptr;
        if (unit && !unit->GetSubUnitList().IsEmpty())
            foreign = unit->GetSubUnitList().GetHeadData();
    }
    ASSERT_NE(foreign, nullptr);
    const int province = source->GetLocationProvince()->GetId();
    CSubUnit* first = own[0];
    CSubUnit* second = own[1];
    const int army = CCreateUnitCommand::kArmy;
    // A sub-unit named twice, one of another country and a province where the sub-unit doesn't
    // stand are each refused. The choice between 225 and 226 yields a province other than the
    // source's wherever that lies.
    EXPECT_FALSE(CCreateUnitCommand(tag, province, army, -1, {first, first}).IsValid());
    EXPECT_FALSE(CCreateUnitCommand(tag, province, army, -1, {first, foreign}).IsValid());
    EXPECT_FALSE(CCreateUnitCommand(tag, province == 225 ? 226 : 225, army, -1, {first}).IsValid());

    CCreateUnitCommand split(tag, province, army, -1, {first, second});
    ExpectRoundTrip(split);
    ASSERT_TRUE(split.IsValid());
    // The counter is read after the round trip and the validity check and right before Execute, so
    // the number compared is the one that the command itself takes.
    const int next = GetNextId(kUnitIds);
    const int sourceSize = source->GetSubUnitList().GetSize();
    split.Execute();
    const CUnit* made = country.GetUnits().GetTail()->value;
    EXPECT_EQ(made->GetID().number, static_cast<unsigned int>(next));
    // Exactly one id may be used up; a second would put the counters of two machines out of step.
    EXPECT_EQ(GetNextId(kUnitIds), next + 1);
    EXPECT_EQ(made->GetSubUnitList().GetSize(), 2);
    // The new unit keeps the order in which the sub-units were named, and the source loses the
    // same two: they are moved, not copied.
    EXPECT_EQ(made->GetSubUnitList().GetHead()->value, first);
    EXPECT_EQ(source->GetSubUnitList().GetSize(), sourceSize - 2);
}

} // namespace
