/*
 * Tests a button that is a mesh in the 3D scene but keeps a screen point for its tooltip. The
 * fixture builds one from settings and adds it to the manager; tests then set a state or move the
 * clock and call RefreshVisual, which brings the shown state and the tooltip up to date. Others
 * build buttons of their own to check what goes away with them: the use of a texture, and the
 * caption's place in the scene. The last test takes the whole way from written binary types
 * through the manager to a button inside a window.
 */
#include "morvanelib/gui/3dbutton.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/gui/3dbuttoncaption.h"
#include "morvanelib/gui/3dbuttontype.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/gui/buttonfixture.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace
{

// A crate button at screen point (100, 50) in the manager's scene, its
// tooltip in the fallback text box.
class C3dButtonTest : public ButtonFixture
{
protected:
    // The type's name stays out of the settings: the mesh is chosen by meshType. The two tooltip
    // texts differ so that a test can tell which delay has passed.
    C3dButtonTest()
    {
        C3dButtonSettings settings;
        settings.meshType = CString("crate");
        settings.position = {100, 50};
        settings.tooltip = CString("noSuchTextBox");
        settings.tooltipText = CString("FIRST");
        settings.delayedTooltipText = CString("LATER");
        settings.parent = &m_gui->GetRootGroup();
        settings.position3d = {1.0f, 2.0f, 3.0f};
        m_button = new C3dButton(&m_type, m_graphics.get(), m_gui.get(), settings);
        m_gui->AddObject(m_button);
    }

    // One frame of the button hovered, at second 10 + seconds of the clock.
    void RestUntil(double seconds)
    {
        m_clock->m_seconds = 10.0 + seconds;
        // The state has to be set before the refresh, which is what acts on it at the clock's new
        // time.
        m_button->SetState(CButton::kStateOver);
        m_button->RefreshVisual(nullptr);
    }
    CTextBox* Box() const { return m_button->GetTooltipBox(); }
    glm::vec3 MeshPlace() const { return MeshPlace(*m_button); }
    // The fourth column of the local matrix holds the translation. The mesh pointer is used
    // unchecked, so this is for buttons that have a mesh.
    static glm::vec3 MeshPlace(const C3dButton& button) { return glm::vec3(button.GetMesh()->GetLocalMatrix()[3]); }

    C3dButtonType m_type{nullptr, nullptr};
    C3dButton* m_button = nullptr;
};

TEST_F(C3dButtonTest, TheMeshMovesInTheSceneWhileTheScreenPositionStays)
{
    // MeshPlace goes through this pointer, so the test must stop here if it is null.
    ASSERT_NE(m_button->GetMesh(), nullptr);
    EXPECT_EQ(MeshPlace(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The two numbers also become the mesh's place, with z set to 0: it leaves (1, 2, 3) for (100,
    // 50, 0).
    m_button->SetPosition(100, 50);
    EXPECT_EQ(MeshPlace(), glm::vec3(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(m_button->GetPosition3d(), glm::vec3(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(m_button->GetPosition(), (CPoint<int>{100, 50}));
    m_button->SetPosition3d(-4.0f, 5.5f, 6.0f);
    EXPECT_EQ(MeshPlace(), glm::vec3(-4.0f, 5.5f, 6.0f));
    // The button reports no size on the screen; both size getters give zero.
    EXPECT_EQ(m_button->GetSize(), (CPoint<int>{}));
    EXPECT_EQ(m_button->GetObjectSize(), (CPoint<short>{}));
}

TEST_F(C3dButtonTest, ShowAndHideTakeTheMeshAlong)
{
    // A new button starts hidden, even after it was added to the manager.
    EXPECT_FALSE(m_button->IsVisible());
    m_button->Show();
    EXPECT_TRUE(m_button->IsVisible());
    EXPECT_TRUE(m_button->GetMesh()->IsShown());
    m_button->Hide();
    EXPECT_FALSE(m_button->GetMesh()->IsShown());
}

// Between the two delays the first text pops up beside the screen point,
// after the second the delayed one; exactly at the second nothing changes.
// Leaving hides the box.
TEST_F(C3dButtonTest, TheTooltipFollowsTheRestOverTheButton)
{
    ASSERT_NE(Box(), nullptr);
    const struct
    {
        double seconds;
        bool poppedUp;
        const char* text;
    } steps[] = {{0.0, false, "FIRST"}, {0.25, false, "FIRST"}, {1.0, true, "FIRST"}, {2.0, true, "FIRST"},
                 {3.0, true, "LATER"}};
    // The steps share one button and run in rising time, each going on from the state the last one
    // left. The first delay ends between 0.25 and 1.0, the second at 2.0, where the first text
    // still stands.
    for (const auto& step : steps)
    {
        RestUntil(step.seconds);
        EXPECT_EQ(Box()->IsPoppedUp(), step.poppedUp) << step.seconds;
        EXPECT_EQ(Box()->GetText().GetString(), step.text) << step.seconds;
        // The box keeps 30 to the right of and 10 below the point (100, 50), also before it pops
        // up.
        EXPECT_EQ(Box()->GetPosition(), (CPoint<int>{130, 60})) << step.seconds;
    }
    m_button->SetState(CButton::kStateUp);
    m_button->RefreshVisual(nullptr);
    EXPECT_FALSE(Box()->IsPoppedUp());
}

TEST_F(C3dButtonTest, EachStateIsShownOnceAndOthersChangeNothing)
{
    EXPECT_EQ(m_button->GetShownState(), CButton::kStateUp);
    // Up is shown already, so Down comes first and each pass is a real change. Ending in Up sets
    // the picture that Held must leave in place.
    for (int state : {CButton::kStateDown, CButton::kStateDisabled, CButton::kStateOver, CButton::kStateUp})
    {
        m_button->SetState(state);
        m_button->RefreshVisual(nullptr);
        EXPECT_EQ(m_button->GetShownState(), state);
    }
    m_button->SetState(CButton::kStateHeld);
    m_button->RefreshVisual(nullptr);
    EXPECT_EQ(m_button->GetShownState(), CButton::kStateUp);
}

// A text wins over a texture; the texture's use goes with the button.
TEST_F(C3dButtonTest, ATextureFileIsDrawnOnTheMeshUnlessTheButtonHasAText)
{
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    const CString file("gfx\\interface\\round_button.tga");
    // A texture that isn't loaded has a negative index and counts as zero uses. The index is
    // looked up anew on each call, as the texture may have come or gone since the last one.
    const auto users = [&] {
        const int slot = textures.GetTextureIndex(file);
        return slot < 0 ? 0 : textures.GetReferenceCount(slot);
    };
    // The fixture's crate has no texture file, so its key is the one the mesh type brings along.
    const int typeTexture = m_button->GetMesh()->GetMeshParts()[0].textureKey;
    const struct
    {
        const char* text;
        bool textured;
    } cases[] = {{"", true}, {"CRATE", false}};
    for (const auto& test : cases)
    {
        // Counted anew for each case, so the test holds whether or not something else already uses
        // the file.
        const int before = users();
        C3dButtonSettings settings;
        settings.meshType = CString("crate");
        settings.parent = &m_gui->GetRootGroup();
        settings.buttonText = CString(test.text);
        settings.textureFile = file;
        // Held by the test and not added to the manager, so that reset() below destroys it and its
        // use of the texture can be seen to end.
        auto button = std::make_unique<C3dButton>(&m_type, m_graphics.get(), m_gui.get(), settings);
        const int drawn = button->GetMesh()->GetMeshParts()[0].textureKey;
        EXPECT_EQ(drawn, test.textured ? textures.GetTextureIndex(file) : typeTexture) << test.text;
        EXPECT_EQ(users(), before + (test.textured ? 1 : 0)) << test.text;
        button.reset();
        EXPECT_EQ(users(), before) << test.text;
    }
}

// A text in a font the graphics knows stands on the mesh, in the mesh's
// scene, goes where the mesh goes and draws its glyphs, centred; an unknown
// font draws nothing. The caption goes with the button.
TEST_F(C3dButtonTest, TheTextIsDrawnOnTheMeshInTheButtonsFont)
{
    // The fonts must be known before a button is built, since it looks for its font by name.
    ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
    m_graphics->LoadStartupTypes();
    C3dObjectGroup& scene = m_gui->GetRootGroup();
    C3dButtonSettings settings;
    settings.meshType = CString("crate");
    settings.parent = &scene;
    settings.buttonText = CString("CRATE");
    settings.fontName = CString("no such font");
    // The temporary button lives until the end of this statement, so its caption can still be
    // asked for.
    EXPECT_EQ(std::make_unique<C3dButton>(&m_type, m_graphics.get(), m_gui.get(), settings)->GetCaption(), nullptr);

    settings.fontName = CString("Main_14");
    auto button = std::make_unique<C3dButton>(&m_type, m_graphics.get(), m_gui.get(), settings);
    C3dButtonCaption* caption = button->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(&caption->GetFont(), button->GetFont());
    EXPECT_EQ(caption->GetCaption().GetString(), "CRATE");
    EXPECT_EQ(scene.GetMembers().count(caption), 1u);
    button->SetPosition3d(4.0f, 5.0f, 6.0f);
    EXPECT_EQ(glm::vec3(caption->GetLocalMatrix()[3]), MeshPlace(*button));
    // The caption is hidden and shown together with its button.
    EXPECT_FALSE(caption->IsShown());
    button->Show();
    EXPECT_TRUE(caption->IsShown());

    // Looks straight at the caption from 26 units away along z, well between the near plane at 1
    // and the far one at 1000.
    CCameraView* view = m_graphics->AddCamera({0, 0}, {640, 480}, glm::vec3(4.0f, 5.0f, -20.0f),
                                              glm::vec3(4.0f, 5.0f, 6.0f), glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f,
                                              640.0f / 480.0f, 1.0f, 1000.0f, 1);
    scene.Update();
    // The draw list is emptied and given the caption alone, which keeps the crate's triangles out
    // of the count: five letters make 10.
    scene.ClearDrawList();
    scene.AddToDrawList(caption);
    m_graphics->RenderFrame(*view, scene.GetRoot(), true);
    int triangles = 0;
    for (const CNullGraphicsDevice::CDraw& draw : Device().GetDraws())
        triangles += draw.primitives;
    EXPECT_EQ(triangles, 2 * 5) << "two triangles a letter";
    // The list was given the caption's pointer, so it is emptied before the button takes the
    // caption away.
    scene.ClearDrawList();
    m_graphics->RemoveCamera(view);
    button.reset();
    // The caption is gone by now; its pointer serves merely as a key to look up and is not
    // followed.
    EXPECT_EQ(scene.GetMembers().count(caption), 0u);
}

// "3dButtonType" begins with a digit, so only the binary form names it.
TEST_F(C3dButtonTest, TheManagerAndWindowsBuildThemFromTheirType)
{
    const std::string bytes = Written(true, [&](CTokenWriter& writer) {
        // Writes one button type at the current depth, used once beside the window type and once
        // inside it.
        const auto button = [&](const char* name) {
            writer.WriteKey(kKeyword3dButtonType);
            writer.BeginBlock();
            writer.WriteString(kKeywordName, CString(name));
            writer.WriteString(kKeywordButtonMesh, CString("crate"));
            writer.WritePoint(kKeywordPosition, 20, 30);
            writer.EndBlock();
        };
        writer.WriteKey(kKeywordGuitypes);
        writer.BeginBlock();
        button("free");
        writer.WriteKey(kKeywordWindowType);
        writer.BeginBlock();
        writer.WriteString(kKeywordName, CString("holder"));
        writer.WritePoint(kKeywordSize, 200, 100);
        button("inside");
        writer.EndBlock();
        writer.EndBlock();
    });
    CTokenReader reader(new CBinaryLexer(MakeBinarySource(bytes)), CString("UNNAMED_SESSION"));
    m_gui->Read(reader);
    m_gui->ForEachType();

    C3dButton* free = m_gui->Create3dButton(CString("free"), &m_gui->GetRootGroup());
    ASSERT_NE(free, nullptr);
    EXPECT_NE(free->GetMesh(), nullptr);
    EXPECT_EQ(free->GetPosition(), (CPoint<int>{20, 30}));
    // The type names no tooltip, so the button has no box.
    EXPECT_EQ(free->GetTooltipBox(), nullptr);
    // The name exists but belongs to a window type, which gives null and not a button.
    EXPECT_EQ(m_gui->Create3dButton(CString("holder"), &m_gui->GetRootGroup()), nullptr);

    CFixedWindow* window = m_gui->CreateWindow(CString("holder"));
    ASSERT_NE(window, nullptr);
    C3dButton* inside = window->Get3dButton(CString("inside"));
    ASSERT_NE(inside, nullptr);
    // Showing or hiding the window reaches the buttons inside it and, through them, their meshes.
    window->Show();
    EXPECT_TRUE(inside->IsVisible());
    window->Hide();
    EXPECT_FALSE(inside->GetMesh()->IsShown());
}

} // namespace
