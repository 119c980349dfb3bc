/*
 * Reads a layout or script file again and tells the objects built from it to rebuild. ReloadFile
 * settles the final name, runs a script in the Lua states, then walks the dispatchers registered
 * under that name. The registry maps names to lists of raw pointers, so a dispatcher must
 * unregister before it is destroyed. Names are matched exactly as registered, so they must be in
 * the form that ReloadFile ends up with.
 */
#include "morvanelib/lua/reload.h"

#include <algorithm>
#include <map>
#include <vector>

#include "morvanelib/io/filepath.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
// The serial tells a registration from a later one of an object that was
// built at the same address.
struct CRegistration
{
    CReloadDispatcher* dispatcher;
    unsigned long long serial;
};
using CRegistrationList = std::vector<CRegistration>;
using CReloadRegistry = std::map<CString, CRegistrationList>;

unsigned long long g_lastSerial = 0;

CReloadRegistry& GetRegistry()
{
    // Never destroyed: objects may unregister while the process exits.
    static CReloadRegistry* registry = new CReloadRegistry();
    return *registry;
}

bool Contains(const CString& text, const char* part)
{
    return text.Find(CString(part), 0) != -1;
}

bool IsInsideGameFolder(const CString& fileName)
{
    // The length test keeps GetAt off an empty name. Two dots anywhere are refused, even in
    // "a..b.lua".
    return !(fileName.GetLength() > 0 && fileName.GetAt(0) == '/') && !Contains(fileName, "..");
}

CString InFolderIfMissing(const CString& fileName, const char* folder)
{
    // With no "ai/x.lua" present the result is "script/ai/x.lua", which is not checked here and
    // may be missing too.
    if (GetSystemInterface()->FileExists(fileName))
        return fileName;
    return CString(folder) + fileName;
}

bool RunInEveryLuaState(const CString& fileName)
{
    // A missing script counts as success, so objects registered under its name are still asked to
    // reload.
    if (!GetSystemInterface()->FileExists(fileName))
        return true;
    for (int index = 0; index < GetLuaStateCount(); ++index)
    {
        // A failing run is reported through ReportLuaError, which may itself call ReloadFile for
        // the script named in the error. This function can therefore be entered again before it
        // returns.
        if (GetLuaState(index)->RunFile(fileName, CString()) != LUA_STATUS_OK)
            return false;
    }
    return true;
}

bool IsStillRegistered(const CString& fileName, const CRegistration& registration)
{
    const CReloadRegistry& registry = GetRegistry();
    const auto entry = registry.find(fileName);
    // Only the serial is compared: the dispatcher pointer may already be dangling here and must
    // not be followed.
    return entry != registry.end()
        && std::any_of(entry->second.begin(), entry->second.end(),
                       [&](const CRegistration& r) { return r.serial == registration.serial; });
}

// A reload may build or destroy other registered objects, so the walk goes
// over a copy and skips those unregistered on the way.
bool ReloadRegistered(const CString& fileName)
{
    const auto entry = GetRegistry().find(fileName);
    if (entry == GetRegistry().end())
        return true;
    const CRegistrationList registrations = entry->second;
    bool succeeded = true;
    for (const CRegistration& registration : registrations)
    {
        // Reload stands before the && so that one failure does not keep the remaining objects from
        // reloading.
        if (IsStillRegistered(fileName, registration))
            succeeded = registration.dispatcher->Reload() && succeeded;
    }
    return succeeded;
}
}  // namespace

void RegisterReloadable(const CString& fileName, CReloadDispatcher* dispatcher)
{
    // The same dispatcher may be registered twice under a name; it then reloads twice and needs
    // two removals.
    GetRegistry()[fileName].push_back({dispatcher, ++g_lastSerial});
}

void UnregisterReloadable(const CString& fileName, CReloadDispatcher* dispatcher)
{
    CReloadRegistry& registry = GetRegistry();
    const auto entry = registry.find(fileName);
    if (entry == registry.end())
        return;
    CRegistrationList& registrations = entry->second;
    const auto found = std::find_if(registrations.begin(), registrations.end(),
                                    [&](const CRegistration& r) { return r.dispatcher == dispatcher; });
    if (found != registrations.end())
        registrations.erase(found);
    // Dropping empty lists keeps the registry from growing with names nobody uses.
    if (registrations.empty())
        registry.erase(entry);
}

bool ReloadFile(CString fileName)
{
    // The path is converted first, so that the folder check and the lookups see the same form.
    fileName = ToSystemPath(fileName);
    if (!IsInsideGameFolder(fileName))
        return false;
    bool succeeded = true;
    if (Contains(fileName, ".gui"))
        fileName = InFolderIfMissing(fileName, "interface/");
    else if (Contains(fileName, ".lua"))
    {
        fileName = InFolderIfMissing(fileName, "script/");
        succeeded = RunInEveryLuaState(fileName);
    }
    // ReloadRegistered is called first so that the objects reload even when the script failed.
    return ReloadRegistered(fileName) && succeeded;
}
