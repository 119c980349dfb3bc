/*
 * Draws the 3D scene and the 2D object trees through one device whose states carry over from pass
 * to pass. The 3D pass walks the scene's draw list, draws objects without parts at once, queues
 * the others, and then draws the queues. The 2D passes walk a tree to place its objects and fill
 * the drawn list, then draw that list and empty it. A view-projection matrix and an effect travel
 * together through the 3D helpers; when both are null, drawing follows the device's own states.
 * Each pass sets up many states for itself but relies on depth settings left by the one before.
 */
#include "morvanelib/graphics/graphics.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/meshmaterial.h"
#include "morvanelib/platform/timer.h"

namespace
{
constexpr CColorValue kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// With the 2D projection's planes at 0 and 1 in a right-handed view, z -1 maps to depth 1, the far
// end of the range and still inside it.
constexpr float k2dDepth = -1.0f;

void SetStageArguments(CGraphicsDevice& device, int stage, std::uint32_t colorFirst, std::uint32_t colorSecond,
                       std::uint32_t alphaFirst, std::uint32_t alphaSecond)
{
    device.SetTextureStageState(stage, kStageColorArg1, colorFirst);
    device.SetTextureStageState(stage, kStageColorArg2, colorSecond);
    device.SetTextureStageState(stage, kStageAlphaArg1, alphaFirst);
    device.SetTextureStageState(stage, kStageAlphaArg2, alphaSecond);
}

// Texture x current in colour and alpha.
void SetModulatedStage(CGraphicsDevice& device, int stage)
{
    device.SetTextureStageState(stage, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(stage, kStageAlphaOp, kStageOpModulate);
    SetStageArguments(device, stage, kStageArgTexture, kStageArgCurrent, kStageArgTexture, kStageArgCurrent);
}

// The pointer is taken by reference and cleared, so the caller's record of the open effect stays
// right. A null effect is ignored, which lets callers end without checking. The pass has to close
// before the effect does.
void EndEffect(CShaderEffect*& effect)
{
    if (!effect)
        return;
    effect->EndPass();
    effect->End();
    effect = nullptr;
}
} // namespace

void CGraphics::Begin2dPass()
{
    CGraphicsDevice& device = *m_device;
    const CCameraView& main = *m_mainCamera;
    device.SetViewport(main.viewport);
    device.SetTransform(kTransformView, *main.camera.GetViewMatrix());
    device.SetTransform(kTransformProjection, *main.camera.GetProjectionMatrix());
    device.SetTexture(0, nullptr);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateLighting, 0);
    // Without depth test or depth writes, the order of drawing alone decides what covers what.
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateZWriteEnable, 0);
    device.SetTextureStageState(0, kStageMinFilter, kFilterPoint);
    device.SetTextureStageState(0, kStageMagFilter, kFilterPoint);
    const auto width = static_cast<float>(m_screenSize.first);
    const auto height = static_cast<float>(m_screenSize.second);
    device.SetTransform(kTransformView, glm::mat4(1.0f));
    // The origin is the screen's centre and y points up: on an 800 x 600 screen x runs from -400
    // to 400 and y from -300 to 300.
    device.SetTransform(kTransformProjection, glm::orthoRH_ZO(-width / 2.0f, width / 2.0f, -height / 2.0f,
                                                              height / 2.0f, 0.0f, 1.0f));
}

// Parents before children, earlier siblings before later ones; the
// under-cursor list ends with the topmost object.
void CGraphics::Walk2dTree(const glm::mat4& parentWorld, C2dObject* first, bool findCursor)
{
    // Objects test the cursor in pixels from the screen's centre, y down.
    const float halfWidth = static_cast<float>(m_screenSize.first) * 0.5f;
    const float halfHeight = static_cast<float>(m_screenSize.second) * 0.5f;
    for (C2dObject* object = first; object; object = object->GetNextSibling())
    {
        glm::mat4 world = parentWorld;
        // Only the position comes from the local matrix, applied to the parent's position; the
        // axes are the parent's, which stay the identity from the root down. With a local shift of
        // (10, 5) and a parent at (100, 50), the object lands at (110, 55). The depth is then
        // forced back to the 2D plane.
        world[3] = object->GetLocalMatrix() * parentWorld[3];
        world[3][2] = k2dDepth;
        // Set before the shown test, so hidden objects also keep an up-to-date world matrix.
        object->SetWorldMatrix(world);
        if (object->IsShown())
        {
            ++GetRendered2dObjectCount();
            object->PrepareDraw();
            m_drawnList.AddTail(object);
            // Being shown is tested again after PrepareDraw, so an object hidden by that call is
            // not listed under the cursor, though it is already in the drawn list. On an 800 x 600
            // screen a cursor at (500, 100) is tested as (100, -200).
            if (findCursor && object->IsShown() &&
                (object->HitTest(m_hitX - halfWidth, m_hitY - halfHeight) != 0.0f || object->CatchesCursor()))
                m_underCursorList.AddTail(object);
        }
        // This stands outside the shown test: children of a hidden object are still walked, and
        // each one's own state decides whether it is drawn.
        if (object->GetFirstChild())
            Walk2dTree(world, object->GetFirstChild(), findCursor);
    }
}

// Consecutive objects of one effect and technique share one begin. The
// list is emptied after, so removing an object never has to look in it.
void CGraphics::DrawDrawnList()
{
    CShaderEffect* active = nullptr;
    CString technique;
    for (CList<C2dObject*>::CNode* node = m_drawnList.GetHead(); node; node = node->next)
    {
        C2dObject& object = *node->value;
        CShaderEffect* effect = object.GetEffect();
        if (effect)
        {
            const CString objectTechnique = object.GetTechnique();
            // Both have to match to go on in the open pass, because the technique is chosen before
            // Begin. Two neighbours with one effect but different techniques therefore get two
            // begins.
            if (active != effect || !(objectTechnique == technique))
            {
                EndEffect(active);
                effect->SetTechnique(objectTechnique);
                effect->Begin(0);
                effect->BeginPass(0);
                active = effect;
                technique = objectTechnique;
            }
        }
        else if (active)
        {
            EndEffect(active);
            technique = CString();
        }
        // The device's world transform is set only when no effect is open. The object receives its
        // matrix as an argument in either case.
        if (!active)
            m_device->SetTransform(kTransformWorld, object.GetWorldMatrix());
        object.Draw(*this, *m_device, object.GetWorldMatrix(), object.GetAnimationTime(), object.GetFrame(), 0);
    }
    EndEffect(active);
    m_drawnList.RemoveAll();
}

// Pass false for beginScene when a scene is already open; the caller then ends it.
void CGraphics::DrawAll(bool beginScene)
{
    if (beginScene)
        BeginScene(false);
    Begin2dPass();
    // The list is rebuilt on each call, so results of the previous walk do not pile up.
    // DrawOverlay neither clears nor fills it.
    m_underCursorList.RemoveAll();
    Walk2dTree(glm::mat4(1.0f), m_mainRoot.GetFirstChild(), true);
    DrawDrawnList();
    for (CList<CStripRecord*>::CNode* node = m_strips.GetHead(); node; node = node->next)
    {
        const CStripRecord& strip = *node->value;
        // In a strip each vertex after the second completes a triangle, so 4 vertices make 2
        // primitives. Records without a buffer are passed over.
        if (strip.vertexBuffer)
            m_device->DrawPrimitive(EPrimitiveType::kTriangleStrip, *strip.vertexBuffer, strip.layout, 0,
                                    strip.vertexCount - 2);
    }
    // RenderFrame does not switch depth testing or depth writes on at its start, so a 3D pass that
    // follows needs them restored here.
    m_device->SetRenderState(kStateZEnable, 1);
    m_device->SetRenderState(kStateZWriteEnable, 1);
    if (beginScene)
        EndScene();
}

void CGraphics::DrawOverlay(bool beginScene)
{
    if (beginScene)
        BeginScene(false);
    Begin2dPass();
    // The overlay goes through the same drawn list as DrawAll, which works because DrawDrawnList
    // leaves it empty after each pass.
    Walk2dTree(glm::mat4(1.0f), m_overlayRoot.GetFirstChild(), false);
    DrawDrawnList();
    m_device->SetRenderState(kStateZEnable, 1);
    if (beginScene)
        EndScene();
}

// A root without a group, or with an empty draw list, draws nothing, yet the scene is still begun
// and ended as asked and the frame is counted.
void CGraphics::RenderFrame(CCameraView& view, C3dObject& root, bool beginScene)
{
    if (beginScene)
        BeginScene(false);
    C3dObjectGroup* scene = root.GetGroup();
    if (scene && !scene->GetDrawList().empty())
    {
        CGraphicsDevice& device = *m_device;
        // Only the address is kept, and it stays set after the call, so the view must live as long
        // as anything reads it.
        m_currentCameraView = &view;
        // The 2D passes leave stage 0 on point filtering, so the filters have to be set again for
        // the scene.
        device.SetTextureStageState(0, kStageMinFilter, kFilterAnisotropic);
        device.SetTextureStageState(0, kStageMagFilter, kFilterLinear);
        device.SetViewport(view.viewport);
        device.SetTransform(kTransformView, *view.camera.GetViewMatrix());
        device.SetTransform(kTransformProjection, *view.camera.GetProjectionMatrix());
        device.SetTexture(0, nullptr);
        SetModulatedStage(device, 0);
        device.SetTextureStageState(1, kStageColorOp, kStageOpDisable);
        device.SetRenderState(kStateAlphaBlendEnable, 1);
        device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
        device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
        device.SetTransform(kTransformWorld, glm::mat4(1.0f));
        // Lighting and specular follow the number of lights applied: with none, both are switched
        // off and objects are drawn unlit.
        const bool lit = scene->ApplyLights(device) > 0;
        device.SetRenderState(kStateLighting, lit ? 1 : 0);
        device.SetRenderState(kStateSpecularEnable, lit ? 1 : 0);
        device.SetRenderState(kStateAlphaBlendEnable, 1);
        // Effects take their matrices as named parameters, not from the device's transforms, so
        // each gets this view's before anything is drawn.
        m_effectHandler.ForEachEffect([&view](CShaderEffect& effect) {
            effect.SetMatrix("ViewMatrix", *view.camera.GetViewMatrix());
            effect.SetMatrix("ProjectionMatrix", *view.camera.GetProjectionMatrix());
        });
        WalkScene(*scene, nullptr, nullptr);
        DrawSceneQueues(nullptr, nullptr);
        // The actors the walk asked to draw.
        if (CActorManager* actors = GetActorManager())
            actors->Render();
    }
    if (beginScene)
        EndScene();
    // Each call counts as one frame, so rendering two views per screen update doubles the reported
    // rate.
    UpdateFrameRate();
}

// Draws the scene through one effect from the given matrices instead of the main view's. The
// effect is neither begun nor ended here; that is left to the caller.
void CGraphics::DrawSceneWithEffect(C3dObjectGroup& scene, const glm::mat4& view, const glm::mat4& projection,
                                    CShaderEffect& effect)
{
    effect.SetMatrix("ProjectionMatrix", projection);
    // Matrices act on column vectors, so the right-hand one applies first: world, then view, then
    // projection.
    const glm::mat4 viewProjection = projection * view;
    WalkScene(scene, &viewProjection, &effect);
    DrawSceneQueues(&viewProjection, &effect);
}

// Objects without parts draw now; parts wait in the queues. With an effect
// every draw goes through it with its world x view x projection matrix.
void CGraphics::WalkScene(C3dObjectGroup& scene, const glm::mat4* viewProjection, CShaderEffect* effect)
{
    // The queues keep their pointers after drawing, so they must be emptied before each walk or
    // objects of the previous scene would be drawn again.
    m_textureQueue.clear();
    m_blendedQueue.clear();
    m_depthFreeQueue.clear();
    CGraphicsDevice& device = *m_device;
    for (C3dObject* object : scene.GetDrawList())
    {
        if (!object->IsVisible())
            continue;
        // Walks with an effect are left out, so an object drawn both ways in a frame counts once.
        if (!effect)
            ++GetRenderedObjectCount();
        if (object->GetMeshPartCount() == 0)
        {
            if (effect)
            {
                effect->SetMatrix("WorldViewProjectionMatrix", *viewProjection * object->GetWorldMatrix());
                // The matrix changes from object to object, so it is committed before each draw to
                // reach the shader.
                effect->CommitChanges();
                object->Draw(*this, device, object->GetWorldMatrix(), object->GetAnimationTime(), object->GetFrame(), 0);
                continue;
            }
            device.SetTransform(kTransformWorld, object->GetWorldMatrix());
            const CDeviceStates& states = device.GetStates();
            // The record behind the reference changes with each SetRenderState, so the old values
            // are copied out before the draw and put back after it.
            const std::uint32_t depth = states.render[kStateZEnable];
            const std::uint32_t blend = states.render[kStateAlphaBlendEnable];
            if (object->DrawsWithoutDepth())
                device.SetRenderState(kStateZEnable, 0);
            device.SetRenderState(kStateAlphaBlendEnable, 1);
            // Only this path updates the object; the effect path above draws it as it stands.
            object->Update();
            object->Draw(*this, device, object->GetWorldMatrix(), object->GetAnimationTime(), object->GetFrame(), 0);
            device.SetRenderState(kStateZEnable, depth);
            device.SetRenderState(kStateAlphaBlendEnable, blend);
            continue;
        }
        // Blending is tested first, so an object that is both blended and depth-free goes to the
        // blended queue and is drawn there without depth being switched off.
        if (object->DrawsBlended())
        {
            m_blendedQueue.push_back(object);
        }
        else if (object->DrawsWithoutDepth())
        {
            m_depthFreeQueue.push_back(object);
        }
        else
        {
            const CMeshPart* parts = object->GetMeshParts();
            // Parts are grouped by texture across objects: an object whose three parts use two
            // textures appears under two keys. The entries point into the object's own part array,
            // which must not change before the queues are drawn.
            for (int index = 0; index < object->GetMeshPartCount(); ++index)
                m_textureQueue[parts[index].textureKey].emplace_back(object, &parts[index]);
        }
    }
}

void CGraphics::DrawPart(C3dObject& object, const CMeshPart& part, const glm::mat4* viewProjection, CShaderEffect* effect)
{
    const int material = part.materialIndex;
    // A part whose index names no loaded material, such as -1 or one equal to the list's size, is
    // skipped without an error.
    if (material < 0 || material >= static_cast<int>(m_materials.size()))
        return;
    if (effect)
    {
        effect->SetMatrix("WorldViewProjectionMatrix", *viewProjection * object.GetWorldMatrix());
        effect->CommitChanges();
        // The effect decides the look, so only the geometry is drawn; the material's own Draw and
        // Finish are left out.
        m_materials[material]->DrawGeometry(*m_device);
        return;
    }
    m_device->SetTransform(kTransformWorld, object.GetWorldMatrix());
    m_materials[material]->Draw(*m_device, m_textureHandler, object.GetWorldMatrix(), object);
    m_materials[material]->Finish(kWhite, 1.0f);
}

// Draws all parts of one object together in array order, unlike the texture queue, which may
// spread them among other objects.
void CGraphics::DrawQueuedParts(C3dObject& object, const glm::mat4* viewProjection, CShaderEffect* effect)
{
    const CMeshPart* parts = object.GetMeshParts();
    for (int index = 0; index < object.GetMeshPartCount(); ++index)
        DrawPart(object, parts[index], viewProjection, effect);
}

// Each texture is bound once; blended objects follow, then those drawn
// without depth.
void CGraphics::DrawSceneQueues(const glm::mat4* viewProjection, CShaderEffect* effect)
{
    CGraphicsDevice& device = *m_device;
    for (const auto& [key, entries] : m_textureQueue)
    {
        device.SetTexture(0, m_textureHandler.GetTexture(key));
        for (const auto& [object, part] : entries)
            DrawPart(*object, *part, viewProjection, effect);
    }
    // Lighting and specular stay off for both queues that follow. With an effect these states are
    // left as the caller set them.
    if (!effect)
    {
        device.SetRenderState(kStateLighting, 0);
        device.SetRenderState(kStateSpecularEnable, 0);
        device.SetRenderState(kStateAlphaBlendEnable, 1);
    }
    // Objects are drawn in the order of the scene's draw list; nothing here sorts them by
    // distance, so that order decides how overlapping ones blend.
    for (C3dObject* object : m_blendedQueue)
        DrawQueuedParts(*object, viewProjection, effect);
    if (!effect)
    {
        // Depth-free parts are drawn opaque and untested, so they cover whatever was queued before
        // them.
        device.SetRenderState(kStateAlphaBlendEnable, 0);
        device.SetRenderState(kStateZEnable, 0);
    }
    for (C3dObject* object : m_depthFreeQueue)
        DrawQueuedParts(*object, viewProjection, effect);
    // The depth test is switched back on for what is drawn next; lighting and blending stay off.
    if (!effect)
        device.SetRenderState(kStateZEnable, 1);
    device.SetTexture(0, nullptr);
}

void CGraphics::UpdateFrameRate()
{
    ++m_frameRateFrames;
    const double now = m_clock->GetTime() * 1000.0;
    const double elapsed = now - m_frameRateTime;
    // The rate is refreshed only once more than 1000 has passed on the scaled clock, and the old
    // value stands until then. 90 frames over 1500 give 90 * 1000 / 1500 = 60. Count and start
    // time restart together, so each span is measured by itself.
    if (elapsed <= 1000.0)
        return;
    m_framesPerSecond = static_cast<float>(m_frameRateFrames * 1000.0 / elapsed);
    m_frameRateFrames = 0;
    m_frameRateTime = now;
}

// Sets the stages so that the colour, held in the texture factor, enters the result. Pair it with
// RestorePassStates, or later draws keep being tinted.
void CGraphics::SetPassStates(std::uint32_t color, bool add, bool textureColor, bool textureOnly)
{
    CGraphicsDevice& device = *m_device;
    device.SetRenderState(kStateTextureFactor, color);
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetTextureStageState(1, kStageColorOp, kStageOpModulate);
    // Stage 1 works on colour only, so the alpha made in stage 0 passes through unchanged;
    // disabling stage 2 ends the chain.
    device.SetTextureStageState(1, kStageAlphaOp, kStageOpDisable);
    device.SetTextureStageState(2, kStageColorOp, kStageOpDisable);
    // The colour is the texture's alone and the factor scales only its alpha. The call returns
    // here, so add and textureColor have no effect in this case.
    if (textureOnly)
    {
        device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg1);
        device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
        device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
        device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
        device.SetTextureStageState(0, kStageAlphaArg2, kStageArgTextureFactor);
        return;
    }
    if (textureColor)
    {
        // Stage 0 combines texture and current colour, and the factor comes in at stage 1. In the
        // other branch the factor takes the texture's place in stage 0.
        SetStageArguments(device, 0, kStageArgTexture, kStageArgCurrent, kStageArgTexture, kStageArgTextureFactor);
        device.SetTextureStageState(1, kStageColorArg1, kStageArgCurrent);
        device.SetTextureStageState(1, kStageColorArg2, kStageArgTextureFactor);
    }
    else
    {
        SetStageArguments(device, 0, kStageArgCurrent, kStageArgTextureFactor, kStageArgCurrent,
                          kStageArgTextureFactor);
    }
    // With add false, the stage that takes in the factor adds it; with add true, it multiplies. A
    // current value of 0.5 and a factor of 0.25 give 0.75 or 0.125. The adding case leaves the
    // alpha operation of stage 0 as it was.
    if (!add)
    {
        device.SetTextureStageState(textureColor ? 1 : 0, kStageColorOp, kStageOpAdd);
        return;
    }
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
}

// Returns the stages to what RenderFrame sets up: stage 0 multiplies texture and current, and
// stage 1 is off. The white factor leaves any product with it unchanged. Alpha blending is not
// touched, so it stays on after SetPassStates.
void CGraphics::RestorePassStates()
{
    CGraphicsDevice& device = *m_device;
    device.SetRenderState(kStateTextureFactor, 0xFFFFFFFF);
    SetModulatedStage(device, 0);
    device.SetTextureStageState(1, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(1, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(1, kStageColorOp, kStageOpDisable);
}
