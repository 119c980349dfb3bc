/*
 * Ties one actor instance to the scene: placement and motions go into the instance, and its pose
 * comes back as bone matrices for drawing. Draw only notes the request; DrawActor does the
 * drawing, part by part. For an animated actor ApplySettings has to come before the palettes are
 * built, and the palettes before DrawActor, or it shows an older place or pose. A static type
 * skips the instance's placement and is drawn with its world matrix.
 */
#include "source/render/emfxactorobject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/render/emfxactortype.h"

namespace
{
constexpr float kHitBoxGrowth = 0.5f;
const CString kTextureNames[CActorMeshPart::kTextureSlots] = {"tex0", "tex1", "tex2"};

glm::vec4 ToVector(const CColor& color)
{
    return {color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha()};
}
} // namespace

CEMFXActorObject::CEMFXActorObject(CGraphics& graphics, CEMFXActorType& type,
                                   std::unique_ptr<CActorInstance> instance)
    : C3dVisibleObject(&type), m_graphics(graphics), m_type(type), m_instance(std::move(instance)),
      m_modelColors{CColor(1.0f, 0.0f, 0.0f, 1.0f), CColor(0.0f, 0.0f, 1.0f, 1.0f)}
{
    m_instance->SetUserData(this);
    // Identity matrices, one per node of each part, give DrawPart a full palette even before the
    // first BuildBonePalettes.
    for (const std::unique_ptr<CActorMeshPart>& part : type.GetMeshParts())
        m_palettes.emplace_back(part->nodes.size(), glm::mat4(1.0f));
    PlayMotion("idle");
    m_instance->UpdateTransformations(0.0f);
}

CEMFXActorObject::~CEMFXActorObject()
{
    // The body runs before the members are destroyed, so the instance is still there to have its
    // pointer to this object cleared.
    m_instance->SetUserData(nullptr);
}

void CEMFXActorObject::Draw(CGraphics&, CGraphicsDevice&, const glm::mat4&, float, short, int)
{
    m_drawRequested = true;
}

void CEMFXActorObject::Show()
{
    // Tested before the base class changes the state, so that showing twice adds one reference,
    // matching the one that Hide gives back.
    if (!IsShown())
        m_type.AddRef();
    C3dVisibleObject::Show();
}

void CEMFXActorObject::Hide()
{
    if (IsShown())
        m_type.Release();
    C3dVisibleObject::Hide();
}

glm::vec3 CEMFXActorObject::GetAppliedScale() const
{
    // An override of 0 or less means none, and the type's scale applies on all three axes.
    return glm::vec3(m_scaleOverride > 0.0f ? m_scaleOverride : m_type.GetScaleValue());
}

void CEMFXActorObject::ApplySettings()
{
    if (m_type.IsStatic())
        return;
    // An attached actor takes its place from the parent's node, so its own transform is the
    // identity apart from the scale.
    const glm::mat4 world = m_attached ? glm::mat4(1.0f) : GetWorldMatrix();
    // The world matrix may carry a scale of its own: the rotation is taken
    // from its normalised axes.
    const glm::mat3 axes(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                         glm::normalize(glm::vec3(world[2])));
    // The size comes from the applied scale alone: a world axis of (0, 3, 0) was normalised to (0,
    // 1, 0) above, and its 3 is dropped.
    m_instance->SetLocalScale(GetAppliedScale());
    m_instance->SetLocalRotation(glm::quat_cast(axes));
    m_instance->SetLocalPosition(glm::vec3(world[3]));
}

bool CEMFXActorObject::PlayMotion(const CString& name)
{
    const CMotionEntry entry = m_type.FindMotion(name);
    // An unknown name leaves the current motion and the time factor as they were.
    if (!entry.motion)
        return false;
    CMotionInstance* motion = m_instance->PlayMotion(*entry.motion);
    const std::uint16_t flags = motion->GetFlags();
    motion->SetFlags(m_type.IsRetargeting() ? flags | kMotionRetargeted : flags & ~kMotionRetargeted);
    m_timeFactor = entry.speed;
    return true;
}

void CEMFXActorObject::BuildBonePalettes()
{
    // A reload of the type may have changed its parts.
    const auto& parts = m_type.GetMeshParts();
    m_palettes.resize(parts.size());
    for (std::size_t part = 0; part < parts.size(); ++part) {
        // Sized before the call below, which fills the array through a bare pointer.
        m_palettes[part].resize(parts[part]->nodes.size());
        m_instance->ComputePalette(parts[part]->nodes, m_palettes[part].data());
    }
}

bool CEMFXActorObject::AttachToNode(CEMFXActorObject& child, const CString& node)
{
    // The node is looked up in this actor, the parent. The child is marked only on success, since
    // the mark makes ApplySettings ignore its world matrix.
    const int index = m_instance->GetActor().FindNode(node);
    if (index < 0 || !m_instance->AttachToNode(*child.m_instance, index))
        return false;
    child.m_attached = true;
    return true;
}

void CEMFXActorObject::SetModelColor(int index, const CColor& color)
{
    if (index >= 0 && index < static_cast<int>(m_modelColors.size()))
        m_modelColors[index] = color;
}

void CEMFXActorObject::SetTextureOffset(const glm::vec4& offset)
{
    // The flag, not the value, tells whether an offset is set, so an offset of zero still reaches
    // the effect.
    m_textureOffsetEnabled = true;
    m_textureOffset = offset;
}

std::optional<glm::vec4> CEMFXActorObject::GetTextureOffset() const
{
    return m_textureOffsetEnabled ? std::optional<glm::vec4>(m_textureOffset) : std::nullopt;
}

bool CEMFXActorObject::IsInFrustum(const CCamera& camera) const
{
    const CBox box = m_instance->GetBounds();
    return camera.IsBoxOutsideFrustum(box.minimum, box.maximum) != 1;
}

float CEMFXActorObject::HitTestRay(const glm::vec3& origin, const glm::vec3& direction) const
{
    CBox box = m_instance->GetBounds();
    // A half diagonal of 5 moves each side out by 2.5, so a ray passing close to the bounds still
    // hits. The 1.0 returned is a fixed mark for a hit, not a distance.
    const float growth = BoxHalfDiagonal(box) * kHitBoxGrowth;
    box.minimum -= growth;
    box.maximum += growth;
    return RayBoxIntersect(CRay{origin, direction}, box, nullptr, nullptr) ? 1.0f : -1.0f;
}

void CEMFXActorObject::DrawActor()
{
    const CCameraView* view = m_graphics.GetCurrentCameraView();
    if (!view || !m_graphics.GetDevice())
        return;
    m_type.Draw(m_graphics, *m_graphics.GetDevice(), GetWorldMatrix(), 0.0f, 0, 0);
    const C3dObjectGroup* scene = GetGroup();
    const std::vector<CLight*> lights = scene ? scene->GetLights() : std::vector<CLight*>();
    const glm::vec3 lightDirection = lights.empty() ? glm::vec3(0.0f) : lights.front()->GetRecord().direction;
    // The type's part count may have changed since the palettes were built: with 4 parts and 3
    // palettes only 3 parts are drawn.
    const std::size_t parts = std::min(m_type.GetMeshParts().size(), m_palettes.size());
    for (std::size_t part = 0; part < parts; ++part)
        DrawPart(static_cast<int>(part), lights.empty() ? nullptr : &lightDirection);
}

void CEMFXActorObject::DrawPart(int index, const glm::vec3* lightDirection)
{
    const CActorMeshPart& part = *m_type.GetMeshParts()[index];
    CShaderEffect* effect = m_graphics.GetEffectHandler().GetEffect(part.effect);
    if (!effect)
        return;
    if (effect->HasTechnique(part.technique))
        effect->SetTechnique(part.technique);
    const CCamera& camera = m_graphics.GetCurrentCameraView()->camera;
    effect->SetMatrix("ViewProjectionMatrix", *camera.GetProjectionMatrix() * *camera.GetViewMatrix());
    effect->SetVector("CameraPosition", glm::vec4(camera.GetEye(), 1.0f));
    int texture = 0;
    // Empty slots are skipped and the rest close up: slots 5, -1 and 7 set tex0 and tex1.
    for (const int slot : part.textures) {
        if (slot >= 0)
            effect->SetTexture(kTextureNames[texture++], m_graphics.GetTextureHandler().GetTexture(slot));
    }
    if (lightDirection)
        effect->SetVector("LightDirection", glm::vec4(*lightDirection, 0.0f));
    // glm::scale multiplies on the right, so the applied scale works in the model's own space,
    // before the world matrix. An animated part gets no WorldMatrix, its placement having gone
    // into the instance in ApplySettings.
    if (m_type.IsStatic())
        effect->SetMatrix("WorldMatrix", glm::scale(GetWorldMatrix(), GetAppliedScale()));
    else
        effect->SetMatrices("Bones", m_palettes[index].data(), static_cast<int>(m_palettes[index].size()));
    if (m_modelColors.size() > 1) {
        effect->SetVector("PrimaryColor", ToVector(m_modelColors[0]));
        effect->SetVector("SecondaryColor", ToVector(m_modelColors[1]));
    }
    if (m_textureOffsetEnabled)
        effect->SetVector("TextureOffset", m_textureOffset);
    // The speed of the last motion started also scales the effect's clock: at speed 1.5, 10
    // seconds become 15.
    effect->SetFloat("Time", static_cast<float>(GetTimeInSeconds()) * m_timeFactor);
    const int passes = effect->Begin(0);
    for (int pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        part.buffers.Draw(*m_graphics.GetDevice());
        effect->EndPass();
    }
    effect->End();
}
