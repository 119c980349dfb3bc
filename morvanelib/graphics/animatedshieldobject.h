#pragma once

#include <cstdint>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/lostdeviceinterface.h"
#include "morvanelib/graphics/maskedspritetype.h"

class CGraphics;

// A shield on the screen: a masked sprite type drawn with a picture loaded
// from a file, which goes with the device and comes back with it. Its state
// name follows the frame: up, down, over, disable.
class CAnimatedShieldObject : public C2dObject, public CLostDeviceInterface
{
public:
    CAnimatedShieldObject(std::pair<int, int> screenSize, const CString& textureFile, CMaskedSpriteType& type,
                          CGraphics& graphics);
    ~CAnimatedShieldObject() override;

    void PrepareDraw() override;
    // While shown it holds its type, whose quad is made from the type's own
    // picture.
    void Show() override;
    void Hide() override;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // The type's frame size times the scale.
    CPoint<short> GetSize() const override;
    short GetFrame() const override { return m_frame; }
    void SetFrame(short frame) override { m_frame = frame; }

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    const CString& GetStateName() const { return m_stateName; }
    const CString& GetTypeName() const { return m_typeName; }
    bool HasTexture() const { return m_textureSlot >= 0; }
    void SetEffectValue(float value) { m_effectValue = value; }
    void SetSecondEffectFloat(float value) { m_secondEffectFloat = value; }
    float GetSecondEffectFloat() const { return m_secondEffectFloat; }
    void SetFirstEffectFloat(float value) { m_firstEffectFloat = value; }
    void SetShortValue(std::int16_t value) { m_shortValue = value; }
    std::int16_t GetShortValue() const { return m_shortValue; }
    // Each pair goes to the type at once as well.
    void SetFirstPair(std::int16_t first, std::int16_t second);
    void SetSecondPair(std::int16_t first, std::int16_t second);

private:
    void LoadTexture();

    CMaskedSpriteType* m_type;
    CGraphics* m_graphics;
    CString m_textureFile;
    int m_textureSlot = -1;
    CString m_stateName = CString("up");
    CString m_typeName;
    short m_frame = 0;
    float m_effectValue = 1.0f;
    float m_firstEffectFloat = 0.0f;
    float m_secondEffectFloat = 0.0f;
    std::int16_t m_shortValue = 0;
    CMaskedSpriteType::CPair m_firstPair;
    CMaskedSpriteType::CPair m_secondPair;
};
