/*
 * Loads a vertex animation from its text file or a cache beside it and draws the current frame.
 * Load() reads the frames and their bounding box; the device buffers, one vertex buffer per frame
 * and one index buffer for all, are built while the type has users. Users are counted by AddUser()
 * and ReleaseUser(), and the count survives a lost device and Unload(), so the buffers can be
 * rebuilt. The current frame is shared by all objects of the type, so SetTime() has to come right
 * before a draw or a locator lookup.
 */
#include "morvanelib/graphics/animatedtype.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <glm/geometric.hpp>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/animatedobject.h"
#include "morvanelib/graphics/animationcache.h"
#include "morvanelib/graphics/camera.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/lighttype.h"
#include "morvanelib/graphics/lightvalues.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// Three floats of position, three of normal and two of texture coordinates, in the order
// AppendDrawnVertex() writes them. The layout below must change together with that function.
constexpr int kFloatsPerDrawnVertex = 8;
constexpr CVertexLayout kFrameLayout{kFloatsPerDrawnVertex * sizeof(float),
                                     kVertexPosition | kVertexNormal | kVertexTexture1};
// Each type seeds its own generator with this, so its objects get the same phases in the same
// order on each run.
constexpr int kRandomSeed = 42;
const glm::mat4 kIdentity(1.0f);

// A time that cannot be read counts as not older, and so do equal times. A cache whose text file
// is missing is therefore still used.
bool IsOlderThan(const CString& first, const CString& second)
{
    std::error_code error;
    const auto firstTime = std::filesystem::last_write_time(first.GetCharPtr(), error);
    if (error)
        return false;
    const auto secondTime = std::filesystem::last_write_time(second.GetCharPtr(), error);
    return !error && firstTime < secondTime;
}

// Turns a CException from the lexer or reader into false; other exceptions pass through. On false
// the data may hold the part read so far.
bool ParseAnimationText(const CString& path, CAnimationData& data)
{
    try
    {
        CTokenReader reader(new CTextLexer(path), CString("UNNAMED_SESSION"));
        data.Read(reader);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

// x mirrored, v flipped, w dropped: the frames' files are written for the
// other handedness.
void AppendDrawnVertex(const float* source, std::vector<float>& drawn)
{
    // The normal's x is negated along with the position's, so that lighting fits the mirrored
    // shape. Source float 3 is the dropped w. A vertex at x 2 with v 0.25 comes out at x -2 with v
    // 0.75.
    drawn.insert(drawn.end(), {-source[0], source[1], source[2], -source[4], source[5], source[6], source[7],
                               1.0f - source[8]});
}
} // namespace

CString GetAnimationCachePath(const CString& xFile)
{
    // "tank.x" gives "tank.xb" in the same folder.
    return xFile + "b";
}

// A cache older than its text is made again: the text was edited since.
bool LoadAnimationFile(const CString& xFile, CAnimationData& data)
{
    // Checked before any file is touched; a refused path leaves the data as it was.
    if (!IsPathInsideFolder(xFile))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Animation file outside the game: " << xFile << "\n";
        return false;
    }
    const CString text = FindPathIgnoringCase(xFile);
    const CString cache = FindPathIgnoringCase(GetAnimationCachePath(xFile));
    // The tests run from cheap to costly, and a cache that fails to read falls through to the
    // text.
    if (GetSystemInterface()->FileExists(cache) && !IsOlderThan(cache, text) && ReadAnimationCache(cache, data))
        return true;
    // Removes whatever a failed cache read may have put there, so that the text's frames are not
    // added to it.
    data.Clear();
    if (!ParseAnimationText(text, data))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Could not open file: " << xFile << "\n";
        return false;
    }
    // A failed write is just logged: the data is complete, and the next load parses the text
    // again.
    if (!WriteAnimationCache(data, cache))
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Could not write the animation cache: " << cache << "\n";
    return true;
}

CAnimatedType::CAnimatedType()
{
    m_random.Seed(kRandomSeed);
}

CAnimatedType::~CAnimatedType() = default;

void CAnimatedType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordXFile)
        reader.ReadString(m_xFile);
    else
        ReadCommonField(reader, key);
}

void CAnimatedType::Load(CGraphics& graphics)
{
    m_graphics = &graphics;
    m_frame = 0;
    // Copies the values of the map's light once, at loading. Without such a light type m_light
    // keeps the values it has.
    if (auto* lightType = dynamic_cast<CLightType*>(graphics.FindLightType("MapSetLight")))
    {
        const std::unique_ptr<CLight> light(lightType->CreateLight());
        m_light.GetRecord() = light->GetRecord();
    }
    m_effectIndex = graphics.GetEffectHandler().LoadEffect("gfx\\FX\\specular.fx", "spec", graphics.GetDevice());
    if (!m_xFile.IsEmpty())
        LoadAnimationFile(m_xFile, m_animation);
    m_frameCount = static_cast<int>(m_animation.GetFrames().size());
    // The box starts inside out, with its maximum below its minimum, so that the vertices pull
    // both corners to their extent. Without vertices it stays inside out. The w parts are carried
    // over untouched.
    m_boxMax = glm::vec4(-10000.0f, -10000.0f, -1000.0f, m_boxMax.w);
    m_boxMin = glm::vec4(10000.0f, 10000.0f, 1000.0f, m_boxMin.w);
    for (const auto& frame : m_animation.GetFrames())
    {
        const CArray<float>& vertices = frame->GetVertices();
        // The box spans the vertices of all frames, so it does not change while the animation
        // plays. The index + 2 test keeps a cut-off last vertex from being read past the end.
        for (int index = 0; index + 2 < vertices.GetSize(); index += CAnimationFrame::kFloatsPerVertex)
        {
            // x is negated as in AppendDrawnVertex(), or the box would lie on the other side of
            // the drawn model.
            const glm::vec3 position(-vertices.GetAt(index), vertices.GetAt(index + 1), vertices.GetAt(index + 2));
            m_boxMin = glm::vec4(glm::min(glm::vec3(m_boxMin), position), m_boxMin.w);
            m_boxMax = glm::vec4(glm::max(glm::vec3(m_boxMax), position), m_boxMax.w);
        }
    }
    // Objects shown before loading were counted by AddUser() but had no buffers built for them;
    // this makes up for it.
    if (m_users > 0)
        BuildBuffers(*graphics.GetDevice());
}

void CAnimatedType::Unload(CGraphics&)
{
    // The user count and m_graphics are kept, so a later Load() builds buffers for objects still
    // shown. Until then AddUser() finds no frames and builds nothing.
    ReleaseBuffers();
    m_frame = 0;
    m_frameCount = 0;
    m_animation.Clear();
}

void CAnimatedType::AddUser()
{
    // The first user builds the buffers and later ones share them. Before Load() there is no
    // device to reach, so the user is just counted.
    if (++m_users == 1 && m_graphics)
        BuildBuffers(*m_graphics->GetDevice());
}

void CAnimatedType::ReleaseUser()
{
    // A release too many is ignored, since a negative count would keep the next user from building
    // the buffers.
    if (m_users == 0)
        return;
    if (--m_users == 0)
        ReleaseBuffers();
}

void CAnimatedType::OnLostDevice()
{
    // Only the buffers go. The count stays, which is how OnResetDevice() knows whether to build
    // them again.
    if (m_users > 0)
        ReleaseBuffers();
}

void CAnimatedType::OnResetDevice()
{
    if (m_users > 0 && m_graphics)
        BuildBuffers(*m_graphics->GetDevice());
}

// Frames of another vertex count than the first, or indices past its
// vertices, leave the type without buffers: it draws nothing.
void CAnimatedType::BuildBuffers(CGraphicsDevice& device)
{
    // The vertex buffers are appended below, so old ones must go first or frame numbers would
    // point to the wrong buffers.
    ReleaseBuffers();
    const auto& frames = m_animation.GetFrames();
    if (frames.empty())
        return;
    // The first frame's counts and indices stand for the whole animation; other frames supply just
    // their vertices.
    m_vertexCount = frames.front()->GetVertexCount();
    m_triangleCount = frames.front()->GetTriangleCount();
    const CArray<unsigned short>& indices = frames.front()->GetIndices();
    // With 4 vertices the indices may run from 0 to 3, and 2 triangles need at least 6 indices. A
    // single frame or index outside these limits rejects the whole animation.
    const bool fits = std::all_of(frames.begin(), frames.end(),
                                  [this](const auto& frame) { return frame->GetVertexCount() == m_vertexCount; }) &&
                      std::all_of(indices.begin(), indices.end(),
                                  [this](unsigned short index) { return index < m_vertexCount; }) &&
                      m_triangleCount * 3 <= indices.GetSize();
    if (!fits || m_vertexCount == 0 || m_triangleCount <= 0)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Animation frames that do not fit: " << m_xFile << "\n";
        return;
    }
    std::vector<float> drawn;
    for (const auto& frame : frames)
    {
        drawn.clear();
        const std::vector<float> source(frame->GetVertices().begin(), frame->GetVertices().end());
        for (int vertex = 0; vertex < m_vertexCount; ++vertex)
            AppendDrawnVertex(source.data() + vertex * CAnimationFrame::kFloatsPerVertex, drawn);
        // Buffers are added in frame order, so m_frame indexes this list and the animation's
        // frames alike.
        m_frameVertices.push_back(
            device.CreateVertexBuffer(drawn.data(), static_cast<int>(drawn.size() * sizeof(float))));
    }
    const std::vector<unsigned short> indexList(indices.begin(), indices.end());
    const int bytes = static_cast<int>(indexList.size() * sizeof(unsigned short));
    m_indices = device.CreateIndexBuffer(bytes, true);
    device.FillIndexBuffer(*m_indices, indexList.data(), bytes);
}

void CAnimatedType::ReleaseBuffers()
{
    m_frameVertices.clear();
    m_indices.reset();
}

C3dObject* CAnimatedType::CreateInstance(CGraphics& graphics)
{
    return new CAnimatedObject(*this, graphics);
}

float CAnimatedType::Intersect(const glm::vec3& origin, const glm::vec3& direction, void*, bool) const
{
    // The result is a flag, not a distance: 1 for a hit and -1 for a miss. The box is in the
    // model's space, so the ray must be too.
    const CRay ray{origin, direction};
    const CBox box{glm::vec3(m_boxMin), glm::vec3(m_boxMax)};
    return RayBoxIntersect(ray, box, nullptr, nullptr) ? 1.0f : -1.0f;
}

void CAnimatedType::SetTime(float seconds)
{
    // The speed is in frames per second. At speed 10, 2.5 seconds give 25, which in an animation
    // of 20 frames wraps to frame 5. Negative times show frame 0, and the test for no frames
    // prevents a division by zero.
    const float time = std::max(0.0f, m_animation.GetSpeed() * seconds);
    m_frame = time < 1.0f || m_frameCount == 0 ? 0 : static_cast<int>(time) % m_frameCount;
}

const glm::mat4& CAnimatedType::GetLocatorMatrix(const CString& name) const
{
    // Also covers a type without frames, where frame 0 does not exist. The returned reference
    // points into the animation and is valid until its data is cleared or loaded again.
    if (m_frame >= m_frameCount)
        return kIdentity;
    const std::map<CString, glm::mat4>& locators = m_animation.GetFrames()[m_frame]->GetLocators();
    const auto found = locators.find(name);
    return found == locators.end() ? kIdentity : found->second;
}

float CAnimatedType::NextPhase()
{
    // nextafter gives the largest float below 1, so the phase stays under kPhaseSpan even if the
    // generator returns exactly 1.
    return std::min(m_random.GetNumber(), std::nextafter(1.0f, 0.0f)) * kPhaseSpan;
}

void CAnimatedType::DrawPlain(CGraphicsDevice& device) const
{
    // Without users, or after BuildBuffers() rejected the frames, there are no buffers and the
    // call does nothing.
    if (!m_indices || m_frame >= static_cast<int>(m_frameVertices.size()) || !m_frameVertices[m_frame])
        return;
    device.DrawIndexedPrimitive(EPrimitiveType::kTriangleList, *m_frameVertices[m_frame], *m_indices, kFrameLayout, 0,
                                m_triangleCount);
}

bool CAnimatedType::SetEffectValues(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                                    const char* technique)
{
    // True promises the callers that the effect exists and the technique is set; they use
    // GetEffect() afterwards without a test for null.
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_effectIndex);
    if (!effect || !effect->SetTechnique(technique))
        return false;
    const CDeviceStates& states = device.GetStates();
    glm::mat4 view = states.transforms[kTransformView];
    glm::mat4 projection = states.transforms[kTransformProjection];
    // The current camera takes precedence over the matrices set on the device. Without one,
    // CameraPosition is not set here.
    if (const CCameraView* camera = graphics.GetCurrentCameraView())
    {
        view = *camera->camera.GetViewMatrix();
        projection = *camera->camera.GetProjectionMatrix();
        effect->SetVector("CameraPosition", glm::vec4(camera->camera.GetEye(), 1.0f));
    }
    // glm applies the rightmost matrix first: world, then view, then projection.
    effect->SetMatrix("WorldViewProjectionMatrix", projection * view * world);
    effect->SetMatrix("WorldViewMatrix", view * world);
    effect->SetMatrix("WorldMatrix", world);
    SetLightValues(*effect, m_light.GetRecord());
    return true;
}

// Call it after SetEffectValues() has returned true and the textures are set. The geometry is
// drawn once per pass of the technique.
void CAnimatedType::DrawWithEffect(CGraphicsDevice& device)
{
    CShaderEffect* effect = m_graphics->GetEffectHandler().GetEffect(m_effectIndex);
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    const int passes = effect->Begin(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        effect->CommitChanges();
        DrawPlain(device);
        effect->EndPass();
    }
    effect->End();
    // Blending is switched on whatever it was before, so a caller that needs it off must set that
    // again.
    device.SetRenderState(kStateAlphaBlendEnable, 1);
}

void CAnimatedType::DrawTextured(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                                 CTexture* texture)
{
    if (SetEffectValues(graphics, device, world, "spec"))
    {
        graphics.GetEffectHandler().GetEffect(m_effectIndex)->SetTexture("tex0", texture);
        DrawWithEffect(device);
        return;
    }
    // The way without the effect: the texture is multiplied by the current colour, alpha comes
    // from the current value alone, and disabling stage 1 ends the chain.
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg2);
    device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
    device.SetTextureStageState(1, kStageColorOp, kStageOpDisable);
    device.SetTexture(0, texture);
    DrawPlain(device);
    // Alpha goes back to being multiplied by the texture's, so later draws do not lose their
    // textures' transparency.
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
}

void CAnimatedType::DrawColored(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world,
                                const glm::vec4* colors, CTexture* texture, CTexture* mask)
{
    // There is no plain way here as in DrawTextured(): without the effect or its technique nothing
    // is drawn.
    if (!SetEffectValues(graphics, device, world, "spec_color"))
        return;
    CShaderEffect& effect = *graphics.GetEffectHandler().GetEffect(m_effectIndex);
    effect.SetTexture("tex0", texture);
    effect.SetTexture("tex1", mask);
    // Reads three entries, so the caller's array must have at least that many.
    effect.SetVector("Color1", colors[0]);
    effect.SetVector("Color2", colors[1]);
    effect.SetVector("Color3", colors[2]);
    DrawWithEffect(device);
}
