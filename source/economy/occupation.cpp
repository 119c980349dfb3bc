#include "source/economy/occupation.h"

#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/tokenreader.h"

namespace {

CProcessHolder<CNullOccupationPolicy> g_nullPolicy;
std::unique_ptr<COccupationPolicyDataBase> g_policies;

} // namespace

COccupationPolicy* GetNullOccupationPolicy()
{
    return &g_nullPolicy.Get();
}

void DestroyNullOccupationPolicy()
{
    g_nullPolicy.Release();
}

COccupationPolicyDataBase& GetOccupationPolicyDataBase()
{
    if (!g_policies)
        g_policies = std::make_unique<COccupationPolicyDataBase>();
    return *g_policies;
}

void DestroyOccupationPolicyDataBase()
{
    g_policies.reset();
}

COccupationPolicy* FindOccupationPolicy(const CString& key)
{
    return GetOccupationPolicyDataBase().GetByName(key);
}

// The null policy may have been made before the factions added their
// modifier types: it gets a value for each of them.
void LoadOccupationPolicies(std::unique_ptr<CTokenReader> reader)
{
    GetNullOccupationPolicy()->AddMissingTypes();
    GetOccupationPolicyDataBase().LoadEntries(
        *reader, GetNullOccupationPolicy(), [](const CString& key, int index) { return new COccupationPolicy(key, index); });
}
