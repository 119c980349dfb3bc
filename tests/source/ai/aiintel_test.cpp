/*
 * Checks how well one country judges another's army from its spies and from the units it can see.
 * Each test sets a spy level on the sample game, builds a CAIIntel for the pair and compares its
 * factors or strength estimates. The estimates draw from the game state's AI random generator, so
 * the tests count its draws or reseed it.
 */
#include <gtest/gtest.h>

#include <set>

#include "morvanelib/core/random.h"
#include "source/ai/aiintel.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Germany's view of France in the sample game under way.
class AIIntelTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
        m_germany = LookupCountryTag("GER");
        m_france = LookupCountryTag("FRA");
    }

    // CSpyPresence takes the target first and the owner second, the reverse of this helper's
    // order. The presence is stored on the owner's country.
    void SetSpyLevel(const CCountryTag& owner, const CCountryTag& target, int level)
    {
        CSpyPresence spies(target, owner);
        spies.SetLevel(CFixedPoint(level));
        owner.GetCountry()->SetSpyPresence(spies);
    }

    CHeadlessGame m_game;
    CCountryTag m_germany;
    CCountryTag m_france;
};

TEST_F(AIIntelTest, TheFactorAndTheUncertaintyFollowTheSpyLevel)
{
    // The factor is a tenth of the level, while the uncertainty falls from 1.0 at level 1 to 0.7
    // at level 5 and 0.2 at level 10. Only level 0 means no intel at all.
    struct Case
    {
        int level;
        float factor;
        float uncertainty;
        bool noIntel;
    };
    for (const Case& test : {Case{0, 0.0f, 1.0f, true}, Case{1, 0.1f, 1.0f, false}, Case{5, 0.5f, 0.7f, false},
                             Case{10, 1.0f, 0.2f, false}}) {
        SetSpyLevel(m_germany, m_france, test.level);
        const CAIIntel intel(m_germany, m_france);
        EXPECT_FLOAT_EQ(intel.GetFactor(), test.factor) << test.level;
        EXPECT_FLOAT_EQ(intel.GetUncertaintyFactor(), test.uncertainty) << test.level;
        EXPECT_EQ(intel.HasNoIntel(), test.noIntel) << test.level;
    }
    // Their factor comes from the level France holds on itself: 4 gives 0.4.
    SetSpyLevel(m_france, m_france, 4);
    EXPECT_FLOAT_EQ(CAIIntel(m_germany, m_france).GetTheirFactor(), 0.4f);
}

TEST_F(AIIntelTest, UnitsSeenByIntelCountInFullAndEveryUnitDrawsOnce)
{
    const CCountry& france = *m_france.GetCountry();
    ASSERT_FALSE(france.GetUnits().IsEmpty());
    for (const auto* node = france.GetUnits().GetHead(); node; node = node->next) {
        // A unit without a location is skipped, as it has no province to reveal.
        if (CProvince* location = node->value->GetLocationProvince())
            location->SetIntelLevel(m_germany, 2);
    }
    SetSpyLevel(m_germany, m_france, 10);
    const CAIIntel intel(m_germany, m_france);
    auto& random = GetCurrentGameState().GetAIRandom();
    const uint32_t draws = random.GetCount();
    EXPECT_FLOAT_EQ(intel.CalculateTheirPercievedMilitaryStrengh(), CUnitList(france.GetUnits()).GetTotalStrength().Get());
    // One draw for each unit and one more for the whole, even though all are seen. Skipping draws
    // for seen units would shift the random sequence for everything that follows.
    EXPECT_EQ(random.GetCount() - draws, static_cast<uint32_t>(france.GetUnits().GetSize()) + 1);
    EXPECT_FLOAT_EQ(CAIIntel(m_france, m_germany).CalculateOurMilitaryStrength(),
                    CUnitList(france.GetUnits()).GetTotalStrength().Get());
}

TEST_F(AIIntelTest, UnseenUnitsAreGuessedWithinTheUncertainty)
{
    const CCountry& germany = *m_germany.GetCountry();
    const float total = CUnitList(germany.GetUnits()).GetTotalStrength().Get();
    ASSERT_GT(total, 0.0f);
    // Level 0 gives a factor of 0 and an uncertainty of 1.0, the widest range of guesses.
    SetSpyLevel(m_france, m_germany, 0);
    std::set<float> guesses;
    for (int seed = 1; seed <= 20; ++seed) {
        // Reseeded each time, so every guess is repeatable by its seed.
        GetCurrentGameState().GetAIRandom().Seed(seed);
        const float perceived = CAIIntel(m_france, m_germany).CalculateTheirPercievedMilitaryStrengh();
        // With full uncertainty the noise is up to the unseen strength
        // either way.
        EXPECT_GE(perceived, 0.0f) << seed;
        // For a true strength of 100 a guess may lie between 0 and 200; the 0.01 allows for float
        // rounding.
        EXPECT_LE(perceived, total * 2.0f + 0.01f) << seed;
        guesses.insert(perceived);
    }
    // Shows that the noise takes part: a fixed estimate would pass both bounds.
    EXPECT_GT(guesses.size(), 1u);
}

} // namespace
