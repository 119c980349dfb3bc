/*
 * Checks panels, which turn to face the camera and can be hit by a ray, and primitives, which
 * share their effect and bump texture. The fixture writes a small picture and a type file that
 * uses it for both kinds; Make then loads a type and returns an instance of the wanted class.
 * Panels take their orientation from the device's view transform during Draw, so a test sets that
 * transform first.
 */
#include "morvanelib/graphics/paneltype.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/primitiverecords.h"
#include "morvanelib/graphics/primitivetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/spritetypestest.h"

namespace
{
class PanelTest : public SpriteTypesTest
{
protected:
    PanelTest()
    {
        WritePicture("panel.tga", 16, 16);
        // The position list has four values here although three are needed, whereas the last test
        // gives lists that are too short.
        std::ofstream(m_folder / "types.gfx")
            << "objectTypes = { panelType = { name = \"panel\" textureFile = " << File("panel.tga")
            << " } primitiveType = { name = \"water\" textureFile = " << File("panel.tga")
            << " size = { 2 3 } position = { 1 2 3 4 } } }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
    }

    template <class TObject>
    std::unique_ptr<TObject> Make(const char* typeName)
    {
        auto* type = dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType(typeName));
        EXPECT_NE(type, nullptr);
        // Load is called directly and not by phase, so it runs for each object made, even if the
        // type has been loaded before.
        type->Load(*m_graphics);
        auto object = std::unique_ptr<TObject>(dynamic_cast<TObject*>(type->CreateInstance(*m_graphics)));
        EXPECT_NE(object, nullptr);
        return object;
    }
};

TEST_F(PanelTest, ARayThroughTheSquareHitsItAndOneBesideItMisses)
{
    std::unique_ptr<CPanelObject> panel = Make<CPanelObject>("panel");
    // Draw is not called here, so the matrix is set by hand; the identity leaves the square in the
    // plane z = 0. A ray from z -5 along positive z therefore hits at 5.
    panel->SetBillboardMatrix(glm::mat4(1.0f));
    EXPECT_FLOAT_EQ(panel->HitTestRay({{0.5f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}}), 5.0f);
    EXPECT_FLOAT_EQ(panel->HitTestRay({{0.8f, 0.7f, -2.0f}, {0.0f, 0.0f, 1.0f}}), 2.0f);
    EXPECT_FLOAT_EQ(panel->HitTestRay({{1.5f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}}), -1.0f);
    // Same start as the first ray but pointing away, so the plane lies behind it and the answer is
    // -1.
    EXPECT_FLOAT_EQ(panel->HitTestRay({{0.5f, 0.5f, -5.0f}, {0.0f, 0.0f, -1.0f}}), -1.0f);
}

TEST_F(PanelTest, ThePanelTurnsWithTheCamera)
{
    std::unique_ptr<CPanelObject> panel = Make<CPanelObject>("panel");
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    for (float angle : {0.0f, 0.7f, 2.0f})
    {
        const glm::mat4 view = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0.0f, 1.0f, 0.0f));
        // The angle reaches the panel only through this transform, so it has to be set before
        // Draw.
        Device().SetTransform(kTransformView, view);
        panel->Draw(*m_graphics, Device(), place, 0.0f, 0, 0);
        // Turned into view space, the square lies in the view's x-y plane.
        glm::mat4 seen;
        // The result is the second argument, between the two factors.
        MatrixMultiply(panel->GetBillboardMatrix(), seen, view);
        // The panel's turn and the view's cancel out, which leaves ones on the diagonal for every
        // angle.
        EXPECT_NEAR(seen[0][0], 1.0f, 1e-5f) << angle;
        EXPECT_NEAR(seen[1][1], 1.0f, 1e-5f) << angle;
        EXPECT_NEAR(seen[2][2], 1.0f, 1e-5f) << angle;
        EXPECT_NEAR(seen[0][2], 0.0f, 1e-5f) << angle;
    }
}

TEST_F(PanelTest, PrimitivesShareOneEffectAndOneBumpTexture)
{
    std::unique_ptr<CPrimitiveObject> first = Make<CPrimitiveObject>("water");
    // Counted after the first primitive exists, so an unchanged count shows that the second one
    // reused the effect.
    const int effects = m_graphics->GetEffectHandler().GetCount();
    std::unique_ptr<CPrimitiveObject> second = Make<CPrimitiveObject>("water");
    EXPECT_EQ(m_graphics->GetEffectHandler().GetCount(), effects);
    EXPECT_EQ(first->GetBumpSlot(), second->GetBumpSlot());
    EXPECT_EQ(m_graphics->GetTextureHandler().GetTextureName(first->GetBumpSlot()), "gfx/oceanbump.tga");
    EXPECT_NE(first->GetText().Find(CString("panel.tga"), 0), -1);
    EXPECT_EQ(first->GetTriangle().vertexCount, 3);
}

TEST_F(PanelTest, ShortListsOfAPrimitiveAreLoggedWhereTheyAreAndTakenWithZeros)
{
    std::ofstream(m_folder / "short.gfx") << "objectTypes = {\n"
                                          << "primitiveType = { name = \"short\" textureFile = " << File("panel.tga")
                                          << "\nsize = { 2 }\nposition = { 1 2 } } }\n";
    ASSERT_TRUE(m_graphics->ReadTypeFile((m_folder / "short.gfx").c_str()));
    EXPECT_TRUE(Logged(LOG_ERROR, "size of 1 values, 2 needed, in file"));
    EXPECT_TRUE(Logged(LOG_ERROR, "short.gfx, line 3"));
    EXPECT_TRUE(Logged(LOG_ERROR, "position of 2 values, 3 needed"));
    EXPECT_TRUE(Logged(LOG_ERROR, "short.gfx, line 4"));
    EXPECT_NE(Make<CPrimitiveObject>("short"), nullptr);
}
} // namespace
