/*
 * Drives the orders that change a country's production queue, from building them through IsValid
 * and IsAllowedFrom to Execute, and checks the queue and manpower they leave behind. An order
 * reserves the ids of its future objects when it is built, and Execute turns them into real ones.
 * Validity therefore depends on which ids are in use at that moment, and the same order cannot be
 * run twice. The fixture starts a new game for each test, and the helpers hide the list types of
 * the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/technology.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

constexpr int kBerlin = 89;
// Not in the sample's own queue, which raises Berlin's industry.
constexpr int kHamburg = 90;
// Lies in France, so a German building order for it has to be refused.
constexpr int kParis = 28;

class ProductionCommandsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
    }

    static CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }
    static const CBuilding& Building(const char* name) { return *GetBuildingDataBase().GetBuildingByName(name); }
    static const CSubUnitDefinition& Type(const char* name) { return *GetSubUnitDataBase().GetSubUnit(name); }

    // Keeps the order of the names. The pointers are those of the global unit database, so the
    // list owns nothing.
    static CList<const CSubUnitDefinition*> Types(std::initializer_list<const char*> names)
    {
        CList<const CSubUnitDefinition*> types;
        for (const char* name : names)
            types.AddTail(&Type(name));
        return types;
    }

    // The country's levels of the type's technologies.
    static CList<int> Levels(const CCountry& country, const CSubUnitDefinition& type)
    {
        // One level per technology, in the type's own order: orders match the two lists by
        // position and refuse a list that is longer or shorter.
        CList<int> levels;
        for (const auto* node = type.GetTechnologies().GetHead(); node; node = node->next)
            levels.AddTail(country.GetTechnologyStatus().GetLevel(*node->value));
        return levels;
    }

    static std::vector<int> Values(const CList<int>& list)
    {
        std::vector<int> values;
        for (const auto* node = list.GetHead(); node; node = node->next)
            values.push_back(node->value);
        return values;
    }

    // Three infantry brigades to be placed in Berlin, with no design country and no unit to join.
    // Each call builds a new order and so reserves new ids.
    static CConstructUnitCommand Division(const CCountry& country, int amount = 1)
    {
        return {country.GetCountryTag(), Types({"infantry_brigade", "infantry_brigade", "infantry_brigade"}),
                kBerlin, amount, false, CCountryTag(), CID()};
    }

    // ASSERT_TRUE returns only from this helper: an invalid order is reported and not executed,
    // but the calling test goes on.
    static void Run(CCommand& command)
    {
        ASSERT_TRUE(command.IsValid());
        command.Execute();
    }

    // New items join at the tail, so right after an order this is the item it queued. Null for an
    // empty queue, and not the new item if the order was merged into an older one.
    static CConstruction* Last(const CCountry& country)
    {
        return country.GetProductionQueue().IsEmpty() ? nullptr : country.GetProductionQueue().GetTail()->value;
    }

    static std::vector<CConstruction*> Queue(const CCountry& country)
    {
        std::vector<CConstruction*> items;
        for (const auto* node = country.GetProductionQueue().GetHead(); node; node = node->next)
            items.push_back(node->value);
        return items;
    }

    CHeadlessGame m_game;
};

TEST_F(ProductionCommandsTest, ABuildingOrderQueuesLevelsAndASecondOneJoinsIt)
{
    CCountry& germany = Country("GER");
    const CBuilding& industry = Building("industry");
    // The sample starts with items of its own in the queue, so the sizes below are compared with
    // this count and not with fixed numbers.
    const int queued = germany.GetProductionQueue().GetSize();
    CConstructBuildingCommand first(germany.GetCountryTag(), industry, kHamburg, 1);
    Run(first);

    ASSERT_EQ(germany.GetProductionQueue().GetSize(), queued + 1);
    auto* item = dynamic_cast<CBuildingConstruction*>(Last(germany));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetBuilding(), &industry);
    EXPECT_EQ(item->GetLocation()->GetId(), kHamburg);
    EXPECT_EQ(item->GetSize(), 1);
    EXPECT_EQ(item->GetCost(), germany.GetBuildCost(industry));
    EXPECT_EQ(item->GetDuration(), CFixedPoint(germany.GetBuildingTime(industry)));
    EXPECT_FALSE(first.IsValid()) << "its id now names the item";

    // Same building and province as the first order, so its 2 levels are added to the 1 already
    // queued and no second item appears.
    CConstructBuildingCommand second(germany.GetCountryTag(), industry, kHamburg, 2);
    Run(second);
    EXPECT_EQ(germany.GetProductionQueue().GetSize(), queued + 1);
    EXPECT_EQ(item->GetSize(), 3);

    // Too many levels do not make an order invalid; Execute cuts them down to what the building
    // can still take.
    CConstructBuildingCommand past(germany.GetCountryTag(), industry, kHamburg, 500);
    Run(past);
    // Levels already built count towards the maximum, so the item may hold only the rest. With a
    // maximum of 10 and 4 standing, for example, it would stop at 6.
    const int standing = GetCurrentGameState().GetProvince(kHamburg)->GetProvinceBuilding(&industry)->GetSize().GetTruncated();
    EXPECT_EQ(item->GetSize(), industry.GetMaxLevel() - standing) << "no level passes the maximum";
    CConstructBuildingCommand full(germany.GetCountryTag(), industry, kHamburg, 1);
    Run(full);
    EXPECT_EQ(item->GetSize(), industry.GetMaxLevel() - standing) << "a full building takes no more";
    EXPECT_EQ(germany.GetProductionQueue().GetSize(), queued + 1);

    CConstructBuildingCommand nowhere(germany.GetCountryTag(), industry, 0, 1);
    EXPECT_FALSE(nowhere.IsValid()) << "a building with a fixed place needs its province";
}

TEST_F(ProductionCommandsTest, ADivisionOrderIsNamedChargedAndRefundedWhenCancelled)
{
    CCountry& germany = Country("GER");
    // A pool large enough for both divisions, so that the charge is not limited by what is there.
    germany.SetManpower(CFixedPoint(500));
    const CFixedPoint start = germany.GetManpower();
    CConstructUnitCommand command = Division(germany, 2);
    Run(command);

    auto* item = dynamic_cast<CMilitaryConstruction*>(Last(germany));
    ASSERT_NE(item, nullptr);
    EXPECT_GE(item->GetUnitName().GetLength(), 2);
    ASSERT_EQ(item->GetBrigades().GetSize(), 3);
    EXPECT_FALSE(item->GetBrigades().GetHead()->value->GetName().IsEmpty());
    EXPECT_EQ(item->GetSize(), 2);
    EXPECT_GT(item->GetCost(), CFixedPoint());
    EXPECT_GT(item->GetDuration(), CFixedPoint());
    // The drop in the pool is the charge, since no game time passes between the two readings.
    const CFixedPoint charged = start - germany.GetManpower();
    EXPECT_GT(charged, CFixedPoint());

    CCancelUnitConstructionCommand cancel(germany.GetCountryTag(), item->GetID());
    Run(cancel);
    // The item is only compared as a pointer from here on and no longer read, because the cancel
    // has taken it out of the queue.
    EXPECT_FALSE(germany.GetProductionQueue().Contains(item));
    EXPECT_EQ(germany.GetManpower(), start);
    EXPECT_FALSE(cancel.IsValid()) << "the item is gone";
}

TEST_F(ProductionCommandsTest, ASingleUnitRunChargesEachPieceAndOneBrigadeTakesNoUnitName)
{
    CCountry& germany = Country("GER");
    germany.SetManpower(CFixedPoint(500));
    const CFixedPoint start = germany.GetManpower();
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    CConstructSingleUnitCommand one(germany.GetCountryTag(), infantry, kBerlin, 1, Levels(germany, infantry), CID());
    Run(one);
    // The price of a single piece, measured here so that the test does not depend on the unit's
    // data.
    const CFixedPoint piece = start - germany.GetManpower();
    auto* item = dynamic_cast<CMilitaryConstruction*>(Last(germany));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetUnitName().IsEmpty());
    EXPECT_EQ(item->GetBuilder(), germany.GetCountryTag());

    CConstructSingleUnitCommand three(germany.GetCountryTag(), infantry, kBerlin, 3, Levels(germany, infantry), CID());
    Run(three);
    EXPECT_EQ(start - germany.GetManpower(), piece * CFixedPoint(4)) << "one piece, then three";

    // An empty pool does not refuse the order; it only leaves nothing to charge.
    germany.SetManpower(CFixedPoint());
    CConstructSingleUnitCommand broke(germany.GetCountryTag(), infantry, kBerlin, 1, Levels(germany, infantry), CID());
    Run(broke);
    EXPECT_EQ(germany.GetManpower(), CFixedPoint()) << "manpower never goes below 0";
}

TEST_F(ProductionCommandsTest, TransportsAndEscortsTakeWholeDays)
{
    CCountry& germany = Country("GER");
    CConstructConvoyCommand transports(germany.GetCountryTag(), false, 2);
    Run(transports);
    auto* item = dynamic_cast<CConvoyConstruction*>(Last(germany));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEscort());
    EXPECT_EQ(item->GetSize(), 2);
    // The cost is that of one transport although the item holds 2; the number of pieces is kept
    // apart in the size.
    EXPECT_EQ(item->GetCost(), germany.GetConvoyBuildCost());
    EXPECT_EQ(item->GetDuration(), CFixedPoint(germany.GetConvoyBuildTime().GetTruncated()));

    CConstructConvoyCommand escorts(germany.GetCountryTag(), true, 1);
    Run(escorts);
    EXPECT_TRUE(dynamic_cast<CConvoyConstruction*>(Last(germany))->IsEscort());
}

TEST_F(ProductionCommandsTest, PriorityMovesAnItemWithinTheQueue)
{
    CCountry& germany = Country("GER");
    // Clears the sample's own items so that the expected orders below are complete. The head is
    // fetched anew each time, as a removed node may not be used to step on.
    while (!germany.GetProductionQueue().IsEmpty())
        germany.RemoveFromProductionQueue(germany.GetProductionQueue().GetHead()->value);
    for (int index = 0; index < 3; ++index) {
        CConstructConvoyCommand command(germany.GetCountryTag(), false, index + 1);
        Run(command);
    }
    const std::vector<CConstruction*> items = Queue(germany);
    const CCountryTag ger = germany.GetCountryTag();
    struct Case
    {
        CConstruction* item;
        int direction;
        std::vector<CConstruction*> expected;
    };
    // The cases run on one queue, each starting from the order the last one left. From 0 1 2,
    // moving item 2 up gives 0 2 1, and moving item 0 down then gives 2 0 1. A move past either
    // end changes nothing, a step of 2 crosses the whole queue of three, and 0 leaves it as it is.
    // Inserting or reordering a case changes what the later ones must expect.
    const Case cases[] = {
        {items[0], -1, {items[0], items[1], items[2]}}, {items[2], 1, {items[0], items[1], items[2]}},
        {items[2], -1, {items[0], items[2], items[1]}}, {items[0], 1, {items[2], items[0], items[1]}},
        {items[1], -2, {items[1], items[2], items[0]}}, {items[1], 2, {items[2], items[0], items[1]}},
        {items[0], 0, {items[2], items[0], items[1]}},
    };
    for (const Case& entry : cases) {
        CChangePriorityCommand command(ger, entry.item->GetID(), entry.direction);
        Run(command);
        EXPECT_EQ(Queue(germany), entry.expected) << entry.direction;
    }
}

TEST_F(ProductionCommandsTest, OrdersWithBadTypesCountsOrPlacesAreRefused)
{
    CCountry& germany = Country("GER");
    const CCountryTag ger = germany.GetCountryTag();
    const CBuilding& industry = Building("industry");
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    CConstructConvoyCommand french(LookupCountryTag("FRA"), false, 1);
    Run(french);
    // The id of a real item in another country's queue, used below to show that an existing id
    // alone is not enough.
    const CID frenchItem = Last(Country("FRA"))->GetID();
    CList<int> tooHigh = Levels(germany, infantry);
    // The country's levels are its researched ones, so one more on the first technology is out of
    // reach.
    tooHigh.GetHead()->value += 1;
    CList<int> tooMany = Levels(germany, infantry);
    tooMany.AddTail(0);
    CList<int> oneShort = Levels(germany, infantry);
    oneShort.RemoveTail();
    CConstructUnitCommand usedIds = Division(germany);
    // Once executed, the ids of this order name real objects. The copy made of it below carries
    // the same ids and is refused for that reason.
    Run(usedIds);

    std::vector<std::pair<std::string, std::unique_ptr<CCommand>>> cases;
    // The vector takes over each new order and deletes it at the end of the test.
    auto add = [&cases](const char* what, CCommand* command) { cases.emplace_back(what, command); };
    add("a building in another country's province", new CConstructBuildingCommand(ger, industry, kParis, 1));
    add("a building past the map", new CConstructBuildingCommand(ger, industry, 100000, 1));
    add("a building in a negative province", new CConstructBuildingCommand(ger, industry, -5, 1));
    add("no building levels", new CConstructBuildingCommand(ger, industry, kBerlin, 0));
    add("negative building levels", new CConstructBuildingCommand(ger, industry, kBerlin, -3));
    add("a building for no country", new CConstructBuildingCommand(CCountryTag(), industry, kBerlin, 1));
    add("a unit run of 0", new CConstructUnitCommand(Division(germany, 0)));
    add("a unit run beyond any screen", new CConstructUnitCommand(Division(germany, 5000)));
    add("a unit without brigades", new CConstructUnitCommand(ger, {}, kBerlin, 1, false, CCountryTag(), CID()));
    add("a unit of ships and brigades",
        new CConstructUnitCommand(ger, Types({"infantry_brigade", "destroyer"}), kBerlin, 1, false, CCountryTag(),
                                  CID()));
    add("a unit placed past the map",
        new CConstructUnitCommand(ger, Types({"infantry_brigade"}), 100000, 1, false, CCountryTag(), CID()));
    add("a unit for another country's unit",
        new CConstructUnitCommand(ger, Types({"infantry_brigade"}), kBerlin, 1, false, CCountryTag(),
                                  Country("FRA").GetUnits().GetHead()->value->GetID()));
    add("a unit whose ids name an item", new CConstructUnitCommand(usedIds));
    add("a unit of another country's design",
        new CConstructUnitCommand(ger, Types({"infantry_brigade"}), kBerlin, 1, false, LookupCountryTag("FRA"), CID()));
    add("levels beyond research", new CConstructSingleUnitCommand(ger, infantry, kBerlin, 1, tooHigh, CID()));
    add("more levels than technologies", new CConstructSingleUnitCommand(ger, infantry, kBerlin, 1, tooMany, CID()));
    add("a level short", new CConstructSingleUnitCommand(ger, infantry, kBerlin, 1, oneShort, CID()));
    add("no transports", new CConstructConvoyCommand(ger, false, 0));
    add("another country's item cancelled", new CCancelUnitConstructionCommand(ger, frenchItem));
    add("another country's item moved", new CChangePriorityCommand(ger, frenchItem, 1));
    add("a cancel naming no item", new CCancelUnitConstructionCommand(ger, CID{41, 987654}));
    // The orders are only asked and never executed, so no case can affect the next.
    for (const auto& [what, command] : cases)
        EXPECT_FALSE(command->IsValid()) << what;
}

TEST_F(ProductionCommandsTest, OrdersCountOnlyFromTheMachineLeadingTheCountry)
{
    CCountry& germany = Country("GER");
    CConstructConvoyCommand convoys(germany.GetCountryTag(), false, 1);
    CConstructUnitCommand division = Division(germany);
    CChangePriorityCommand priority(germany.GetCountryTag(), CID(), 1);
    CCancelUnitConstructionCommand cancel(germany.GetCountryTag(), CID());
    // The list's type is spelled out because the four pointers have different types, from which
    // none could be deduced.
    for (CCommand* command : std::initializer_list<CCommand*>{&convoys, &division, &priority, &cancel}) {
        // The sender is judged apart from the order's content: the priority and cancel orders pass
        // here although they name no item.
        EXPECT_TRUE(command->IsAllowedFrom(CCommandSender{1, true}));
        EXPECT_FALSE(command->IsAllowedFrom(CCommandSender{2, false}));
    }
}

// A peer may build a ship with an older level only of a technology that
// lets its model change; every other level is the country's own.
TEST_F(ProductionCommandsTest, AnOlderLevelIsTakenOnlyWhereTheModelMayChange)
{
    CCountry& germany = Country("GER");
    const CSubUnitDefinition& destroyer = Type("destroyer");
    const CTechnology& armament = *GetTechnologyDataBase().GetTechnologyByName("destroyer_armament");
    const CTechnology& escorts = *GetTechnologyDataBase().GetTechnologyByName("convoy_escorts");
    // The cases rest on this difference between the two technologies, so the test stops if the
    // sample's data no longer has it.
    ASSERT_TRUE(armament.CanChange());
    ASSERT_FALSE(escorts.CanChange());
    germany.GetTechnologyStatus().SetLevel(armament, 2);
    germany.GetTechnologyStatus().SetLevel(escorts, 1);
    // The two technologies' levels given, every other the country's own.
    auto levels = [&destroyer, &germany, &armament, &escorts](int armamentLevel, int escortsLevel) {
        // Walks the type's technologies in their own order, since the order is read by position.
        CList<int> list;
        for (const auto* node = destroyer.GetTechnologies().GetHead(); node; node = node->next) {
            const CTechnology* technology = node->value;
            list.AddTail(technology == &armament  ? armamentLevel
                         : technology == &escorts ? escortsLevel
                                                  : germany.GetTechnologyStatus().GetLevel(*technology));
        }
        return list;
    };
    struct Case
    {
        int armament;
        int escorts;
        bool valid;
    };
    // In turn: both levels as researched; an older armament, which may change; an older escort
    // level, which may not; and an armament level of 3 where only 2 is researched.
    for (const Case& c : {Case{2, 1, true}, Case{0, 1, true}, Case{2, 0, false}, Case{3, 1, false}}) {
        CConstructSingleUnitCommand order(germany.GetCountryTag(), destroyer, kBerlin, 1, levels(c.armament, c.escorts),
                                          CID());
        EXPECT_EQ(order.IsValid(), c.valid) << c.armament << " " << c.escorts;
    }
}

// The merge limit bounds a division, not a fleet.
TEST_F(ProductionCommandsTest, ADivisionAboveTheMergeLimitIsRefused)
{
    CCountry& germany = Country("GER");
    const int limit = germany.GetMergeLimit();
    // Keeps the case of 10 brigades below above the limit, whatever the sample sets.
    ASSERT_LT(limit, 10);
    auto run = [&germany](const char* type, int brigades) {
        CList<const CSubUnitDefinition*> types;
        for (int i = 0; i < brigades; ++i)
            types.AddTail(&Type(type));
        return CConstructUnitCommand(germany.GetCountryTag(), types, kBerlin, 1, false, CCountryTag(), CID());
    };
    // The limit itself is still allowed and one more is not, while the same number of destroyers
    // passes.
    EXPECT_TRUE(run("infantry_brigade", limit).IsValid());
    EXPECT_FALSE(run("infantry_brigade", limit + 1).IsValid());
    EXPECT_FALSE(run("infantry_brigade", 10).IsValid());
    EXPECT_TRUE(run("destroyer", limit + 1).IsValid());
}

// The id a command built next reserves first.
CID NextReserved()
{
    // Uses up one id to learn where the counter stands. The answer holds only for the very next
    // reservation, so call this directly before building the order in question.
    const CID last = CID::New();
    return CID{last.type, last.number + 1};
}

// Each id of a reserved block becomes an object on every machine: one
// already in use anywhere in the block, or two blocks sharing ids, refuse
// the order.
TEST_F(ProductionCommandsTest, OrdersWhoseReservedBlocksAreTakenAnywhereAreRefused)
{
    const CCountryTag ger = Country("GER").GetCountryTag();
    const CID convoyIds = NextReserved();
    CConstructConvoyCommand convoys(ger, false, 2);
    const CID buildingIds = NextReserved();
    CConstructBuildingCommand building(ger, Building("industry"), kHamburg, 2);
    // Both orders have to be valid first; otherwise the refusals below would prove nothing.
    EXPECT_TRUE(convoys.IsValid());
    EXPECT_TRUE(building.IsValid());
    // Holds the id for as long as the object lives, that is to the end of the test. Two transports
    // reserve 5 ids, offsets 0 to 4, and two building levels reserve 7, so offsets 4 and 6 are the
    // last of their blocks.
    const CReferenceObject convoyTaken(CID{convoyIds.type, convoyIds.number + 4});
    const CReferenceObject buildingTaken(CID{buildingIds.type, buildingIds.number + 6});
    EXPECT_FALSE(convoys.IsValid()) << "the block's last id is taken";
    EXPECT_FALSE(building.IsValid()) << "the block's last id is taken";

    // Read before the order is built, because the item's id is the first one the order reserves.
    const CID itemId = NextReserved();
    CConstructUnitCommand division = Division(Country("GER"), 2);
    EXPECT_TRUE(division.IsValid());
    CBrigadeConstructionDefinition& brigade = *division.GetBrigades().GetTail()->value;
    const CID brigadeIds = brigade.GetID();
    // Takes the second id of the block only; the first, which the brigade itself names, stays
    // free.
    const CReferenceObject brigadeTaken(CID{brigadeIds.type, brigadeIds.number + 1});
    EXPECT_FALSE(division.IsValid()) << "a brigade's second id is taken";
    // Moved into the units' block, which follows the item's id.
    brigade.SetID(CID{itemId.type, itemId.number + 3});
    // The brigade no longer covers the taken id, so this refusal comes from the overlap of the two
    // blocks alone.
    EXPECT_FALSE(division.IsValid()) << "a brigade's block inside the units'";
}

// A machine's orders carry ids of its own type only: another machine's type
// could collide with what that machine reserves.
TEST_F(ProductionCommandsTest, OrdersCarryOnlyIdsOfTheSendingMachine)
{
    const CCountryTag ger = Country("GER").GetCountryTag();
    // Ids reserved from here on carry type 2, as if the next two orders had been built on another
    // machine.
    SetIDMachineType(2);
    CConstructConvoyCommand second(ger, false, 1);
    CConstructUnitCommand secondDivision = Division(Country("GER"));
    // Has to be set back before the following orders, which are meant to carry ids of machine 1.
    SetIDMachineType(1);
    CConstructConvoyCommand first(ger, false, 1);
    CConstructBuildingCommand building(ger, Building("industry"), kHamburg, 1);
    CConstructUnitCommand mixed = Division(Country("GER"));
    // The order's own ids stay with machine 1 and only its last brigade gets one of machine 2, so
    // the check has to look at every brigade.
    mixed.GetBrigades().GetTail()->value->SetID(secondDivision.GetBrigades().GetTail()->value->GetID());

    // Both senders lead the country, so only the type of the ids can decide the answers below.
    const CCommandSender hostOne{1, true};
    const CCommandSender hostTwo{2, true};
    EXPECT_TRUE(first.IsAllowedFrom(hostOne));
    EXPECT_TRUE(building.IsAllowedFrom(hostOne));
    EXPECT_FALSE(second.IsAllowedFrom(hostOne)) << "ids of machine 2 from machine 1";
    EXPECT_FALSE(secondDivision.IsAllowedFrom(hostOne));
    EXPECT_FALSE(mixed.IsAllowedFrom(hostOne)) << "one brigade of machine 2";
    EXPECT_TRUE(second.IsAllowedFrom(hostTwo));
    EXPECT_TRUE(secondDivision.IsAllowedFrom(hostTwo));
    EXPECT_FALSE(first.IsAllowedFrom(hostTwo));
    EXPECT_FALSE(building.IsAllowedFrom(hostTwo));
}

// A cancel gives back what the order took, never more: an order placed with
// an empty pool refunds nothing.
TEST_F(ProductionCommandsTest, ACancelRefundsWhatTheOrderWasCharged)
{
    CCountry& germany = Country("GER");
    germany.SetManpower(CFixedPoint(500));
    CConstructUnitCommand priced = Division(germany);
    Run(priced);
    // The full charge for one division, from which the pools of the cases are derived.
    const CFixedPoint piece = CFixedPoint(500) - germany.GetManpower();
    ASSERT_GT(piece, CFixedPoint());
    // An empty pool, half the price and the exact price. The half is computed the same way in both
    // fields, so rounding cannot make them differ.
    const struct
    {
        CFixedPoint pool;
        CFixedPoint refunded;
    } cases[] = {{CFixedPoint(), CFixedPoint()}, {piece / CFixedPoint(2), piece / CFixedPoint(2)}, {piece, piece}};
    for (const auto& c : cases) {
        germany.SetManpower(c.pool);
        CConstructUnitCommand order = Division(germany);
        Run(order);
        // No pool here is larger than the price, so each order takes all there is.
        EXPECT_EQ(germany.GetManpower(), CFixedPoint());
        auto* item = dynamic_cast<CMilitaryConstruction*>(Last(germany));
        ASSERT_NE(item, nullptr);
        // The item remembers what was really taken, not the price; a cancel that gave back the
        // price would create manpower in the first two cases.
        EXPECT_EQ(item->GetChargedManpower(), c.refunded);

        {
            // Gone before the cancel, which must find the queued item under the id.
            CMilitaryConstruction reloaded;
            ReadFromText(reloaded, WriteToText(*item));
            EXPECT_EQ(reloaded.GetChargedManpower(), c.refunded) << "a save keeps the charge";
        }

        CCancelUnitConstructionCommand cancel(germany.GetCountryTag(), item->GetID());
        Run(cancel);
        // The pool stood at 0 before the cancel, so what it holds now is exactly the refund.
        EXPECT_EQ(germany.GetManpower(), c.refunded) << c.pool.GetRaw();
    }
}

TEST_F(ProductionCommandsTest, ALoadedGameReservesNoIdThatAQueuedOrderHolds)
{
    CCountry& germany = Country("GER");
    germany.SetManpower(CFixedPoint(500));
    CConstructUnitCommand division = Division(germany, 3);
    Run(division);
    auto* item = dynamic_cast<CMilitaryConstruction*>(Last(germany));
    ASSERT_NE(item, nullptr);
    // The last piece's unit comes from the units' block, its brigades from
    // blocks reserved after it.
    const unsigned int type = item->GetReference().type;
    // The highest id the units of three pieces take, counted from the item's own id.
    unsigned int held = item->GetReference().number + 5;
    // Each brigade holds one id per piece, so three pieces reach 2 past its first id. The highest
    // of all blocks is kept, whichever was reserved last.
    for (const auto* node = item->GetBrigades().GetHead(); node; node = node->next)
        held = std::max(held, node->value->GetID().number + 2);

    WriteSaveGame(m_game.GetState(), "save games/queued.brel");
    // Loading replaces the game's objects, which is why type and held are worked out beforehand
    // and the item is not read again.
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/queued.brel"));
    // A block of no ids shows where the next reservation starts.
    const CID next = CID::Reserve(0);
    EXPECT_EQ(next.type, type);
    // Has to lie strictly above: an equal number would give a new order an id that the loaded item
    // is still going to use.
    EXPECT_GT(next.number, held);
}

TEST_F(ProductionCommandsTest, AUnitOrderReadBackKeepsItsBrigadesAndLevels)
{
    CCountry& germany = Country("GER");
    // Two different brigades, an amount of 2 and a flag set to true, so that a field falling back
    // to its default would show in the text.
    CConstructUnitCommand command(germany.GetCountryTag(), Types({"infantry_brigade", "artillery_brigade"}), kBerlin,
                                  2, true, CCountryTag(), CID());
    const std::string written = WriteToText(command);
    CConstructUnitCommand read;
    ReadFromText(read, written);

    // Equal text covers the fields that are written; the checks below look at the objects rebuilt
    // from it.
    EXPECT_EQ(WriteToText(read), written);
    ASSERT_EQ(read.GetBrigades().GetSize(), 2);
    // The type is written by name and has to lead back to the same definition in the database, so
    // pointers are compared.
    EXPECT_EQ(read.GetBrigades().GetTail()->value->GetType(), &Type("artillery_brigade"));
    EXPECT_EQ(Values(read.GetBrigades().GetHead()->value->GetModel()),
              Values(command.GetBrigades().GetHead()->value->GetModel()));
    // The read order carries the ids of the first. Both can be valid at once because neither has
    // been executed, so the ids name no object yet.
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(WriteToText(*read.Clone(CString())), written);
}

} // namespace
