#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/allocatehierarchy.h"

class CAnimationController;
class CAnimationRegistry;
class CTexture;
class CTextureHandler;

// A model of an .x file with frames, skinned meshes and animation sets
// ("animatedMeshType"). Its objects each drive a copy of its controller and
// pose its frames before it draws them for them.
class CAnimatedMeshType : public C3dObjectType
{
public:
    // Tracks of the cross-fades; a fade takes a second.
    static constexpr int kTrackCount = 2;
    static constexpr double kFadeSeconds = 1.0;

    explicit CAnimatedMeshType(CAnimationRegistry& registry);
    ~CAnimatedMeshType() override;

    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    C3dObject* CreateInstance(CGraphics& graphics) override;
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    float Intersect(const glm::vec3&, const glm::vec3&, void*, bool) const override { return 0.0f; }

    // Takes the file's sets and hands over the controller under the file's
    // lower-case path, so that `xAnimationFile` of other types finds it.
    bool LoadHierarchy(const CXFileHierarchy& hierarchy, CAllocateHierarchy& allocation, const CString& path);
    void UpdateFrames(const glm::mat4& world);
    // Sets the frames' transformations as the controller poses them.
    void ApplyController(const CAnimationController& controller);
    // The distance of the first mesh hit in frame order, -1 for none. A
    // screen ray starts at the point taken into the mesh's space at z -10
    // and runs along z.
    float Pick(const glm::mat4& world, const glm::vec3& point, const glm::vec3& direction, bool screenRay) const;
    bool LoadAnimation(const CString& name);
    // The controller registered under the name, any case; null for none.
    const CAnimationController* FindAnimation(const CString& name) const;
    // Cross-fades to the set over a second; nothing for a set it lacks.
    void PlayAnimation(int index);
    void SetTextTexture(CTexture* texture) { m_textTexture = texture; }
    std::unique_ptr<CAnimationController> CloneController() const;
    // One instance fewer, never below 0.
    void ReleaseInstance();

    CAnimationController* GetController() const { return m_controller.get(); }
    const std::vector<CMeshFrame>& GetFrames() const { return m_frames; }
    const CMeshContainer& GetContainer(int index) const { return *m_containers[index]; }
    int GetInstanceCount() const { return m_instances; }
    int GetAnimationFileCount() const { return m_animationFiles; }
    int GetTextWidth() const { return m_textWidth; }
    int GetTextHeight() const { return m_textHeight; }

private:
    void SetUpBones();
    void ComputeBoundingSphereOfFrames();
    void DrawContainer(CGraphics& graphics, CGraphicsDevice& device, CMeshContainer& container,
                       const glm::mat4& world);
    void DrawSkinnedContainer(CGraphicsDevice& device, CMeshContainer& container);
    void DrawSubset(CGraphicsDevice& device, const CMeshContainer& container, int subset);
    void DestroyHierarchy();

    CAnimationRegistry* m_registry;
    CString m_xFile;
    CString m_effectFile;
    CString m_effect;
    CString m_xAnimationFile;
    CTextureHandler* m_textures = nullptr;
    std::vector<CMeshFrame> m_frames;
    std::vector<CString> m_frameNames;
    std::vector<std::unique_ptr<CMeshContainer>> m_containers;
    std::unique_ptr<CAnimationController> m_controller;
    // What the registry holds for this type's file: its sets as loaded.
    std::shared_ptr<CAnimationController> m_fileController;
    CTexture* m_textTexture = nullptr;
    int m_textWidth = 0;
    int m_textHeight = 0;
    int m_animationFiles = 0;
    int m_instances = 0;
    int m_track = 0;
    std::vector<glm::mat4> m_boneMatrices;
    std::vector<CXFileVertex> m_drawn;
    std::vector<CSkinnedVertex> m_drawnBlended;
};
