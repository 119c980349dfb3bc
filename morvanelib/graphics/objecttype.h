#pragma once

#include <glm/mat4x4.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CGraphics;
class CGraphicsDevice;
class CShaderEffect;

// Load phases of the types: 0 loaded at start-up and kept, 1 while the
// front end runs, 2 while a game runs.
constexpr int kLoadPhaseStartup = 0;
constexpr int kLoadPhaseFrontEnd = 1;
constexpr int kLoadPhaseInGame = 2;

// A named, shared description of something drawable, read from a ".gfx"
// file: its name, its load phase ("FRONTEND" 1, "INGAME" 2, any other text
// 0), its count of users and whether it is loaded. Kinds of types read their
// own keys first and hand the others to this base.
class CObjectType : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;

    // Make and release the type's device and file resources.
    virtual void Load(CGraphics& graphics) = 0;
    virtual void Unload(CGraphics& graphics) = 0;
    // Handed on unchanged from an instance's own draw.
    virtual void Draw(CGraphics&, CGraphicsDevice&, const glm::mat4&, float, short, int) {}
    virtual void DrawPlain(CGraphics&, int) {}
    virtual void AddRef() { ++m_referenceCount; }
    // Never below 0; the base frees nothing.
    virtual void Release();
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    // The effect and technique that draw the type's instances.
    virtual CShaderEffect* GetEffect() const { return nullptr; }
    virtual CString GetTechniqueName() const { return CString(); }

    // Loads when not loaded and the phase is 0 or the one asked for.
    bool LoadForPhase(CGraphics& graphics, int phase);
    // Unloads when loaded and the phase is 0 or the one asked for.
    bool UnloadForPhase(CGraphics& graphics, int phase);

    const CString& GetName() const { return m_name; }
    int GetLoadPhase() const { return m_loadPhase; }
    bool IsLoaded() const { return m_loaded; }
    bool IsNoRefCount() const { return m_noRefCount; }
    int GetReferenceCount() const { return m_referenceCount; }

protected:
    void SetName(const CString& name) { m_name = name; }
    // The keys every type reads (name, loadType, norefcount); a kind whose
    // own keys come later passes over the others without an error.
    void ReadCommonField(CTokenReader& reader, int key);

private:
    bool AnswersPhase(int phase) const { return m_loadPhase == kLoadPhaseStartup || m_loadPhase == phase; }

    CString m_name;
    int m_referenceCount = 0;
    bool m_noRefCount = false;
    int m_loadPhase = kLoadPhaseStartup;
    bool m_loaded = false;
};

// The key of the type registries.
struct CObjectTypeName
{
    const CString& operator()(const CObjectType& type) const { return type.GetName(); }
};
