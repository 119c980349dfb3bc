#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/deviceresources.h"

class CGraphicsDevice;

// A shader effect of our own file format: techniques, each a GLSL vertex and
// fragment shader, with a part common to all of them:
//
//     @common
//     uniform mat4 ViewMatrix;
//     @technique Default
//     @vertex
//     void main() { ... }
//     @fragment
//     void main() { ... }
//
// Lines of "//" before the first section are comments. Every shader gets
// "#version 330 core" and the common part in front of its own text. The
// uniforms declared in the file are the effect's parameters, set by name.
class CShaderEffect
{
public:
    ~CShaderEffect();
    CShaderEffect(const CShaderEffect&) = delete;
    CShaderEffect& operator=(const CShaderEffect&) = delete;

    // Null, with the reason (the file's line, or the compiler's text), when
    // the text is no effect or a shader does not compile.
    static std::unique_ptr<CShaderEffect> Create(const CString& text, const CString& fileName, CGraphicsDevice& device,
                                           CString& error);

    bool SetTechnique(const CString& name);
    const CString& GetTechnique() const { return m_technique; }
    bool HasTechnique(const CString& name) const;
    // True when the technique exists and its shaders linked.
    bool ValidateTechnique(const CString& name) const;

    // The number of passes, 1.
    int Begin(int flags);
    void BeginPass(int pass);
    // Hands values set since the pass began to the shaders.
    void CommitChanges();
    void EndPass();
    void End();
    bool IsActive() const { return m_active; }
    // Begins since the effect was made.
    int GetBeginCount() const { return m_beginCount; }

    bool HasParameter(const CString& name) const;
    // Values of unknown names are dropped.
    void SetMatrix(const CString& name, const glm::mat4& matrix);
    // An array uniform of matrices from its first element on.
    void SetMatrices(const CString& name, const glm::mat4* matrices, int count);
    void SetVector(const CString& name, const glm::vec4& vector);
    void SetFloat(const CString& name, float value);
    void SetTexture(const CString& name, CTexture* texture);
    const CUniformValues& GetValues() const { return m_values; }

    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    struct CTechnique
    {
        CString name;
        std::unique_ptr<CShaderProgram> program;
    };

    CShaderEffect(CGraphicsDevice& device) : m_device(&device) {}
    CTechnique* FindTechnique(const CString& name);
    void SetValue(const CString& name, CUniformValue value);

    CGraphicsDevice* m_device;
    std::vector<CTechnique> m_techniques;
    std::map<CString, int> m_parameters;
    CUniformValues m_values;
    CString m_technique;
    CTechnique* m_current = nullptr;
    bool m_active = false;
    bool m_inPass = false;
    int m_beginCount = 0;
};
