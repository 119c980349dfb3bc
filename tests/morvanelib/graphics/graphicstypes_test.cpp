/*
 * Reads type files and checks what they leave in the tables of the graphics object, then makes
 * sprites, meshes, texts and lights from those types. A type is first only a named definition; its
 * load phase decides which LoadTypes call brings in its resources, with phase 0 loaded by
 * LoadStartupTypes. Most tests read the sample game's files, while one writes its own text to a
 * temporary folder. Creation by name comes last, as it looks the type up in the filled tables.
 */
#include "morvanelib/graphics/graphics.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/meshtype.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/textlexer.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
// The sample game's folder is the working directory while the types read
// their files.
class GraphicsTypesTest : public NullGraphicsTest
{
protected:
    // The old directory is saved before the change and put back by the destructor. The working
    // directory belongs to the whole process, so leaving it changed would disturb the tests that
    // run after this one.
    GraphicsTypesTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        Make();
    }
    ~GraphicsTypesTest() override { std::filesystem::current_path(m_previous); }

    void ReadSample()
    {
        // The order matters, since a later definition of a name replaces an earlier one. A failed
        // assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core_later.gfx"));
    }

    CSpriteType* Sprite(const char* name) const
    {
        // Null means either that the name is unknown or that it belongs to a type of another kind.
        return dynamic_cast<CSpriteType*>(m_graphics->FindSpriteType(name));
    }

    void ReadText(const std::string& text)
    {
        std::ofstream(m_folder / "types.gfx") << text;
        ASSERT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
    }

    std::filesystem::path m_previous;
    CTempDirectory m_folder;
};

TEST_F(GraphicsTypesTest, TheSampleFilesFillTheTablesAndTheLaterDefinitionWins)
{
    ReadSample();
    CSpriteType* noShip = Sprite("GFX_no_ship_selected");
    ASSERT_NE(noShip, nullptr);
    EXPECT_EQ(noShip->GetLoadPhase(), 0);
    EXPECT_EQ(noShip->GetTextureFile(), "gfx\\interface\\no_ship_selected.tga");
    ASSERT_NE(Sprite("GFX_button_frame"), nullptr);
    EXPECT_EQ(Sprite("GFX_button_frame")->GetEffectFile(), "gfx\\FX\\default2d.fx");
    EXPECT_EQ(Sprite("GFX_button_frame")->GetLoadPhase(), 1);
    EXPECT_EQ(Sprite("GFX_ingame_marker")->GetLoadPhase(), 2);
    EXPECT_NE(dynamic_cast<CMeshType*>(m_graphics->FindObjectType("crate")), nullptr);
    EXPECT_NE(m_graphics->FindLightType("sun"), nullptr);
    // Sprite types and object types are looked up in separate tables, so the mesh is not found
    // here. The next check shows that names are compared with their case.
    EXPECT_EQ(m_graphics->FindSpriteType("crate"), nullptr);
    EXPECT_EQ(m_graphics->FindSpriteType("gfx_no_ship_selected"), nullptr);
}

TEST_F(GraphicsTypesTest, GroupsLoadOnlyTheirOwnTypesAndOnlyOnce)
{
    ReadSample();
    m_graphics->LoadStartupTypes();
    EXPECT_TRUE(Sprite("GFX_no_ship_selected")->IsLoaded());
    EXPECT_TRUE(m_graphics->FindObjectType("crate")->IsLoaded());
    EXPECT_FALSE(Sprite("GFX_button_frame")->IsLoaded());
    EXPECT_FALSE(Sprite("GFX_ingame_marker")->IsLoaded());
    EXPECT_EQ(m_graphics->GetMaterials().size(), 2u);
    // A sprite type holds its texture while one of its sprites is shown.
    EXPECT_EQ(Sprite("GFX_no_ship_selected")->GetTextureSlot(), -1);
    std::unique_ptr<C2dObject> noShip(Sprite("GFX_no_ship_selected")->CreateInstance(*m_graphics, {1024, 768}));
    noShip->Show();
    // The slot was -1 before the sprite was shown and can be used only from now on, so it has to
    // be read after Show().
    const int noShipSlot = Sprite("GFX_no_ship_selected")->GetTextureSlot();
    EXPECT_EQ(m_graphics->GetTextureHandler().GetTextureSize(noShipSlot), std::make_pair(64, 32));
    // Destroys the shown sprite before the counting below, so that its texture is not held while
    // the counts are compared.
    noShip.reset();

    m_graphics->LoadTypes(1);
    EXPECT_TRUE(Sprite("GFX_button_frame")->IsLoaded());
    EXPECT_FALSE(Sprite("GFX_ingame_marker")->IsLoaded());
    const int textures = m_graphics->GetTextureHandler().GetTextureCount();
    const int effects = m_graphics->GetEffectHandler().GetCount();
    // Loading a group twice must not load its resources again, so the counts of textures and
    // effects stay as they were after the first call.
    m_graphics->LoadTypes(1);
    EXPECT_EQ(m_graphics->GetTextureHandler().GetTextureCount(), textures);
    EXPECT_EQ(m_graphics->GetEffectHandler().GetCount(), effects);

    m_graphics->UnloadTypes(1);
    m_graphics->LoadTypes(2);
    EXPECT_FALSE(Sprite("GFX_button_frame")->IsLoaded());
    EXPECT_TRUE(Sprite("GFX_ingame_marker")->IsLoaded());
    // Unloading phase 1 leaves the startup types alone; they stay loaded next to whichever later
    // group is in use.
    EXPECT_TRUE(Sprite("GFX_no_ship_selected")->IsLoaded());
}

TEST_F(GraphicsTypesTest, TheFactoryKnowsItsKeywordsWhicheverBlockHoldsThem)
{
    ReadText("spriteTypes = {\n"
             "  meshType = { name = \"mesh_in_sprites\" }\n"
             "  billboardType = { name = \"board\" loadType = \"INGAME\" whatever = { 1 2 } }\n"
             "  unknownType = { name = \"skipped\" }\n"
             "}\n"
             "fonts = { font = { name = \"both\" } }\n"
             "bitmapfonts = { bitmapfont = { name = \"both\" } bitmapfont = { name = \"bitmap_only\" } }\n"
             "strangeBlock = { spriteType = { name = \"never\" } }\n");
    // The keyword decides the class and the enclosing block decides the table, so a mesh type
    // written among the sprites is found as a sprite type. Unknown keywords and keys are skipped
    // with their braces, as the blocks after them are still read. A block with an unknown name is
    // skipped whole, even when it holds a known keyword.
    EXPECT_NE(dynamic_cast<CMeshType*>(m_graphics->FindSpriteType("mesh_in_sprites")), nullptr);
    ASSERT_NE(m_graphics->FindSpriteType("board"), nullptr);
    EXPECT_EQ(m_graphics->FindSpriteType("board")->GetLoadPhase(), 2);
    EXPECT_EQ(m_graphics->FindSpriteType("skipped"), nullptr);
    EXPECT_EQ(m_graphics->FindSpriteType("never"), nullptr);
    EXPECT_NE(m_graphics->GetFont("both"), nullptr);
    EXPECT_NE(m_graphics->GetFont("both"), m_graphics->GetFont("bitmap_only"));
    EXPECT_NE(m_graphics->GetFont("bitmap_only"), nullptr);
}

TEST_F(GraphicsTypesTest, ObjectsAreMadeOfKnownTypesOnly)
{
    ReadSample();
    m_graphics->LoadStartupTypes();
    C3dObjectGroup scene;
    C3dObject* crate = m_graphics->CreateObjectOfType("crate", scene);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetGroup(), &scene);
    EXPECT_EQ(m_graphics->CreateObjectOfType("no such mesh", scene), nullptr);
    EXPECT_EQ(m_graphics->CreateScreenObject("no such sprite", nullptr, false, ""), nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "no such sprite"));

    C2dObject* sprite = m_graphics->CreateScreenObject("GFX_no_ship_selected", nullptr, true, "caption");
    ASSERT_NE(sprite, nullptr);
    // The third argument, true, places the sprite under the overlay root instead of the main root.
    EXPECT_EQ(sprite->GetBackLink(), &m_graphics->GetOverlayRoot());
    EXPECT_EQ(static_cast<C2dTextObject*>(sprite)->GetText(), "caption");
    // Only the sprite is counted: the failed attempts leave nothing behind, and the mesh object
    // belongs to its group and not to this list.
    EXPECT_EQ(m_graphics->GetCreatedObjects().GetSize(), 1);
}

TEST_F(GraphicsTypesTest, ATextObjectOfANewNameMakesItsTypeWithDefaultValues)
{
    const int values[6] = {1, 2, 3, 4, 5, 6};
    C2dObject* text = m_graphics->CreateTextObject("tooltip_text", "hello", "Arial12", "left", values, nullptr);
    ASSERT_NE(text, nullptr);
    auto* type = dynamic_cast<CTextSpriteType*>(m_graphics->FindSpriteType("tooltip_text"));
    ASSERT_NE(type, nullptr);
    // The six values passed in go to the object and not to the new type, which gets its own
    // defaults. That is why the type starts with 0, 1, 120, 200 while the object's last layout
    // value is 6.
    EXPECT_EQ(std::vector<int>(type->GetValues(), type->GetValues() + 4), (std::vector<int>{0, 1, 120, 200}));
    auto* object = static_cast<CTextSprite*>(text);
    EXPECT_EQ(object->GetText(), "hello");
    EXPECT_EQ(object->GetFont(), "Arial12");
    EXPECT_EQ(object->GetLayoutValues()[5], 6);
    EXPECT_EQ(text->GetBackLink(), &m_graphics->GetMainRoot());
    // The name is known by now, and using it again still makes a second object.
    m_graphics->CreateTextObject("tooltip_text", "again", "", "", values, nullptr);
    EXPECT_EQ(m_graphics->GetCreatedObjects().GetSize(), 2);
}

TEST_F(GraphicsTypesTest, ALightTypeMakesItsLightIntoTheScene)
{
    ReadSample();
    C3dObjectGroup scene;
    CLight* light = m_graphics->AddLight("sun", &scene);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetRecord().type, ELightType::kDirectional);
    EXPECT_FLOAT_EQ(light->GetRecord().diffuse.red, 0.9f);
    EXPECT_FLOAT_EQ(light->GetRecord().direction.z, 0.6f);
    ASSERT_EQ(scene.GetLights().size(), 1u);
    // An unknown light type gives null and is no error for the caller to catch.
    EXPECT_EQ(m_graphics->AddLight("moon", &scene), nullptr);
}
} // namespace
