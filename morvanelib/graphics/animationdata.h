#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// One frame of a vertex animation: every vertex of the model (9 floats
// each), the triangles' indices and the named locator matrices.
class CAnimationFrame : public CPersistent
{
public:
    static constexpr int kFloatsPerVertex = 9;

    CAnimationFrame() = default;
    CAnimationFrame(CArray<float> vertices, CArray<unsigned short> indices, int triangles,
                    std::map<CString, glm::mat4> locators);

    void ReadField(CTokenReader& reader, int key) override;
    // The counts, the stance, the indices and the vertices; locators are
    // not written.
    void WriteFields(CTokenWriter& writer) override;

    int GetVertexCount() const { return m_vertices.GetSize() / kFloatsPerVertex; }
    const CArray<float>& GetVertices() const { return m_vertices; }
    const CArray<unsigned short>& GetIndices() const { return m_indices; }
    int GetTriangleCount() const { return m_triangles; }
    int GetDeclaredVertexCount() const { return m_declaredVertices; }
    int GetStance() const { return m_stance; }
    bool HasLocator(const CString& name) const { return m_locators.count(name) != 0; }
    // An unknown name gets the identity.
    const glm::mat4& GetLocator(const CString& name);
    const std::map<CString, glm::mat4>& GetLocators() const { return m_locators; }

private:
    void ReadLocatorMatrix(CTokenReader& reader);

    CString m_locatorName;
    CArray<unsigned short> m_indices;
    int m_triangles = 0;
    int m_declaredVertices = 0;
    CArray<float> m_vertices;
    int m_stance = 0;
    std::map<CString, glm::mat4> m_locators;
};

// A vertex-animated model as its text file has it: the frames in file order,
// the speed in frames a second and the texture.
class CAnimationData : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    // The version, its name, the frame count, the texture and the frames;
    // the speed, the stance and the effect's start frame are not written.
    void WriteFields(CTokenWriter& writer) override;

    void AddFrame(std::unique_ptr<CAnimationFrame> frame) { m_frames.push_back(std::move(frame)); }
    // Deletes every frame; the effect starts at frame 0 again.
    void Clear();

    const std::vector<std::unique_ptr<CAnimationFrame>>& GetFrames() const { return m_frames; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    unsigned short GetEffectStartFrame() const { return m_effectStartFrame; }
    void SetEffectStartFrame(unsigned short frame) { m_effectStartFrame = frame; }
    const CString& GetTextureFile() const { return m_textureFile; }
    void SetTextureFile(const CString& file) { m_textureFile = file; }
    float GetVersion() const { return m_version; }
    const CString& GetVersionName() const { return m_versionName; }
    int GetDeclaredFrameCount() const { return m_declaredFrames; }
    const CString& GetStance() const { return m_stance; }

private:
    float m_speed = 0.0f;
    float m_version = 0.0f;
    CString m_versionName;
    int m_declaredFrames = 0;
    CString m_stance;
    unsigned short m_effectStartFrame = 0;
    std::vector<std::unique_ptr<CAnimationFrame>> m_frames;
    CString m_textureFile;
};
