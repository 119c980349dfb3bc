#pragma once

#include <cstdint>

#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/light.h"

struct CFrameImage;

// The one device that draws. It keeps every state in a record the layer's
// shaders read, and emulates the loss of the device for tests: after
// SimulateLoss the first test answers "lost", later ones "not reset", and
// presents fail until a reset.
class CGraphicsDevice : public TLightDevice
{
public:
    // The states start as a new device of the game's 3D interface has them.
    CGraphicsDevice();
    ~CGraphicsDevice() override = default;

    int TestCooperativeLevel();
    // Re-makes the buffers with the parameters; a failure leaves the device
    // waiting for the next reset.
    int Reset(const CPresentParameters& parameters);
    int Present();
    void SimulateLoss();

    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // The colour is packed ARGB; only the viewport's rectangle is cleared.
    virtual void Clear(unsigned int flags, std::uint32_t color, float depth, int stencil) = 0;
    virtual void SetGammaRamp(const CGammaRamp& ramp) = 0;
    // The back buffer as it stands; false when the device has none to read.
    virtual bool ReadFrame(CFrameImage& image) = 0;

    virtual void SetRenderState(ERenderState state, std::uint32_t value);
    void SetTextureStageState(int stage, ETextureStageState state, std::uint32_t value);
    void SetMaterial(const CMaterial& material);
    // The light keeps whether it is enabled; indexes outside 0..7 are ignored.
    void SetLight(int index, const CDeviceLight& light) override;
    void LightEnable(int index, bool enabled) override;
    void SetTransform(ETransform transform, const glm::mat4& matrix);
    virtual void SetViewport(const CViewport& viewport);
    const CDeviceStates& GetStates() const { return m_states; }

    EDisplayFormat GetDisplayFormat() const { return EDisplayFormat::kA8R8G8B8; }
    // Bytes held in resources of the type.
    std::int64_t GetResourceBytes(EResourceType type) const { return m_resourceBytes[type]; }

protected:
    virtual int ResetBuffers(const CPresentParameters& parameters) = 0;
    virtual int PresentFrame() = 0;

    void SetResourceBytes(EResourceType type, std::int64_t bytes) { m_resourceBytes[type] = bytes; }

private:
    enum class ELoss
    {
        kNone,
        kLost,
        kNotReset,
    };

    CDeviceStates m_states;
    std::int64_t m_resourceBytes[kResourceTypeEnd] = {};
    ELoss m_loss = ELoss::kNone;
};
