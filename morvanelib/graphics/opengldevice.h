#pragma once

#include "morvanelib/graphics/graphicsdevice.h"

struct SDL_Window;

// An OpenGL 3.3 core device. It draws into its own frame buffer (RGBA8,
// depth 24, the samples asked for), which Present copies to the window, so
// that samples, size and resets never re-make the window and frames can be
// read back. Depth runs from 0 to 1 as the projections make it.
class COpenGLDevice : public CGraphicsDevice
{
public:
    // The context is current on the window and becomes the device's.
    COpenGLDevice(SDL_Window* window, void* context);
    ~COpenGLDevice() override;
    // Whether the program that draws without an effect was built: a device
    // without it cannot draw.
    bool HasFixedProgram() const { return m_fixedProgram != nullptr; }

    // The first reset makes the buffers.
    using CGraphicsDevice::Reset;

    void BeginScene() override;
    void EndScene() override {}
    void Clear(unsigned int flags, std::uint32_t color, float depth, int stencil) override;
    void SetGammaRamp(const CGammaRamp& ramp) override;
    bool ReadFrame(CFrameImage& image) override;
    void SetRenderState(ERenderState state, std::uint32_t value) override;
    void SetViewport(const CViewport& viewport) override;
    // The fixed program blends four bones a vertex.
    int GetMaxVertexBlendMatrices() const override { return 4; }

    std::unique_ptr<CTexture> CreateTexture(const CTextureImage& image) override;
    bool IsRenderTargetFormatSupported(ERenderTargetFormat format) const override;
    std::unique_ptr<CTexture> CreateRenderTarget(int size, ERenderTargetFormat format) override;
    std::unique_ptr<CTexture> CreateColorTarget(int width, int height) override;
    std::unique_ptr<CShaderProgram> CreateProgram(const CString& vertexSource, const CString& fragmentSource,
                                                  CString& error) override;
    std::unique_ptr<CVertexBuffer> CreateVertexBuffer(const void* vertices, int bytes) override;
    std::unique_ptr<CIndexBuffer> CreateIndexBuffer(int bytes, bool sixteenBit) override;
    void FillVertexBuffer(CVertexBuffer& buffer, const void* vertices, int bytes, bool discard) override;
    void FillIndexBuffer(CIndexBuffer& buffer, const void* indices, int bytes) override;
    bool SetRenderTarget(CTexture* target) override;
    bool SaveTexture(CTexture& texture, const CString& path) override;
    void UseProgram(CShaderProgram* program, const CUniformValues* values) override;
    void DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices,
                         const CVertexLayout& layout) override;
    void DrawPrimitive(EPrimitiveType type, const CVertexBuffer& buffer, const CVertexLayout& layout,
                       int startVertex, int primitives) override;
    void DrawIndexedPrimitive(EPrimitiveType type, const CVertexBuffer& vertices, const CIndexBuffer& indices,
                              const CVertexLayout& layout, int startIndex, int primitives) override;

protected:
    int ResetBuffers(const CPresentParameters& parameters) override;
    int PresentFrame() override;

private:
    std::unique_ptr<CTexture> MakeTarget(int width, int height, unsigned int internalFormat);
    bool MakeBuffers(int width, int height, int samples);
    void DeleteBuffers();
    void Resolve();
    void ApplyDepthWrite();
    void MakeDrawingObjects();
    // Binds the attributes of the layout to the buffer bound now, and the
    // program and textures the draw takes.
    void PrepareDraw(const CVertexLayout& layout);
    void ApplyFixedStates(const CVertexLayout& layout);
    void BindStageTexture(int stage, int unit);
    // The bias of the stage an effect's texture parameter samples with.
    float GetSamplerBias(const CString& parameter) const;

    SDL_Window* m_window;
    void* m_context;
    unsigned int m_drawFramebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthBuffer = 0;
    // Holds the resolved frame when the draw buffer has samples.
    unsigned int m_resolveFramebuffer = 0;
    unsigned int m_resolveBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    bool m_compressedTextures = false;
    unsigned int m_vertexArray = 0;
    unsigned int m_streamBuffer = 0;
    std::unique_ptr<CShaderProgram> m_fixedProgram;
    CShaderProgram* m_program = nullptr;
    CTexture* m_renderTarget = nullptr;
};
