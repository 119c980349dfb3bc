#pragma once

#include <set>
#include <vector>

#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/graphicssystem.h"

// A device that draws nothing and counts what it is asked, for tests.
class CNullGraphicsDevice : public CGraphicsDevice
{
public:
    struct CCalls
    {
        int beginScenes = 0;
        int endScenes = 0;
        int clears = 0;
        int presents = 0;
        int resets = 0;
        int programsUsed = 0;
    };

    // One draw as it was asked.
    struct CDraw
    {
        EPrimitiveType type;
        int primitives;
        CVertexLayout layout;
        CShaderProgram* program;
        CTexture* texture;
        // The first vertex, or index of an indexed draw.
        int start = 0;
    };

    explicit CNullGraphicsDevice(const CPresentParameters& parameters);

    void BeginScene() override
    {
        ++m_calls.beginScenes;
        m_draws.clear();
    }
    void EndScene() override { ++m_calls.endScenes; }
    void Clear(unsigned int flags, std::uint32_t color, float depth, int stencil) override;
    void SetGammaRamp(const CGammaRamp& ramp) override { m_gammaRamp = ramp; }
    bool ReadFrame(CFrameImage&) override { return false; }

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

    // The draws since the last scene began.
    const std::vector<CDraw>& GetDraws() const { return m_draws; }
    CShaderProgram* GetProgram() const { return m_program; }
    CTexture* GetRenderTarget() const { return m_renderTarget; }
    // Only these formats can be render targets; all by default.
    std::set<ERenderTargetFormat> m_renderTargetFormats{ERenderTargetFormat::kX1R5G5B5, ERenderTargetFormat::kX4R4G4B4,
                                                        ERenderTargetFormat::kR16F, ERenderTargetFormat::kR32F};
    // Names of the files SaveTexture was asked to write, which it does not.
    std::vector<CString> m_savedTextures;
    // Vertex and index buffers fail to be made while set.
    bool m_failVertexBuffers = false;
    bool m_failIndexBuffers = false;
    // Every vertex buffer write as it was asked.
    struct CVertexFill
    {
        int bytes;
        bool discard;
    };
    std::vector<CVertexFill> m_vertexFills;

    const CCalls& GetCalls() const { return m_calls; }
    const CPresentParameters& GetParameters() const { return m_parameters; }
    const CGammaRamp& GetGammaRamp() const { return m_gammaRamp; }
    std::uint32_t GetLastClearColor() const { return m_lastClearColor; }
    // The next resets fail with kDeviceNotAvailable.
    void FailResets(int count) { m_failingResets = count; }

protected:
    int ResetBuffers(const CPresentParameters& parameters) override;
    int PresentFrame() override;

private:
    CCalls m_calls;
    CPresentParameters m_parameters;
    CGammaRamp m_gammaRamp;
    std::uint32_t m_lastClearColor = 0;
    int m_failingResets = 0;
    std::vector<CDraw> m_draws;
    CShaderProgram* m_program = nullptr;
    CTexture* m_renderTarget = nullptr;
};

// Screen modes and device failures as a test sets them.
class CNullGraphicsSystem : public TGraphicsSystem
{
public:
    struct CCreation
    {
        int adapter = 0;
        int vertexProcessing = 0;
        CPresentParameters parameters;
    };

    std::vector<CScreenMode> GetScreenModes() override { return m_modes; }
    CScreenMode GetDesktopMode() override { return m_desktop; }
    std::pair<int, int> GetWindowSize() override { return m_windowSize; }
    std::unique_ptr<CGraphicsDevice> CreateDevice(int adapter, int vertexProcessing,
                                                  const CPresentParameters& parameters, int& result) override;

    std::vector<CScreenMode> m_modes;
    CScreenMode m_desktop{1280, 1024, 60};
    // No window unless a test gives one.
    std::pair<int, int> m_windowSize{0, 0};
    // Creations that fail, in full screen and in a window.
    int m_failingFullScreenCreations = 0;
    bool m_failWindowedCreation = false;

    // Every creation asked for, the failed ones too.
    std::vector<CCreation> m_creations;
    // The device made last; owned by whoever asked for it.
    CNullGraphicsDevice* m_device = nullptr;
};
