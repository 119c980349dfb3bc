#pragma once

#include <lua.hpp>

#include <string>

#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"

// A Lua state of its own with the game's classes, made as the game makes its
// states.
class CScriptState
{
public:
    CScriptState() : m_state(CLuaState().m_state) { RegisterLuaAPI(m_state); }
    ~CScriptState() { lua_close(m_state); }
    CScriptState(const CScriptState&) = delete;
    CScriptState& operator=(const CScriptState&) = delete;

    lua_State* Get() const { return m_state; }

    // Runs a chunk named "test.lua" and gives its one result as
    // "type value", or "error" after reporting the error.
    std::string Run(const std::string& code) const
    {
        if (luaL_loadbufferx(m_state, code.data(), code.size(), "@test.lua", "t") != LUA_OK
            || CallLuaProtected(m_state, 0, 1) != LUA_STATUS_OK) {
            ReportLuaError(m_state);
            return "error";
        }
        const std::string type = luaL_typename(m_state, -1);
        const std::string value = luaL_tolstring(m_state, -1, nullptr);
        lua_pop(m_state, 2);
        return type + " " + value;
    }

private:
    lua_State* m_state;
};
