#pragma once

#include <map>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"

class CShaderEffect;
class CGraphicsDevice;

// Every effect the program uses, each under a name its first loader chose,
// reached by a handle from 1 upwards (0 none). A name is read from its file
// once; an effect that failed keeps its handle without an effect until a
// reload succeeds.
class CEffectHandler
{
public:
    CEffectHandler();
    virtual ~CEffectHandler();
    CEffectHandler(const CEffectHandler&) = delete;
    CEffectHandler& operator=(const CEffectHandler&) = delete;

    // A name already loaded gives its handle; the file is not looked at.
    int LoadEffect(const CString& fileName, const CString& effectName, CGraphicsDevice* device);
    // Null, logged, when the file is missing or no effect.
    std::unique_ptr<CShaderEffect> CreateEffect(const CString& fileName, CGraphicsDevice* device) const;
    CShaderEffect* GetEffect(int handle) const;
    CShaderEffect* FindEffect(const CString& effectName) const;
    // A failed reload keeps the effect there was.
    bool ReloadEffect(const CString& effectName, CGraphicsDevice* device);
    void OnLostDevice();
    void OnResetDevice();

    int GetCount() const { return m_count; }

    // Calls the function with every effect that loaded, in handle order.
    template <class TFunction>
    void ForEachEffect(TFunction&& function) const
    {
        for (const std::unique_ptr<CShaderEffect>& effect : m_effects)
        {
            if (effect)
                function(*effect);
        }
    }

private:
    std::vector<std::unique_ptr<CShaderEffect>> m_effects;
    std::vector<CString> m_names;
    std::vector<CString> m_fileNames;
    std::map<CString, int> m_handles;
    int m_count = 0;
};
