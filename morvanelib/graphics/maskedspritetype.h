#pragma once

#include <cstdint>

#include "morvanelib/graphics/spritetype.h"

// The sprite type of the country shields. Until the shields' own type comes
// it draws the shield's picture as a plain sprite frame and only keeps the
// values its objects hand it before each draw.
class CMaskedSpriteType : public CSpriteType
{
public:
    struct CPair
    {
        std::int16_t first = 0;
        std::int16_t second = 0;
    };

    void SetEffectValue(float value) { m_effectValue = value; }
    float GetEffectValue() const { return m_effectValue; }
    void SetEffectFloat(float value) { m_effectFloat = value; }
    float GetEffectFloat() const { return m_effectFloat; }
    void SetFirstPair(std::int16_t first, std::int16_t second) { m_firstPair = {first, second}; }
    void SetSecondPair(std::int16_t first, std::int16_t second) { m_secondPair = {first, second}; }
    CPair GetFirstPair() const { return m_firstPair; }
    CPair GetSecondPair() const { return m_secondPair; }

private:
    float m_effectValue = 1.0f;
    float m_effectFloat = 0.0f;
    CPair m_firstPair;
    CPair m_secondPair;
};
