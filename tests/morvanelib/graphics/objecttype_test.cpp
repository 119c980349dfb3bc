/*
 * Checks how type files fill the sprite, object and font registries and how the registered types
 * load and unload by phase. Most tests read a fixture file through Read, which returns the
 * reader's error records, and then look types up by name in the graphics object. CCountingType
 * stands apart from the registries: it is built directly, to test what a 3D type does when it
 * overrides only its loads.
 */
#include "morvanelib/graphics/objecttype.h"

#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/2dobjecttype.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kGfx = FixturePath("/gfx/");

// A 3D type that overrides nothing but its loads, which it counts.
class CCountingType : public C3dObjectType
{
public:
    // Only counts, so a test can tell a load that ran from one that was skipped.
    void Load(CGraphics&) override { ++loads; }
    void Unload(CGraphics&) override { ++unloads; }
    int loads = 0;
    int unloads = 0;
};

class ObjectTypeTest : public NullGraphicsTest
{
protected:
    ObjectTypeTest() { Make(); }

    // The reader's error records.
    std::string Read(const char* file)
    {
        // The reader is built here instead of calling ReadTypeFile, so that its error text is
        // still at hand after the read.
        CTokenReader reader(new CTextLexer((kGfx + file).c_str()), CString("UNNAMED_SESSION"));
        m_graphics->Read(reader);
        return reader.GetErrorText().GetCharPtr();
    }

    // Looks in the object registry alone, and the name must be registered there because the result
    // is used unchecked. Sprite types such as menu_frame are asked directly.
    bool IsLoaded(const char* name) const { return m_graphics->FindObjectType(name)->IsLoaded(); }
};

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character after each hit, so overlapping occurrences would count
    // separately: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ObjectTypeTest, TheGroupChoosesTheRegistryAndTheLastOfANameWins)
{
    const std::string errors = Read("registries.gfx");
    // Exactly one complaint is allowed, so the other keywords in the file must all be accepted.
    EXPECT_EQ(Count(errors, "Unexpected"), 1) << errors;
    EXPECT_NE(errors.find("unknownType"), std::string::npos) << errors;

    // It is a sprite type by class, yet it is found only among the object types: the group it
    // stands in decides, not its own kind.
    CObjectType* inObjects = m_graphics->FindObjectType("GFX_in_objects");
    EXPECT_NE(dynamic_cast<CSpriteType*>(inObjects), nullptr);
    EXPECT_EQ(m_graphics->FindSpriteType("GFX_in_objects"), nullptr);

    auto* twice = dynamic_cast<CSpriteType*>(m_graphics->FindSpriteType("GFX_twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetTextureFile(), "second.tga");
    EXPECT_EQ(m_graphics->GetSpriteTypeCount(), 4);

    // Names that differ only in case are two separate types.
    EXPECT_NE(m_graphics->FindSpriteType("GFX_Case"), m_graphics->FindSpriteType("GFX_case"));
    EXPECT_NE(dynamic_cast<C2dObjectType*>(m_graphics->FindSpriteType("GFX_case")), nullptr);
    EXPECT_NE(m_graphics->FindObjectType("first_arrow"), nullptr);
    EXPECT_NE(dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType("second_billboard")), nullptr);
    EXPECT_EQ(m_graphics->FindObjectType("skipped"), nullptr);

    CObjectType* font = m_graphics->GetFont("shared_font");
    ASSERT_NE(font, nullptr);
    // Not being a 2D object type tells this font from a bitmap font, so the cast shows which of
    // the two sharing the name was returned.
    EXPECT_EQ(dynamic_cast<C2dObjectType*>(font), nullptr);
    EXPECT_NE(font, m_graphics->GetFont("bitmap_only"));
    EXPECT_NE(m_graphics->GetFont("bitmap_only"), nullptr);
    EXPECT_EQ(m_graphics->GetFont("missing"), nullptr);
}

TEST_F(ObjectTypeTest, AFontIsFoundBeforeABitmapFontOfItsNameWhicheverCameFirst)
{
    Read("bitmapfont.gfx");
    CObjectType* bitmapFont = m_graphics->GetFont("shared_font");
    ASSERT_NE(bitmapFont, nullptr);
    Read("font.gfx");
    CObjectType* font = m_graphics->GetFont("shared_font");
    EXPECT_NE(font, bitmapFont);
    // Reading the bitmap font a second time gives the opposite order, with the font already
    // registered. The answer must stay the same font.
    Read("bitmapfont.gfx");
    EXPECT_EQ(m_graphics->GetFont("shared_font"), font);
}

TEST_F(ObjectTypeTest, ATypeKeywordWithoutABlockMakesNothing)
{
    const std::string errors = Read("malformed.gfx");
    // A keyword without its block costs one error and no type, and reading carries on: the types
    // before and after it are both there, and the count of 2 leaves room for no third.
    EXPECT_EQ(Count(errors, "Malformed"), 1) << errors;
    EXPECT_EQ(Count(errors, "Unexpected"), 0) << errors;
    EXPECT_NE(m_graphics->FindObjectType("before"), nullptr);
    EXPECT_NE(m_graphics->FindObjectType("after"), nullptr);
    EXPECT_EQ(m_graphics->GetObjectTypeCount(), 2);
}

TEST_F(ObjectTypeTest, AnEmptyGroupAddsNothing)
{
    EXPECT_EQ(Read("empty.gfx"), "");
    EXPECT_EQ(m_graphics->GetSpriteTypeCount(), 0);
    EXPECT_EQ(m_graphics->GetObjectTypeCount(), 0);
}

TEST_F(ObjectTypeTest, PhasesLoadAtStartUpAndSwitchWithTheFrontEndAndTheGame)
{
    EXPECT_EQ(Read("phases.gfx"), "");
    EXPECT_EQ(m_graphics->FindObjectType("lower_case")->GetLoadPhase(), kLoadPhaseStartup);
    EXPECT_EQ(m_graphics->FindObjectType("in_game")->GetLoadPhase(), kLoadPhaseInGame);
    CObjectType* menu = m_graphics->FindSpriteType("menu_frame");
    EXPECT_EQ(menu->GetLoadPhase(), kLoadPhaseFrontEnd);
    EXPECT_TRUE(menu->IsNoRefCount());

    // The start-up load takes only the start-up phase; front-end and in-game types wait for their
    // own LoadTypes call.
    m_graphics->LoadStartupTypes();
    EXPECT_TRUE(IsLoaded("lower_case"));
    EXPECT_FALSE(IsLoaded("front_end"));
    EXPECT_FALSE(IsLoaded("in_game"));

    // Nothing of the in-game phase is loaded yet, so this unload has nothing to do. The unload and
    // load pairs below follow the same order, the old phase leaving before the new one comes.
    m_graphics->UnloadTypes(kLoadPhaseInGame);
    m_graphics->LoadTypes(kLoadPhaseFrontEnd);
    EXPECT_TRUE(IsLoaded("front_end"));
    EXPECT_TRUE(menu->IsLoaded());
    EXPECT_FALSE(IsLoaded("in_game"));

    m_graphics->UnloadTypes(kLoadPhaseFrontEnd);
    m_graphics->LoadTypes(kLoadPhaseInGame);
    EXPECT_FALSE(IsLoaded("front_end"));
    EXPECT_FALSE(menu->IsLoaded());
    EXPECT_TRUE(IsLoaded("in_game"));
    // Switching between the front end and the game must leave start-up types loaded.
    EXPECT_TRUE(IsLoaded("lower_case"));

    m_graphics->UnloadTypes(kLoadPhaseInGame);
    m_graphics->LoadTypes(kLoadPhaseFrontEnd);
    EXPECT_FALSE(IsLoaded("in_game"));
    EXPECT_TRUE(IsLoaded("lower_case"));
}

TEST_F(ObjectTypeTest, APhaseZeroTypeLoadsForAnyPhaseOnce)
{
    CCountingType type;
    // The return value says whether a load really happened. The type has no phase of its own, so
    // the in-game phase is accepted, and the second call returns false because it is already
    // loaded.
    EXPECT_TRUE(type.LoadForPhase(*m_graphics, kLoadPhaseInGame));
    EXPECT_FALSE(type.LoadForPhase(*m_graphics, kLoadPhaseInGame));
    EXPECT_EQ(type.loads, 1);
    // The phase differs from the one it was loaded for, and it is still unloaded, again only once.
    EXPECT_TRUE(type.UnloadForPhase(*m_graphics, kLoadPhaseFrontEnd));
    EXPECT_FALSE(type.UnloadForPhase(*m_graphics, kLoadPhaseFrontEnd));
    EXPECT_EQ(type.unloads, 1);
}

TEST_F(ObjectTypeTest, ABareThreeDimensionalTypeMissesAndIsAlwaysInView)
{
    CCountingType type;
    EXPECT_EQ(type.Intersect(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), nullptr, false), -1.0f);
    EXPECT_EQ(type.GetHeightAt(1.0f, 2.0f), -1.0f);
    // A null camera is enough, as a type without its own check answers true for any view.
    EXPECT_TRUE(type.IsInView(nullptr, glm::mat4(1.0f)));
    EXPECT_EQ(type.ComputeBoundingBox(), 0);
    EXPECT_EQ(type.GetBoxMax(), glm::vec4(0.0f));

    // CreateInstance hands over a plain pointer, which is owned here. Declared after the type, the
    // instance is destroyed before the type it points to.
    std::unique_ptr<C3dObject> instance(type.CreateInstance(*m_graphics));
    auto* visible = dynamic_cast<C3dVisibleObject*>(instance.get());
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetVisualType(), &type);
    EXPECT_EQ(visible->GetObjectType(), &type);

    type.Release();
    EXPECT_EQ(type.GetReferenceCount(), 0);
    type.AddRef();
    type.AddRef();
    type.Release();
    // From 0, two AddRef calls and one Release leave 1.
    EXPECT_EQ(type.GetReferenceCount(), 1);
}

TEST_F(ObjectTypeTest, AnUnknownTypeNameIsLoggedAndMakesNoObject)
{
    Read("registries.gfx");
    C3dObjectGroup group;
    // An unknown name gives null and a log line that contains the name, so a wrong name can be
    // traced.
    EXPECT_EQ(m_graphics->CreateObjectOfType("no_such_type", group), nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "no_such_type"));
    C3dObject* arrow = m_graphics->CreateObjectOfType("first_arrow", group);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetGroup(), &group);
    EXPECT_EQ(m_graphics->CreateScreenObject("GFX_case", nullptr, false, "")->GetText(), "");
}
} // namespace
