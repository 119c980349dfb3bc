#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class C2dObject;
class C3dObject;
class CGraphics;
class CMeshMaterial;

// Load groups of the types: 0 always loaded, 1 the front end's, 2 the
// running game's.
constexpr int kLoadGroupAlways = 0;
constexpr int kLoadGroupFrontEnd = 1;
constexpr int kLoadGroupInGame = 2;

// A graphics object type read from a ".gfx" file: its name, its load group
// ("FRONTEND" 1, "INGAME" 2, else 0) and whether its resources are loaded.
// Kinds of types read their own keys and make their resources when loaded.
class CObjectType : public CPersistent
{
public:
    const CString& GetName() const { return m_name; }
    int GetLoadGroup() const { return m_loadGroup; }
    bool IsLoaded() const { return m_loaded; }
    bool IsNoRefCount() const { return m_noRefCount; }
    int GetShownCount() const { return m_shownCount; }

    // Loads when not loaded and the group is 0 or the argument.
    bool Load(CGraphics& graphics, int group);
    // Unloads when loaded and the group is 0 or the argument.
    bool Unload(CGraphics& graphics, int group);
    void AddShownInstance() { ++m_shownCount; }
    // Never below 0.
    void RemoveShownInstance();

    void ReadField(CTokenReader& reader, int key) override;

    // Appends the type's materials once it is loaded.
    virtual void RegisterMaterials(std::vector<CMeshMaterial*>&) {}
    // A new object of the type, owned by the caller; null for kinds that
    // make none.
    virtual C2dObject* CreateInstance(CGraphics&, std::pair<int, int>) { return nullptr; }
    virtual C3dObject* CreateObject(CGraphics&) { return nullptr; }
    // Device resources of the default pool go with a lost device.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}

protected:
    void SetName(const CString& name) { m_name = name; }
    // The keys every type has; a stand-in of a kind passes over the others.
    void ReadCommonField(CTokenReader& reader, int key);
    virtual void LoadResources(CGraphics&) {}
    virtual void UnloadResources(CGraphics&) {}

private:
    CString m_name;
    int m_loadGroup = kLoadGroupAlways;
    bool m_loaded = false;
    bool m_noRefCount = false;
    int m_shownCount = 0;
};

// A type of a kind that is not drawn yet: it keeps its name and group and
// passes over its other keys.
class CNamedObjectType : public CObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
};

// The key of the type tables.
struct CObjectTypeName
{
    const CString& operator()(const CObjectType& type) const { return type.GetName(); }
};
