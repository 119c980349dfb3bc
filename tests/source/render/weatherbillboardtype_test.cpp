/*
 * Checks the weather billboard type from its definition file to the drawn frame. The fixture
 * writes small textures, an effect and a type file into a temporary folder, and Read sends them
 * through the graphics object's own reading and loading, so that the tests see the type as the
 * program would. They cover the choice of layers, the two quads, the counting of texture
 * references over load and unload, and the objects made from the type. ChooseLayers needs none of
 * this and is tested alone.
 */
#include "source/render/weatherbillboardtype.h"

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/billboardobject.h"
#include "morvanelib/graphics/cameraview.h"
#include "source/app/kovgraphics.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class WeatherBillboardTypeTest : public NullGraphicsTest
{
protected:
    WeatherBillboardTypeTest()
    {
        // The graphics object takes over the base fixture's system, so m_ownedSystem must not be
        // used after this.
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        // Square pictures give an aspect of 1, which keeps the quad sizes easy to work out. Each
        // temporary stream closes at the end of its statement, so the file is complete before
        // anything reads it.
        for (const char* name : {"a", "b", "c"})
            std::ofstream(m_folder / (std::string(name) + ".tga"), std::ios::binary) << MakeTga(8, 8, grey);
        std::ofstream(m_folder / "weather.fx")
            << "@common\nuniform float vTime;\nuniform sampler2D tex0;\n@technique Billboard\n@vertex\n"
               "void main() {}\n@fragment\nvoid main() {}\n";
    }

    CWeatherBillboardType& Read(int textures, const std::string& keys = "")
    {
        // The name carries the number of textures, so types read one after another in a test stay
        // apart although the same file is written over each time.
        const std::string name = "weather" + std::to_string(textures);
        std::ofstream file(m_folder / "weather.gfx");
        file << "objectTypes = { weatherBillboardType = { name = \"" << name << "\" scale = 2 " << keys
             << " effectFile = \"" << (m_folder / "weather.fx") << "\"";
        // Takes a.tga, b.tga and c.tga in turn, so at most three textures can be asked for.
        for (int index = 0; index < textures; ++index)
            file << " textureFile = \"" << (m_folder / std::string(1, static_cast<char>('a' + index)))
                 << ".tga\"";
        file << " } }\n";
        // Without closing, part of the text could still sit in the stream's buffer when the file
        // is read.
        file.close();
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "weather.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        return *dynamic_cast<CWeatherBillboardType*>(m_graphics->FindObjectType(name.c_str()));
    }

    // Four vertices of five floats each: x, y, z and the two texture coordinates. The size is
    // compared first because the copy takes all 20 floats.
    static std::array<float, 20> Vertices(const CVertexIndexBuffer& quad)
    {
        std::array<float, 20> vertices{};
        EXPECT_EQ(quad.m_vertexBytes.size(), sizeof(vertices));
        std::memcpy(vertices.data(), quad.m_vertexBytes.data(), sizeof(vertices));
        return vertices;
    }

    CTempDirectory m_folder;
};

TEST(WeatherLayers, TheSecondTextureMovesBelowTheFirstAndAFlashShowsItsLayer)
{
    // With two textures the second comes first in the list and carries the offset of 7.5, whatever
    // the layer. With three, layers 1 and 2 put that texture ahead of texture 0 without an offset,
    // while 0, 3 and -1 leave texture 0 alone.
    const struct
    {
        int textures;
        int layer;
        std::vector<CWeatherLayer> drawn;
    } cases[] = {
        {0, 0, {}},
        {1, 1, {{0, 0.0f, false}}},
        {2, 0, {{1, 7.5f, true}, {0, 0.0f, false}}},
        {2, 1, {{1, 7.5f, true}, {0, 0.0f, false}}},
        {3, 0, {{0, 0.0f, false}}},
        {3, 1, {{1, 0.0f, true}, {0, 0.0f, false}}},
        {3, 2, {{2, 0.0f, true}, {0, 0.0f, false}}},
        {3, 3, {{0, 0.0f, false}}},
        {3, -1, {{0, 0.0f, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWeatherBillboardType::ChooseLayers(c.textures, c.layer, 7.5f), c.drawn)
            << c.textures << " textures, layer " << c.layer;
}

// Both quads are as wide as the textures' aspect (1) times the scale, the
// upper centred 3 above the object, the lower overlapping it by 0.3.
TEST_F(WeatherBillboardTypeTest, TheFirstTwoTexturesGetQuadsThatOverlap)
{
    CWeatherBillboardType& storm = Read(3, "animation = 2 simple = yes");
    EXPECT_EQ(storm.GetTextureCount(), 3);
    EXPECT_EQ(storm.GetTextureFiles().size(), 3u);
    EXPECT_FLOAT_EQ(storm.GetAnimation(), 2.0f);
    EXPECT_TRUE(storm.IsSimple());
    for (int index = 0; index < 3; ++index)
        EXPECT_NE(storm.GetTextureSlot(index), -1);
    ASSERT_NE(storm.GetUpperQuad(), nullptr);
    ASSERT_NE(storm.GetLowerQuad(), nullptr);
    // The corners reach 2 to either side and from y 1 to y 5, around the centre at 3. The second
    // texture coordinate is 1 at the bottom and 0 at the top.
    EXPECT_EQ(Vertices(*storm.GetUpperQuad()),
              (std::array<float, 20>{-2, 1, 0, 0, 1, -2, 5, 0, 0, 0, 2, 1, 0, 1, 1, 2, 5, 0, 1, 0}));
    const std::array<float, 20> lower = Vertices(*storm.GetLowerQuad());
    // Elements 1 and 6 are the y of the first two vertices. The lower quad spans -2.7 to 1.3 and
    // the upper begins at 1, which makes the overlap of 0.3.
    EXPECT_NEAR(lower[1], -2.7f, 1e-5f);
    EXPECT_NEAR(lower[6], 1.3f, 1e-5f);

    // Without the extra keys the animation defaults to 1 and simple to no, and a single texture
    // gets no lower quad.
    const CWeatherBillboardType& plain = Read(1);
    EXPECT_FLOAT_EQ(plain.GetAnimation(), 1.0f);
    EXPECT_FALSE(plain.IsSimple());
    EXPECT_EQ(plain.GetLowerQuad(), nullptr);
}

TEST_F(WeatherBillboardTypeTest, UnloadingReleasesEveryTextureAndLoadingAgainTakesThemBack)
{
    CWeatherBillboardType& rain = Read(2);
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    const int slot = rain.GetTextureSlot(1);
    ASSERT_EQ(textures.GetReferenceCount(slot), 1);
    rain.Unload(*m_graphics);
    EXPECT_EQ(rain.GetTextureCount(), 0);
    EXPECT_EQ(rain.GetUpperQuad(), nullptr);
    // A second unload finds nothing left to release and must do no harm.
    rain.Unload(*m_graphics);
    rain.Load(*m_graphics);
    // Loading what is already loaded must not take a second reference, or one unload would no
    // longer free the textures. The count of 1 below shows this.
    rain.Load(*m_graphics);
    EXPECT_EQ(rain.GetTextureCount(), 2);
    // The slot is asked for again, since a texture loaded anew need not get its old one.
    EXPECT_EQ(textures.GetReferenceCount(rain.GetTextureSlot(1)), 1);
}

// A weather symbol draws its layers and is never picked, wherever the point.
TEST_F(WeatherBillboardTypeTest, ItsObjectsDrawTheLayersAndAreNeverHit)
{
    CWeatherBillboardType& rain = Read(2);
    std::unique_ptr<C3dObject> object(rain.CreateInstance(*m_graphics));
    ASSERT_NE(dynamic_cast<CBillboardObject*>(object.get()), nullptr);
    object->Show();
    CCameraView* view = m_graphics->AddCamera({0, 0}, {1024, 768}, glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(0.0f),
                                              glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1024.0f / 768.0f, 1.0f,
                                              1000.0f, 1);
    C3dObjectGroup scene;
    scene.AddToDrawList(object.get());
    m_graphics->RenderFrame(*view, scene.GetRoot(), true);
    // Two textures make two layers, and each is one draw call.
    EXPECT_EQ(Device().GetDraws().size(), 2u);
    // -1 means no hit.
    EXPECT_EQ(object->HitTest(512.0f, 300.0f), -1.0f);
    EXPECT_FALSE(rain.IsTransparentAt(0, 0, 0));
    // The object belongs to the unique_ptr and the group was given a plain pointer, so the list is
    // emptied while the object still lives.
    scene.ClearDrawList();
}
} // namespace
