/*
 * Turns one material of a mesh into something drawable: Build loads its textures, and the drawing
 * methods pass its slots, colours and transforms to the device or to a shader effect. The
 * triangles stay with the mesh type, and both drawing paths reach them through DrawGeometry. The
 * texture slots tie the calls together: -1 means none, and any other value is a use that
 * ReleaseTextures must give back before Build runs again.
 */
#include "morvanelib/graphics/meshsubset.h"

#include <glm/vec4.hpp>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/lightvalues.h"
#include "morvanelib/graphics/meshtype.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
constexpr int kNormalMapSuffix = 9;
constexpr int kExtension = 4;

int NextSubsetId()
{
    // Counts up from 1, so 0 remains the id of a subset not yet built; a rebuilt subset gets a
    // fresh number.
    static int last = 0;
    return ++last;
}

bool IsFileFound(const CString& fileName)
{
    return GetSystemInterface()->FileExists(FindPathIgnoringCase(fileName));
}

glm::vec4 UnpackColor(std::uint32_t argb)
{
    // For 0x80FF4000 the shifts give red 1.0, green 0.251, blue 0 and alpha 0.502: alpha sits in
    // the top byte but goes last in the vector.
    const auto byte = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
    return {byte(16), byte(8), byte(0), byte(24)};
}
} // namespace

CString GetNormalMapName(const CString& textureName)
{
    // Nine characters is the shortest name accepted: "color.dds" keeps nothing in front and
    // becomes "normal.dds". The cut goes by count alone, whatever letters it removes.
    const int length = textureName.GetLength();
    if (length < kNormalMapSuffix)
        return CString();
    return textureName.Mid(0, length - kNormalMapSuffix) + "normal" + textureName.Mid(length - kExtension, length);
}

void CMeshSubset::Build(int subset, const CXFileMaterial& material, CShaderEffect* effect, int effectIndex,
                        const CString& directory)
{
    m_id = NextSubsetId();
    m_subset = subset;
    m_material = material;
    m_effect = effect;
    m_effectIndex = effect ? effectIndex : -1;
    LoadMaterialTexture(m_graphics->GetTextureHandler(), directory);
}

// With an effect, a texture found as written brings its normal map whether
// or not the effect reads one; one found beside the .x file only when it does.
void CMeshSubset::LoadMaterialTexture(CTextureHandler& textures, const CString& directory)
{
    const CString& name = m_material.textureFile;
    if (name.IsEmpty())
        return;
    const bool found = IsFileFound(name);
    // The path beside the .x file is not checked for existence here; LoadTexture gets it as built.
    const CString file = found ? name : directory + name;
    const bool readsNormals = found || (m_effect && m_effect->HasParameter("tex1"));
    if (m_effect && readsNormals)
    {
        const CString normalMap = GetNormalMapName(file);
        if (!normalMap.IsEmpty())
            m_textures[1] = textures.LoadTexture(normalMap, false);
    }
    if (!m_effect || found || m_effect->HasParameter("tex0"))
        m_textures[0] = textures.LoadTexture(file, true);
}

void CMeshSubset::ReleaseTextures(CTextureHandler& textures)
{
    for (int& slot : m_textures)
    {
        if (slot != -1)
            textures.ReleaseTexture(slot);
        // Marking the slot empty lets a second call release nothing.
        slot = -1;
    }
}

void CMeshSubset::DrawGeometry(CGraphicsDevice& device)
{
    m_type->DrawSubset(device, m_subset);
}

void CMeshSubset::DrawFixedFunction(CGraphicsDevice& device)
{
    const CTextureHandler& textures = m_graphics->GetTextureHandler();
    // Stages without a texture are set to null too, so that one bound earlier does not show
    // through; the second loop clears them for the next draw.
    for (int stage = 1; stage < kTextureCount; ++stage)
        device.SetTexture(stage, m_textures[stage] == -1 ? nullptr : textures.GetTexture(m_textures[stage]));
    DrawGeometry(device);
    for (int stage = 1; stage < kTextureCount; ++stage)
        device.SetTexture(stage, nullptr);
}

void CMeshSubset::Draw(CGraphicsDevice& device, CTextureHandler&, const glm::mat4& world, C3dObject& object)
{
    if (!m_effect)
    {
        DrawFixedFunction(device);
        return;
    }
    SetEffectValues(device.GetStates(), world, object.GetTintColor());
    // Stage 0 holds the texture the 3D pass sorted the part under: the
    // object's own when it has one.
    m_effect->SetTexture("tex0", device.GetTexture(0));
    const int passes = m_effect->Begin(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        m_effect->BeginPass(pass);
        m_effect->CommitChanges();
        DrawGeometry(device);
        m_effect->EndPass();
    }
    m_effect->End();
}

void CMeshSubset::SetEffectValues(const CDeviceStates& states, const glm::mat4& world, std::uint32_t tint)
{
    // The parts of a type share one effect, so each draw must write its own values over those of
    // the part before.
    CShaderEffect& effect = *m_effect;
    if (const CCameraView* view = m_graphics->GetCurrentCameraView())
        effect.SetVector("CameraPosition", glm::vec4(view->camera.GetEye(), 1.0f));
    SetLightValues(effect, states.lights[0]);
    effect.SetVector("HighAmbient", UnpackColor(tint));
    effect.SetVector("Ambient", glm::vec4(0.0f));
    effect.SetVector("Diffuse", m_material.diffuse);
    effect.SetVector("Specular", glm::vec4(m_material.specular, 1.0f));
    effect.SetVector("Emissive", glm::vec4(m_material.emissive, 1.0f));
    effect.SetFloat("Power", m_material.power);
    effect.SetVector("BlendColor", glm::vec4(1.0f));
    const glm::mat4& view = states.transforms[kTransformView];
    const glm::mat4& projection = states.transforms[kTransformProjection];
    effect.SetMatrix("WorldMatrix", world);
    effect.SetMatrix("ViewMatrix", view);
    effect.SetMatrix("ProjectionMatrix", projection);
    // With column vectors the rightmost matrix applies first: world, then view, then projection.
    effect.SetMatrix("WorldViewProjectionMatrix", projection * view * world);
    effect.SetMatrix("WorldViewMatrix", view * world);
    const CTextureHandler& textures = m_graphics->GetTextureHandler();
    // Null has to be set as well, or the previous part's normal map would stay bound.
    effect.SetTexture("tex1", m_textures[1] == -1 ? nullptr : textures.GetTexture(m_textures[1]));
}
