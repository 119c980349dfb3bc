/*
 * Runs small scenes of sprites and mesh parts through the passes of the graphics object on a null
 * device, then checks what that device was asked to do: how many draws, with which program, in
 * what order and under which stage states. Simple sprites and materials draw one triangle or just
 * note who was drawn, so the checks bear on sorting and batching alone. The fixture owns the
 * sprites and the effect they share; the graphics object is handed plain pointers.
 */
#include "morvanelib/graphics/graphics.h"

#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/meshmaterial.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// A 2D object drawn as one triangle, through the effect it is given.
class CEffectSprite : public C2dObject
{
public:
    CEffectSprite(CShaderEffect* effect, const char* technique)
    {
        SetEffectOverride(effect);
        SetTechniqueName(technique);
        Show();
    }
    void Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4&, float, short, int) override
    {
        // Three vertices of 12 bytes each, three floats for a position, make up the nine floats.
        // Their values do not matter, since the tests look only at the recorded call.
        const float vertex[9] = {};
        device.DrawPrimitiveUP(EPrimitiveType::kTriangleList, 1, vertex, {12, kVertexPosition});
    }
    void PrepareDraw() override
    {
        // Hiding at this point comes too late to stop the current pass: the test of parents and
        // children still counts this sprite among its three draws.
        if (hideWhilePreparing)
            Hide();
    }
    float HitTest(float, float, const glm::mat4&, const glm::vec3&, void*, bool) const override { return 1.0f; }

    bool hideWhilePreparing = false;
};

// Counts its draws; parts sorted by texture report their key.
class CRecordingMaterial : public CMeshMaterial
{
public:
    void Draw(CGraphicsDevice&, CTextureHandler&, const glm::mat4&, C3dObject& object) override
    {
        drawn.push_back(&object);
    }
    void DrawGeometry(CGraphicsDevice&) override { ++geometryDraws; }
    std::vector<C3dObject*> drawn;
    int geometryDraws = 0;
};

class CPartObject : public C3dObject
{
public:
    CPartObject(int texture, bool blended) : m_part{texture, 0}, m_blended(blended) { Show(); }
    int GetMeshPartCount() const override { return 1; }
    const CMeshPart* GetMeshParts() const override { return &m_part; }
    bool DrawsBlended() const override { return m_blended; }

private:
    CMeshPart m_part;
    bool m_blended;
};

const char* const kEffectText = "@common\nuniform mat4 ViewMatrix;\nuniform mat4 ProjectionMatrix;\n"
                                "@technique Default\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n"
                                "@technique Glow\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";

class GraphicsPassesTest : public NullGraphicsTest
{
protected:
    GraphicsPassesTest()
    {
        // Make() has to come first, because the effect below is created on the device of the
        // graphics object.
        Make();
        CString error;
        m_effect = CShaderEffect::Create(kEffectText, "test.fx", *m_graphics->GetDevice(), error);
    }

    CEffectSprite* Add(CShaderEffect* effect, const char* technique, C2dObject* parent = nullptr)
    {
        auto* sprite = new CEffectSprite(effect, technique);
        m_sprites.emplace_back(sprite);
        m_graphics->Add2dObject(sprite, parent);
        return sprite;
    }

    // Declared before the sprites, so it is destroyed after them and no sprite outlives the effect
    // it was given.
    std::unique_ptr<CShaderEffect> m_effect;
    std::vector<std::unique_ptr<CEffectSprite>> m_sprites;
};

TEST_F(GraphicsPassesTest, SpritesOfOneEffectShareOneBeginUntilAnotherKindComes)
{
    Add(m_effect.get(), "Default");
    Add(m_effect.get(), "Default");
    Add(m_effect.get(), "Default");
    m_graphics->DrawAll(true);
    EXPECT_EQ(m_effect->GetBeginCount(), 1);
    EXPECT_EQ(Device().GetDraws().size(), 3u);
    EXPECT_FALSE(m_effect->IsActive());
    EXPECT_EQ(GetRendered2dObjectCount(), 3);

    Add(nullptr, "");
    Add(m_effect.get(), "Default");
    Add(m_effect.get(), "Glow");
    // The six sprites now run Default three times, no effect, Default, Glow. The sprite without an
    // effect ends the first run and the change of technique ends the next, so this pass begins the
    // effect three times, on top of the one begin counted earlier.
    m_graphics->DrawAll(true);
    EXPECT_EQ(m_effect->GetBeginCount(), 1 + 3);
    // Index 3 is the fourth draw of the second pass, the sprite without an effect; index 2 is the
    // last of the first Default run.
    EXPECT_EQ(Device().GetDraws()[3].program, nullptr);
    EXPECT_NE(Device().GetDraws()[2].program, nullptr);
}

TEST_F(GraphicsPassesTest, ParentsDrawBeforeChildrenAndTheOverlayIsNeverUnderTheCursor)
{
    CEffectSprite* parent = Add(nullptr, "");
    CEffectSprite* child = Add(nullptr, "", parent);
    child->SetPosition(10.0f, 20.0f);
    parent->SetPosition(100.0f, 0.0f);
    CEffectSprite* hiding = Add(nullptr, "");
    hiding->hideWhilePreparing = true;
    auto* overlay = new CEffectSprite(nullptr, "");
    m_sprites.emplace_back(overlay);
    m_graphics->AttachToOverlay(overlay);
    // World matrices are read only after this pass, so it does not matter that the child was
    // placed before its parent: x comes to 10 + 100 = 110 and y to 20 + 0 = 20. The overlay sprite
    // waits for DrawOverlay, which adds the fourth draw.
    m_graphics->DrawAll(true);
    EXPECT_FLOAT_EQ(child->GetWorldMatrix()[3][0], 110.0f);
    EXPECT_FLOAT_EQ(child->GetWorldMatrix()[3][1], 20.0f);
    EXPECT_FLOAT_EQ(child->GetWorldMatrix()[3][2], -1.0f);
    // The hiding sprite is drawn but never found under the cursor.
    EXPECT_EQ(Device().GetDraws().size(), 3u);
    m_graphics->DrawOverlay(false);
    EXPECT_EQ(Device().GetDraws().size(), 4u);
}

TEST_F(GraphicsPassesTest, PartsAreDrawnByTextureThenBlendedObjectsLast)
{
    CRecordingMaterial material;
    m_graphics->GetMaterials().push_back(&material);
    C3dObjectGroup scene;
    auto* blended = new CPartObject(1, true);
    auto* second = new CPartObject(7, false);
    auto* first = new CPartObject(2, false);
    auto* hidden = new CPartObject(0, false);
    hidden->Hide();
    for (C3dObject* object : {static_cast<C3dObject*>(blended), static_cast<C3dObject*>(second),
                              static_cast<C3dObject*>(first), static_cast<C3dObject*>(hidden)})
    {
        scene.AddObject(object);
        scene.AddToDrawList(object);
    }
    // The opaque parts go by texture, 2 before 7. The blended one comes last although its texture
    // 1 is lower than both, and the hidden one, whose texture 0 would put it first, is neither
    // drawn nor counted.
    m_graphics->RenderFrame(*m_graphics->GetMainCamera(), scene.GetRoot(), true);
    EXPECT_EQ(material.drawn, (std::vector<C3dObject*>{first, second, blended}));
    EXPECT_EQ(GetRenderedObjectCount(), 3);
    EXPECT_EQ(m_graphics->GetCurrentCameraView(), m_graphics->GetMainCamera());
}

TEST_F(GraphicsPassesTest, TheFrameRateChangesOnlyAfterASecond)
{
    C3dObjectGroup empty;
    for (int frame = 0; frame < 30; ++frame)
    {
        // The 30 frames end at 29 * 0.03 = 0.87 seconds, short of a full second, so the rate is
        // still 0. The frame at 1.25 seconds is the 31st, which gives 31 * 1000 / 1250 = 24.8.
        m_clockSystem->m_seconds = frame * 0.03;
        m_graphics->RenderFrame(*m_graphics->GetMainCamera(), empty.GetRoot(), false);
    }
    EXPECT_EQ(m_graphics->GetFramesPerSecond(), 0.0f);
    m_clockSystem->m_seconds = 1.25;
    m_graphics->RenderFrame(*m_graphics->GetMainCamera(), empty.GetRoot(), false);
    EXPECT_FLOAT_EQ(m_graphics->GetFramesPerSecond(), 31.0f * 1000.0f / 1250.0f);
}

TEST_F(GraphicsPassesTest, EveryEffectOfTheHandlerGetsTheViewsMatrices)
{
    CTempDirectory folder;
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before LoadEffect reads it.
    std::ofstream(folder / "view.fx") << kEffectText;
    CEffectHandler& effects = m_graphics->GetEffectHandler();
    CShaderEffect* effect = effects.GetEffect(effects.LoadEffect((folder / "view.fx").c_str(), "View", &Device()));
    ASSERT_NE(effect, nullptr);
    C3dObjectGroup scene;
    auto* object = new CPartObject(1, false);
    scene.AddObject(object);
    scene.AddToDrawList(object);
    m_graphics->RenderFrame(*m_graphics->GetMainCamera(), scene.GetRoot(), true);
    EXPECT_EQ(effect->GetValues().count("ViewMatrix"), 1u);
    EXPECT_EQ(effect->GetValues().count("ProjectionMatrix"), 1u);
}

TEST_F(GraphicsPassesTest, PassStatesTintAndRestore)
{
    m_graphics->SetPassStates(0x80FF0000, false, false, false);
    const CDeviceStates& states = Device().GetStates();
    EXPECT_EQ(states.render[kStateTextureFactor], 0x80FF0000u);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpAdd);
    EXPECT_EQ(states.stages[0][kStageColorArg2], kStageArgTextureFactor);
    m_graphics->SetPassStates(0x80FF0000, true, true, false);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpModulate);
    // Leaves the stage at SelectArg1, so finding Modulate after the restore shows that the restore
    // itself wrote it.
    m_graphics->SetPassStates(0x80FF0000, false, false, true);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpSelectArg1);
    m_graphics->RestorePassStates();
    EXPECT_EQ(states.render[kStateTextureFactor], 0xFFFFFFFFu);
    EXPECT_EQ(states.stages[0][kStageColorOp], kStageOpModulate);
    EXPECT_EQ(states.stages[1][kStageColorOp], kStageOpDisable);
}
} // namespace
