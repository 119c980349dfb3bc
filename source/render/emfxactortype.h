#pragma once

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/vertexindexbuffer.h"
#include "morvanelib/tokens/persistent.h"

class CActor;
class CMotion;
struct CActorMesh;
struct CActorSubMesh;
struct CSkinnedVertex;

// A motion of the type: its name, file and playback speed.
class CAnimationEntry : public CPersistent
{
public:
    CAnimationEntry() = default;
    CAnimationEntry(const CString& name, const CString& file) : m_name(name), m_file(file) {}

    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetName() const { return m_name; }
    const CString& GetFile() const { return m_file; }
    float GetSpeed() const { return m_speed; }

private:
    CString m_name;
    CString m_file;
    float m_speed = 1.0f;
};

// One sub-mesh of the actor's meshes, drawn with its own bone palette.
struct CActorMeshPart
{
    static constexpr int kTextureSlots = 3;

    CVertexIndexBuffer buffers;
    std::array<int, kTextureSlots> textures{-1, -1, -1};
    std::vector<int> nodes;
    int effect = 0;
    CString technique = "Standard";
};

// A motion of the table and the speed it plays at.
struct CMotionEntry
{
    const CMotion* motion = nullptr;
    float speed = 0.0f;
};

// The type of the skeletal unit models ("EMFXActorType"): an actor file, its
// named motions, and the parts its instances draw with their effect.
class CEMFXActorType : public C3dObjectType
{
public:
    static constexpr float kIndexOutsidePalette = 255.0f;
    static constexpr int kMaxInfluences = 4;

    CEMFXActorType();
    ~CEMFXActorType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // A new actor object playing "idle"; null, logged, without an actor.
    C3dObject* CreateInstance(CGraphics& graphics) override;

    // (none, 0) for a name the table lacks.
    CMotionEntry FindMotion(const CString& name) const;

    // A sub-mesh's vertices: influences from its unsplit vertex's skinning
    // entry, none for a static type.
    static std::vector<CSkinnedVertex> BuildVertices(const CActorMesh& mesh, const CActorSubMesh& subMesh,
                                                   bool isStatic);
    // A sub-mesh's indices counted from its first vertex.
    static std::vector<std::uint16_t> BuildIndices(const CActorMesh& mesh, const CActorSubMesh& subMesh);

    const CActor* GetActor() const { return m_actor.get(); }
    const std::vector<std::unique_ptr<CActorMeshPart>>& GetMeshParts() const { return m_parts; }
    const std::vector<CAnimationEntry>& GetAnimations() const { return m_animations; }
    const CString& GetEffectFile() const { return m_effectFile; }
    const CString& GetEffectName() const { return m_effect; }
    float GetScaleValue() const { return m_scale; }
    bool IsStatic() const { return m_static; }
    bool IsRetargeting() const { return m_retargeting; }

private:
    void LoadActor();
    void FillEffectDefaults();
    void BuildParts(CGraphics& graphics);
    void AddPart(CGraphics& graphics, const CActorMesh& mesh, const CActorSubMesh& subMesh);
    void ReleaseParts(CGraphics& graphics);

    CString m_actorFile;
    std::vector<CAnimationEntry> m_animations;
    CString m_effectFile;
    CString m_effect;
    float m_scale = 4.0f;
    bool m_static = false;
    bool m_retargeting = false;

    std::unique_ptr<CActor> m_actor;
    std::map<CString, std::pair<std::unique_ptr<CMotion>, float>> m_motions;
    // Motions a reload replaced; instances may still play them.
    std::vector<std::unique_ptr<CMotion>> m_replacedMotions;
    std::vector<std::unique_ptr<CActorMeshPart>> m_parts;
};
