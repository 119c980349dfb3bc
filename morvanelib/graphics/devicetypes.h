#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The records and codes through which the graphics object speaks to its
// device. Values keep the numbers of the 3D interface the game was written
// for (fill mode 2 and 3, blend factor 1 and 2 ...), so that data files and
// the code that sets states read the same on every device.

// Result codes: 0 is success; failures are negative.
constexpr int kDeviceOk = 0;
constexpr int kDeviceLost = static_cast<int>(0x88760868u);
constexpr int kDeviceNotReset = static_cast<int>(0x88760869u);
constexpr int kDeviceNotAvailable = static_cast<int>(0x8876086Au);
constexpr int kDeviceInvalidCall = static_cast<int>(0x8876086Cu);
constexpr int kDeviceOutOfVideoMemory = static_cast<int>(0x8876017Cu);

// The error name of a result code, "UNKNOWN" for codes not listed above.
const char* GetDeviceResultName(int result);

// Vertex processing asked of a device: hardware, else software.
constexpr int kHardwareVertexProcessing = 0x40;
constexpr int kSoftwareVertexProcessing = 0x20;

enum class EDisplayFormat
{
    kUnknown,
    kA8R8G8B8,
    kX8R8G8B8,
    kR5G6B5,
    kX1R5G5B5,
    kA1R5G5B5,
    kA2R10G10B10,
};

// How a device presents: the back buffer (0 x 0 in a window: the window's
// own size), samples per pixel (0 none), full screen or window, refresh rate
// (0 in a window) and whether presents wait for the vertical blank.
struct CPresentParameters
{
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    int multiSampleType = 0;
    bool windowed = true;
    int refreshRate = 0;
    bool vsync = false;
};

// Which buffers a clear touches.
constexpr unsigned int kClearTarget = 1;
constexpr unsigned int kClearDepth = 2;
constexpr unsigned int kClearStencil = 4;

enum ERenderState
{
    kStateAlphaBlendEnable,
    kStateAlphaTestEnable,
    kStateAlphaRef,
    kStateAlphaFunc,
    kStateCullMode,
    kStateLighting,
    kStateSpecularEnable,
    kStateDitherEnable,
    kStateSrcBlend,
    kStateDestBlend,
    kStateFillMode,
    kStateZEnable,
    kStateZWriteEnable,
    kStateTextureFactor,
    kStateScissorTestEnable,
    kRenderStateCount,
};

enum ETextureStageState
{
    kStageColorOp,
    kStageColorArg1,
    kStageColorArg2,
    kStageAlphaOp,
    kStageAlphaArg1,
    kStageAlphaArg2,
    kStageTexCoordIndex,
    kStageMinFilter,
    kStageMagFilter,
    // The mip level bias of the stage's sampler, a float's bits; an effect's
    // texture "tex<n>" samples with stage n's.
    kStageMipLodBias,
    kTextureStageStateCount,
};

constexpr int kTextureStageCount = 8;

// Values of the states above.
constexpr std::uint32_t kCompareGreaterEqual = 7;
constexpr std::uint32_t kCompareAlways = 8;
constexpr std::uint32_t kCullNone = 1;
constexpr std::uint32_t kCullClockwise = 2;
constexpr std::uint32_t kCullCounterClockwise = 3;
constexpr std::uint32_t kFilterPoint = 1;
constexpr std::uint32_t kFilterLinear = 2;
constexpr std::uint32_t kFilterAnisotropic = 3;
constexpr std::uint32_t kBlendZero = 1;
constexpr std::uint32_t kBlendOne = 2;
constexpr std::uint32_t kBlendSrcAlpha = 5;
constexpr std::uint32_t kBlendInvSrcAlpha = 6;
constexpr std::uint32_t kBlendInvSrcColor = 4;
constexpr std::uint32_t kFillWireframe = 2;
constexpr std::uint32_t kFillSolid = 3;
constexpr std::uint32_t kStageOpDisable = 1;
constexpr std::uint32_t kStageOpSelectArg1 = 2;
constexpr std::uint32_t kStageOpSelectArg2 = 3;
constexpr std::uint32_t kStageOpModulate = 4;
constexpr std::uint32_t kStageOpAdd = 7;
constexpr std::uint32_t kStageArgCurrent = 1;
constexpr std::uint32_t kStageArgTexture = 2;
constexpr std::uint32_t kStageArgTextureFactor = 3;

struct CColorValue
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

struct CMaterial
{
    CColorValue diffuse;
    CColorValue ambient;
    CColorValue specular;
    CColorValue emissive;
    float power = 0.0f;
};

enum class ELightType
{
    kPoint = 1,
    kSpot,
    kDirectional,
};

struct CDeviceLight
{
    ELightType type = ELightType::kDirectional;
    CColorValue diffuse;
    CColorValue specular;
    CColorValue ambient;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    // Inner and outer cone angles of a spot light, in radians.
    float theta = 0.0f;
    float phi = 0.0f;
    bool enabled = false;
};

constexpr int kLightCount = 8;

enum ETransform
{
    kTransformWorld,
    kTransformView,
    kTransformProjection,
    kTransformCount,
};

// A pixel rectangle of the back buffer, y growing downwards, with its depth
// range.
struct CViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// 256 steps of each colour, 0 to 65535.
struct CGammaRamp
{
    std::uint16_t red[256] = {};
    std::uint16_t green[256] = {};
    std::uint16_t blue[256] = {};
};

// Everything the states set, in one record that the layer's shaders read.
struct CDeviceStates
{
    std::uint32_t render[kRenderStateCount] = {};
    std::uint32_t stages[kTextureStageCount][kTextureStageStateCount] = {};
    CMaterial material;
    CDeviceLight lights[kLightCount];
    glm::mat4 transforms[kTransformCount] = {glm::mat4(1.0f), glm::mat4(1.0f), glm::mat4(1.0f)};
    CViewport viewport;
};

// Kinds of device resources, by the numbers the video-memory report lists
// them in (1 to 7).
enum EResourceType
{
    kResourceSurface = 1,
    kResourceVolume,
    kResourceTexture,
    kResourceVolumeTexture,
    kResourceCubeTexture,
    kResourceVertexBuffer,
    kResourceIndexBuffer,
    kResourceTypeEnd,
};

// Kinds of primitives, by the 3D interface's numbers.
enum class EPrimitiveType
{
    kPointList = 1,
    kLineList,
    kLineStrip,
    kTriangleList,
    kTriangleStrip,
    kTriangleFan,
};

// Vertices consisting of, in this order, a position, a normal, a packed ARGB
// colour and texture coordinates, as the flags say. The flags keep the
// numbers of the 3D interface's vertex formats; the stride may exceed what
// the flags declare.
constexpr unsigned int kVertexPosition = 0x2;
constexpr unsigned int kVertexNormal = 0x10;
constexpr unsigned int kVertexDiffuse = 0x40;
constexpr unsigned int kVertexTexture1 = 0x100;
constexpr unsigned int kVertexTexture2 = 0x200;

struct CVertexLayout
{
    int stride = 0;
    unsigned int format = 0;
};

// Vertices a primitive count takes.
int GetVertexCount(EPrimitiveType type, int primitives);
