#pragma once

#include <lua.hpp>

#include <string>

#include "morvanelib/lua/luainterface.h"

// Runs a chunk named "test.lua" as the game calls into Lua and gives its one
// result as "type value", or "error" after reporting the error.
inline std::string RunLuaChunk(lua_State* state, const std::string& code)
{
    if (luaL_loadbufferx(state, code.data(), code.size(), "@test.lua", "t") != LUA_OK
        || CallLuaProtected(state, 0, 1) != LUA_STATUS_OK) {
        ReportLuaError(state);
        return "error";
    }
    const std::string type = luaL_typename(state, -1);
    const std::string value = luaL_tolstring(state, -1, nullptr);
    lua_pop(state, 2);
    return type + " " + value;
}
