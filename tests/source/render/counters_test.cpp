/*
 * Exercises map counters, the stacks that hold them and country shields on a null graphics device.
 * The base fixture writes pictures, an effect and a type file to a temporary folder, loads the
 * counter type from them and makes counters of it; the stack fixture adds those counters to a
 * stack under made-up unit pointers. Results are read back from effect values, world matrices,
 * quads and device states rather than from drawn pixels. The type must be loaded before a counter
 * is made, and a frame rendered before counters are asked for hits without matrices.
 */
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/flagtexturemap.h"
#include "source/app/kovgraphics.h"
#include "source/render/counterobject.h"
#include "source/render/counterstack.h"
#include "source/render/countertype.h"
#include "source/render/shield3dobject.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
// Declares the uniforms whose values the selection test reads back by name; the shader bodies stay
// empty because nothing is really drawn.
constexpr const char* kEffect = "@common\n"
                                "uniform mat4 WorldMatrix;\n"
                                "uniform vec4 SelectionColor;\n"
                                "uniform float Selected;\n"
                                "uniform float SizeOffset;\n"
                                "@technique Counter\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";

const std::uint8_t kOpaqueRed[4] = {255, 0, 0, 255};

// An opaque-red TGA whose texel (x, y) has red 0.
std::string MakeMaskWithHole(int width, int height, int x, int y)
{
    std::string bytes = MakeTga(width, height, kOpaqueRed);
    // A TGA has an 18-byte header and here 4 bytes a texel in the order blue, green, red, alpha,
    // so + 2 reaches red. For (40, 16) in a 64-wide picture the byte is 18 + 4 * (16 * 64 + 40) +
    // 2 = 4276.
    bytes[18 + 4 * (y * width + x) + 2] = 0;
    return bytes;
}

// Counter types of the game's graphics read from a ".gfx" text over pictures of a temporary folder:
// a 100 x 50 background, a 64 x 32 mask with a red-0 texel at (40, 16), a
// 256-wide size strip of four frames.
class CountersTest : public NullGraphicsTest
{
protected:
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before a type refers to them. The graphics object takes over the system
    // held by the base fixture, which is empty afterwards.
    CountersTest()
    {
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        std::ofstream(m_folder / "plate.tga", std::ios::binary) << MakeTga(100, 50, grey);
        std::ofstream(m_folder / "mask.tga", std::ios::binary) << MakeMaskWithHole(64, 32, 40, 16);
        std::ofstream(m_folder / "strip.tga", std::ios::binary) << MakeTga(256, 16, grey);
        std::ofstream(m_folder / "counter.fx") << kEffect;
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
    }

    // Writes the type file, reads it, loads the startup types and then finds the type by name. The
    // extra keys land inside the CounterType block, after the fixed ones. A failed read is
    // reported without stopping, because a fatal assertion cannot be used in a function that
    // returns a value.
    CCounterType& LoadType(const std::string& extraKeys)
    {
        std::ofstream(m_folder / "types.gfx")
            << "objectTypes = {\n CounterType = {\n  name = \"unit_counter\"\n  scale = 12\n"
            << "  textureFile = \"" << m_folder / "plate.tga" << "\"\n"
            << "  textureFile2 = \"" << m_folder / "mask.tga" << "\"\n"
            << "  textureFile3 = \"" << m_folder / "strip.tga" << "\"\n"
            << "  noOfFrames = 4\n  effect = \"Counter\"\n"
            << "  effectFile = \"" << m_folder / "counter.fx" << "\"\n"
            << "  color1 = { 1 1 0 }\n  color2 = { 1 0 0 }\n" << extraKeys << " }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        return *dynamic_cast<CCounterType*>(m_graphics->FindObjectType("unit_counter"));
    }

    // CreateInstance hands back a raw pointer, which the caller owns from here on. The cast is
    // unchecked and relies on the type being a counter type.
    std::unique_ptr<CCounterObject> MakeCounter(CCounterType& type)
    {
        return std::unique_ptr<CCounterObject>(static_cast<CCounterObject*>(type.CreateInstance(*m_graphics)));
    }

    CTempDirectory m_folder;
};

// Without a "counter_arrow" type the counters go without arrows, and the
// error is logged once for the type, not once per counter.
TEST_F(CountersTest, WithoutAnArrowTypeCountersHaveNoArrowAndOneErrorLine)
{
    CCounterType& type = LoadType("");
    // Starts recording after the type is loaded, so the single line expected below comes from
    // making the two counters and not from loading.
    const CLogRecorder log;
    const std::unique_ptr<CCounterObject> first = MakeCounter(type);
    const std::unique_ptr<CCounterObject> second = MakeCounter(type);
    EXPECT_EQ(first->GetArrow(), nullptr);
    EXPECT_EQ(second->GetArrow(), nullptr);
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
}

TEST_F(CountersTest, ThePlateTakesItsExtentsFromTheBackgroundAndTheStripItsFrameWidth)
{
    const CCounterType& type = LoadType("");
    // Scale 12 gives the half height, and the 100 x 50 background's 2:1 shape makes the half width
    // 24. The largest texture coordinates are below 1 because the picture sits in a 128 x 64
    // texture, the next powers of two. One of four frames spans 0.25 of the strip.
    EXPECT_FLOAT_EQ(type.GetHalfWidth(), 24.0f);
    EXPECT_FLOAT_EQ(type.GetHalfHeight(), 12.0f);
    EXPECT_FLOAT_EQ(type.GetMaxU(), 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(type.GetMaxV(), 50.0f / 64.0f);
    EXPECT_FLOAT_EQ(type.GetSizeOffset(), 0.25f);
    EXPECT_FALSE(type.HasShield()) << "only the shieldtype key turns the shield on";
    EXPECT_EQ(type.GetFont(), nullptr);
}

TEST_F(CountersTest, AnUnloadedTypeLeavesItsTexturesToTheirOtherUsers)
{
    CCounterType& type = LoadType("");
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    // The slot is kept now because unloading resets it to -1. The extra load below gives the plate
    // a second user, so the count goes from 2 to 1 on the first unload and must stay at 1 on the
    // second.
    const int plate = type.GetTextureSlot(0);
    textures.LoadTexture((m_folder / "plate.tga").c_str(), true);
    type.Unload(*m_graphics);
    type.Unload(*m_graphics);
    for (int index = 0; index < CCounterType::kTextureCount; ++index)
        EXPECT_EQ(type.GetTextureSlot(index), -1) << index;
    EXPECT_EQ(textures.GetReferenceCount(plate), 1) << "the second unload released nothing";
}

TEST_F(CountersTest, TheSelectionStateChoosesTheColourAndTheSelectedFlag)
{
    CCounterType& type = LoadType("");
    std::unique_ptr<CCounterObject> counter = MakeCounter(type);
    CShaderEffect& effect = *m_graphics->GetEffectHandler().GetEffect(type.GetEffectIndex());
    // The first two rows expect the same red, so the Selected flag alone tells them apart. The
    // type file gives its colours three components; the fourth is expected as 1.
    const struct Case
    {
        short state;
        std::vector<float> colour;
        float selected;
    } cases[] = {{kCounterSelectedColor2, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f},
                 {kCounterNotSelected, {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
                 {kCounterSelectedWhite, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f},
                 {kCounterSelectedColor1, {1.0f, 1.0f, 0.0f, 1.0f}, 1.0f}};
    for (const Case& c : cases)
    {
        counter->SetFrame(c.state);
        counter->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
        EXPECT_EQ(effect.GetValues().at("SelectionColor").floats, c.colour) << c.state;
        EXPECT_EQ(effect.GetValues().at("Selected").floats, std::vector<float>{c.selected}) << c.state;
    }
}

// The camera looks down the z axis at the plate, which fills the middle of
// a 1024 x 768 screen.
TEST_F(CountersTest, PicksOpaqueMaskTexelsAndCountsTheOrderKey)
{
    CCounterType& type = LoadType("");
    CCameraView* view = m_graphics->AddCamera({0, 0}, {1024, 768}, glm::vec3(0.0f, 0.0f, -100.0f), glm::vec3(0.0f),
                                              glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1024.0f / 768.0f, 1.0f,
                                              1000.0f, 1);
    const glm::mat4& viewMatrix = *view->camera.GetViewMatrix();
    const glm::mat4& projection = *view->camera.GetProjectionMatrix();
    // Projects the plate's corner at (-24, 12), divides by w and maps the result from -1..1 to
    // pixels, with y flipped because screen rows run downwards. The plate is centred on (512,
    // 384), so its full width and height are twice the distance from that corner to the centre.
    glm::vec4 corner = projection * viewMatrix * glm::vec4(-24.0f, 12.0f, 0.0f, 1.0f);
    corner /= corner.w;
    const float left = (corner.x + 1.0f) * 512.0f;
    const float top = (1.0f - corner.y) * 384.0f;
    const float width = 2.0f * (512.0f - left);
    const float height = 2.0f * (384.0f - top);
    const std::pair<int, int> screen{1024, 768};
    // An eighth of the height below the centre falls on mask column 32, row 20, which is opaque
    // red and clear of the hole at (40, 16).
    EXPECT_TRUE(type.HitTest(512.0f, 384.0f + height / 8.0f, glm::mat4(1.0f), viewMatrix, projection, screen));
    // The added half texel aims at the middle of texel (40, 16), so rounding cannot slip to a
    // neighbour.
    EXPECT_FALSE(type.HitTest(left + width * 40.5f / 64.0f, top + height * 16.5f / 32.0f, glm::mat4(1.0f),
                              viewMatrix, projection, screen))
        << "the texel of red 0";
    EXPECT_FALSE(type.HitTest(left - 2.0f, 384.0f, glm::mat4(1.0f), viewMatrix, projection, screen));

    C3dObjectGroup scene;
    std::vector<std::unique_ptr<CCounterObject>> counters;
    for (int key : {0, 1})
    {
        counters.push_back(MakeCounter(type));
        counters.back()->SetOrderKey(key);
        counters.back()->Show();
        scene.AddToDrawList(counters.back().get());
    }
    // The two-argument HitTest below is given no matrices, so the counters have to go through a
    // frame with this view first. A hit then answers 1.1 for key 0 and 1.2 for key 1, so the
    // higher key wins a comparison, and a miss answers -1.
    m_graphics->RenderFrame(*view, scene.GetRoot(), true);
    EXPECT_FLOAT_EQ(counters[0]->HitTest(512.0f, 400.0f), 1.1f);
    EXPECT_FLOAT_EQ(counters[1]->HitTest(512.0f, 400.0f), 1.2f);
    EXPECT_FLOAT_EQ(counters[1]->HitTest(5.0f, 5.0f), -1.0f);
    // The counters are declared after the scene and so are destroyed before it; taking them out
    // first keeps the scene from holding dead pointers.
    for (auto& counter : counters)
        scene.RemoveObject(counter.get());
}

// Counters that record where the stack drew them: those it left out keep a
// world matrix of zeros.
class CounterStackTest : public CountersTest
{
protected:
    // Makes a counter with the given key and adds it for unit n, where n is the number of counters
    // made so far, starting at 1. The unit pointers are plain numbers that must not be
    // dereferenced; they serve as identities only. The zero matrix marks a counter as not drawn
    // until Draw overwrites it.
    CCounterObject& Add(int key)
    {
        m_counters.push_back(MakeCounter(*m_type));
        CCounterObject& counter = *m_counters.back();
        counter.SetOrderKey(key);
        counter.SetWorldMatrix(glm::mat4(0.0f));
        m_stack.AddCounter(reinterpret_cast<const CUnit*>(m_counters.size()), &counter);
        return counter;
    }

    // Column 3 of a glm matrix holds its translation.
    glm::vec3 DrawnAt(const CCounterObject& counter) const { return glm::vec3(counter.GetWorldMatrix()[3]); }

    void Draw() { m_stack.Draw(*m_graphics, Device(), glm::translate(glm::mat4(1.0f), kAnchor), 0.0f, 0, 0); }

    const glm::vec3 kAnchor{10.0f, 1.0f, 20.0f};
    // Initialised after the base constructor has run, so the pictures and the graphics object that
    // LoadType needs already exist.
    CCounterType* m_type = &LoadType("");
    std::vector<std::unique_ptr<CCounterObject>> m_counters;
    // Holds plain pointers to the counters above. Declared last, it is destroyed before them.
    CCounterStack m_stack;
};

TEST_F(CounterStackTest, ACollapsedStackDrawsItsHighestKeyAboveTheAnchor)
{
    CCounterObject& five = Add(5);
    CCounterObject& one = Add(1);
    CCounterObject& three = Add(3);
    Draw();
    // The drawn counter lies 2 above the anchor, at (10, 3, 20); the other two keep their zero
    // matrices.
    EXPECT_EQ(DrawnAt(five), kAnchor + glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(one.GetWorldMatrix(), glm::mat4(0.0f));
    EXPECT_EQ(three.GetWorldMatrix(), glm::mat4(0.0f));
    EXPECT_TRUE(m_stack.IsTopCounter(&five));
    EXPECT_FALSE(m_stack.IsTopCounter(&three));
}

TEST_F(CounterStackTest, AnExpandedStackFansOutItsSixHighestKeysInOrder)
{
    // Eight keys in mixed order, so that the fan has to follow the keys and not the order of
    // adding. Keys 0 and 1 fall outside the six highest.
    const int keys[] = {7, 2, 0, 5, 4, 6, 1, 3};
    for (int key : keys)
        Add(key);
    m_stack.SetExpanded(true);
    Draw();
    for (std::size_t index = 0; index < m_counters.size(); ++index)
    {
        const int key = keys[index];
        if (key < 2)
        {
            EXPECT_EQ(m_counters[index]->GetWorldMatrix(), glm::mat4(0.0f)) << key;
            continue;
        }
        // Key 2 starts the fan at step 0 and key 7 ends it at step 5, at (10, 3, 20) + 5 * (-0.3,
        // 0.5, 0.3) = (8.5, 5.5, 21.5). The small tolerance allows for float rounding.
        const float step = static_cast<float>(key - 2);
        const glm::vec3 expected = kAnchor + glm::vec3(0.0f, 2.0f, 0.0f) + step * glm::vec3(-0.3f, 0.5f, 0.3f);
        const glm::vec3 drawn = DrawnAt(*m_counters[index]);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(drawn[axis], expected[axis], 1e-5f) << key;
    }
}

TEST_F(CounterStackTest, EqualKeysKeepTheirOrderAndUnknownUnitsChangeNothing)
{
    CCounterObject& first = Add(1);
    CCounterObject& second = Add(1);
    m_stack.SortCounters();
    // The top counter is the last in the sorted list, so among equal keys the one added later is
    // on top, and sorting must not swap them.
    EXPECT_TRUE(m_stack.IsTopCounter(&second));
    m_stack.RemoveUnit(reinterpret_cast<const CUnit*>(99));
    EXPECT_EQ(m_stack.GetUnitCount(), 2);
    m_stack.RemoveUnit(reinterpret_cast<const CUnit*>(2));
    EXPECT_TRUE(m_stack.IsTopCounter(&first));
    m_stack.RemoveAllUnits();
    EXPECT_FALSE(m_stack.IsTopCounter(&first));
    // Drawing an empty stack must simply return.
    Draw();
}

// A unit added again keeps its first counter, held once; a replacement
// takes the old counter's place among equal keys.
TEST_F(CounterStackTest, AUnitHoldsOneCounterWhichAReplacementSwapsInPlace)
{
    CCounterObject& first = Add(1);
    CCounterObject& second = Add(1);
    const auto* unit = reinterpret_cast<const CUnit*>(1);
    // Belongs to no unit yet, as it bypasses Add. Growing the vector moves the owning pointers but
    // not the counters, so the references above stay valid.
    m_counters.push_back(MakeCounter(*m_type));
    CCounterObject& other = *m_counters.back();
    m_stack.AddCounter(unit, &other);
    EXPECT_EQ(m_stack.GetCounters(), (std::list<CCounterObject*>{&first, &second}));
    m_stack.ReplaceCounter(unit, &other);
    EXPECT_EQ(m_stack.GetCounters(), (std::list<CCounterObject*>{&other, &second}));
    EXPECT_EQ(m_stack.GetCounter(unit), &other);
    // A null replacement takes the counter out of the list but keeps the unit. With no old place
    // left to take, the next replacement goes to the end, behind the second counter.
    m_stack.ReplaceCounter(unit, nullptr);
    EXPECT_EQ(m_stack.GetCounters(), std::list<CCounterObject*>{&second});
    EXPECT_TRUE(m_stack.HasUnit(unit));
    m_stack.ReplaceCounter(unit, &first);
    EXPECT_EQ(m_stack.GetCounters(), (std::list<CCounterObject*>{&second, &first}));
    m_stack.ReplaceCounter(reinterpret_cast<const CUnit*>(99), &other);
    EXPECT_EQ(m_stack.GetUnitCount(), 2) << "an unknown unit changes nothing";
}

// A shield in an atlas of 4 x 2 cells.
TEST(Shield3dObjectTest, CutsTheCountrysCellWithInsetsAndStandsInFrontOfItsBorder)
{
    CFlagTextureMap flags(93, 64);
    flags.SetGrid(8);
    const CPoint<int> grid = flags.GetGridSize();
    // With 4 x 2 cells a cell is 0.25 by 0.5. An inset of 0.001 on each side leaves a shield 0.248
    // by 0.498 in texture space, which is why 0.002 is subtracted at the far corner.
    const float cellWidth = 1.0f / static_cast<float>(grid.x);
    const float cellHeight = 1.0f / static_cast<float>(grid.y);
    const auto [cellU, cellV] = flags.GetFlagCoords(3);
    CShield3dObject upright(nullptr, &flags, nullptr, true, 2.0f, 1.0f);
    CShield3dObject flat(nullptr, &flags, nullptr, false, 2.0f, 1.0f);
    EXPECT_EQ(upright.GetShieldQuad()[0].u, flags.GetFlagCoords(0).first + 0.001f) << "no country yet: tag ---";
    upright.SetCountry(CCountryTag("ABC", 3));
    flat.SetCountry(CCountryTag("ABC", 3));
    const CShield3dObject::CQuad& quad = upright.GetShieldQuad();
    EXPECT_FLOAT_EQ(quad[1].u, cellU + 0.001f);
    EXPECT_FLOAT_EQ(quad[1].v, cellV + 0.001f);
    EXPECT_FLOAT_EQ(quad[3].u, cellU + 0.001f + cellWidth - 0.002f);
    EXPECT_FLOAT_EQ(quad[3].v, cellV + 0.001f + cellHeight - 0.002f);
    // Width 2 and height 1 put the corners at 1 and 0.5 from the centre. The upright shield stands
    // 0.05 before its border along z; the flat one has y and z exchanged, so the same offset shows
    // up in y.
    EXPECT_FLOAT_EQ(quad[0].x, -1.0f);
    EXPECT_FLOAT_EQ(quad[2].y, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].z, -0.05f);
    EXPECT_FLOAT_EQ(upright.GetBorderQuad()[2].x, 1.12f);
    EXPECT_FLOAT_EQ(upright.GetBorderQuad()[2].z, 0.0f);
    EXPECT_FLOAT_EQ(upright.GetBorderQuad()[0].u, 0.001f);
    EXPECT_FLOAT_EQ(upright.GetBorderQuad()[0].v, 0.005f);
    EXPECT_FLOAT_EQ(flat.GetShieldQuad()[1].y, -0.05f);
    EXPECT_FLOAT_EQ(flat.GetShieldQuad()[1].z, 0.5f);
    EXPECT_EQ(upright.GetRetreatTexture(), -1) << "without graphics nothing is loaded";
}

// The retreat picture in the folder the game runs in; a retreating shield
// cuts by its own reference and then leaves the device's alpha test as it
// found it, so no later draw is cut by that reference.
TEST_F(CountersTest, ARetreatingShieldGivesTheAlphaTestBack)
{
    // The shield loads its picture by a path relative to the working directory, which belongs to
    // the whole process. It is changed just around the construction and restored before the
    // ASSERT, whose early return would otherwise leave later tests in the temporary folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(m_folder / "gfx/interface");
    const std::uint8_t white[4] = {255, 255, 255, 255};
    std::ofstream(m_folder / "gfx/interface/flag_retreat.tga", std::ios::binary) << MakeTga(4, 4, white);
    std::filesystem::current_path(m_folder / "");
    const CFlagTextureMap flags(93, 64);
    CShield3dObject shield(m_graphics.get(), &flags, nullptr, true, 2.0f, 1.0f);
    std::filesystem::current_path(before);
    ASSERT_NE(shield.GetRetreatTexture(), -1);
    CGraphicsDevice& device = *m_graphics->GetDevice();
    // Copies the three states anew on each call, so the values found before drawing do not change
    // with the device.
    const auto alphaTest = [&] {
        const std::uint32_t* render = device.GetStates().render;
        return std::vector<std::uint32_t>{render[kStateAlphaTestEnable], render[kStateAlphaRef],
                                          render[kStateAlphaFunc]};
    };
    const std::vector<std::uint32_t> found = alphaTest();
    // Frame 0 is the plain shield, for comparison with the retreating one.
    for (short frame : {short{0}, CShield3dObject::kRetreatFrame})
    {
        shield.SetFrame(frame);
        shield.Draw(*m_graphics, device, glm::mat4(1.0f), 0.0f, 0, 0);
        EXPECT_EQ(alphaTest(), found) << frame;
    }
    // Pins the starting values too; otherwise the comparisons above would also pass if the device
    // had already held the shield's own reference before the first draw.
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1, 8, kCompareGreaterEqual})) << "the default states";
}

} // namespace
