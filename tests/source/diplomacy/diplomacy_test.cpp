/*
 * Checks how the list of relations is read, registered, written and emptied, in text and in binary
 * form. A relation lives in two places: the list in CDiplomacy, which is what gets saved, and the
 * status of the two countries, which registering fills. The tests look at both, since leaving the
 * list does not clear the status. Bad entries in a text are logged and dropped while reading goes
 * on, but a binary block that ends too early throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "morvanelib/core/exception.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/traderoute.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

using ::testing::HasSubstr;

namespace
{

using DiplomacyTest = CDiplomacyWorldTest;

// One record of every kind, in the order the list keeps, as the writer lays
// it out at the outermost level.
const std::string kEveryKind =
    "alliance={\nfirst=\"GER\"\nsecond=\"HUN\"\nstart_date=\"1934.1.1.0\"\n}\n"
    "guarantee={\nfirst=\"SWE\"\nsecond=\"CZE\"\nstart_date=\"1934.1.1.0\"\n}\n"
    "nap={\nfirst=\"GER\"\nsecond=\"SWE\"\nstart_date=\"1934.1.1.0\"\n}\n"
    "vassal={\nfirst=\"HUN\"\nsecond=\"CZE\"\nstart_date=\"1934.1.1.0\"\n}\n"
    "casus_belli={\nfirst=\"GER\"\nsecond=\"CZE\"\nstart_date=\"1935.3.1.0\"\n}\n"
    "embargo={\nfirst=\"SWE\"\nsecond=\"HUN\"\nstart_date=\"1934.1.1.0\"\n}\n"
    "influence={\nfirst=\"GER\"\nsecond=\"SWE\"\nstart_date=\"1935.12.15.0\"\nfaction=\"\"\n}\n"
    "align={\nfirst=\"CZE\"\nsecond=\"GER\"\nstart_date=\"1935.12.15.0\"\nfaction=\"\"\n}\n"
    "warning={\nfirst=\"CZE\"\nsecond=\"GER\"\nstart_date=\"1935.6.1.0\"\n}\n"
    "trade={\nto=\"GER\"\nfrom=\"SWE\"\ntrade_from={\n0.000 0.000 0.000 0.000 10.000 0.000 0.000 }\n"
    "trade_to={\n0.000 0.000 15.000 0.000 0.000 0.000 0.000 }\nfirst=\"SWE\"\nsecond=\"GER\"\n"
    "start_date=\"1935.1.1.0\"\n}\n";

TEST_F(DiplomacyTest, EveryKindIsReadRegisteredAndWrittenBackInItsOrder)
{
    // The text is already in the writer's own order and layout, so the result can be compared
    // character by character.
    ReadFromText(Diplomacy(), kEveryKind);
    const std::string written = WriteToText(Diplomacy());
    EXPECT_EQ(written, kEveryKind);
    EXPECT_TRUE(Errors().empty());
    // Several of these are read from the second country's side, to show that registering reaches
    // both: SWE guarantees CZE, so it is CZE's status towards SWE that says guaranteed.
    EXPECT_TRUE(Status(kHun, kGer).HasAlliance());
    EXPECT_TRUE(Status(kCze, kSwe).IsGuaranteed());
    EXPECT_TRUE(Status(kSwe, kGer).HasNap());
    EXPECT_TRUE(Country(kCze).IsSubject());
    EXPECT_TRUE(Status(kGer, kCze).HasCasusBelli());
    EXPECT_TRUE(Status(kHun, kSwe).HasEmbargo());
    EXPECT_TRUE(Status(kSwe, kGer).IsBeingInfluenced());
    EXPECT_TRUE(Status(kCze, kGer).IsAligning());
    EXPECT_EQ(Status(kGer, kSwe).GetTradeRoutes().GetSize(), 1);
    EXPECT_EQ(Status(kSwe, kGer).GetTradeRoutes().GetSize(), 1);
    // The status hands out the guarantee as a plain relation; the cast relies on nothing but a
    // CGuarantee being registered there.
    const auto* guarantee = static_cast<const CGuarantee*>(Status(kSwe, kCze).GetGuarantee());
    EXPECT_FALSE(guarantee->IsFactionGuarantee());
}

TEST_F(DiplomacyTest, ACancelledRelationIsWrittenWithoutItsDateButLeftOutOfTheList)
{
    CNap* nap = Add<CNap>(kGer, kCze);
    // The flag marks the relation as cancelled. Written by itself it says so in place of its date,
    // while the list passes over it, so it does not reach a save.
    nap->SetFlag(true);
    EXPECT_EQ(WriteToText(*nap), "first=\"GER\"\nsecond=\"CZE\"\ncancel=yes\n");
    EXPECT_EQ(WriteToText(Diplomacy()), "");
}

TEST_F(DiplomacyTest, RelationsThatCannotBeRegisteredAreLoggedAndDropped)
{
    // Each text is read on top of three relations already in place, so the list must hold 4 if it
    // is kept and 3 if not, with one error logged for a dropped one. An alliance counts as a
    // duplicate in either order of the pair, an influence only in the same direction, and a second
    // casus belli of the same pair is accepted.
    const struct
    {
        const char* text;
        bool kept;
    } cases[] = {
        {"alliance = { first = \"XXX\" second = \"CZE\" }", false},
        {"alliance = { second = \"CZE\" }", false},
        {"nap = { first = \"CZE\" second = \"CZE\" }", false},
        {"alliance = { first = \"CZE\" second = \"GER\" }", false},
        {"influence = { first = \"GER\" second = \"CZE\" }", false},
        {"influence = { first = \"CZE\" second = \"GER\" }", true},
        {"casus_belli = { first = \"GER\" second = \"CZE\" }", true},
        {"trade = { from = \"GER\" to = \"CZE\" }", true},
    };
    for (const auto& c : cases) {
        Diplomacy().Reset();
        // Both directions of the pair are cleared along with the list; a registration left from
        // the case before would make the three starting relations look like duplicates.
        for (int from : {kGer, kCze})
            Status(from, from == kGer ? kCze : kGer).Reset();
        ReadFromText(Diplomacy(), "alliance = { first = \"GER\" second = \"CZE\" } influence = { first = \"GER\" "
                                  "second = \"CZE\" } casus_belli = { first = \"GER\" second = \"CZE\" }");
        // Errors add up over the cases, so only the growth since this point belongs to the text
        // under test.
        const size_t before = Errors().size();
        ReadFromText(Diplomacy(), c.text);
        EXPECT_EQ(Diplomacy().GetRelations().GetSize(), c.kept ? 4 : 3) << c.text;
        EXPECT_EQ(Errors().size() - before, c.kept ? 0u : 1u) << c.text;
    }
    EXPECT_TRUE(Status(kGer, kCze).HasAlliance()) << "the first of a pair stays registered";
}

TEST_F(DiplomacyTest, AnUnknownKeyIsLoggedAndItsValueSkippedWhole)
{
    // The unknown block contains a well-formed alliance that must not be picked up, and the pact
    // after it shows that reading resumes behind the matching closing brace.
    ReadFromText(Diplomacy(), "friendship = { alliance = { first = \"GER\" second = \"CZE\" } }\n"
                              "nap = { first = \"GER\" second = \"HUN\" }");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("Unknown tag in diplomacy field in savegame <friendship>"));
    EXPECT_FALSE(Status(kGer, kCze).HasAlliance());
    EXPECT_TRUE(Status(kGer, kHun).HasNap());
}

TEST_F(DiplomacyTest, ARemovalDuringAWalkOnlyMarksTheNode)
{
    CNap* nap = Add<CNap>(kGer, kCze);
    // The list is handed out as const, but the test has to open a walk on it itself, as code going
    // through the relations would.
    CList<CRelation*>& relations = const_cast<CList<CRelation*>&>(Diplomacy().GetRelations());
    relations.BeginWalk();
    // While a walk is open, taking the node out could break the walker's position, so it is only
    // marked: the size stays 1 until RemoveMarked drops it.
    Diplomacy().RemoveRelation(nap);
    EXPECT_EQ(relations.GetSize(), 1);
    EXPECT_EQ(WriteToText(Diplomacy()), "") << "a marked relation is not saved";
    relations.RemoveMarked();
    EXPECT_TRUE(relations.IsEmpty());
    EXPECT_TRUE(Status(kGer, kCze).HasNap()) << "removal does not unregister";
    // Removal neither unregisters nor frees the relation, so the test does both, unregistering
    // first so that no status is left pointing at freed memory.
    nap->Unregister();
    delete nap;
}

// A save from another machine may end inside a relation's block: the read
// throws, and the relation it had begun is freed rather than lost.
TEST_F(DiplomacyTest, ABinaryListCutInsideARelationThrowsKeepingTheWholeOnesBeforeIt)
{
    ReadFromText(Diplomacy(), kEveryKind);
    const std::string bytes = WriteNamedBlock("diplomacy", Diplomacy(), true);
    // The guarantee, second in the list, is the first to name Sweden.
    const std::size_t guarantee = bytes.find("SWE");
    ASSERT_NE(guarantee, std::string::npos);
    // Every cut from one byte to one short of the whole is tried. A cut may or may not throw, so
    // the loop asks only that no other exception escapes and that no more relations appear than
    // were written.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        CDiplomacy read;
        // The countries still hold the relations of the first read; without registering, the copy
        // neither touches them nor is refused as a duplicate.
        read.SetRegistering(false);
        try {
            ReadBlockBytes(read, bytes.substr(0, length), true);
        } catch (const CFileException&) {
        }
        EXPECT_LE(read.GetRelations().GetSize(), Diplomacy().GetRelations().GetSize()) << length;
    }
    CDiplomacy read;
    read.SetRegistering(false);
    // One byte past the start of the tag keeps only its first letter, so the cut falls inside the
    // guarantee. The alliance before it is complete and stays; the half-read guarantee never
    // enters the list.
    EXPECT_THROW(ReadBlockBytes(read, bytes.substr(0, guarantee + 1), true), CFileException);
    EXPECT_EQ(read.GetRelations().GetSize(), 1) << "the alliance before the guarantee that was cut";
}

} // namespace
