/*
 * Annexes countries in a sample game and checks that provinces, units, spies, wars and relations
 * no longer refer to the one that is gone. The main test first gives Albania something in each of
 * these places, then lets Greece annex it and looks through the whole game state. The other test
 * makes sure that tags which must not be annexed leave the annexing country unchanged.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

class CountryAnnexTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }

    CHeadlessGame m_game;
};

// Albania, at war with Italy and partly occupied by it, is annexed by
// Greece: the occupied province goes to Italy, the rest to Greece, and
// nothing names Albania afterwards.
TEST_F(CountryAnnexTest, AfterAnAnnexationNothingNamesTheAnnexedCountry)
{
    CCountry& albania = Country("ALB");
    // Copied before the annexation, since the later checks look for this tag in other countries'
    // records.
    const CCountryTag tag = albania.GetCountryTag();
    ASSERT_GE(albania.GetOwnedProvinces().GetSize(), 2);
    // The occupied province must not be the capital, because the capital is later expected to go
    // to Greece. With at least two provinces, either the head or the tail of the list is another
    // one.
    const int occupied = albania.GetOwnedProvinces().GetHeadData() == albania.GetTrueCapital()
                             ? albania.GetOwnedProvinces().GetTailData()
                             : albania.GetOwnedProvinces().GetHeadData();
    State().GetProvince(occupied)->SetController(LookupCountryTag("ITA"), State().GetDate(), false, false);
    for (int count = 0; count < 2; ++count) {
        // With two units in the list, the annexation has to clear all of it and not just the head.
        auto* unit = new CArmy();
        unit->SetOwner(tag);
        albania.AddUnit(unit);
    }
    // The presence is changed as a copy and then set back. Its level must be above zero
    // beforehand, or the zero expected after the annexation would prove nothing.
    CSpyPresence spies = *Country("ITA").GetSpyPresence(tag);
    spies.SetLevel(CFixedPoint(3));
    Country("ITA").SetSpyPresence(spies);
    Country("GRE").Annex(tag);
    EXPECT_FALSE(albania.Exists());
    EXPECT_TRUE(albania.GetUnits().IsEmpty());
    EXPECT_EQ(State().GetProvince(occupied)->GetOwner(), LookupCountryTag("ITA"));
    EXPECT_EQ(State().GetProvince(albania.GetTrueCapital())->GetOwner(), LookupCountryTag("GRE"));
    EXPECT_EQ(Country("ITA").GetSpyPresence(tag)->GetLevel(), CFixedPoint());
    for (const auto* node = State().GetActiveWars().GetHead(); node; node = node->next)
        EXPECT_FALSE(node->value->IsPartOfWar(tag));
    for (int index = 0; index < State().GetNumCountries(); ++index) {
        const CCountry* other = State().GetCountryByIndex(index);
        const CDiplomacyStatus* status = other ? other->GetRelation(tag) : nullptr;
        // An index may have no country and a country may have no relation to the tag; neither can
        // hold an agreement.
        if (status == nullptr)
            continue;
        EXPECT_FALSE(status->HasAnyAgreement()) << other->GetCountryTag().GetLetters();
    }
}

TEST_F(CountryAnnexTest, TheOwnTheNullAndTheRebelTagAreNeverAnnexed)
{
    CCountry& greece = Country("GRE");
    const int provinces = greece.GetOwnedProvinces().GetSize();
    for (const char* tag : {"GRE", "---", "REB"})
        greece.Annex(LookupCountryTag(tag));
    EXPECT_EQ(greece.GetOwnedProvinces().GetSize(), provinces);
}

} // namespace
