/*
 * Makes the OpenGL textures, programs and buffers and issues the draws of COpenGLDevice. A draw
 * binds the shared vertex array and its buffer, then PrepareDraw picks the program, sends the
 * states and describes the vertices, and only then is the draw call made. UseProgram selects an
 * effect's program and uploads its values ahead of the draws; with none selected, the fixed
 * program imitates the fixed pipeline from the recorded states. Texture units 0 and 1 belong to
 * the stages, and unit 0 is left active between calls.
 */
#include "morvanelib/graphics/opengldevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "morvanelib/graphics/openglalphatest.h"
#include "morvanelib/graphics/openglfixedprogram.h"
#include "morvanelib/graphics/vertexdeclaration.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace
{
// Attribute locations every program shares.
const char* const kAttributeNames[] = {"inPosition",  "inNormal",  "inColor",        "inTexCoord0",
                                       "inTexCoord1", "inTangent", "inBlendIndices", "inBlendWeights"};
// A name's place in the array above is its location, so the array and these constants must change
// together. The second texture coordinate has no constant of its own and is reached as
// kTexCoordAttribute + 1, which is 4.
constexpr int kAttributeCount = 8;
constexpr int kPositionAttribute = 0;
constexpr int kNormalAttribute = 1;
constexpr int kColorAttribute = 2;
constexpr int kTexCoordAttribute = 3;
constexpr int kTangentAttribute = 5;
constexpr int kBlendIndicesAttribute = 6;
constexpr int kBlendWeightsAttribute = 7;
// Units of the two stages; an effect's textures take the units after them.
constexpr int kStageUnits = 2;

// Owns a texture name and, for a render target, the frame buffer that draws into it. Creating and
// destroying one needs the device's context to be current, so textures must go before the device
// does.
class COpenGLTexture : public CTexture
{
public:
    COpenGLTexture(int width, int height, int depth, unsigned int target, int levels)
        : CTexture(width, height, depth), m_target(target), m_levels(levels)
    {
        glGenTextures(1, &m_name);
    }
    ~COpenGLTexture() override
    {
        // For a plain texture this name is 0, which OpenGL ignores.
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_name);
    }

    unsigned int m_name = 0;
    // Either GL_TEXTURE_2D or GL_TEXTURE_3D, and the texture must be bound to the same one each
    // time. Stage binding and saving accept only the 2D kind.
    unsigned int m_target;
    // Levels uploaded at creation; above 1, BindStageTexture may filter between them.
    int m_levels;
    // The mip bias last given to the texture.
    float m_bias = 0.0f;
    // Set for a render target.
    unsigned int m_framebuffer = 0;
};

// Owns a linked program and remembers where its uniforms are. Locations are fixed by linking, so
// the cache stays valid as long as the program is not linked again.
class COpenGLProgram : public CShaderProgram
{
public:
    ~COpenGLProgram() override { glDeleteProgram(m_name); }

    int GetLocation(const CString& name)
    {
        auto found = m_locations.find(name.GetString());
        // A name the program lacks is stored too, as -1, so the driver is asked once for each
        // name. Callers test for -1 or pass it to glUniform calls, which ignore it.
        if (found == m_locations.end())
            found = m_locations.emplace(name.GetString(), glGetUniformLocation(m_name, name.GetCharPtr())).first;
        return found->second;
    }

    unsigned int m_name = 0;
    std::unordered_map<std::string, int> m_locations;
    // Filled by CreateProgram after linking, so a draw can set the alpha test without looking up
    // names.
    CAlphaTestLocations m_alphaTest;
};

// Holds just the name; the storage is allocated by CreateVertexBuffer and the size is kept by the
// base class, which FillVertexBuffer relies on to stay within it.
class COpenGLVertexBuffer : public CVertexBuffer
{
public:
    explicit COpenGLVertexBuffer(int bytes) : CVertexBuffer(bytes) { glGenBuffers(1, &m_name); }
    ~COpenGLVertexBuffer() override { glDeleteBuffers(1, &m_name); }
    unsigned int m_name = 0;
};

// As with vertex buffers, the constructor makes only the name. The index width given here later
// decides the type and the byte offset in DrawIndexedPrimitive.
class COpenGLIndexBuffer : public CIndexBuffer
{
public:
    COpenGLIndexBuffer(int bytes, bool sixteenBit) : CIndexBuffer(bytes, sixteenBit) { glGenBuffers(1, &m_name); }
    ~COpenGLIndexBuffer() override { glDeleteBuffers(1, &m_name); }
    unsigned int m_name = 0;
};

GLenum ToPrimitive(EPrimitiveType type)
{
    switch (type)
    {
    case EPrimitiveType::kPointList:
        return GL_POINTS;
    case EPrimitiveType::kLineList:
        return GL_LINES;
    case EPrimitiveType::kLineStrip:
        return GL_LINE_STRIP;
    case EPrimitiveType::kTriangleList:
        return GL_TRIANGLES;
    case EPrimitiveType::kTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case EPrimitiveType::kTriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumerators.
    return GL_TRIANGLES;
}

GLenum ToCompressedFormat(ETextureFormat format)
{
    switch (format)
    {
    case ETextureFormat::kDXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case ETextureFormat::kDXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    // CreateTexture calls this for compressed images alone, so kRGBA8 never arrives here.
    default:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

GLenum ToInternalFormat(ERenderTargetFormat format)
{
    switch (format)
    {
    // The OpenGL formats chosen for the two packed kinds have alpha bits, although their names
    // give the remaining bits no colour.
    case ERenderTargetFormat::kX1R5G5B5:
        return GL_RGB5_A1;
    case ERenderTargetFormat::kX4R4G4B4:
        return GL_RGBA4;
    case ERenderTargetFormat::kR16F:
        return GL_R16F;
    case ERenderTargetFormat::kR32F:
        return GL_R32F;
    }
    return GL_RGBA8;
}

// Returns 0 and the driver's log when compiling fails, and leaves error alone otherwise. The
// caller must delete the shader it gets. The log is cut to fit 2048 bytes including its ending
// zero.
unsigned int CompileShader(GLenum kind, const CString& source, CString& error)
{
    const unsigned int shader = glCreateShader(kind);
    const char* text = source.GetCharPtr();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

float GetStageBias(const std::uint32_t* states)
{
    float bias = 0.0f;
    // The state holds the bits of a float in an integer, so they are copied, not converted:
    // 0xBF800000 means -1.0, where a conversion would give 3212836864.
    std::memcpy(&bias, &states[kStageMipLodBias], sizeof(bias));
    return bias;
}

// For the texture bound now; only a change reaches the driver.
void SetTextureBias(COpenGLTexture& texture, float bias)
{
    // The texture must be the one bound on the active unit, because the call below goes to the
    // binding and not to the object. New textures start at 0, matching OpenGL's default.
    if (texture.m_bias == bias)
        return;
    texture.m_bias = bias;
    glTexParameterf(texture.m_target, GL_TEXTURE_LOD_BIAS, bias);
}

// Unpacks alpha, red, green and blue from the top byte down and sends them in the order red,
// green, blue, alpha. The program that owns the location must be in use.
void SetColor(int location, std::uint32_t argb)
{
    glUniform4f(location, static_cast<float>(argb >> 16 & 0xFF) / 255.0f, static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
                static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}
} // namespace

void COpenGLDevice::MakeDrawingObjects()
{
    m_compressedTextures = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    glGenVertexArrays(1, &m_vertexArray);
    // The core profile draws only with a vertex array bound, so one is shared by all layouts and
    // its attributes are set anew for each draw.
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_streamBuffer);
    CString error;
    m_fixedProgram = CreateProgram(kFixedVertexShader, kFixedFragmentShader, error);
    // The device still comes into being without the program; HasFixedProgram tells the caller that
    // it cannot draw.
    if (!m_fixedProgram)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The fixed drawing program does not build: " << error << "\n";
}

std::unique_ptr<CTexture> COpenGLDevice::CreateTexture(const CTextureImage& source)
{
    if (source.levels.empty())
        return nullptr;
    // Blocks are kept only for 2D textures of a device that samples them.
    CTextureImage decoded;
    // Points at the caller's image, and at a copy only when blocks have to be decoded, so the
    // usual case copies no pixels.
    const CTextureImage* image = &source;
    // A DXT1 volume is decoded even where the extension exists, while a flat DXT1 image is then
    // uploaded as it is.
    if (source.format != ETextureFormat::kRGBA8 && (!m_compressedTextures || source.volume))
    {
        decoded = source;
        DecodeToRGBA(decoded);
        image = &decoded;
    }
    const CTextureLevel& first = image->levels.front();
    const GLenum target = image->volume ? GL_TEXTURE_3D : GL_TEXTURE_2D;
    const int levels = static_cast<int>(image->levels.size());
    auto texture = std::make_unique<COpenGLTexture>(first.width, first.height, image->volume ? first.depth : 1, target,
                                                    levels);
    glBindTexture(target, texture->m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int index = 0; index < levels; ++index)
    {
        const CTextureLevel& level = image->levels[index];
        const auto bytes = static_cast<GLsizei>(level.bytes.size());
        // The order of the tests matters: a volume is RGBA by now, since the step above decoded
        // it, so only flat images can reach the compressed upload.
        if (image->volume)
            glTexImage3D(target, index, GL_RGBA8, level.width, level.height, level.depth, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.bytes.data());
        else if (image->format != ETextureFormat::kRGBA8)
            glCompressedTexImage2D(target, index, ToCompressedFormat(image->format), level.width, level.height, 0, bytes,
                                   level.bytes.data());
        else
            glTexImage2D(target, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.bytes.data());
    }
    // OpenGL otherwise expects a chain down to one texel and treats a shorter one as incomplete
    // under mipmap filtering. With 3 levels the last is number 2.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(target, 0);
    // Any upload error gives null, and the texture's destructor frees the name.
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    return texture;
}

bool COpenGLDevice::IsRenderTargetFormatSupported(ERenderTargetFormat format) const
{
    // Support is found by trying: a 4 by 4 target is made and dropped at once. The cast is needed
    // because creation is not const; MakeTarget puts the frame buffer binding back afterwards.
    auto* self = const_cast<COpenGLDevice*>(this);
    return self->CreateRenderTarget(4, format) != nullptr;
}

std::unique_ptr<CTexture> COpenGLDevice::CreateRenderTarget(int size, ERenderTargetFormat format)
{
    return MakeTarget(size, size, ToInternalFormat(format));
}

std::unique_ptr<CTexture> COpenGLDevice::CreateColorTarget(int width, int height)
{
    return MakeTarget(width, height, GL_RGBA8);
}

// Makes a one-level texture with a frame buffer around it, and returns null when the driver cannot
// draw into the format. Both names belong to the texture object, so that path frees them as well.
std::unique_ptr<CTexture> COpenGLDevice::MakeTarget(int width, int height, unsigned int internalFormat)
{
    auto texture = std::make_unique<COpenGLTexture>(width, height, 1, GL_TEXTURE_2D, 1);
    glBindTexture(GL_TEXTURE_2D, texture->m_name);
    glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat, width, height);
    // Texels are read exactly, without blending neighbours, until a stage that binds the target
    // sets other filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &texture->m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->m_name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Returns to whatever was being drawn into, so that a target can be made or a format probed in
    // the middle of a scene.
    glBindFramebuffer(GL_FRAMEBUFFER, m_renderTarget ? static_cast<COpenGLTexture*>(m_renderTarget)->m_framebuffer
                                                     : m_drawFramebuffer);
    // Takes away an error raised by an unsupported format. Left in place, it would make the next
    // check, such as the one in CreateTexture, fail for a texture that is fine.
    glGetError();
    if (!complete)
        return nullptr;
    return texture;
}

bool COpenGLDevice::SetRenderTarget(CTexture* target)
{
    // The device keeps the pointer without owning it, so the texture must outlive its time as the
    // target. Null goes back to the device's own buffer.
    m_renderTarget = target;
    if (target)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<COpenGLTexture*>(target)->m_framebuffer);
        // The base version only records. The device's own would turn y over with the back buffer's
        // height: for a target 256 high and a buffer 1024 high it would start at 768, outside the
        // target.
        CGraphicsDevice::SetViewport({0, 0, target->GetWidth(), target->GetHeight(), 0.0f, 1.0f});
        glViewport(0, 0, target->GetWidth(), target->GetHeight());
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    // The back buffer gets a full viewport again; the one in force before the target was set is
    // not restored.
    SetViewport({0, 0, m_width, m_height, 0.0f, 1.0f});
    return true;
}

bool COpenGLDevice::SaveTexture(CTexture& texture, const CString& path)
{
    // The cast is unchecked, here and in the methods below, so objects must come from this kind of
    // device.
    auto& glTexture = static_cast<COpenGLTexture&>(texture);
    if (glTexture.m_target != GL_TEXTURE_2D)
        return false;
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, glTexture.m_name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL converts level 0 to 8-bit RGBA whatever the texture's format, which is why four bytes
    // a pixel are always enough.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The first row read is written last in the file. The flag is global in the library, so it is
    // cleared again for other writers.
    stbi_flip_vertically_on_write(1);
    const bool written = stbi_write_png(path.GetCharPtr(), width, height, 4, pixels.data(), width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    return written;
}

std::unique_ptr<CShaderProgram> COpenGLDevice::CreateProgram(const CString& vertexSource,
                                                             const CString& fragmentSource, CString& error)
{
    const unsigned int vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return nullptr;
    // The alpha test goes into each fragment shader here, the fixed program's included, so a
    // driver's message may concern the edited text.
    const unsigned int fragment =
        CompileShader(GL_FRAGMENT_SHADER, AddAlphaTest(fragmentSource.GetString()).c_str(), error);
    if (!fragment)
    {
        // The vertex shader is not yet owned by a program object, so it must be deleted by hand on
        // this path.
        glDeleteShader(vertex);
        return nullptr;
    }
    auto program = std::make_unique<COpenGLProgram>();
    program->m_name = glCreateProgram();
    glAttachShader(program->m_name, vertex);
    glAttachShader(program->m_name, fragment);
    // Locations take effect at linking, so they are bound before it. Names the shader does not use
    // are ignored, which lets all programs share one list.
    for (int index = 0; index < kAttributeCount; ++index)
        glBindAttribLocation(program->m_name, index, kAttributeNames[index]);
    glLinkProgram(program->m_name);
    // An attached shader is only marked for deletion and lives until the program goes, so both can
    // be released whether or not linking succeeds.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int linked = 0;
    glGetProgramiv(program->m_name, GL_LINK_STATUS, &linked);
    if (linked)
    {
        // Both locations are -1 when AddAlphaTest returned the source unchanged, and
        // ApplyAlphaTest then sets nothing.
        program->m_alphaTest = {program->GetLocation("uAlphaFunction"), program->GetLocation("uAlphaReference")};
        return program;
    }
    char log[2048] = {};
    glGetProgramInfoLog(program->m_name, sizeof(log), nullptr, log);
    error = log;
    return nullptr;
}

std::unique_ptr<CVertexBuffer> COpenGLDevice::CreateVertexBuffer(const void* vertices, int bytes)
{
    auto buffer = std::make_unique<COpenGLVertexBuffer>(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->m_name);
    // Storage is fixed at the given size here. With a null pointer OpenGL allocates it without
    // filling it, leaving the contents to FillVertexBuffer.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STATIC_DRAW);
    return buffer;
}

void COpenGLDevice::FillVertexBuffer(CVertexBuffer& buffer, const void* vertices, int bytes, bool discard)
{
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<COpenGLVertexBuffer&>(buffer).m_name);
    // Fresh storage of the same size lets the driver keep the old contents for draws still under
    // way instead of waiting for them. The former contents are lost, even beyond the bytes written
    // next.
    if (discard)
        glBufferData(GL_ARRAY_BUFFER, buffer.GetSize(), nullptr, GL_STREAM_DRAW);
    // Writes from the start and cuts what does not fit: 500 bytes for a buffer of 400 write 400.
    // Without discard, the rest of the buffer keeps its contents.
    glBufferSubData(GL_ARRAY_BUFFER, 0, std::min(bytes, buffer.GetSize()), vertices);
}

std::unique_ptr<CIndexBuffer> COpenGLDevice::CreateIndexBuffer(int bytes, bool sixteenBit)
{
    auto buffer = std::make_unique<COpenGLIndexBuffer>(bytes, sixteenBit);
    // The index buffer binding is part of the vertex array, so the array must be bound first for
    // the binding to land in it. DrawIndexedPrimitive binds its own buffer again, so the one left
    // here does no harm.
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->m_name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR)
        return nullptr;
    return buffer;
}

void COpenGLDevice::FillIndexBuffer(CIndexBuffer& buffer, const void* indices, int bytes)
{
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<COpenGLIndexBuffer&>(buffer).m_name);
    // Cut to the buffer's size in the same way as the vertices.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, std::min(bytes, buffer.GetSize()), indices);
}

void COpenGLDevice::UseProgram(CShaderProgram* program, const CUniformValues* values)
{
    // Null sends later draws to the fixed program. Otherwise the values are uploaded at once and
    // stay in the program, so changed values take effect only through another call; values must
    // not be null then.
    m_program = program;
    if (!program)
        return;
    auto* glProgram = static_cast<COpenGLProgram*>(program);
    glUseProgram(glProgram->m_name);
    // Starts after the stage units because PrepareDraw binds units 0 and 1 again at each draw. An
    // effect with two textures gets units 2 and 3.
    int unit = kStageUnits;
    for (const auto& [name, value] : *values)
    {
        const int location = glProgram->GetLocation(name);
        // A value the program does not use is skipped before a unit is spent on it.
        if (location < 0)
            continue;
        // A texture set to none reads an empty unit of its own, not the
        // sampler's unit 0, where a stage's texture would show through.
        if (value.texture || value.floats.empty())
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            // The texture is bound to its own target, so volumes work here although the stages
            // refuse them.
            if (auto* texture = static_cast<COpenGLTexture*>(value.texture))
            {
                glBindTexture(texture->m_target, texture->m_name);
                SetTextureBias(*texture, GetSamplerBias(name));
            }
            else
            {
                glBindTexture(GL_TEXTURE_2D, 0);
            }
            glUniform1i(location, unit++);
            continue;
        }
        // The number of floats alone decides the uniform's type, so it must match the declaration
        // in the shader. A list of 32 floats is sent as two matrices, while a length such as 5 is
        // dropped without a message.
        switch (value.floats.size())
        {
        case 16:
            glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
            break;
        case 4:
            glUniform4fv(location, 1, value.floats.data());
            break;
        case 3:
            glUniform3fv(location, 1, value.floats.data());
            break;
        case 2:
            glUniform2fv(location, 1, value.floats.data());
            break;
        case 1:
            glUniform1f(location, value.floats[0]);
            break;
        default:
            // The matrices of an array uniform.
            if (!value.floats.empty() && value.floats.size() % 16 == 0)
                glUniformMatrix4fv(location, static_cast<GLsizei>(value.floats.size() / 16), GL_FALSE,
                                   value.floats.data());
            break;
        }
    }
    // Code elsewhere binds textures without choosing a unit, so unit 0 has to be active again.
    glActiveTexture(GL_TEXTURE0);
}

float COpenGLDevice::GetSamplerBias(const CString& parameter) const
{
    // Accepts just "tex" and one digit below the stage count: "tex1" takes the bias of stage 1,
    // while "texture" is too long and gets 0.
    const bool sampler = parameter.GetLength() == 4 && parameter.Find("tex", 0) == 0 && parameter.GetAt(3) >= '0' &&
                         parameter.GetAt(3) < '0' + kTextureStageCount;
    return sampler ? GetStageBias(GetStates().stages[parameter.GetAt(3) - '0']) : 0.0f;
}

// Binds a stage's texture with the recorded filters and, where the location is not negative, tells
// the program in use whether there is one. Effects pass -1, since they have no such uniform to
// set.
void COpenGLDevice::BindStageTexture(int stage, int location)
{
    auto* texture = static_cast<COpenGLTexture*>(GetTexture(stage));
    // A volume counts as no texture here, so the unit is emptied and the uniform becomes 0.
    const bool usable = texture && texture->m_target == GL_TEXTURE_2D;
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, usable ? texture->m_name : 0);
    if (usable)
    {
        const std::uint32_t* states = GetStates().stages[stage];
        const bool point = states[kStageMinFilter] == kFilterPoint;
        // A mipmap filter is chosen only for a texture that has more than one level. Point
        // filtering on shrinking reads level 0 alone, whatever the level count.
        const GLint mipmapped = texture->m_levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        // Filters belong to the texture and not to the unit, so they are sent again each time in
        // case another stage left different ones.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : mipmapped);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        states[kStageMagFilter] == kFilterPoint ? GL_NEAREST : GL_LINEAR);
        SetTextureBias(*texture, GetStageBias(states));
    }
    if (location >= 0)
        glUniform1i(location, usable ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
}

// The states of the fixed pipeline become the stand-in program's uniforms.
void COpenGLDevice::ApplyFixedStates(const CVertexLayout& layout)
{
    auto* program = static_cast<COpenGLProgram*>(m_fixedProgram.get());
    // Must come before the uniforms, which go to the program in use. The fixed program has to
    // exist at this point, as HasFixedProgram reports.
    glUseProgram(program->m_name);
    const CDeviceStates& states = GetStates();
    glUniformMatrix4fv(program->GetLocation("uWorld"), 1, GL_FALSE, &states.transforms[kTransformWorld][0][0]);
    glUniformMatrix4fv(program->GetLocation("uView"), 1, GL_FALSE, &states.transforms[kTransformView][0][0]);
    glUniformMatrix4fv(program->GetLocation("uProjection"), 1, GL_FALSE,
                       &states.transforms[kTransformProjection][0][0]);
    const CDeviceLight* light = nullptr;
    for (const CDeviceLight& candidate : states.lights)
    {
        // The first enabled light wins and the others are ignored, since the program takes a
        // single direction and colour.
        if (candidate.enabled && !light)
            light = &candidate;
    }
    // Lighting also needs a light: with the state on but no light enabled, the program is told it
    // is off. The light uniforms then keep their old values.
    glUniform1i(program->GetLocation("uLighting"), states.render[kStateLighting] && light ? 1 : 0);
    if (light)
    {
        glUniform3f(program->GetLocation("uLightDirection"), light->direction.x, light->direction.y,
                    light->direction.z);
        // Passes the address of red and lets OpenGL read four floats from there, so the colour's
        // members must stay in order and without gaps.
        glUniform4fv(program->GetLocation("uLightDiffuse"), 1, &light->diffuse.red);
        glUniform4fv(program->GetLocation("uLightAmbient"), 1, &light->ambient.red);
    }
    glUniform4fv(program->GetLocation("uMaterialDiffuse"), 1, &states.material.diffuse.red);
    const std::vector<glm::mat4>& bones = GetVertexBlendMatrices();
    // Skinning needs both the vertex format and some matrices; without the matrices the bone
    // uniforms are left alone and the vertices count as unskinned.
    const bool skinned = (layout.format & kVertexSkinned) && !bones.empty();
    glUniform1i(program->GetLocation("uSkinned"), skinned ? 1 : 0);
    if (skinned)
        glUniformMatrix4fv(program->GetLocation("uBones"), static_cast<GLsizei>(bones.size()), GL_FALSE,
                           &bones.front()[0][0]);
    // Each stage fills three places with its operation and two arguments, read by the shader as
    // one ivec3 a stage. Stage 1 therefore uses places 3, 4 and 5.
    int colorStages[6];
    int alphaStages[6];
    for (int stage = 0; stage < 2; ++stage)
    {
        const std::uint32_t* values = states.stages[stage];
        colorStages[stage * 3] = static_cast<int>(values[kStageColorOp]);
        colorStages[stage * 3 + 1] = static_cast<int>(values[kStageColorArg1]);
        colorStages[stage * 3 + 2] = static_cast<int>(values[kStageColorArg2]);
        alphaStages[stage * 3] = static_cast<int>(values[kStageAlphaOp]);
        alphaStages[stage * 3 + 1] = static_cast<int>(values[kStageAlphaArg1]);
        alphaStages[stage * 3 + 2] = static_cast<int>(values[kStageAlphaArg2]);
    }
    glUniform3iv(program->GetLocation("uColorStage"), 2, colorStages);
    glUniform3iv(program->GetLocation("uAlphaStage"), 2, alphaStages);
    SetColor(program->GetLocation("uTextureFactor"), states.render[kStateTextureFactor]);
    ApplyAlphaTest(program->m_alphaTest, states.render);
    // The samplers read the units of the same number, which BindStageTexture fills next.
    glUniform1i(program->GetLocation("uTexture0"), 0);
    glUniform1i(program->GetLocation("uTexture1"), 1);
    BindStageTexture(0, program->GetLocation("uHasTexture0"));
    BindStageTexture(1, program->GetLocation("uHasTexture1"));
}

// The caller must have bound the vertex array and the vertex buffer, because each attribute
// pointer captures the buffer bound at that time. Run it again for each draw: the shared array
// keeps only the last layout.
void COpenGLDevice::PrepareDraw(const CVertexLayout& layout)
{
    if (m_program)
    {
        auto* program = static_cast<COpenGLProgram*>(m_program);
        glUseProgram(program->m_name);
        // Sent again at each draw, as the render states may have changed since UseProgram.
        ApplyAlphaTest(program->m_alphaTest, GetStates().render);
        BindStageTexture(0, -1);
        BindStageTexture(1, -1);
    }
    else
    {
        ApplyFixedStates(layout);
    }
    // Counts the bytes of the attributes seen so far. The calls below must therefore follow the
    // order in memory; an absent attribute is switched off and takes no room.
    std::size_t offset = 0;
    const auto attribute = [&](int index, bool present, int size, GLenum type, bool normalized, int bytes) {
        if (!present)
        {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, layout.stride,
                              reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    // Uniforms keep their values between draws: every shape sets them.
    const auto shapeFixedVertices = [this](bool diffuse, bool ground) {
        // These two uniforms belong to the fixed program, so an effect is left alone.
        if (m_program)
            return;
        auto* fixed = static_cast<COpenGLProgram*>(m_fixedProgram.get());
        glUniform1i(fixed->GetLocation("uHasDiffuse"), diffuse ? 1 : 0);
        glUniform1i(fixed->GetLocation("uGround"), ground ? 1 : 0);
    };
    if (layout.format & kVertexSkinned)
    {
        const int order[] = {kPositionAttribute, kNormalAttribute, kTangentAttribute, kTexCoordAttribute,
                             kBlendIndicesAttribute, kBlendWeightsAttribute};
        // The floats in each attribute, in the order above: with 4 bytes each the offsets are 0,
        // 12, 24, 40, 48 and 64, and a vertex fills 80 bytes.
        const int sizes[] = {3, 3, 4, 2, 4, 4};
        for (int index = 0; index < 6; ++index)
            attribute(order[index], true, sizes[index], GL_FLOAT, false, 4 * sizes[index]);
        attribute(kColorAttribute, false, 0, GL_FLOAT, false, 0);
        attribute(kTexCoordAttribute + 1, false, 0, GL_FLOAT, false, 0);
        // A disabled attribute reads a constant, which OpenGL keeps between draws. White leaves a
        // multiplied colour unchanged.
        glVertexAttrib4f(kColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
        glVertexAttrib2f(kTexCoordAttribute + 1, 0.0f, 0.0f);
        shapeFixedVertices(false, false);
        return;
    }
    // The shared array may still have these enabled from a skinned draw, and they would then read
    // with that draw's pointers.
    for (const int index : {kTangentAttribute, kBlendIndicesAttribute, kBlendWeightsAttribute})
        glDisableVertexAttribArray(index);
    // A flat position is two floats, so the next attribute starts at 8 instead of 12. The fixed
    // program learns of it through uGround at the end.
    const bool flat = layout.format & kVertexPositionXY;
    attribute(kPositionAttribute, true, flat ? 2 : 3, GL_FLOAT, false, flat ? 8 : 12);
    attribute(kNormalAttribute, layout.format & kVertexNormal, 3, GL_FLOAT, false, 12);
    // The flag moves the colour behind the first texture coordinates. With a position and normal
    // in front, colour and coordinates normally start at 24 and 28; with the flag the coordinates
    // start at 24 and the colour at 32.
    const bool colourLate = layout.format & kVertexDiffuseAfterTexture1;
    const auto colour = [&] {
        // GL_BGRA reads the bytes as blue, green, red, alpha, which is how a packed ARGB value
        // lies in little-endian memory. Normalizing turns 255 into 1.0.
        attribute(kColorAttribute, layout.format & kVertexDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, true, 4);
    };
    if (!colourLate)
        colour();
    // A second set implies the first, so kVertexTexture2 alone still reads two pairs of floats.
    const bool textured = layout.format & (kVertexTexture1 | kVertexTexture2);
    attribute(kTexCoordAttribute, textured, 2, GL_FLOAT, false, 8);
    if (colourLate)
        colour();
    attribute(kTexCoordAttribute + 1, layout.format & kVertexTexture2, 2, GL_FLOAT, false, 8);
    // Attributes missing from the layout get fixed constants here and below, so that a shader
    // reading them does not see what an earlier draw left.
    if (!(layout.format & kVertexNormal))
        glVertexAttrib3f(kNormalAttribute, 0.0f, 0.0f, -1.0f);
    if (!(layout.format & kVertexDiffuse))
        glVertexAttrib4f(kColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!textured)
        glVertexAttrib2f(kTexCoordAttribute, 0.0f, 0.0f);
    if (!(layout.format & kVertexTexture2))
        glVertexAttrib2f(kTexCoordAttribute + 1, 0.0f, 0.0f);
    shapeFixedVertices(layout.format & kVertexDiffuse, flat);
}

void COpenGLDevice::DrawPrimitiveUP(EPrimitiveType type, int primitives, const void* vertices,
                                    const CVertexLayout& layout)
{
    const int count = GetVertexCount(type, primitives);
    // No vertices means nothing is drawn, and the check comes before any binding, so the state
    // stays untouched.
    if (count <= 0)
        return;
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    // The stream buffer is replaced whole at each call, sized to the draw: 6 vertices with a
    // stride of 24 copy 144 bytes, which the caller's memory must hold. It may be reused once this
    // returns.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * layout.stride, vertices, GL_STREAM_DRAW);
    PrepareDraw(layout);
    glDrawArrays(ToPrimitive(type), 0, count);
}

void COpenGLDevice::DrawPrimitive(EPrimitiveType type, const CVertexBuffer& buffer, const CVertexLayout& layout,
                                  int startVertex, int primitives)
{
    const int count = GetVertexCount(type, primitives);
    if (count <= 0)
        return;
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<const COpenGLVertexBuffer&>(buffer).m_name);
    PrepareDraw(layout);
    // The first vertex is added by the draw call, so the attribute pointers always describe the
    // buffer from its beginning.
    glDrawArrays(ToPrimitive(type), startVertex, count);
}

void COpenGLDevice::DrawIndexedPrimitive(EPrimitiveType type, const CVertexBuffer& vertices,
                                         const CIndexBuffer& indices, const CVertexLayout& layout, int startIndex,
                                         int primitives)
{
    const int count = GetVertexCount(type, primitives);
    if (count <= 0)
        return;
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<const COpenGLVertexBuffer&>(vertices).m_name);
    // Has to follow the vertex array, which stores this binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<const COpenGLIndexBuffer&>(indices).m_name);
    PrepareDraw(layout);
    const int size = indices.IsSixteenBit() ? 2 : 4;
    // The offset is in bytes while startIndex counts indices: 30 becomes 60 for sixteen-bit
    // indices and 120 for wider ones. With an index buffer bound, OpenGL reads the pointer
    // argument as that offset.
    glDrawElements(ToPrimitive(type), count, indices.IsSixteenBit() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * size));
}
