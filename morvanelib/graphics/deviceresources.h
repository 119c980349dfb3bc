#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "morvanelib/core/string.h"

// Resources a graphics device makes. Each belongs to whoever asked for it
// and must be deleted before the device.

class CTexture
{
public:
    CTexture(int width, int height, int depth) : m_width(width), m_height(height), m_depth(depth) {}
    virtual ~CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // More than 1 for a volume texture.
    int GetDepth() const { return m_depth; }
    bool IsVolume() const { return m_depth > 1; }

private:
    int m_width;
    int m_height;
    int m_depth;
};

// A linked pair of shaders. Vertex attributes are bound by name: inPosition,
// inNormal, inColor, inTexCoord0, inTexCoord1.
class CShaderProgram
{
public:
    virtual ~CShaderProgram() = default;
};

class CVertexBuffer
{
public:
    explicit CVertexBuffer(int bytes) : m_bytes(bytes) {}
    virtual ~CVertexBuffer() = default;
    int GetSize() const { return m_bytes; }

private:
    int m_bytes;
};

class CIndexBuffer
{
public:
    CIndexBuffer(int bytes, bool sixteenBit) : m_bytes(bytes), m_sixteenBit(sixteenBit) {}
    virtual ~CIndexBuffer() = default;
    int GetSize() const { return m_bytes; }
    bool IsSixteenBit() const { return m_sixteenBit; }

private:
    int m_bytes;
    bool m_sixteenBit;
};

// A value an effect hands to its shaders under a uniform's name: floats (a
// matrix is 16 of them, column by column) or a texture.
struct CUniformValue
{
    std::vector<float> floats;
    CTexture* texture = nullptr;
};

using CUniformValues = std::map<CString, CUniformValue>;

// Formats a square render target may take, in the order a shadow map tries
// them.
enum class ERenderTargetFormat
{
    kX1R5G5B5,
    kX4R4G4B4,
    kR16F,
    kR32F,
};
