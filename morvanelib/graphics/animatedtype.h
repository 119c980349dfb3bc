#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/random.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/animationdata.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/light.h"

class CGraphicsDevice;
class CTexture;

// A model whose every frame holds all its vertices; drawing picks the frame
// by the offset into one buffer of all frames. The buffers exist while an
// object of the type is shown.
class CAnimatedType : public C3dObjectType
{
public:
    static constexpr int kPhaseSpan = 5;

    CAnimatedType();
    ~CAnimatedType() override;

    void ReadField(CTokenReader& reader, int key) override;
    // Reads the cache beside xFile (its name and "b") unless it is missing,
    // refused or older than the text; then parses the text and writes the
    // cache again.
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // The first user builds the buffers, the last one gone frees them.
    void AddUser();
    void ReleaseUser();
    void OnLostDevice() override;
    void OnResetDevice() override;
    C3dObject* CreateInstance(CGraphics& graphics) override;
    // 1 when the ray meets the bounding box, -1 otherwise.
    float Intersect(const glm::vec3& origin, const glm::vec3& direction, void*, bool) const override;

    // Time := speed x seconds, never below 0; the frame is 0 below time 1,
    // else the whole time modulo the frame count.
    void SetTime(float seconds);
    int GetCurrentFrame() const { return m_frame; }
    int GetFrameCount() const { return m_frameCount; }
    bool IsAtLastFrame() const { return m_frame + 1 == m_frameCount; }
    // The identity for a name the current frame lacks.
    const glm::mat4& GetLocatorMatrix(const CString& name) const;
    unsigned short GetEffectStartFrame() const { return m_animation.GetEffectStartFrame(); }
    const CAnimationData& GetAnimation() const { return m_animation; }
    const CString& GetTextureFile() const { return m_animation.GetTextureFile(); }
    int GetUserCount() const { return m_users; }
    bool HasBuffers() const { return m_indices != nullptr; }
    // In [0, 5): where an object starts in the animation, repeating from run
    // to run.
    float NextPhase();

    // The current frame, with the effect's technique "spec" (one texture) or
    // "spec_color" (a texture, its colour mask and three colours), or the
    // texture alone without the effect.
    void DrawTextured(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, CTexture* texture);
    void DrawColored(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, const glm::vec4* colors,
                     CTexture* texture, CTexture* mask);
    void DrawPlain(CGraphicsDevice& device) const;

private:
    void BuildBuffers(CGraphicsDevice& device);
    void ReleaseBuffers();
    bool SetEffectValues(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, const char* technique);
    void DrawWithEffect(CGraphicsDevice& device);

    CString m_xFile;
    CAnimationData m_animation;
    CGraphics* m_graphics = nullptr;
    int m_effectIndex = 0;
    int m_frame = 0;
    int m_frameCount = 0;
    int m_vertexCount = 0;
    int m_triangleCount = 0;
    int m_users = 0;
    // One buffer a frame: the device draws from a buffer's start.
    std::vector<std::unique_ptr<CVertexBuffer>> m_frameVertices;
    std::unique_ptr<CIndexBuffer> m_indices;
    CSimpleRandom m_random;
    // The map's light, feeding only the effect's values.
    CLight m_light;
};

// The animation's cache file: its name with "b" appended.
CString GetAnimationCachePath(const CString& xFile);
// Fills the data from the cache or the text; false, logged, when xFile
// leaves the game's folders or neither reads. A cache that cannot be
// written leaves the parsed data in place.
bool LoadAnimationFile(const CString& xFile, CAnimationData& data);
