/*
 * Writes a small file of light types, reads it through the graphics object and checks the lights
 * made from them. The keys of a type end up in the record of each light made from it, and values
 * the file leaves out have defaults that the tests pin down.
 */
#include "morvanelib/graphics/lighttype.h"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class LightTypeTest : public NullGraphicsTest
{
protected:
    LightTypeTest()
    {
        std::ofstream(m_folder / "lights.gfx") << "lightTypes = {\n"
                                                  " lightType = { name = \"plain\" }\n"
                                                  " lightType = { name = \"lamp\" light = \"PointLight\" "
                                                  "attenuation = { 1 0 0 } range = 30 }\n"
                                                  " lightType = { name = \"sun\" light = \"DirectionalLight\" "
                                                  "direction = { 0 -1 0 } }\n"
                                                  " lightType = { name = \"beam\" direction = { 0 -1 0 } "
                                                  "diffuse = { 1 0.5 0.25 1 } theta = 0.2 phi = 0.4 falloff = 1 }\n"
                                                  " lightType = { name = \"odd\" light = \"Torch\" }\n"
                                                  "}\n";
        Make();
        // A failed read is only noted here, because the ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "lights.gfx").c_str()));
    }

    CTempDirectory m_folder;
    C3dObjectGroup m_scene;
};

TEST_F(LightTypeTest, TheLightKeyNamesTheKindAndASpotLightIsTheDefault)
{
    const struct Case
    {
        const char* name;
        ELightType kind;
    } cases[] = {{"plain", ELightType::kSpot},
                 {"lamp", ELightType::kPoint},
                 {"sun", ELightType::kDirectional},
                 {"beam", ELightType::kSpot},
                 {"odd", ELightType::kSpot}};
    // The spot light is reached in two ways: plain and beam have no light key, while odd names a
    // kind that is not known. Neither case makes AddLight fail.
    for (const Case& c : cases)
    {
        CLight* light = m_graphics->AddLight(c.name, &m_scene);
        ASSERT_NE(light, nullptr) << c.name;
        EXPECT_EQ(light->GetRecord().type, c.kind) << c.name;
    }
    // Pins the numeric values, so that reordering the enumerators does not go unnoticed.
    EXPECT_EQ(static_cast<int>(ELightType::kPoint), 1);
    EXPECT_EQ(static_cast<int>(ELightType::kDirectional), 3);
}

TEST_F(LightTypeTest, ALightCopiesEveryValueAndTwoLightsAreApart)
{
    CLight* lamp = m_graphics->AddLight("lamp", &m_scene);
    EXPECT_FLOAT_EQ(lamp->GetRecord().attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(lamp->GetRecord().attenuation1, 0.0f);
    EXPECT_FLOAT_EQ(lamp->GetRecord().range, 30.0f);
    CLight* first = m_graphics->AddLight("beam", &m_scene);
    CLight* second = m_graphics->AddLight("beam", &m_scene);
    ASSERT_NE(first, second);
    EXPECT_FLOAT_EQ(first->GetRecord().diffuse.green, 0.5f);
    EXPECT_FLOAT_EQ(first->GetRecord().theta, 0.2f);
    EXPECT_FLOAT_EQ(first->GetRecord().phi, 0.4f);
    EXPECT_FLOAT_EQ(first->GetRecord().falloff, 1.0f);
    EXPECT_FLOAT_EQ(first->GetRecord().position.x, 0.0f);
    // Each light has a record of its own: setting this range to 5 leaves the second light at 0,
    // the value for a type that gives no range.
    first->GetRecord().range = 5.0f;
    EXPECT_FLOAT_EQ(second->GetRecord().range, 0.0f);
    // One lamp and two beams, all put into the same scene.
    EXPECT_EQ(m_scene.GetLights().size(), 3u);
}
} // namespace
