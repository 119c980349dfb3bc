/*
 * Plays one model's vertex animation for a single object and draws it through the CAnimatedType it
 * shares with others. The type holds one current frame for all its objects, so Draw() first runs
 * Update(), which puts this object's time into the type, and then draws at once. The shown state
 * ties together a user count in the type and the texture slots here: both are taken and given back
 * together. The type must outlive its objects.
 */
#include "morvanelib/graphics/animatedobject.h"

#include "morvanelib/graphics/animatedtype.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
int g_liveObjects = 0;
} // namespace

CString GetColorMaskName(const CString& textureName)
{
    // Done in two steps: "tank.tga" becomes "tank_col", and the return adds "or.tga". A name in
    // which nothing is replaced has no mask.
    CString mask = textureName;
    if (!mask.Replace(".tga", "_col"))
        return CString();
    return mask + "or.tga";
}

// The phase is drawn from the type's own random sequence, so it depends on how many objects the
// type made before. No texture is loaded until Show().
CAnimatedObject::CAnimatedObject(CAnimatedType& type, CGraphics& graphics)
    : C3dVisibleObject(&type),
      m_type(&type),
      m_graphics(&graphics),
      m_phase(type.NextPhase()),
      m_textureName(type.GetTextureFile())
{
    ++g_liveObjects;
}

CAnimatedObject::~CAnimatedObject()
{
    // A hidden object has already given back its user count and textures. Hide() is not called
    // here because it would also reach the attachments, which this object does not own.
    if (IsShown())
    {
        m_type->ReleaseUser();
        ReleaseTextures();
    }
    --g_liveObjects;
}

int CAnimatedObject::GetLiveCount()
{
    return g_liveObjects;
}

int CAnimatedObject::GetType() const
{
    return m_type->GetEffectStartFrame();
}

void CAnimatedObject::SetColored(const glm::vec4& first, const glm::vec4& second, const glm::vec4& third)
{
    // LoadTextures() takes the mask just for a coloured object, so a shown one must load again
    // after the flag is set. A hidden one stores the colours and leaves loading to Show().
    const bool shown = IsShown();
    if (shown)
        ReleaseTextures();
    m_colored = true;
    m_colors[0] = first;
    m_colors[1] = second;
    m_colors[2] = third;
    if (shown)
        LoadTextures();
}

void CAnimatedObject::Attach(const CString& locator, C3dObject* object)
{
    m_attachments.emplace_back(locator, object);
}

void CAnimatedObject::LoadTextures()
{
    // Expects both slots to be -1: a slot still in use would be overwritten and its texture never
    // released.
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    if (!m_textureName.IsEmpty())
        m_textureSlot = textures.LoadTexture(m_textureName, true);
    const CString mask = GetColorMaskName(m_textureName);
    if (m_colored && !mask.IsEmpty())
        m_maskSlot = textures.LoadTexture(mask, false);
}

void CAnimatedObject::ReleaseTextures()
{
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    for (int* slot : {&m_textureSlot, &m_maskSlot})
    {
        // Resetting the slot to -1 makes a second call harmless and tells Draw() that there is no
        // texture.
        if (*slot != -1)
            textures.ReleaseTexture(*slot);
        *slot = -1;
    }
}

bool CAnimatedObject::SetText(const CString& name)
{
    if (name.IsEmpty())
        return false;
    const bool shown = IsShown();
    if (shown)
        ReleaseTextures();
    m_textureName = name;
    if (shown)
        LoadTextures();
    return true;
}

void CAnimatedObject::Show()
{
    // The guard keeps the type's user count even when Show() is called twice. The attachments are
    // shown on each call, so one attached after the first call appears with the next.
    if (!IsShown())
    {
        C3dVisibleObject::Show();
        m_type->AddUser();
        LoadTextures();
    }
    for (auto& [locator, object] : m_attachments)
        object->Show();
}

void CAnimatedObject::Hide()
{
    if (IsShown())
    {
        C3dVisibleObject::Hide();
        m_type->ReleaseUser();
        ReleaseTextures();
    }
    for (auto& [locator, object] : m_attachments)
        object->Hide();
}

void CAnimatedObject::Update()
{
    // Draw() calls this as well, so several updates can fall into one frame; the time is read once
    // and stays the same for all of them.
    if (m_graphics->GetFrameCount() != m_lastFrame)
    {
        m_lastFrame = m_graphics->GetFrameCount();
        m_time = static_cast<float>(GetTimeInSeconds()) + m_phase;
    }
    // The type shows the frame of the object updated last.
    m_type->SetTime(m_time);
    if (m_removeWhenFinished && !m_finished && m_type->IsAtLastFrame())
    {
        // Hide() gives back the textures and the user count, which may release the type's buffers.
        // The early return also leaves the attachments where they were.
        Hide();
        DetachFromParent();
        m_finished = true;
        return;
    }
    PlaceAttachments();
}

void CAnimatedObject::PlaceAttachments()
{
    const bool effectStarts = m_type->GetCurrentFrame() == m_type->GetEffectStartFrame();
    for (auto& [locator, object] : m_attachments)
    {
        object->SetInView(true);
        // The locator is relative to the model, so it is applied before the object's world matrix.
        // An unknown locator gives the identity and puts the attachment at the model's origin.
        object->SetWorldMatrix(GetWorldMatrix() * m_type->GetLocatorMatrix(locator));
        object->PropagateWorldTransform();
        if (auto* visible = dynamic_cast<C3dVisibleObject*>(object); visible && effectStarts)
            visible->Respawn();
    }
}

void CAnimatedObject::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    Update();
    // Update() may just have hidden and detached this object, so there is nothing left to draw.
    if (m_finished)
        return;
    CTextureHandler& textures = graphics.GetTextureHandler();
    CTexture* texture = m_textureSlot == -1 ? nullptr : textures.GetTexture(m_textureSlot);
    if (m_colored)
        m_type->DrawColored(graphics, device, world, m_colors, texture,
                            m_maskSlot == -1 ? nullptr : textures.GetTexture(m_maskSlot));
    else
        m_type->DrawTextured(graphics, device, world, texture);
}
