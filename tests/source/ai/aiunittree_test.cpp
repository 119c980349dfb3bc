#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/game/kovdate.h"
#include "source/map/areaborder.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/ai/aiunitworld.h"
#include "tests/source/ai/commandwatch.h"
#include "tests/source/common/tokentext.h"

namespace
{

constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;
constexpr int kFleetLevel = 5;

// Germany's theatre beside Lakeland, which France holds at war with it: its
// headquarters in Westmark heads an army, the army two corps and a fleet;
// the first corps in Northcape holds five divisions, one too many, the
// second in Riverbend a garrison division, and one more division stands in
// Midfield under the theatre headquarters itself. The theatre's front is
// Germany's land beside Lakeland, with roads. What the theatre's agent
// posts goes through the offline session, which runs it, and reaches the
// watch, which notes it.
class AIUnitTreeTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        RegisterAllCommands();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        SetHolders(kLakeland, kFra, kFra);
        DeclareWar(kGer, kFra);
        Country(kGer).RebuildWarList();
        Country(kFra).RebuildWarList();
        MakeArea(kOwnProvinces);
        MakeArea({kLakeland});
    }

    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        m_ai.reset();
        DestroyCommandRegistry();
        CAIUnitWorldTest::TearDown();
    }

    // Two days of the theatre agent's hours from a fresh tree and a fresh
    // country AI, each command posted as "hour: command".
    std::vector<std::string> PlayTwoDays()
    {
        m_ai = std::make_unique<CKovAI>("GER", kGer);
        CTheatre theatre(Tag(kGer));
        theatre.SetID(NewTheatreId());
        for (int id : kOwnProvinces)
            theatre.AddProvince(&Province(id));
        theatre.AddFront(MakeFront(), false);
        theatre.RebuildAreas();
        Country(kGer).GetStrategy().AddAreaTheatre(&theatre);
        std::vector<CUnit*> tree = MakeTree();
        theatre.SetHeadquartersId(tree.front()->GetID());

        m_ai->CreateTheatreAgents();
        std::vector<std::string> posted;
        for (int hour = 0; hour < 48; ++hour) {
            CKovDate date(1936, 1, 2);
            date.AddHours(hour);
            GetCurrentGameState().SetDate(date);
            for (const auto* node = m_ai->GetTheatreAgents().GetHead(); node; node = node->next)
                node->value->Update();
            for (const std::string& command : RunPosted())
                posted.push_back(std::to_string(hour) + ": " + command);
        }

        // An agent that goes switches its unit's plan off.
        m_ai.reset();
        EXPECT_EQ(RunPosted(), std::vector<std::string>{"activate_unit_plan_command unit=Theatre active=no"});
        Country(kGer).GetStrategy().RemoveAreaTheatre(&theatre);
        Country(kGer).GetUnits().RemoveAll();
        for (CUnit* unit : tree)
            unit->SetLocation(nullptr);
        return posted;
    }

private:
    static constexpr std::initializer_list<int> kOwnProvinces = {kWestmark, kNorthcape, kHighcrag, kStonepeak,
                                                                 kEastmark, kRiverbend, kMidfield, kSandreach};

    CAreaBorder* MakeFront()
    {
        auto* front = new CAreaBorder();
        front->isFront = true;
        front->localEnemy = Tag(kFra);
        for (int id : LandNeighbours(kLakeland)) {
            Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(1), true);
            front->AddTail(&Province(id));
        }
        return front;
    }

    // The theatre headquarters first.
    std::vector<CUnit*> MakeTree()
    {
        std::vector<CUnit*> tree;
        const auto own = [&](const char* name, int province, const std::vector<const char*>& types, int level,
                             CUnit* parent) -> CUnit& {
            CUnit& unit = level == kFleetLevel ? static_cast<CUnit&>(Make<CNavy>(kGer, province, types, level))
                                               : Make(kGer, province, types, level);
            unit.SetName(name);
            Country(kGer).AddUnit(&unit);
            if (parent != nullptr)
                unit.AttachChild(*parent);
            tree.push_back(&unit);
            return unit;
        };
        CUnit& headquarters = own("Theatre", kWestmark, {}, 0, nullptr);
        CUnit& army = own("Army", kWestmark, {}, kArmyLevel, &headquarters);
        CUnit& first = own("I. Corps", kNorthcape, {}, kCorpsLevel, &army);
        CUnit& second = own("II. Corps", kRiverbend, {}, kCorpsLevel, &army);
        for (const char* name : {"1st", "2nd", "3rd", "4th", "5th"})
            own(name, kNorthcape, {"infantry_brigade"}, kDivisionLevel, &first);
        own("6th", kMidfield, {"infantry_brigade"}, kDivisionLevel, &headquarters);
        own("Garrison", kRiverbend, {"garrison_brigade"}, kDivisionLevel, &second);
        own("Fleet", kWestmark, {"destroyer"}, kFleetLevel, &army);
        return tree;
    }

    // The session runs what was posted, which the watch notes.
    std::vector<std::string> RunPosted()
    {
        m_session.Update();
        std::vector<std::string> posted;
        for (const std::unique_ptr<CCommand>& command : m_watch.TakePosted())
            posted.push_back(Describe(*command));
        return posted;
    }

    // The command's written form on one line, each unit by its name and
    // without the session's stamps.
    static std::string Describe(CCommand& command)
    {
        std::string text = WriteToText(command);
        static const std::regex identity(R"(\{\s*id=(\d+)\s*type=(\d+)\s*\})");
        std::string named;
        auto from = text.cbegin();
        for (std::sregex_iterator match(text.begin(), text.end(), identity), end; match != end; ++match) {
            const CID id{static_cast<unsigned>(std::stoul((*match)[2])), static_cast<unsigned>(std::stoul((*match)[1]))};
            const auto* unit = dynamic_cast<const CUnit*>(LookupPersistentObject(id));
            named.append(from, (*match)[0].first).append(unit != nullptr ? unit->GetName().GetString() : "?");
            from = (*match)[0].second;
        }
        named.append(from, text.cend());
        static const std::regex stamps(R"((tickstamp|istargetasynchronous|identity)=\S*)");
        static const std::regex spaces(R"(\s+)");
        named = std::regex_replace(std::regex_replace(named, stamps, ""), spaces, " ");
        return std::string(GetKeywordText(command.GetType()).GetString()) + " " +
               named.substr(0, named.find_last_not_of(' ') + 1);
    }

    CSession m_session{OfflineSessionParameters("SESSION")};
    CCommandWatch m_watch;
    CKovIdler m_idler;
};

TEST_F(AIUnitTreeTest, TwoDaysOfTheTheatreAgentPostTheExpectedCommandsAlikeOnASecondRun)
{
    const std::vector<std::string> expected = {
        // The theatre's front is the headquarters' operations area, and its
        // plan is switched on.
        "0: set_plan_ops_area_command unit=Theatre area={ 4 6 }",
        "0: activate_unit_plan_command unit=Theatre active=yes",
        // The first hour plans: the divisions go to the front, the corps
        // behind it.
        "0: move_order unit=1st province=6 location=2 clear=yes safe=yes avoid=yes",
        "0: move_order unit=2nd province=4 location=2 clear=yes safe=yes avoid=yes",
        "0: move_order unit=3rd province=6 location=2 clear=yes safe=yes avoid=yes",
        "0: move_order unit=4th province=4 location=2 clear=yes safe=yes avoid=yes",
        "0: move_order unit=5th province=6 location=2 clear=yes safe=yes avoid=yes",
        "0: move_order unit=6th province=4 location=9 clear=yes safe=yes avoid=yes",
        "0: set_order unit=I. Corps province=8 which=strategic_redeployment start_date=\"1936.1.2.0\" "
        "death_date=\"1.1.1.0\" target=? stance=1 time=2 activation_date=\"1.1.1.0\" end_date=\"1.1.1.0\"",
        // Germany's organisation hour: the garrison and the fleet go under
        // the theatre headquarters, the first of the five divisions of the
        // full corps and the one under the theatre headquarters to the
        // corps with room.
        "4: detach_unit unit=Garrison",
        "4: attach_unit unit=Garrison parent=Theatre",
        "4: detach_unit unit=Fleet",
        "4: attach_unit unit=Fleet parent=Theatre",
        "4: detach_unit unit=1st",
        "4: attach_unit unit=1st parent=II. Corps",
        "4: detach_unit unit=6th",
        "4: attach_unit unit=6th parent=II. Corps",
        // Germany's planning hour: the theatre's forces and powers. The
        // second day finds nothing to change.
        "7: set_plan_forces_command unit=Theatre min={ 0 0 0 0 0 0 0 0 0 0 0 0 0 } "
        "opt_force={ 0 0 0 0 0 0 0 0 0 0 0 0 0 }",
        "7: set_plan_attributes_command unit=Theatre active=yes stance=4 our_power=0.168 their_power=0.000",
    };
    EXPECT_EQ(PlayTwoDays(), expected);
    EXPECT_EQ(PlayTwoDays(), expected);
}

} // namespace
