/*
 * Parses an effect file into shared text and named techniques, compiles a program for each
 * technique, and keeps the uniform values those programs draw with. Create gives either an effect
 * with every technique compiled or null and an error text. To draw, a caller chooses a technique,
 * sets values, then calls Begin and BeginPass, with CommitChanges after any value changed inside
 * the pass, and closes with EndPass and End. The values belong to the effect, so they outlast a
 * pass and a change of technique.
 */
#include "morvanelib/graphics/shadereffect.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "morvanelib/graphics/graphicsdevice.h"

namespace
{
constexpr const char* kVersionLine = "#version 330 core\n";

struct CTechniqueSource
{
    CString name;
    CString vertex;
    CString fragment;
    // The line of the "@technique" heading, kept for faults that show only once the whole file has
    // been read.
    int line = 0;
};

struct CEffectSource
{
    CString common;
    std::vector<CTechniqueSource> techniques;
};

bool Fault(CString& error, const CString& fileName, int line, const char* text)
{
    // The result is always false, so that a parser can return the call itself.
    error = fileName + "(" + CString::FromInt(line) + "): " + text;
    return false;
}

bool IsBlankOrComment(const CString& line)
{
    const CString trimmed = line.Trim();
    return trimmed.IsEmpty() || (trimmed.GetLength() >= 2 && trimmed.GetAt(0) == '/' && trimmed.GetAt(1) == '/');
}

// Splits the file into its sections; false with the line of the fault.
bool ParseSections(const CString& text, const CString& fileName, CEffectSource& source, CString& error)
{
    enum class ESection
    {
        kNone,
        kCommon,
        kVertex,
        kFragment,
    };
    ESection section = ESection::kNone;
    int number = 0;
    for (const CString& rawLine : text.Split('\n'))
    {
        ++number;
        const CString line = rawLine.Trim();
        CString* target = nullptr;
        if (line.GetLength() > 0 && line.GetAt(0) == '@')
        {
            // Shared text is accepted only ahead of the first technique; a later "@common" ends in
            // the fault below.
            if (line == "@common" && source.techniques.empty())
                section = ESection::kCommon;
            else if (line.Find("@technique ", 0) == 0 && line.GetLength() > 11)
            {
                // "@technique " is 11 characters long, so the name starts at index 11. The section
                // then goes back to none, and text before "@vertex" or "@fragment" is a fault
                // unless it is blank or a comment.
                source.techniques.push_back({line.Mid(11, line.GetLength()).Trim(), {}, {}, number});
                section = ESection::kNone;
            }
            else if (line == "@vertex" && !source.techniques.empty())
                section = ESection::kVertex;
            else if (line == "@fragment" && !source.techniques.empty())
                section = ESection::kFragment;
            else
                return Fault(error, fileName, number, "syntax error: unknown or misplaced section");
            continue;
        }
        // The untrimmed line is appended, so indentation survives. A section opened twice in one
        // technique goes on adding to the same shader.
        switch (section)
        {
        case ESection::kNone:
            if (!IsBlankOrComment(line))
                return Fault(error, fileName, number, "syntax error: text outside a section");
            continue;
        case ESection::kCommon:
            target = &source.common;
            break;
        case ESection::kVertex:
            target = &source.techniques.back().vertex;
            break;
        case ESection::kFragment:
            target = &source.techniques.back().fragment;
            break;
        }
        *target += rawLine + "\n";
    }
    if (source.techniques.empty())
        return Fault(error, fileName, number, "syntax error: no technique");
    for (const CTechniqueSource& technique : source.techniques)
    {
        if (technique.vertex.Trim().IsEmpty() || technique.fragment.Trim().IsEmpty())
            return Fault(error, fileName, technique.line, "syntax error: technique without both shaders");
    }
    return true;
}

// The names of the "uniform <type> <name>;" lines.
void CollectUniforms(const CString& text, std::map<CString, int>& parameters)
{
    for (const CString& rawLine : text.Split('\n'))
    {
        std::vector<CString> words;
        for (const CString& word : rawLine.Trim().Split(' '))
        {
            if (!word.IsEmpty())
                words.push_back(word);
        }
        if (words.size() < 3 || !(words[0] == "uniform"))
            continue;
        // The third word loses its semicolon, then its array part: "uniform mat4 bones[4];" gives
        // "bones[4]" and then "bones".
        CString name = words[2];
        const int end = name.Find(';', 0);
        if (end >= 0)
            name = name.Mid(0, end);
        const int bracket = name.Find('[', 0);
        if (bracket >= 0)
            name = name.Mid(0, bracket);
        // A name already present keeps its first number, so a uniform declared in several shaders
        // counts once.
        parameters.emplace(name, static_cast<int>(parameters.size()));
    }
}
} // namespace

CShaderEffect::~CShaderEffect() = default;

std::unique_ptr<CShaderEffect> CShaderEffect::Create(const CString& text, const CString& fileName, CGraphicsDevice& device,
                                         CString& error)
{
    CEffectSource source;
    if (!ParseSections(text, fileName, source, error))
        return nullptr;
    std::unique_ptr<CShaderEffect> effect(new CShaderEffect(device));
    CollectUniforms(source.common, effect->m_parameters);
    // The version line leads because GLSL wants it ahead of all other code, shared text included.
    const CString prefix = CString(kVersionLine) + source.common;
    for (CTechniqueSource& technique : source.techniques)
    {
        CollectUniforms(technique.vertex + technique.fragment, effect->m_parameters);
        CString compileError;
        std::unique_ptr<CShaderProgram> program =
            device.CreateProgram(prefix + technique.vertex, prefix + technique.fragment, compileError);
        if (!program)
        {
            error = fileName + ", technique " + technique.name + ": " + compileError;
            // One failing technique discards the whole effect, with the programs already built.
            return nullptr;
        }
        effect->m_techniques.push_back({technique.name, std::move(program)});
    }
    // The first technique is the default, and parsing has made sure there is one. It is chosen
    // after the loop because m_current points into the vector, and growth could move its elements.
    effect->SetTechnique(effect->m_techniques.front().name);
    return effect;
}

CShaderEffect::CTechnique* CShaderEffect::FindTechnique(const CString& name)
{
    for (CTechnique& technique : m_techniques)
    {
        if (technique.name == name)
            return &technique;
    }
    return nullptr;
}

bool CShaderEffect::SetTechnique(const CString& name)
{
    CTechnique* technique = FindTechnique(name);
    // An unknown name leaves the current technique in place.
    if (!technique)
        return false;
    m_current = technique;
    m_technique = name;
    return true;
}

bool CShaderEffect::HasTechnique(const CString& name) const
{
    return const_cast<CShaderEffect*>(this)->FindTechnique(name) != nullptr;
}

bool CShaderEffect::ValidateTechnique(const CString& name) const
{
    // Being present is enough, since Create keeps only techniques whose program was built.
    return HasTechnique(name);
}

int CShaderEffect::Begin(int)
{
    m_active = true;
    ++m_beginCount;
    // One pass per technique; the argument is ignored.
    return 1;
}

void CShaderEffect::BeginPass(int)
{
    m_inPass = true;
    m_device->UseProgram(m_current->program.get(), &m_values);
}

void CShaderEffect::CommitChanges()
{
    // Outside a pass this does nothing, as BeginPass hands over the values anyway.
    if (m_inPass)
        m_device->UseProgram(m_current->program.get(), &m_values);
}

void CShaderEffect::EndPass()
{
    m_inPass = false;
    m_device->UseProgram(nullptr, nullptr);
}

void CShaderEffect::End()
{
    // Closes a pass left open, so the program is unbound.
    if (m_inPass)
        EndPass();
    m_active = false;
}

bool CShaderEffect::HasParameter(const CString& name) const
{
    return m_parameters.count(name) != 0;
}

// A value set before names a parameter: one search finds it, as the map's
// passes set the same uniforms for every quad.
void CShaderEffect::SetValue(const CString& name, CUniformValue value)
{
    const auto set = m_values.find(name);
    if (set != m_values.end())
        set->second = std::move(value);
    else if (HasParameter(name))
        m_values.emplace(name, std::move(value));
}

void CShaderEffect::SetMatrix(const CString& name, const glm::mat4& matrix)
{
    const float* values = glm::value_ptr(matrix);
    SetValue(name, {std::vector<float>(values, values + 16), nullptr});
}

void CShaderEffect::SetMatrices(const CString& name, const glm::mat4* matrices, int count)
{
    const float* values = count > 0 ? glm::value_ptr(matrices[0]) : nullptr;
    // The matrices become one flat list, 48 numbers for 3 of them. A count of 0 or less gives an
    // empty list and reads no matrix.
    SetValue(name, {std::vector<float>(values, values + 16 * std::max(count, 0)), nullptr});
}

void CShaderEffect::SetVector(const CString& name, const glm::vec4& vector)
{
    SetValue(name, {{vector.x, vector.y, vector.z, vector.w}, nullptr});
}

void CShaderEffect::SetFloat(const CString& name, float value)
{
    SetValue(name, {{value}, nullptr});
}

void CShaderEffect::SetTexture(const CString& name, CTexture* texture)
{
    // A texture value carries no numbers, while the other setters pass numbers and a null texture.
    SetValue(name, {{}, texture});
}
