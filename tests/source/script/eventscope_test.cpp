/*
 * Pins down how an event scope keeps its random sequence, derives further scopes from script keys
 * and decides which machine may act through it. The sequence is a seed and a draw count, and both
 * pass through the text form, so a scope read back goes on where the written one stopped. A
 * derived scope refers to the scope it was made from as its THIS scope, so the source has to stay
 * alive unless the scope is made its own origin. Keys that pick at random draw from the source
 * scope, and the tests replay those picks with a separate generator of equal seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/net/command.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/units/unit.h"
#include "source/script/eventscope.h"
#include "source/script/scopekey.h"
#include "tests/source/script/scriptworld.h"
#include "source/combat/combatkinds.h"

namespace
{

class EventScopeTest : public CScriptWorldTest
{
};

TEST_F(EventScopeTest, NewScopeWritesOnlyItsSeed)
{
    CEventScope scope(7);
    EXPECT_EQ(WriteToText(scope), "seed=7\n");
    EXPECT_TRUE(scope.IsValid());
    EXPECT_FALSE(scope.IsUnknownKey());
    EXPECT_EQ(&scope.GetThisScope(), &scope);
}

TEST_F(EventScopeTest, ScopeAfterDrawsRoundTripsAndContinuesItsSequence)
{
    CEventScope scope = CountryScope(kGer, 7);
    scope.SetProvince(kHighcrag);
    scope.SetFromCountry(Tag(kFra));
    scope.SetFromProvince(kMidfield);
    scope.SetRebelFaction(CID{4712, 9});
    // Three draws give a count above zero, so the reader has to restore the position in the
    // sequence as well as the seed.
    for (int draw = 0; draw < 3; ++draw)
        scope.DrawInteger();
    // Taken before the comparison draws below, because each draw changes the count that is
    // written.
    const std::string text = WriteToText(scope);

    // Seed 0 differs from the 7 in the text, so equal output shows that reading replaced the seed.
    CEventScope read(0);
    ReadFromText(read, text);
    EXPECT_EQ(WriteToText(read), text);
    EXPECT_EQ(read.DrawInteger(), scope.DrawInteger());
    EXPECT_TRUE(read.IsValid());
}

TEST_F(EventScopeTest, ReseedStartsTheSequenceAgain)
{
    CEventScope scope(11);
    const int first = scope.DrawInteger();
    // Copied after one draw: copy and source then each yield the second number of seed 11, so
    // drawing from the copy does not move the source.
    CEventScope copy(scope);
    EXPECT_EQ(copy.DrawInteger(), scope.DrawInteger());
    scope.ReseedRandom();
    EXPECT_EQ(scope.DrawInteger(), first);
    // The scope had drawn twice before the reseed. A count of 1 shows that reseeding put it back
    // to zero and only the draw above was counted.
    EXPECT_EQ(WriteToText(scope), "seed=11\ncount=1\n");
}

TEST_F(EventScopeTest, ProvinceOutsideTheListMakesAReadScopeInvalid)
{
    // Reading takes the out-of-range id without complaint and IsValid reports it afterwards. Ids 0
    // to 14 pass, while 15 and -1 are the first ones outside.
    for (const char* text : {"province = 15", "from_province = -1", "province = 99999"}) {
        CEventScope scope(0);
        ReadFromText(scope, text);
        EXPECT_FALSE(scope.IsValid()) << text;
    }
    CEventScope scope(0);
    ReadFromText(scope, "province = 14 from_province = 0");
    EXPECT_TRUE(scope.IsValid());
}

TEST_F(EventScopeTest, ThisCountryComesFromTheThisScope)
{
    CEventScope root(0);
    EXPECT_TRUE(root.GetCountry().IsNull());
    // Without a country of its own the scope answers with the holder of its province, here France.
    // A country set explicitly, as below, takes precedence over the province.
    root.SetProvince(kRiverbend);
    EXPECT_EQ(root.GetCountry(), Tag(kFra));
    root.SetCountry(Tag(kIta));
    EXPECT_EQ(root.GetCountry(), Tag(kIta));

    // GetOwnCountry reads the derived scope itself, while GetCountry goes to its THIS scope. That
    // is why one scope answers Germany to the first and Italy to the second.
    const CEventScope derived = CScopeKey(Word("GER")).MakeScope(root);
    EXPECT_EQ(derived.GetOwnCountry(), Tag(kGer));
    EXPECT_EQ(derived.GetCountry(), Tag(kIta));
}

TEST_F(EventScopeTest, AKeptCopyMadeItsOwnOriginAnswersThisAfterItsSourceIsGone)
{
    std::unique_ptr<CEventScope> kept;
    {
        CEventScope root = CountryScope(kFra);
        kept = std::make_unique<CEventScope>(root);
        // A copy points at its source, not at itself, so it depends on the lifetime of root, which
        // ends with this block.
        EXPECT_EQ(&kept->GetThisScope(), &root);
    }
    // Has to come before any question about THIS, since the reference still leads to the destroyed
    // root. From here the copy is its own THIS scope and can serve as the source of further
    // scopes.
    kept->MakeOwnOrigin();
    EXPECT_EQ(kept->GetCountry(), Tag(kFra));
    CEventScope inner = CScopeKey(Word("GER")).MakeScope(*kept);
    EXPECT_EQ(inner.GetCountry(), Tag(kFra));
}

TEST_F(EventScopeTest, KeysDeriveTheirScopes)
{
    CEventScope root = CountryScope(kGer);
    root.SetProvince(kMidfield);
    root.SetFromCountry(Tag(kIta));
    root.SetFromProvince(kRiverbend);
    Country(kGer).SetCapital(kHighcrag);
    Country(kGer).SetOverlord(Tag(kIta));
    // Midfield now has a French owner and a German controller, so the owner and controller keys
    // cannot be mistaken for each other.
    Province(kMidfield).SetController(Tag(kGer), CKovDate(), false, false);
    // The expected country and province of the derived scope, where 0 means that the key leaves
    // that part empty. Only FROM and THIS can fill both: FROM yields Italy with Riverbend, while
    // the capital key yields Highcrag without a country.
    struct Case
    {
        CToken key;
        int country;
        int province;
    };
    const Case cases[] = {
        {Number(kEastmark), 0, kEastmark},
        {Number(0), 0, 0},
        {Word("FRA"), kFra, 0},
        {Keyword(kKeywordOwner, "owner"), kFra, 0},
        {Keyword(kKeywordController, "controller"), kGer, 0},
        {Keyword(kKeywordFrom, "from"), kIta, kRiverbend},
        {Keyword(kKeywordThis, "this"), kGer, kMidfield},
        {Keyword(kKeywordCapitalScope, "capital_scope"), 0, kHighcrag},
        {Keyword(kKeywordSeaZone, "sea_zone"), 0, kStillBay},
        {Keyword(kKeywordOverlord, "overlord"), kIta, 0},
    };
    for (const Case& c : cases) {
        const CEventScope derived = CScopeKey(c.key).MakeScope(root);
        EXPECT_TRUE(derived.IsValid()) << c.key.text;
        EXPECT_EQ(derived.GetOwnCountry().GetIndex(), c.country) << c.key.text;
        EXPECT_EQ(derived.GetProvince(), c.province) << c.key.text;
        // FROM is handed on unchanged whatever the key selects, so nested blocks still see it.
        EXPECT_EQ(derived.GetFromCountry(), Tag(kIta)) << c.key.text;
        EXPECT_EQ(&derived.GetThisScope(), &root) << c.key.text;
    }
}

TEST_F(EventScopeTest, ThisKeyGivesTheThisScopeEvenWithOnlyAProvince)
{
    CEventScope root(0);
    root.SetProvince(kRiverbend);
    CEventScope inner = CScopeKey(Word("GER")).MakeScope(root);
    // THIS returns what root itself holds. Its country stays null, although GetCountry on root
    // would answer with the holder of Riverbend.
    const CEventScope back = CScopeKey(Keyword(kKeywordThis, "this")).MakeScope(inner);
    EXPECT_TRUE(back.GetOwnCountry().IsNull());
    EXPECT_EQ(back.GetProvince(), kRiverbend);
}

TEST_F(EventScopeTest, KeyNamingNothingGivesAnInvalidScope)
{
    CEventScope root = CountryScope(kGer);
    for (const CToken& key : {Word("QQQ"), Keyword(kKeywordCountry, "country")}) {
        const CEventScope derived = CScopeKey(key).MakeScope(root);
        EXPECT_FALSE(derived.IsValid()) << key.text;
        EXPECT_TRUE(derived.IsUnknownKey()) << key.text;
        // Even a failed lookup keeps the country of the source scope, so callers have to test
        // IsValid and not look for an empty country.
        EXPECT_EQ(derived.GetOwnCountry(), Tag(kGer)) << key.text;
    }
}

TEST_F(EventScopeTest, AllyIsDrawnFromTheGivenScope)
{
    CEventScope root = CountryScope(kGer, 5);
    const CScopeKey ally(Keyword(kKeywordAlly, "ally"));

    // Having no ally is an ordinary outcome: the scope is invalid but the key is known, and no
    // number is drawn, so the sequence stays where it was.
    CEventScope none = ally.MakeScope(root);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsUnknownKey());
    EXPECT_EQ(root.GetDrawCount(), 0);

    Country(kGer).GetAllies().AddTail(Tag(kIta));
    CEventScope chosen = ally.MakeScope(root);
    EXPECT_TRUE(chosen.IsValid());
    EXPECT_EQ(chosen.GetOwnCountry(), Tag(kIta));
    // A single candidate still costs one draw.
    EXPECT_EQ(root.GetDrawCount(), 1);
    // The pick used the first number of seed 5 from root, so root continues with the second. The
    // derived scope still begins with the first, so its sequence does not include the pick.
    CSimpleRandom reference;
    reference.Seed(5);
    EXPECT_EQ(chosen.DrawInteger(), reference.GetInteger());
    EXPECT_EQ(root.DrawInteger(), reference.GetInteger());
}

TEST_F(EventScopeTest, AllyAmongThreeIsTheSameAfterAReseed)
{
    CEventScope root = CountryScope(kGer, 11);
    for (int ally : {kFra, kIta, kReb})
        Country(kGer).GetAllies().AddTail(Tag(ally));
    const CScopeKey key(Keyword(kKeywordAlly, "ally"));
    std::vector<CCountryTag> first;
    for (int run = 0; run < 2; ++run) {
        // Puts the sequence back to its start, so the five picks of the second run must repeat
        // those stored by the first.
        root.ReseedRandom();
        for (int draw = 0; draw < 5; ++draw) {
            const CCountryTag chosen = key.MakeScope(root).GetOwnCountry();
            if (run == 0)
                first.push_back(chosen);
            else
                EXPECT_EQ(chosen, first[draw]) << draw;
        }
    }
}

TEST_F(EventScopeTest, NumbersOutsideTheProvinceTableGiveInvalidScopes)
{
    CEventScope root = CountryScope(kGer);
    // The two ids just outside either end of the table. A number is understood as a province id,
    // so the scope is invalid without being marked as an unknown key, and its province stays 0.
    for (int id : {-1, kProvinceCount}) {
        const CEventScope derived = CScopeKey(Number(id)).MakeScope(root);
        EXPECT_FALSE(derived.IsValid()) << id;
        EXPECT_FALSE(derived.IsUnknownKey()) << id;
        EXPECT_EQ(derived.GetProvince(), 0) << id;
    }
}

TEST_F(EventScopeTest, LocalEnemyDrawsAmongUnitsFightingTheOwner)
{
    CEventScope root(3);
    root.SetProvince(kRiverbend);
    const CScopeKey enemy(Keyword(kKeywordLocalEnemy, "local_enemy"));
    EXPECT_FALSE(enemy.MakeScope(root).IsValid());
    EXPECT_EQ(root.GetDrawCount(), 0);

    struct Unit
    {
        int owner;
        bool inCombat;
    };
    // Riverbend is French, so the French unit is no enemy, and the Italian unit outside combat
    // does not count either. Two German units and one Italian remain.
    const Unit units[] = {{kGer, true}, {kFra, true}, {kIta, false}, {kGer, true}, {kIta, true}};
    std::vector<std::unique_ptr<CUnit>> kept;
    // Declared after the units, so it is destroyed before them.
    CLandCombat battle;
    for (const Unit& unit : units) {
        kept.push_back(std::make_unique<CArmy>(4));
        kept.back()->SetOwner(Tag(unit.owner));
        if (unit.inCombat)
            battle.AddAttackerUnit(*kept.back());
        Province(kRiverbend).GetUnits().AddTail(kept.back().get());
    }
    CSimpleRandom reference;
    reference.Seed(3);
    // Candidates are units, not countries: Germany stands twice and is chosen for remainders 0 and
    // 1, Italy for 2. The failed attempt above drew nothing, so a fresh generator of seed 3 stays
    // in step with root.
    const int candidates[] = {kGer, kGer, kIta};
    for (int draw = 0; draw < 4; ++draw) {
        const CEventScope chosen = enemy.MakeScope(root);
        EXPECT_EQ(chosen.GetOwnCountry(), Tag(candidates[reference.GetInteger() % 3]));
    }
    // The province holds plain pointers to units owned by the local vector, so they are taken out
    // before the vector destroys them.
    Province(kRiverbend).GetUnits().RemoveAll();
}

} // namespace

namespace
{

TEST_F(EventScopeTest, AScopeFromAnotherMachineActsOnlyForWhatThatMachineControls)
{
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    CPlayer player("Bert", client.machineId);
    player.tag = Tag(kFra);
    GetCurrentGameState().AddPlayer(player);
    // Marks France as run by a remote machine. Together with the player entry this makes the
    // client, and not the host, the one that may act for it.
    GetCurrentGameState().SetController(player.tag, CGameState::kRemoteController);

    struct Case
    {
        const char* text;
        bool fromClient;
        bool fromHost;
    };
    // The country decides where one is given: France with province 1 belongs to the client,
    // although province 1 alone belongs to the host. An invalid province, a draw count of
    // 2000000000 or a scope naming neither country nor province is refused to both machines.
    const Case cases[] = {
        {"country = \"FRA\" province = 1", true, false},
        {"province = 8", true, false},
        {"country = \"GER\"", false, true},
        {"province = 1", false, true},
        {"country = \"FRA\" province = 99", false, false},
        {"country = \"FRA\" count = 2000000000", false, false},
        {"seed = 4", false, false},
    };
    for (const Case& c : cases) {
        CEventScope scope(0);
        ReadFromText(scope, c.text);
        EXPECT_EQ(scope.IsAllowedFrom(client), c.fromClient) << c.text;
        EXPECT_EQ(scope.IsAllowedFrom(host), c.fromHost) << c.text;
    }
}

} // namespace
