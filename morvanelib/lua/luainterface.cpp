#include "morvanelib/lua/luainterface.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luablockpool.h"
#include "morvanelib/lua/reload.h"

namespace
{
const int LUA_STATE_COUNT = 1;
const int MAX_RELOADS_IN_A_ROW = 10;
// Instructions between two looks at the budget of a call.
const int INSTRUCTIONS_PER_HOOK = 100000;

int g_reloadAllowance = MAX_RELOADS_IN_A_ROW;
// All Lua work runs on the main thread: one budget for the outermost call.
int g_callDepth = 0;
long long g_instructionsLeft = kMaxLuaInstructions;
// Grows as an outermost call begins and as it ends.
unsigned int g_callSerial = 0;

std::vector<CLuaState*>& GetPool()
{
    // The states are never closed: their finalisers could reach objects
    // already gone at process exit.
    static std::vector<CLuaState*>* pool = new std::vector<CLuaState*>(LUA_STATE_COUNT);
    return *pool;
}

// Lua 5.2 renumbered its status codes; the engine answers in the 5.1 ones.
int ToEngineStatus(int status)
{
    switch (status)
    {
    case LUA_OK: return LUA_STATUS_OK;
    case LUA_ERRSYNTAX: return LUA_STATUS_SYNTAX_ERROR;
    case LUA_ERRMEM: return LUA_STATUS_MEMORY_ERROR;
    case LUA_ERRERR: return LUA_STATUS_HANDLER_ERROR;
    case LUA_ERRFILE: return LUA_STATUS_FILE_ERROR;
    default: return LUA_STATUS_RUN_ERROR;  // LUA_ERRGCMM: 5.1 raised finaliser errors as run errors
    }
}

void RemoveField(lua_State* state, const char* table, const char* field)
{
    lua_getglobal(state, table);
    lua_pushnil(state);
    lua_setfield(state, -2, field);
    lua_pop(state, 1);
}

// Data scripts come with mods: they get no way to start programs or to load
// native code.
void RemoveUnsafeFunctions(lua_State* state)
{
    RemoveField(state, "os", "execute");
    RemoveField(state, "os", "exit");
    RemoveField(state, "io", "popen");
    RemoveField(state, "package", "loadlib");
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "searchers");
    const int C_SEARCHERS[] = {4, 3};  // the all-in-one and the plain C searcher
    for (int index : C_SEARCHERS)
    {
        lua_pushnil(state);
        lua_rawseti(state, -2, index);
    }
    lua_pop(state, 2);
}

// Precompiled chunks can corrupt the interpreter's memory: scripts load text only.
const char* const TEXT_ONLY_LOADERS =
    "local rawload, rawloadfile, assert = load, loadfile, assert\n"
    "load = function(chunk, name, mode, ...) return rawload(chunk, name, 't', ...) end\n"
    "loadstring = load\n"
    "loadfile = function(name, mode, ...) return rawloadfile(name, 't', ...) end\n"
    "dofile = function(name) return assert(loadfile(name))() end\n";

void LoadTextOnly(lua_State* state)
{
    luaL_loadstring(state, TEXT_ONLY_LOADERS);
    lua_call(state, 0, 0);
}

// A runaway script would stop the game: past its budget the call fails at
// the line it has reached. Counting instructions keeps every machine alike.
// Calls made by others than CallLuaProtected have no budget.
void CountInstructions(lua_State* state, lua_Debug* frame)
{
    if (g_callDepth == 0)
        return;
    g_instructionsLeft -= INSTRUCTIONS_PER_HOOK;
    if (g_instructionsLeft > 0)
        return;
    lua_getinfo(state, "Sl", frame);
    lua_pushfstring(state, "%s:%d: the script ran longer than %d million instructions", frame->short_src,
                    frame->currentline, static_cast<int>(kMaxLuaInstructions / 1000000));
    lua_error(state);
}

// The nearest script line on the stack, from the given level up; false when
// no script is running.
bool FindScriptLine(lua_State* state, int level, lua_Debug& frame)
{
    for (; lua_getstack(state, level, &frame); ++level)
    {
        lua_getinfo(state, "Sl", &frame);
        if (frame.currentline > 0)
            return true;
    }
    return false;
}

void SpendReloadAllowance(const CString& scriptName)
{
    if (scriptName.IsEmpty() || g_reloadAllowance <= 0)
    {
        g_reloadAllowance = MAX_RELOADS_IN_A_ROW;
        return;
    }
    --g_reloadAllowance;
    if (!ReloadFile(scriptName))
        g_reloadAllowance = MAX_RELOADS_IN_A_ROW;
}
int Panic(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "LUA Panic: " << (text ? text : "no message") << "\n";
    return 0;
}

}  // namespace

lua_State* NewLuaState()
{
    auto* pool = new (std::nothrow) CLuaBlockPool();
    if (pool == nullptr)
        return nullptr;
    // A state that cannot be made has given its blocks back, and the pool went with them.
    lua_State* state = lua_newstate(&CLuaBlockPool::Allocate, pool);
    if (state != nullptr)
        lua_atpanic(state, Panic);
    return state;
}

CLuaState::CLuaState()
    : m_state(NewLuaState())
{
    if (m_state == nullptr)
        throw std::bad_alloc();
    luaL_openlibs(m_state);
    RemoveUnsafeFunctions(m_state);
    LoadTextOnly(m_state);
    lua_sethook(m_state, CountInstructions, LUA_MASKCOUNT, INSTRUCTIONS_PER_HOOK);
}

void CLuaState::RunString(const CString& text)
{
    if (luaL_loadbufferx(m_state, text.GetCharPtr(), text.GetLength(), text.GetCharPtr(), "t") != LUA_OK
        || CallLuaProtected(m_state, 0, 0) != LUA_STATUS_OK)
        ReportLuaError(m_state);
}

int CLuaState::CallGlobal(const CString& name)
{
    lua_getglobal(m_state, name.GetCharPtr());
    const int status = CallLuaProtected(m_state, 0, 0);
    if (status != LUA_STATUS_OK)
        ReportLuaError(m_state);
    return status;
}

int CLuaState::RunFile(const CString& fileName, const CString& functionName)
{
    int status = ToEngineStatus(luaL_loadfilex(m_state, FindPathIgnoringCase(fileName).GetCharPtr(), "t"));
    if (status == LUA_STATUS_OK)
        status = CallLuaProtected(m_state, 0, 0);
    if (status != LUA_STATUS_OK)
    {
        ReportLuaError(m_state);
        return status;
    }
    if (!functionName.IsEmpty())
        CallGlobal(functionName);
    return LUA_STATUS_OK;
}

int AddScriptPosition(lua_State* state)
{
    lua_Debug frame;
    // Lua code that fails, and the library functions that raise errors,
    // name their line themselves; the game's bound functions do not.
    if (!lua_isstring(state, 1) || !lua_getstack(state, 1, &frame))
        return 1;
    lua_getinfo(state, "S", &frame);
    if (std::strcmp(frame.what, "C") != 0 || !FindScriptLine(state, 2, frame))
        return 1;
    lua_pushfstring(state, "%s:%d: ", frame.short_src, frame.currentline);
    size_t length = 0;
    const char* position = lua_tolstring(state, -1, &length);
    if (std::strncmp(lua_tostring(state, 1), position, length) == 0)
    {
        lua_settop(state, 1);
        return 1;
    }
    lua_pushvalue(state, 1);
    lua_concat(state, 2);
    return 1;
}

int CallLuaProtected(lua_State* state, int arguments, int results)
{
    const int handler = lua_gettop(state) - arguments;
    lua_pushcfunction(state, AddScriptPosition);
    lua_insert(state, handler);
    if (g_callDepth++ == 0)
    {
        g_instructionsLeft = kMaxLuaInstructions;
        ++g_callSerial;
    }
    const int status = lua_pcall(state, arguments, results, handler);
    if (--g_callDepth == 0)
        ++g_callSerial;
    lua_remove(state, handler);
    return ToEngineStatus(status);
}

unsigned int GetLuaCallSerial()
{
    return g_callSerial;
}

bool IsInLuaCall()
{
    return g_callDepth > 0;
}

int GetLuaStateCount()
{
    return LUA_STATE_COUNT;
}

CLuaState* GetLuaState(unsigned index)
{
    std::vector<CLuaState*>& pool = GetPool();
    if (index >= pool.size())
        throw std::out_of_range("Lua state index out of range");
    if (pool[index] == nullptr)
        pool[index] = new CLuaState();
    return pool[index];
}

void ReportLuaError(lua_State* state)
{
    // Any other value carries no text to log; it is dropped so that the
    // stack of a long-lived state does not grow with each such error.
    if (!lua_isstring(state, -1))
    {
        lua_settop(state, -2);
        return;
    }
    size_t length = 0;
    const char* chars = lua_tolstring(state, -1, &length);
    CString text(chars, static_cast<int>(std::min<size_t>(length, INT_MAX)));
    lua_settop(state, -2);

    const CString scriptName = GetScriptNameFromError(text);
    if (scriptName.IsEmpty())
        text += CString(" - no script source to reload");
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "LUA Error: " << text << "\n";
    SpendReloadAllowance(scriptName);
}

namespace
{

// Script names are written with either separator ("script\ai\x.lua" in the
// game's data, "script/x.lua" elsewhere): the first of the two counts.
int FindScriptFolder(const CString& text)
{
    const int backslash = text.Find(CString("script\\"), 0);
    const int slash = text.Find(CString("script/"), 0);
    if (backslash == -1 || slash == -1)
        return std::max(backslash, slash);
    return std::min(backslash, slash);
}

}  // namespace

CString GetScriptNameFromError(CString text)
{
    constexpr int kFolderLength = 7;
    const int start = FindScriptFolder(text);
    if (start == -1)
        return CString();
    const int end = text.Find(CString(".lua"), start + kFolderLength);
    if (end == -1)
        return CString();
    const CString name = text.Mid(start, end + 4);
    // The text is a script's own error value: it must not name a file
    // outside the script folder.
    if (name.Find(CString(".."), 0) != -1)
        return CString();
    return name;
}
