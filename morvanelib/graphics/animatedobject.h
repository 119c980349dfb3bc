#pragma once

#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "morvanelib/graphics/3dvisibleobject.h"

class CAnimatedType;

// A vertex-animated model on the map: it plays its type's animation at a
// phase of its own, drawn with its texture or tinted by three colours
// through the texture's colour mask, and carries objects at the locators
// of the frame shown.
class CAnimatedObject : public C3dVisibleObject
{
public:
    CAnimatedObject(CAnimatedType& type, CGraphics& graphics);
    ~CAnimatedObject() override;
    CAnimatedObject(const CAnimatedObject&) = delete;
    CAnimatedObject& operator=(const CAnimatedObject&) = delete;

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // The clock and the phase give the time once per frame of the graphics;
    // then the type takes the time and the attachments their locators.
    void Update() override;
    // Showing makes the object a user of its type and loads its textures;
    // hiding undoes both.
    void Show() override;
    void Hide() override;
    // The texture's name; an empty one changes nothing.
    bool SetText(const CString& name) override;
    // The frame at which attached effects start.
    int GetType() const override;
    bool IsAnimationFinished() const override { return m_finished; }

    // Hides and detaches itself after the animation's last frame.
    void StartOnce(bool once) { m_removeWhenFinished = once; }
    void SetColored(const glm::vec4& first, const glm::vec4& second, const glm::vec4& third);
    // Not owned; placed at the locator's matrix every frame.
    void Attach(const CString& locator, C3dObject* object);
    float GetPhase() const { return m_phase; }

    // Animated objects alive now.
    static int GetLiveCount();

private:
    void LoadTextures();
    void ReleaseTextures();
    void PlaceAttachments();

    CAnimatedType* m_type;
    CGraphics* m_graphics;
    float m_phase;
    int m_lastFrame = -1;
    float m_time = 0.0f;
    CString m_textureName;
    int m_textureSlot = -1;
    int m_maskSlot = -1;
    bool m_colored = false;
    glm::vec4 m_colors[3]{};
    std::vector<std::pair<CString, C3dObject*>> m_attachments;
    bool m_removeWhenFinished = false;
    bool m_finished = false;
};

// The colour mask beside a texture: "tank.tga" gives "tank_color.tga";
// empty for a name without ".tga".
CString GetColorMaskName(const CString& textureName);
