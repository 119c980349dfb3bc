/*
 * Keeps shader effects under names and hands out handles that stay the same across reloads.
 * LoadEffect appends to the effect, name and file name vectors together, so handle h is entry h -
 * 1 in each of them. Entries are not removed, which is what keeps the handles stable. Loading and
 * reloading both build the effect through CreateEffect, which logs failures.
 */
#include "morvanelib/graphics/effecthandler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace
{
// Turns a thrown CException into the same false as a failed read, so CreateEffect has one failure
// path to handle.
bool ReadText(const CString& fileName, CString& text)
{
    try
    {
        CDiscFile file(fileName, 0, false);
        CByteBuffer bytes;
        if (!file.ReadIntoBuffer(bytes))
            return false;
        text = CString(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}
} // namespace

CEffectHandler::CEffectHandler() = default;

CEffectHandler::~CEffectHandler() = default;

int CEffectHandler::LoadEffect(const CString& fileName, const CString& effectName, CGraphicsDevice* device)
{
    auto found = m_handles.find(effectName);
    if (found != m_handles.end())
        return found->second;
    // Stored even when null: a failed effect must still take its entry, or later handles would
    // point at the wrong one.
    m_effects.push_back(CreateEffect(fileName, device));
    ++m_count;
    m_handles[effectName] = m_count;
    m_names.push_back(effectName);
    m_fileNames.push_back(fileName);
    return m_count;
}

std::unique_ptr<CShaderEffect> CEffectHandler::CreateEffect(const CString& fileName, CGraphicsDevice* device) const
{
    CString text;
    if (!device || !ReadText(fileName, text))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "D3DXCreateEffectFromFile failed for file: " << fileName << ". Couldn't open file.\n";
        return nullptr;
    }
    CString error;
    std::unique_ptr<CShaderEffect> effect = CShaderEffect::Create(text, fileName, *device, error);
    if (!effect)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "D3DXCreateEffectFromFile failed for file: " << fileName << " with error: " << error << "\n";
    return effect;
}

CShaderEffect* CEffectHandler::GetEffect(int handle) const
{
    // Handle 0 and handles not yet given out yield null, as does a valid handle whose effect
    // failed to load.
    if (handle <= 0 || handle > m_count)
        return nullptr;
    return m_effects[handle - 1].get();
}

CShaderEffect* CEffectHandler::FindEffect(const CString& effectName) const
{
    auto found = m_handles.find(effectName);
    return found == m_handles.end() ? nullptr : GetEffect(found->second);
}

bool CEffectHandler::ReloadEffect(const CString& effectName, CGraphicsDevice* device)
{
    auto found = m_handles.find(effectName);
    if (found == m_handles.end())
        return false;
    // The replacement is built completely before the old effect is touched. Assigning it destroys
    // the old one, so pointers got from GetEffect or FindEffect before a reload must be fetched
    // again, while handles stay good.
    std::unique_ptr<CShaderEffect> effect = CreateEffect(m_fileNames[found->second - 1], device);
    if (!effect)
        return false;
    m_effects[found->second - 1] = std::move(effect);
    return true;
}

void CEffectHandler::OnLostDevice()
{
    ForEachEffect([](CShaderEffect& effect) { effect.OnLostDevice(); });
}

void CEffectHandler::OnResetDevice()
{
    ForEachEffect([](CShaderEffect& effect) { effect.OnResetDevice(); });
}
