/*
 * Turns a texture file name, a size and a position read from tokens into objects that each own one
 * triangle record. The type keeps the values it has read, and each object holds its own copy of
 * the texture name beside its effect handle and bump slot.
 */
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "morvanelib/core/array.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"

class CShaderEffect;
struct CPrimitiveRecord;

// A triangle set up with the water effect; its type draws nothing.
class CPrimitiveType : public C3dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // At the first three values of "position", 0 for those missing.
    C3dObject* CreateInstance(CGraphics& graphics) override;

private:
    CString m_textureFile;
    CArray<float> m_size;
    CArray<float> m_position;
};

class CPrimitiveObject : public C3dVisibleObject
{
public:
    CPrimitiveObject(C3dObjectType* type, CGraphics& graphics, const CString& textureFile, const glm::vec3& position);
    // CPrimitiveRecord is incomplete here, so this destructor has to be defined where the record
    // is complete.
    ~CPrimitiveObject() override;

    const CString& GetText() const override { return m_textureFile; }
    CShaderEffect* GetWaterEffect() const;
    int GetBumpSlot() const { return m_bumpSlot; }
    const CPrimitiveRecord& GetTriangle() const { return *m_triangle; }

private:
    CGraphics& m_graphics;
    CString m_textureFile;
    std::unique_ptr<CPrimitiveRecord> m_triangle;
    int m_effectHandle = 0;
    int m_bumpSlot = -1;
};
