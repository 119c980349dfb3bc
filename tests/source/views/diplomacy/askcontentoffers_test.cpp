/*
 * Tests the descriptions that dialogs for incoming offers build: expeditionary forces, production
 * licences and calls to join a war. The fixture's helpers create units, relations and wars
 * directly in the sample game, then build the dialog for an offer from Hungary to Germany. World
 * state has to be in place before the dialog is made, since the tests read the finished
 * description. Expected texts are composed from the same localisation keys, so the checks cover
 * the chosen key and its values and not the wording.
 */
#include "source/views/diplomacy/askcontentoffers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/namelists.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/war.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"
#include "tests/source/views/diplomacy/unittree.h"

namespace
{

// Offers to Germany, the player.
class AskContentOffersTest : public DiplomacyScreenTest
{
protected:
    static CString Description(const CDiplomacyDialog& dialog)
    {
        return dialog.GetWindow()->GetTextBox("Description")->GetText();
    }
    static bool Contains(const CString& text, const CString& piece) { return text.Find(piece, 0) != -1; }
    static CString Text(const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); }
    // A country's name is itself a localisation key here, so it goes through Text to become what
    // the player reads.
    static CString Name(const char* tag) { return Text(Tag(tag).GetName().GetCharPtr()); }

    // The offer refers to the caller's unit by pointer, and the caller decides how long that unit
    // lives; one test deletes it while the dialog is open.
    std::unique_ptr<CAskExpedition> OfferUnit(CUnit& unit)
    {
        CSendExpeditionaryForceAction offer(Tag("HUN"), Tag("GER"));
        offer.SetUnit(&unit);
        return std::make_unique<CAskExpedition>(*m_idler, offer);
    }

    // Puts a relation into the game and then updates the relation lists of both countries. The
    // update comes last, after the relation is registered, so that it can take the new relation
    // into account. For CVassal the first country is the overlord.
    template <class TKind>
    static void Relate(const char* first, const char* second)
    {
        auto* relation = new TKind();
        relation->Init(Tag(first), Tag(second), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(relation);
        relation->Register();
        for (const char* tag : {first, second})
            Tag(tag).GetCountry()->UpdateRelationLists();
    }

    // Starts a war with one country on each side. It must run before CallAgainst, whose dialog
    // describes Hungary's part in that war.
    static void StartWar(const char* attacker, const char* defender)
    {
        auto* war = new CWar();
        GetCurrentGameState().GetActiveWars().AddTail(war);
        war->AddAttacker(Tag(attacker), false, false);
        war->AddDefender(Tag(defender), false, false);
    }

    // Hungary calls Germany into a war against the given enemy. Whether Hungary attacks or defends
    // is not passed in; it follows from the war set up beforehand.
    std::unique_ptr<CAskJoinWar> CallAgainst(const char* enemy)
    {
        return std::make_unique<CAskJoinWar>(*m_idler, CCallAllyAction(Tag("HUN"), Tag("GER"), Tag(enemy)));
    }
};

TEST_F(AskContentOffersTest, AnExpeditionNamesTheUnitsBelowTheOfferAndItsKind)
{
    struct Case
    {
        const char* name;
        // A maker instead of a unit, so that each unit enters the world only when its case runs.
        std::function<CUnit&()> make;
        int below;
        const char* kind;
    };
    const CCountryTag hungary = Tag("HUN");
    const Case cases[] = {
        {"army", [&]() -> CUnit& { return AddArmyOfTwoCorps(hungary, "1. Armee", false); }, 6, "EXP_DIVISION"},
        {"division", [&]() -> CUnit& { return AddTestUnit(new CArmy(kDivisionLevel), hungary, "9. Division"); }, 0,
         "EXP_DIVISION"},
        {"fleet", [&]() -> CUnit& { return AddTestUnit(new CNavy(), hungary, "Flotta"); }, 0, "EXP_SHIP"},
        {"air", [&]() -> CUnit& { return AddTestUnit(new CAir(), hungary, "Legiero"); }, 0, "EXP_SQUADRON"}};
    for (const Case& c : cases) {
        CUnit& unit = c.make();
        const auto dialog = OfferUnit(unit);
        EXPECT_EQ(Description(*dialog),
                  GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ASKEXPEDITIONREQDESC",
                                   {{"ACTOR", Name("HUN")},
                                    {"UNIT", unit.GetName()},
                                    {"NUM", CString::FromInt(c.below)},
                                    {"PROV", NameOrEmpty(unit.GetLocationProvince())},
                                    {"TYPE", Text(c.kind)}}))
            << c.name;
    }
}

TEST_F(AskContentOffersTest, AnExpeditionWhoseUnitIsGoneIsDeclinedAtTheFirstUpdate)
{
    CUnit& unit = AddTestUnit(new CArmy(kDivisionLevel), Tag("HUN"), "9. Division");
    const auto dialog = OfferUnit(unit);
    // Taken out of the country before it is deleted, so the country keeps no pointer to a dead
    // unit. The dialog gets no notice and has to find out in its own Update.
    Tag("HUN").GetCountry()->RemoveUnit(&unit);
    delete &unit;
    EXPECT_FALSE(dialog->Update());
    // Update returns false and the answer is already set, so the offer ends without the player
    // doing anything.
    EXPECT_EQ(dialog->GetAction().GetType(), CDiplomaticAction::DECLINE);
}

TEST_F(AskContentOffersTest, ALicenceOfferMultipliesTheRunsAndShowsThePriceToOneDecimal)
{
    const CSubUnitDefinition& type = *GetSubUnitDataBase().GetByIndex(1);
    CLicenceTechnologyAction offer(Tag("HUN"), Tag("GER"));
    offer.SetSubunit(&type);
    // Two runs in a row on three lines make 2 * 3 = 6, the single number shown in the text.
    offer.SetSerial(2);
    offer.SetParallel(3);
    // Raw 12345 is 12.345, shown as 12.3 with one decimal.
    offer.SetMoney(CFixedPoint::FromRawSaturated(12345));
    const CAskBuyLicence dialog(*m_idler, offer);
    // The design name is looked up for Germany, which would buy the licence, and not for Hungary,
    // which offers it.
    EXPECT_EQ(Description(dialog), MakeDialogDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ASKBUYLICENCEREQDESC",
                                                    {{"ACTOR", Name("HUN")},
                                                     {"TYPE", GetLicenceDesignName(Tag("GER").GetCountry(), type)},
                                                     {"NUM", "6"},
                                                     {"CASH", "12.3"}})));
}

TEST_F(AskContentOffersTest, ADefendingAllyCallsOnTheAllianceAloneEvenWhenTheCalledIsItsSubject)
{
    StartWar("ROM", "HUN");
    Relate<CAlliance>("HUN", "GER");
    // Adds a second tie on top of the alliance. The description must still give the defence reason
    // alone, without the vassal text.
    Relate<CVassal>("HUN", "GER");
    // The temporary dialog lives until the end of this statement, and the text is returned by
    // value, so it outlasts the dialog.
    const CString description = Description(*CallAgainst("ROM"));
    EXPECT_TRUE(Contains(description, Text("WCRD_DEF"))) << description.GetCharPtr();
    EXPECT_FALSE(Contains(description, Text("WCRD_VAS"))) << description.GetCharPtr();
    EXPECT_FALSE(Contains(description, Text("WCRD_ATT"))) << description.GetCharPtr();
}

TEST_F(AskContentOffersTest, ADefenderWithoutTiesGetsTheWarningNamingTheEnemy)
{
    StartWar("ROM", "HUN");
    // With neither alliance nor other tie between the two, the text warns about the enemy by name.
    const CString expected = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "WCRD_WARNING", "WHO", Name("ROM"));
    const CString description = Description(*CallAgainst("ROM"));
    EXPECT_TRUE(Contains(description, expected)) << description.GetCharPtr();
}

TEST_F(AskContentOffersTest, AnAttackerIsWarnedOfTheEnemysGuarantorsAndOverlord)
{
    StartWar("HUN", "ROM");
    // Yugoslavia guarantees the enemy and Bulgaria is its overlord, so the description must carry
    // one warning for each, besides the attacker's text.
    Relate<CGuarantee>("YUG", "ROM");
    Relate<CVassal>("BUL", "ROM");
    const CSourceLocation here(__FILE__, __LINE__);
    const CString description = Description(*CallAgainst("ROM"));
    // Buffer for the formatter, which also returns the text so that it can be used inside the list
    // below.
    CString guarantors;
    CList<CCountryTag> yugoslavia;
    yugoslavia.AddTail(Tag("YUG"));
    // Each piece is searched for on its own, so their order and the text between them are left
    // open.
    for (const CString& piece :
         {Text("WCRD_ATT"),
          GetLocalisedText(here, "CW_WARNGUARANTEED2",
                           {{"COUNTRY", FormatCountryTagList(guarantors, yugoslavia)}, {"ENEMY", Name("ROM")}}),
          GetLocalisedText(here, "CW_WARNOVERLORD2", {{"ENEMY", Name("ROM")}, {"COUNTRY", Name("BUL") + " (@BUL)"}})})
        EXPECT_TRUE(Contains(description, piece)) << piece.GetCharPtr() << "\n" << description.GetCharPtr();
}

} // namespace
