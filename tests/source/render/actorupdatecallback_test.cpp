#include "source/render/actorupdatecallback.h"

#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/actorinstance.h"
#include "source/render/emfxactorobject.h"
#include "tests/source/render/actortypefixture.h"

namespace
{
using ActorKitClockTest = ActorTypeTest;

// The map's clock drives the kit: a clock that stands or goes back leaves
// the poses as they are.
TEST_F(ActorKitClockTest, TheKitMovesOnByTheClocksStepAndStandsWhenItGoesBack)
{
    std::unique_ptr<C3dObject> object(ReadWithEffect().CreateInstance(*m_graphics));
    auto& actor = dynamic_cast<CEMFXActorObject&>(*object);
    const struct
    {
        double now;
        float motionTime;
    } cases[] = {{10.0, 0.0f}, {10.5, 0.5f}, {10.5, 0.5f}, {9.0, 0.5f}, {9.25, 0.75f}};
    for (const auto& entry : cases)
    {
        UpdateGameActorKit(entry.now);
        EXPECT_FLOAT_EQ(actor.GetInstance().GetCurrentMotion()->GetTime(), entry.motionTime) << entry.now;
    }
}

} // namespace
