#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/light.h"

struct CFrameImage;
struct CTextureImage;

// The one device that draws. It keeps every state in a record the layer's
// shaders read, and emulates the loss of the device for tests: after
// SimulateLoss the first test answers "lost", later ones "not reset", and
// presents fail until a reset.
class CGraphicsDevice : public TLightDevice
{
public:
    // Bones a skinned vertex may name in the palette the fixed program blends by.
    static constexpr int kBlendPaletteSize = 48;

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

    // Resources; null when the device cannot make them.
    virtual std::unique_ptr<CTexture> CreateTexture(const CTextureImage& image) = 0;
    virtual bool IsRenderTargetFormatSupported(ERenderTargetFormat format) const = 0;
    // A square colour target of one level.
    virtual std::unique_ptr<CTexture> CreateRenderTarget(int size, ERenderTargetFormat format) = 0;
    // A colour target of one level with alpha (A8R8G8B8), of any size; what
    // lands at the bottom of its viewport is sampled at v 0.
    virtual std::unique_ptr<CTexture> CreateColorTarget(int width, int height) = 0;
    // Null with the compiler's text in the error when a shader fails.
    virtual std::unique_ptr<CShaderProgram> CreateProgram(const CString& vertexSource, const CString& fragmentSource,
                                                          CString& error) = 0;
    virtual std::unique_ptr<CVertexBuffer> CreateVertexBuffer(const void* vertices, int bytes) = 0;
    virtual std::unique_ptr<CIndexBuffer> CreateIndexBuffer(int bytes, bool sixteenBit) = 0;
    // Writes vertices from the buffer's start; no more than it holds. A
    // discarding write first gives the buffer fresh storage, so that a draw
    // still reading the old one does not hold it up.
    virtual void FillVertexBuffer(CVertexBuffer& buffer, const void* vertices, int bytes, bool discard) = 0;
    // Writes indices from the buffer's start; no more than it holds.
    virtual void FillIndexBuffer(CIndexBuffer& buffer, const void* indices, int bytes) = 0;

    // Draws go to the target until it is set back to null (the back buffer).
    virtual bool SetRenderTarget(CTexture* target) = 0;
    // Writes the texture's first level as a PNG file.
    virtual bool SaveTexture(CTexture& texture, const CString& path) = 0;

    // Draws take the program with its values until it is set to null; they
    // then follow the render and texture-stage states.
    virtual void UseProgram(CShaderProgram* program, const CUniformValues* values) = 0;
    virtual void DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices,
                                 const CVertexLayout& layout) = 0;
    virtual void DrawPrimitive(EPrimitiveType type, const CVertexBuffer& buffer, const CVertexLayout& layout,
                               int startVertex, int primitives) = 0;
    virtual void DrawIndexedPrimitive(EPrimitiveType type, const CVertexBuffer& vertices, const CIndexBuffer& indices,
                                      const CVertexLayout& layout, int startIndex, int primitives) = 0;

    // Bones the fixed program blends a skinned vertex by; 0 for a device
    // that blends none, whose skinned meshes are posed on the CPU.
    virtual int GetMaxVertexBlendMatrices() const { return 0; }
    // The palette of skinned draws without a program, up to its size; none
    // (count 0) ends them.
    void SetVertexBlendMatrices(const glm::mat4* matrices, int count);
    const std::vector<glm::mat4>& GetVertexBlendMatrices() const { return m_blendMatrices; }

    void SetTexture(int stage, CTexture* texture) { m_textures[stage] = texture; }
    CTexture* GetTexture(int stage) const { return m_textures[stage]; }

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
    CTexture* m_textures[kTextureStageCount] = {};
    std::vector<glm::mat4> m_blendMatrices;
    std::int64_t m_resourceBytes[kResourceTypeEnd] = {};
    ELoss m_loss = ELoss::kNone;
};
