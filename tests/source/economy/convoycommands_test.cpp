/*
 * Runs the player's convoy orders against a newly started game and looks at what they do to Italy.
 * Each order is built, asked whether it is valid and then executed; some tests also ask whether a
 * given sender may issue it. Ships move between a convoy and the country's spare ships, so most
 * checks follow both sides of that exchange. Orders can outlive the state they were made in, which
 * is why validity is tested again after an execution or a cancellation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

constexpr int kNaples = 140;
constexpr int kPalermo = 145;
// Milan serves as the inland province, which no convoy may start from or end in.
constexpr int kMilan = 128;
constexpr int kMarseille = 44;

class ConvoyCommandsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    static CCountry& Italy() { return *LookupCountryTag("ITA").GetCountry(); }

    // A new Italian supply convoy from Naples to Palermo with the ships given.
    static CConvoy& NewConvoy(int transports, int escorts)
    {
        // The last argument asks for a supply convoy, which is why the new convoy ships supplies.
        CCreateConvoyCommand command(kNaples, kPalermo, true);
        EXPECT_TRUE(command.IsValid());
        command.Execute();
        // Execution returns nothing, so the convoy is fetched from the tail of the country's list,
        // where new ones are added.
        CConvoy& convoy = *Italy().GetConvoys().GetTail()->value;
        // The ships are set on the convoy directly instead of by an order, so a test that needs
        // spare ships sets those afterwards.
        convoy.SetTransports(transports);
        convoy.SetEscorts(escorts);
        return convoy;
    }

    static CArray<int> Flags(std::initializer_list<int> values)
    {
        CArray<int> flags;
        for (int value : values)
            flags.Add(value);
        return flags;
    }

    CHeadlessGame m_game;
};

TEST_F(ConvoyCommandsTest, ANewConvoyBelongsToTheControllerOfItsStartBetweenTwoPorts)
{
    // Counted beforehand, so the test does not depend on how many convoys the new game gives
    // Italy.
    const int convoys = Italy().GetConvoys().GetSize();
    CConvoy& convoy = NewConvoy(0, 0);
    EXPECT_EQ(Italy().GetConvoys().GetSize(), convoys + 1);
    EXPECT_EQ(convoy.GetCountryTag(), Italy().GetCountryTag());
    EXPECT_EQ(convoy.GetStartId(), kNaples);
    EXPECT_EQ(convoy.GetEndId(), kPalermo);
    EXPECT_TRUE(convoy.IsShipped(kGoodsSupplies));

    struct Case
    {
        const char* what;
        int from;
        int to;
    };
    // Every entry has at least one end that breaks a rule or repeats the other end. The ids 100000
    // and -1 lie outside the map and must be refused before they are used to look up a province.
    const Case refused[] = {
        {"one port at both ends", kNaples, kNaples}, {"an inland end", kNaples, kMilan},
        {"an inland start", kMilan, kNaples},        {"a start past the map", 100000, kNaples},
        {"a negative start", -1, kNaples},           {"no end", kNaples, 0},
    };
    for (const Case& entry : refused) {
        CCreateConvoyCommand command(entry.from, entry.to, false);
        EXPECT_FALSE(command.IsValid()) << entry.what;
    }
    CCreateConvoyCommand italian(kNaples, kPalermo, false);
    EXPECT_TRUE(italian.IsAllowedFrom(CCommandSender{1, true}));
    EXPECT_FALSE(italian.IsAllowedFrom(CCommandSender{2, false}));
    // The start decides whose convoy it is: from Marseille the order is not Italy's, even though
    // it ends in Naples.
    CCreateConvoyCommand french(kMarseille, kNaples, false);
    EXPECT_FALSE(french.IsAllowedFrom(CCommandSender{2, false}));
}

TEST_F(ConvoyCommandsTest, ShipsMoveOnlyWhereTheOtherSideHoldsThem)
{
    CCountry& italy = Italy();
    CConvoy& convoy = NewConvoy(4, 2);
    // Five spare transports and three spare escorts set the upper limits below; the convoy's own 4
    // and 2 set the lower ones.
    italy.SetSpareShips(5, 3);
    struct Case
    {
        int amount;
        bool valid;
    };
    // A positive amount takes from the spare ships and a negative one gives back from the convoy,
    // so 3 and -2 just fit while 4 and -3 do not. INT_MIN has no positive counterpart in an int,
    // so a check that simply negates the amount would overflow.
    const Case escorts[] = {{0, true}, {3, true}, {4, false}, {-2, true}, {-3, false}, {INT_MIN, false}};
    for (const Case& entry : escorts) {
        CChangeEscortsInConvoyCommand command(convoy, entry.amount);
        EXPECT_EQ(command.IsValid(), entry.valid) << entry.amount;
    }
    const Case transports[] = {{5, true}, {6, false}, {-4, true}, {-5, false}};
    for (const Case& entry : transports) {
        CChangeTransportsInConvoyCommand command(convoy, entry.amount);
        EXPECT_EQ(command.IsValid(), entry.valid) << entry.amount;
    }

    // Giving back two escorts leaves the convoy 0 and Italy 3 + 2 = 5. The next order takes all
    // five transports: 4 + 5 = 9 in the convoy, 0 spare.
    CChangeEscortsInConvoyCommand allBack(convoy, -2);
    allBack.Execute();
    CChangeTransportsInConvoyCommand more(convoy, 5);
    more.Execute();
    EXPECT_EQ(convoy.GetEscorts(), 0);
    EXPECT_EQ(italy.GetEscorts(), 5);
    EXPECT_EQ(convoy.GetTransports(), 9);
    EXPECT_EQ(italy.GetTransports(), 0);
    // The same order no longer fits, as no spare transport is left, so executing it must change
    // nothing.
    more.Execute();
    EXPECT_EQ(convoy.GetTransports(), 9) << "checked again at execution";
}

TEST_F(ConvoyCommandsTest, ACancelledConvoyReturnsItsShipsAndIsGone)
{
    CCountry& italy = Italy();
    CConvoy& convoy = NewConvoy(3, 2);
    italy.SetSpareShips(1, 1);
    CCancelConvoyCommand cancel(convoy);
    // An amount of 0 is valid for a convoy that exists, so the refusal at the end can come only
    // from the convoy being gone.
    CChangeEscortsInConvoyCommand escorts(convoy, 0);
    ASSERT_TRUE(cancel.IsValid());

    cancel.Execute();

    EXPECT_EQ(italy.GetTransports(), 4);
    EXPECT_EQ(italy.GetEscorts(), 3);
    // Just the address is compared here; the convoy itself must not be read after the
    // cancellation.
    EXPECT_FALSE(italy.GetConvoys().Contains(&convoy));
    EXPECT_FALSE(cancel.IsValid());
    EXPECT_FALSE(escorts.IsValid());
}

TEST_F(ConvoyCommandsTest, TheGoodsFlagsAreCopiedAndMustNameEveryGood)
{
    CConvoy& convoy = NewConvoy(0, 0);
    // The 5 checks that any value but zero counts as set. The order is written, read into an empty
    // one and executed from there, so the flags have to survive the trip.
    CChangeResourcesInConvoyCommand command(convoy, Flags({0, 0, 0, 5, 1, 0, 0}));
    const std::string written = WriteToText(command);
    CChangeResourcesInConvoyCommand read;
    ReadFromText(read, written);
    EXPECT_EQ(WriteToText(read), written);
    ASSERT_TRUE(read.IsValid());

    read.Execute();

    for (int goods = 0; goods < kGoodsCount; ++goods)
        EXPECT_EQ(convoy.IsShipped(goods), goods == kGoodsCrudeOil || goods == kGoodsMetal) << goods;
    // Two flags leave the other goods undecided, so the order is refused instead of filling the
    // gap.
    CChangeResourcesInConvoyCommand shortList(convoy, Flags({1, 1}));
    EXPECT_FALSE(shortList.IsValid());
}

TEST_F(ConvoyCommandsTest, TwoTogglesRestoreEachSwitch)
{
    CCountry& italy = Italy();
    const CCountryTag tag = italy.GetCountryTag();
    // The starting positions are read from the game, so the test holds whichever way the switches
    // stand.
    const bool supply = italy.IsAutoSupplyConvoyOn();
    const bool resource = italy.IsAutoResourceConvoyOn();
    const bool maintain = italy.IsAutoMaintainConvoyOn();
    CToggleAutoSupplyConvoysCommand toggleSupply(tag);
    CToggleAutoResourceConvoysCommand toggleResource(tag);
    CToggleAutoMaintainConvoysCommand toggleMaintain(tag);

    // All three are flipped before the first check, so an order that also touched another's switch
    // would show up.
    toggleSupply.Execute();
    toggleResource.Execute();
    toggleMaintain.Execute();
    EXPECT_NE(italy.IsAutoSupplyConvoyOn(), supply);
    EXPECT_NE(italy.IsAutoResourceConvoyOn(), resource);
    EXPECT_NE(italy.IsAutoMaintainConvoyOn(), maintain);
    toggleSupply.Execute();
    toggleResource.Execute();
    toggleMaintain.Execute();
    EXPECT_EQ(italy.IsAutoSupplyConvoyOn(), supply);
    EXPECT_EQ(italy.IsAutoResourceConvoyOn(), resource);
    EXPECT_EQ(italy.IsAutoMaintainConvoyOn(), maintain);

    // A default tag names no country: the order is invalid, and even the sender who may give
    // Italy's orders is refused.
    CToggleAutoSupplyConvoysCommand nobody{CCountryTag()};
    EXPECT_FALSE(nobody.IsValid());
    EXPECT_FALSE(nobody.IsAllowedFrom(CCommandSender{1, true}));
}

} // namespace
