#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// A kind of tree the map renderer plants: a texture and a density.
class CTree : public CPersistent
{
public:
    explicit CTree(const CString& name) : m_name(name) {}

    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetName() const { return m_name; }
    const CString& GetTexture() const { return m_texture; }
    float GetDensity() const { return m_density; }

private:
    CString m_name;
    CString m_texture;
    float m_density = 1.0f;
};
