#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <glm/vec4.hpp>

#include "morvanelib/graphics/spritetype.h"

// A vertex of the masked quad: position, the flag's and the mask's texture
// coordinates, 28 bytes.
struct CMaskedVertex
{
    float x;
    float y;
    float z;
    float flagU;
    float flagV;
    float maskU;
    float maskV;
};

// The flag a shield shows: its texture and its cell as (columns, rows, u,
// v); a picture of its own is the whole texture, (1, 1, 0, 0).
struct CShieldFlag
{
    CTexture* texture = nullptr;
    glm::vec4 coords{1.0f, 1.0f, 0.0f, 0.0f};
};

// The sprite type of the country shields ("maskedShieldType"): a flag cut by
// a mask picture ("textureFile2") and covered by a frame picture
// ("textureFile1"), drawn through its own effect. A type without a mask
// draws its pictures as any sprite type.
class CMaskedSpriteType : public CSpriteType
{
public:
    struct CPair
    {
        std::int16_t first = 0;
        std::int16_t second = 0;
    };
    // Makes the masked type's objects (the game's shields, which know the
    // flags); without one, or without a mask, they are sprites.
    using CInstanceMaker = std::function<C2dObject*(CMaskedSpriteType&, CGraphics&, std::pair<int, int>)>;

    explicit CMaskedSpriteType(CInstanceMaker makeInstance = {});
    ~CMaskedSpriteType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    void AddRef() override;
    // A count already at 0 stays there.
    void Release() override;
    // None for a masked type: it begins its own effect when it draws.
    CShaderEffect* GetEffect() const override;
    // Both edges outside on both axes.
    bool IsInside(CPoint<int> point, CPoint<int> origin, float scale) const override;
    CPoint<short> GetSize() const override;
    // By the mask's alpha, else the frame's, at the point from the top left.
    bool IsTransparentAt(CPoint<int> point, int frame) const override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;

    bool IsMasked() const { return !m_maskFile.IsEmpty(); }
    // The flag cut by the mask, turned by the type's rotation about the
    // frame's middle, in the look of the state: 2 "down", 3 "over",
    // 4 "disable", else "tec0".
    void DrawMasked(CGraphicsDevice& device, const glm::mat4& world, const CShieldFlag& flag, std::uint16_t state);
    CTexture* GetFrameTexture() const;
    CTexture* GetMaskTexture() const;
    CPoint<int> GetFrameSize() const { return m_frameSize; }
    CPoint<int> GetMaskSize() const { return m_maskSize; }
    // The mask's corner in the frame.
    CPoint<int> GetMaskOffset() const { return m_maskOffset; }
    int GetReferenceCount() const { return m_references; }
    const std::array<CMaskedVertex, 4>& GetMaskedQuad() const { return m_maskedQuad; }
    const CString& GetLastTechnique() const { return m_lastTechnique; }

    // Values the portraits' objects hand the type before each draw.
    void SetEffectValue(float value) { m_effectValue = value; }
    float GetEffectValue() const { return m_effectValue; }
    void SetEffectFloat(float value) { m_effectFloat = value; }
    float GetEffectFloat() const { return m_effectFloat; }
    void SetFirstPair(std::int16_t first, std::int16_t second) { m_firstPair = {first, second}; }
    void SetSecondPair(std::int16_t first, std::int16_t second) { m_secondPair = {first, second}; }
    CPair GetFirstPair() const { return m_firstPair; }
    CPair GetSecondPair() const { return m_secondPair; }

private:
    void ReleasePictures();
    void UpdateMaskOffset();
    void BuildMaskedQuad();
    bool IsAlphaZero(int slot, CPoint<int> texel) const;

    CInstanceMaker m_makeInstance;
    CString m_frameFile;
    CString m_maskFile;
    CString m_maskEffectFile;
    int m_frameSlot = -1;
    int m_maskSlot = -1;
    int m_maskEffect = -1;
    CPoint<int> m_frameSize{0, 0};
    CPoint<int> m_maskSize{0, 0};
    CPoint<int> m_maskOffset{0, 0};
    int m_references = 0;
    std::array<CMaskedVertex, 4> m_maskedQuad{};
    CString m_lastTechnique;

    float m_effectValue = 1.0f;
    float m_effectFloat = 0.0f;
    CPair m_firstPair;
    CPair m_secondPair;
};
