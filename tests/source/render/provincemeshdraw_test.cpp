/*
 * Checks the drawing of a single province's mesh by counting the draws a recording device received
 * and reading its states afterwards. SetUp makes the quads visible and hands over the camera, then
 * FindDrawnProvince picks a quad, slot and province that the tests share through the fixture's
 * fields. Each test that uses them first asserts that a quad was found.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "source/map/provincetemplate.h"
#include "source/render/provincegraphics.h"
#include "tests/source/render/mapgroundfixture.h"

namespace
{
// Must stay above the ids of the loaded world, since the tests rely on no quad holding it.
constexpr int kNoSuchProvince = 60000;

class ProvinceMeshDrawTest : public MapGroundTest
{
protected:
    void SetUp() override
    {
        // The base builds the map and its manager, so it has to run before the visible quads can
        // be computed.
        MapGroundTest::SetUp();
        Manager().UpdateVisibleQuads(m_camera, *m_view, true);
        Manager().SetCamera(&m_camera);
    }

    // The first visible quad holding provinces, and its first province whose
    // list has triangles.
    void FindDrawnProvince()
    {
        for (int index : Manager().GetVisibleQuads())
        {
            CTerrainQuad& quad = Manager().GetQuads()[index];
            if (quad.provinces.empty())
                continue;
            // One slot number serves both lists: the index list at a slot belongs to the province
            // at the same slot.
            for (std::size_t slot = 0; slot < quad.provinceIndexLists.size(); ++slot)
            {
                if (!quad.provinceIndexLists[slot].HasContent())
                    continue;
                m_quad = &quad;
                m_slot = slot;
                m_provinceId = quad.provinces[slot]->GetTemplate()->GetId();
                return;
            }
            // Later quads are not tried when this one has no triangles; m_quad then stays null and
            // the assertion in the test stops it.
            return;
        }
    }

    CTerrainQuad* m_quad = nullptr;
    std::size_t m_slot = 0;
    int m_provinceId = 0;
};

TEST_F(ProvinceMeshDrawTest, TheHighlightDrawsTheProvinceInItsFirstVisibleQuadAndPutsTheStatesBack)
{
    FindDrawnProvince();
    ASSERT_NE(m_quad, nullptr);
    EXPECT_EQ(Manager().FindQuadOfProvince(m_provinceId), m_quad);
    const std::size_t before = Device().GetDraws().size();
    Manager().DrawProvinceMesh(m_provinceId, true);
    ASSERT_EQ(Device().GetDraws().size(), before + 1);
    EXPECT_EQ(Device().GetDraws().back().primitives, m_quad->provinceIndexLists[m_slot].m_primitiveCount);
    const CDeviceStates& states = Device().GetStates();
    // These are the values expected once the highlight is over, so a state left changed by it
    // shows up here.
    EXPECT_EQ(states.render[kStateTextureFactor], 0xffffffffu);
    EXPECT_EQ(states.render[kStateSrcBlend], kBlendSrcAlpha);
    EXPECT_EQ(states.render[kStateDestBlend], kBlendInvSrcAlpha);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpModulate);
    EXPECT_EQ(states.stages[0][kStageAlphaArg2], kStageArgCurrent);
}

// The walk stops at the first quad holding the province, drawn or not.
TEST_F(ProvinceMeshDrawTest, AnEmptyListOrAnUnseenProvinceDrawsNothing)
{
    FindDrawnProvince();
    ASSERT_NE(m_quad, nullptr);
    EXPECT_EQ(Manager().FindQuadOfProvince(kNoSuchProvince), nullptr);
    const std::size_t before = Device().GetDraws().size();
    Manager().DrawProvinceMesh(kNoSuchProvince, true);
    // The province stays in its quad and is still found, but its list now has no triangles to
    // draw.
    m_quad->provinceIndexLists[m_slot].Release();
    Manager().DrawProvinceMesh(m_provinceId, false);
    EXPECT_EQ(Device().GetDraws().size(), before);
}
} // namespace
