#include <gtest/gtest.h>

#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/render/unitarrow.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

constexpr int kKiel = 93;
constexpr int kKonigsberg = 113;
constexpr int kMunich = 107;

// A convoy with no route is skipped: the convoys after it still get their
// arrows.
TEST_F(InGameFrameTest, ConvoyArrowsFollowTheRoutesAndSkipAConvoyWithoutOne)
{
    m_idler->Enter();
    CCurrentGameState& state = GetCurrentGameState();
    CCountry& germany = *state.GetPlayerCountry().GetCountry();
    CProvince& kiel = *state.GetProvince(kKiel);
    CConvoy* stranded = germany.CreateConvoy(CID::New(), kiel, *state.GetProvince(kMunich), 0, 0, false);
    ASSERT_TRUE(stranded->GetPath().IsEmpty());
    const CConvoy* baltic = germany.CreateConvoy(CID::New(), kiel, *state.GetProvince(kKonigsberg), 0, 0, false);
    ASSERT_FALSE(baltic->GetPath().IsEmpty());

    m_idler->RebuildConvoyArrows();
    const std::size_t drawn = m_idler->GetConvoyArrows().size();
    ASSERT_GT(drawn, 0u);
    for (const auto& arrow : m_idler->GetConvoyArrows()) {
        EXPECT_TRUE(arrow->IsShown());
        EXPECT_FLOAT_EQ(arrow->GetProgress(), 1.0f);
    }

    germany.DissolveConvoy(stranded);
    m_idler->RebuildConvoyArrows();
    EXPECT_EQ(m_idler->GetConvoyArrows().size(), drawn) << "the stranded convoy drew nothing and stopped nothing";
    m_idler->ClearConvoyArrows();
    EXPECT_TRUE(m_idler->GetConvoyArrows().empty());
}

} // namespace
